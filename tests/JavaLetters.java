/**
 * Prints src/java_letters.h: the code points beyond ASCII that may start a
 * Java identifier and those that may only continue one, as ranges, by this
 * JDK's Character class. The characters that Java ignores in an identifier
 * (format and control characters, such as the ones that reverse the text's
 * direction) are left out: beangen-build refuses a name that holds them.
 *
 *   java tests/JavaLetters.java > src/java_letters.h
 */
public class JavaLetters {
    interface Test {
        boolean holds(int c);
    }

    static void ranges(String name, String says, Test test) {
        System.out.println("// " + says);
        System.out.println("inline constexpr CodeRange " + name + "[] = {");
        StringBuilder line = new StringBuilder("   ");
        int start = -1;
        for (int c = 0x80; c <= Character.MAX_CODE_POINT + 1; c++) {
            boolean in = c <= Character.MAX_CODE_POINT && test.holds(c);
            if (in && start < 0) start = c;
            if (!in && start >= 0) {
                String range = String.format(" {0x%X, 0x%X},", start, c - 1);
                if (line.length() + range.length() > 80) {
                    System.out.println(line);
                    line = new StringBuilder("   ");
                }
                line.append(range);
                start = -1;
            }
        }
        System.out.println(line);
        System.out.println("};");
    }

    static boolean ignorable(int c) {
        return Character.isIdentifierIgnorable(c);
    }

    public static void main(String[] arguments) {
        int feature = Runtime.version().feature();
        System.out.println("// The letters and digits of Java identifiers beyond ASCII, as Java "
                + feature);
        System.out.println("// defines them.");
        System.out.println("// Made by tests/JavaLetters.java: do not edit.");
        System.out.println("#ifndef BEANGEN_JAVA_LETTERS_H_");
        System.out.println("#define BEANGEN_JAVA_LETTERS_H_");
        System.out.println();
        System.out.println("#include <cstdint>");
        System.out.println();
        System.out.println("namespace beangen {");
        System.out.println();
        System.out.println("// The code points from `first` to `last`, both included.");
        System.out.println("struct CodeRange {");
        System.out.println("  uint32_t first;");
        System.out.println("  uint32_t last;");
        System.out.println("};");
        System.out.println();
        System.out.println("inline constexpr int kJavaLettersVersion = " + feature + ";");
        System.out.println();
        System.out.println("// clang-format off");
        ranges("kJavaIdentifierStarts", "Code points that may start an identifier.",
                c -> Character.isJavaIdentifierStart(c) && !ignorable(c));
        System.out.println();
        ranges("kJavaIdentifierParts",
                "Code points that may continue an identifier but not start one.",
                c -> Character.isJavaIdentifierPart(c) && !ignorable(c)
                        && !Character.isJavaIdentifierStart(c));
        System.out.println("// clang-format on");
        System.out.println();
        System.out.println("}  // namespace beangen");
        System.out.println();
        System.out.println("#endif  // BEANGEN_JAVA_LETTERS_H_");
    }
}
