package org.beangen.maven;

import java.io.ByteArrayOutputStream;
import java.io.File;
import java.io.IOException;
import java.io.InputStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.AtomicMoveNotSupportedException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;
import java.security.MessageDigest;
import java.security.NoSuchAlgorithmException;
import java.util.ArrayList;
import java.util.Collections;
import java.util.HashMap;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.regex.Pattern;
import java.util.stream.Stream;

/**
 * Generates a Java class from each class description with beangen, as
 * beangen's other build glue does: the class is named after the
 * description's first token, its file goes under the package's folders after
 * a header of the package and imports, beangen runs only for a description
 * newer than its class or when the settings changed, a failed run leaves no
 * file, and the class of a description that is gone is removed, with its
 * compiled class.
 */
final class ClassGenerator {
    /** What the last run generated, kept in the output directory. */
    static final String STATE_FILE = ".beangen-state";

    private static final String ID = "[A-Za-z_$][A-Za-z0-9_$]*";
    private static final Pattern IDENTIFIER = Pattern.compile(ID);
    private static final Pattern PACKAGE = Pattern.compile(ID + "(\\." + ID + ")*");
    private static final Pattern IMPORT = Pattern.compile(ID + "(\\." + ID + ")*(\\.\\*)?");
    /** A class file this generator writes, relative to the output directory. */
    private static final Pattern CLASS_FILE = Pattern.compile("(" + ID + "/)*" + ID + "\\.java");

    /** Why generation stopped: a setting, a description, or beangen itself. */
    static final class GenerationException extends Exception {
        private static final long serialVersionUID = 1L;

        GenerationException(String message) {
            super(message);
        }
    }

    /** What a run did: the classes generated, and those found up to date. */
    static final class Outcome {
        final List<String> generated = new ArrayList<>();
        int upToDate;
    }

    private final File executable;
    private final File outputDirectory;
    private final File compiledClasses;
    private final byte[] header;
    private final String packageFolders;

    /**
     * A generator that runs {@code executable} (a file) and writes the
     * classes of {@code packageName} ("" for none), after a header that
     * imports {@code imports}, under {@code outputDirectory}; the compiler
     * writes their class files under {@code compiledClasses} (or null).
     * Throws when the package or an import is not a Java name.
     */
    ClassGenerator(File executable, File outputDirectory, File compiledClasses, String packageName,
            List<String> imports) throws GenerationException {
        this.executable = executable;
        this.outputDirectory = outputDirectory;
        this.compiledClasses = compiledClasses;
        this.header = header(packageName, imports);
        this.packageFolders = packageName.isEmpty() ? "" : packageName.replace('.', '/') + "/";
    }

    /**
     * Returns the header: "package P;" with a package, "import I;" for each
     * import in order, each ending in a line feed, then an empty line when
     * either was written. Throws when a name is not a Java name.
     */
    static byte[] header(String packageName, List<String> imports) throws GenerationException {
        StringBuilder text = new StringBuilder();
        if (!packageName.isEmpty()) {
            if (!PACKAGE.matcher(packageName).matches()) {
                throw new GenerationException("packageName '" + packageName + "' is not a Java package name");
            }
            text.append("package ").append(packageName).append(";\n");
        }
        for (String name : imports) {
            if (!IMPORT.matcher(name).matches()) {
                throw new GenerationException("import '" + name + "' is not a Java name");
            }
            text.append("import ").append(name).append(";\n");
        }
        if (text.length() > 0) text.append('\n');
        return text.toString().getBytes(StandardCharsets.US_ASCII);
    }

    /** Returns the first token of a description, as beangen reads it. */
    static String firstToken(File description) throws IOException {
        byte[] bytes = Files.readAllBytes(description.toPath());
        int start = 0;
        while (start < bytes.length && isWhitespace(bytes[start])) start++;
        int end = start;
        while (end < bytes.length && !isWhitespace(bytes[end])) end++;
        return new String(bytes, start, end - start, StandardCharsets.ISO_8859_1);
    }

    private static boolean isWhitespace(byte b) {
        return b == ' ' || (b >= '\t' && b <= '\r');
    }

    /**
     * Generates the class of each description (in the order given) whose
     * class is missing or older than it or than beangen, or all when the
     * settings changed since the last run; removes the classes that the last
     * run made and this one does not. Throws on the first description that
     * fails, having removed its class.
     */
    Outcome generate(List<File> descriptions) throws GenerationException, IOException {
        Map<String, File> targets = new LinkedHashMap<>();
        Map<String, File> classOf = new HashMap<>();
        for (File description : descriptions) {
            String name = firstToken(description);
            if (!IDENTIFIER.matcher(name).matches()) {
                throw new GenerationException(description + " describes the class '" + name
                        + "', which is not a Java identifier");
            }
            File earlier = classOf.put(name, description);
            if (earlier != null) {
                throw new GenerationException("two descriptions of the class " + name + ": "
                        + earlier + " and " + description);
            }
            targets.put(packageFolders + name + ".java", description);
        }

        Files.createDirectories(outputDirectory.toPath());
        String settings = settingsDigest();
        List<String> previous = readState();
        boolean settingsChanged = previous.isEmpty() || !previous.get(0).equals(settings);
        for (String old : previous.subList(Math.min(1, previous.size()), previous.size())) {
            if (!targets.containsKey(old) && CLASS_FILE.matcher(old).matches()) {
                Files.deleteIfExists(new File(outputDirectory, old).toPath());
                // The compiler leaves the class file of a source that is gone.
                if (compiledClasses != null) {
                    String compiled = old.substring(0, old.length() - ".java".length()) + ".class";
                    Files.deleteIfExists(new File(compiledClasses, compiled).toPath());
                }
            }
        }
        removeParts();

        Outcome outcome = new Outcome();
        try {
            for (Map.Entry<String, File> entry : targets.entrySet()) {
                File target = new File(outputDirectory, entry.getKey());
                File description = entry.getValue();
                if (!settingsChanged && target.lastModified() >= description.lastModified()
                        && target.lastModified() >= executable.lastModified()) {
                    outcome.upToDate++;
                    continue;
                }
                run(description, target);
                outcome.generated.add(entry.getKey());
            }
        } finally {
            writeState(settings, targets);
        }
        return outcome;
    }

    /**
     * Runs beangen on a description into the target's .part file, after the
     * header, and moves it into place on exit status 0; else removes it and
     * the target and throws with beangen's own text.
     */
    private void run(File description, File target) throws GenerationException, IOException {
        Files.createDirectories(target.getParentFile().toPath());
        Path part = new File(target.getPath() + ".part").toPath();
        Files.write(part, header);
        ProcessBuilder builder = new ProcessBuilder(executable.getPath())
                .redirectInput(description)
                .redirectOutput(ProcessBuilder.Redirect.appendTo(part.toFile()));
        Process process;
        try {
            process = builder.start();
        } catch (IOException e) {
            Files.deleteIfExists(part);
            throw new GenerationException("cannot run beangen as " + executable + ": " + e.getMessage());
        }
        process.getOutputStream().close();
        byte[] errors = readAll(process.getErrorStream());
        int status;
        try {
            status = process.waitFor();
        } catch (InterruptedException e) {
            process.destroy();
            Files.deleteIfExists(part);
            Thread.currentThread().interrupt();
            throw new GenerationException("interrupted while beangen ran on " + description);
        }
        if (status == 0) {
            moveIntoPlace(part, target.toPath());
            return;
        }
        byte[] said = Files.readAllBytes(part);
        Files.deleteIfExists(part);
        Files.deleteIfExists(target.toPath());
        String text = new String(said, header.length, said.length - header.length, StandardCharsets.ISO_8859_1)
                + new String(errors, StandardCharsets.ISO_8859_1);
        throw new GenerationException("beangen failed on " + description + " (exit status " + status + "):\n"
                + text);
    }

    private static void moveIntoPlace(Path part, Path target) throws IOException {
        try {
            Files.move(part, target, StandardCopyOption.REPLACE_EXISTING, StandardCopyOption.ATOMIC_MOVE);
        } catch (AtomicMoveNotSupportedException e) {
            Files.move(part, target, StandardCopyOption.REPLACE_EXISTING);
        }
    }

    private static byte[] readAll(InputStream in) throws IOException {
        ByteArrayOutputStream bytes = new ByteArrayOutputStream();
        byte[] buffer = new byte[4096];
        for (int n; (n = in.read(buffer)) > 0; ) bytes.write(buffer, 0, n);
        return bytes.toByteArray();
    }

    /** Removes the .part files that an interrupted run may have left. */
    private void removeParts() throws IOException {
        List<Path> parts = new ArrayList<>();
        try (Stream<Path> files = Files.walk(outputDirectory.toPath())) {
            files.filter(p -> p.getFileName().toString().endsWith(".java.part")).forEach(parts::add);
        }
        for (Path part : parts) Files.deleteIfExists(part);
    }

    /** Returns a digest of what every class depends on but its description. */
    private String settingsDigest() {
        try {
            MessageDigest digest = MessageDigest.getInstance("SHA-256");
            digest.update(executable.getAbsolutePath().getBytes(StandardCharsets.UTF_8));
            digest.update((byte) 0);
            digest.update(header);
            StringBuilder hex = new StringBuilder("settings ");
            for (byte b : digest.digest()) hex.append(String.format("%02x", b));
            return hex.toString();
        } catch (NoSuchAlgorithmException e) {
            throw new IllegalStateException("every Java platform has SHA-256", e);
        }
    }

    /** Returns the last run's settings line and classes, or nothing. */
    private List<String> readState() throws IOException {
        Path state = new File(outputDirectory, STATE_FILE).toPath();
        if (!Files.isRegularFile(state)) return Collections.emptyList();
        return Files.readAllLines(state, StandardCharsets.UTF_8);
    }

    private void writeState(String settings, Map<String, File> targets) throws IOException {
        List<String> lines = new ArrayList<>();
        lines.add(settings);
        lines.addAll(targets.keySet());
        Files.write(new File(outputDirectory, STATE_FILE).toPath(), lines, StandardCharsets.UTF_8);
    }
}
