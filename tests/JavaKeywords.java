import java.io.BufferedReader;
import java.io.InputStreamReader;
import java.net.URI;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.Locale;
import java.util.TreeSet;
import javax.lang.model.SourceVersion;
import javax.tools.DiagnosticCollector;
import javax.tools.JavaCompiler;
import javax.tools.JavaFileObject;
import javax.tools.SimpleJavaFileObject;
import javax.tools.ToolProvider;

/**
 * Holds the words that beangen-build takes for no name, as
 * tests/java_words.cc prints them on standard input, to this JDK's:
 *
 * - "keyword WORD": exactly the words of javac's own tokens that
 *   SourceVersion.isKeyword calls keywords or literals in the latest source
 *   version, no more and no fewer;
 * - "restricted WORD": exactly the contextual keywords of the Java
 *   language (JLS 3.9) that javac refuses as the name of a class but takes
 *   as the name of a field.
 *
 * Prints what differs and exits with 1, or with 0 when all agree.
 *
 *   java --add-exports jdk.compiler/com.sun.tools.javac.parser=ALL-UNNAMED \
 *     tests/JavaKeywords.java < WORDS
 */
public class JavaKeywords {
    // The contextual keywords of the Java language from Java 17 on (JLS
    // 3.9), of which javac tells those that name no type.
    static final String[] CONTEXTUAL = {
        "exports", "module", "non-sealed", "open", "opens", "permits", "provides", "record",
        "requires", "sealed", "to", "transitive", "uses", "var", "with", "yield",
    };

    /** Returns the words of javac's tokens, its keywords among them. */
    static List<String> tokenWords() throws ReflectiveOperationException {
        Class<?> kinds = Class.forName("com.sun.tools.javac.parser.Tokens$TokenKind");
        java.lang.reflect.Field name = kinds.getField("name");
        List<String> words = new ArrayList<>();
        for (Object kind : kinds.getEnumConstants()) {
            String word = (String) name.get(kind);
            if (word != null) {
                words.add(word);
            }
        }
        return words;
    }

    /** Returns whether javac compiles SOURCE, a class named NAME, into OUT. */
    static boolean compiles(JavaCompiler javac, Path out, String name, String source) {
        JavaFileObject file =
                new SimpleJavaFileObject(URI.create("string:///" + name + ".java"), JavaFileObject.Kind.SOURCE) {
                    @Override
                    public CharSequence getCharContent(boolean ignoreErrors) {
                        return source;
                    }
                };
        DiagnosticCollector<JavaFileObject> said = new DiagnosticCollector<>();
        return javac.getTask(null, null, said, List.of("-proc:none", "-d", out.toString()), null, List.of(file))
                .call();
    }

    public static void main(String[] args) throws Exception {
        TreeSet<String> keywords = new TreeSet<>();
        TreeSet<String> restricted = new TreeSet<>();
        BufferedReader in = new BufferedReader(new InputStreamReader(System.in, StandardCharsets.UTF_8));
        for (String line; (line = in.readLine()) != null; ) {
            if (line.startsWith("keyword ")) {
                keywords.add(line.substring(8));
            } else if (line.startsWith("restricted ")) {
                restricted.add(line.substring(11));
            } else if (!line.isEmpty()) {
                System.out.println("not a line of java_words: " + line);
                System.exit(1);
            }
        }
        SourceVersion latest = SourceVersion.latest();
        TreeSet<String> jdk = new TreeSet<>();
        for (String word : tokenWords()) {
            if (SourceVersion.isKeyword(word, latest)) {
                jdk.add(word);
            }
        }
        // A word of the table that javac's tokens lack is still judged.
        List<String> faults = new ArrayList<>();
        for (String word : jdk) {
            if (!keywords.contains(word)) {
                faults.add("the JDK's keyword '" + word + "' is not in the table");
            }
        }
        for (String word : keywords) {
            if (!SourceVersion.isKeyword(word, latest)) {
                faults.add("'" + word + "' is in the table, but is no keyword of " + latest);
            }
        }

        JavaCompiler javac = ToolProvider.getSystemJavaCompiler();
        Path out = Files.createTempDirectory("java-keywords");
        TreeSet<String> noType = new TreeSet<>();
        for (String word : CONTEXTUAL) {
            if (SourceVersion.isKeyword(word, latest)) {
                faults.add("the contextual keyword '" + word + "' is a keyword of " + latest);
            }
            boolean field = compiles(javac, out, "F", "class F { int " + word + "; }");
            boolean type = compiles(javac, out, word, "class " + word + " { }");
            if (field && !type) {
                noType.add(word);
            }
        }
        try (java.util.stream.Stream<Path> written = Files.walk(out)) {
            written.sorted(java.util.Comparator.reverseOrder())
                    .forEach(path -> path.toFile().delete());
        }
        for (String word : noType) {
            if (!restricted.contains(word)) {
                faults.add("javac names no type '" + word + "', which is not in the table");
            }
        }
        for (String word : restricted) {
            if (!noType.contains(word)) {
                faults.add("'" + word + "' is in the table of names of no type, but javac takes"
                        + " it as a class's name, or refuses it as a field's");
            }
        }
        if (!faults.isEmpty()) {
            for (String fault : faults) {
                System.out.println(fault);
            }
            System.exit(1);
        }
        System.out.println(keywords.size() + " keywords and literals and " + restricted.size()
                + " names of no type are " + latest.name().toLowerCase(Locale.ROOT) + "'s: "
                + String.join(" ", restricted));
    }
}
