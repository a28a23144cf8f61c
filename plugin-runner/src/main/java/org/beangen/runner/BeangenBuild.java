package org.beangen.runner;

import java.io.BufferedReader;
import java.io.File;
import java.io.IOException;
import java.io.InputStream;
import java.io.InputStreamReader;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Collections;
import java.util.List;

/**
 * Runs beangen-build for a build, as both plugins do: the same arguments for the same
 * settings, description folders given whole, and what it wrote, removed and said read apart.
 */
public final class BeangenBuild {
    private BeangenBuild() {}

    /** What a run of beangen-build did and said. */
    public static final class Result {
        /** Its exit status: 0 when every class is in place. */
        public final int status;
        /** The classes written and removed, their paths below the output folder. */
        public final List<String> written;

        public final List<String> removed;
        /** Its diagnostics, in order. */
        public final List<Diagnostic> diagnostics;

        Result(int status, List<String> written, List<String> removed, List<Diagnostic> diagnostics) {
            this.status = status;
            this.written = Collections.unmodifiableList(written);
            this.removed = Collections.unmodifiableList(removed);
            this.diagnostics = Collections.unmodifiableList(diagnostics);
        }
    }

    /**
     * Returns beangen-build's arguments for the settings: --package and one --import for each
     * import, each trimmed of whitespace around it and left out where nothing is left; then
     * --item-constructor where asked. Null stands for none.
     */
    public static List<String> settingArguments(String packageName, List<String> imports, boolean itemConstructor) {
        List<String> arguments = new ArrayList<>();
        if (packageName != null && !packageName.trim().isEmpty()) {
            arguments.add("--package");
            arguments.add(packageName.trim());
        }
        if (imports != null) {
            for (String name : imports) {
                if (name != null && !name.trim().isEmpty()) {
                    arguments.add("--import");
                    arguments.add(name.trim());
                }
            }
        }
        if (itemConstructor) {
            arguments.add("--item-constructor");
        }
        return arguments;
    }

    /**
     * The most characters that the arguments after the program's name take on a command line,
     * each with the space after it; past it they go in an argument file. Well below what
     * Windows takes (32,767 characters, the program's path included) and what POSIX systems
     * do; a shorter list stays on the command line, which a beangen-build before argument
     * files reads too.
     */
    public static final int LONGEST_COMMAND_LINE = 8192;

    /**
     * Runs {@code program} to write the classes into {@code outputDirectory} with the
     * {@code settings} of {@link #settingArguments}, keeping its record and lock in
     * {@code stateDirectory} (null: in the output folder): the descriptions below each of
     * {@code sourceFolders}, then {@code descriptions}. Where the arguments are longer than
     * {@link #LONGEST_COMMAND_LINE}, they go in an argument file in {@code workDirectory}
     * (made where missing), which is removed after the run. Its standard input is empty.
     * Throws, saying why and what to do, where the program cannot be started.
     */
    public static Result run(
            Program program,
            File outputDirectory,
            File stateDirectory,
            List<String> settings,
            List<File> sourceFolders,
            List<File> descriptions,
            File workDirectory)
            throws IOException, InterruptedException {
        List<String> arguments = new ArrayList<>();
        arguments.add("-d");
        arguments.add(outputDirectory.getPath());
        if (stateDirectory != null) {
            arguments.add("--state-dir");
            arguments.add(stateDirectory.getPath());
        }
        arguments.add("--verbose");
        arguments.addAll(settings);
        for (File folder : sourceFolders) {
            arguments.add("--source-dir");
            arguments.add(folder.getPath());
        }
        arguments.add("--");
        for (File description : descriptions) {
            arguments.add(description.getPath());
        }
        List<String> command = new ArrayList<>();
        command.add(program.file.getPath());
        // On the command line, before any argument file: what beangen-build says of an
        // argument file it cannot read comes in the form asked for too.
        command.add("--diagnostics=json");
        Path argumentFile = null;
        try {
            if (needsArgumentFile(arguments)) {
                Files.createDirectories(workDirectory.toPath());
                // Made anew, readable by its owner alone.
                argumentFile = Files.createTempFile(workDirectory.toPath().toAbsolutePath(), "beangen-build-", ".args");
                Files.write(argumentFile, argumentFile(arguments));
                command.add("@" + argumentFile);
            } else {
                command.addAll(arguments);
            }
            return run(program, command);
        } finally {
            if (argumentFile != null) {
                Files.deleteIfExists(argumentFile);
            }
        }
    }

    /**
     * Runs {@code program} as {@link #run(Program, File, File, List, List, List, File)} does,
     * an argument file, where one is needed, in the system's folder of temporary files.
     */
    public static Result run(
            Program program,
            File outputDirectory,
            File stateDirectory,
            List<String> settings,
            List<File> sourceFolders,
            List<File> descriptions)
            throws IOException, InterruptedException {
        return run(
                program,
                outputDirectory,
                stateDirectory,
                settings,
                sourceFolders,
                descriptions,
                new File(System.getProperty("java.io.tmpdir")));
    }

    /** Runs {@code command}, the program's path first, and reads what it did and said. */
    private static Result run(Program program, List<String> command) throws IOException, InterruptedException {
        Process process;
        try {
            process = new ProcessBuilder(command).start();
        } catch (IOException e) {
            throw new IOException(program.whyNotStarted(e), e);
        }
        process.getOutputStream().close();
        List<String> said = new ArrayList<>();
        Thread errors =
                new Thread(() -> said.addAll(lines(process.getErrorStream())), "beangen-build's standard error");
        errors.start();
        List<String> printed = lines(process.getInputStream());
        int status = process.waitFor();
        errors.join();
        return read(status, printed, said);
    }

    /** Returns whether {@code arguments} are too long for a command line. */
    static boolean needsArgumentFile(List<String> arguments) {
        long length = 0;
        for (String argument : arguments) {
            length += argument.length() + 1;
        }
        return length > LONGEST_COMMAND_LINE;
    }

    /**
     * Returns the argument file of {@code arguments}, as doc/protocol.md writes it: each
     * argument between double quotes on a line of its own, a backslash, a double quote and
     * the line ends in it escaped; UTF-8.
     */
    static byte[] argumentFile(List<String> arguments) {
        StringBuilder file = new StringBuilder();
        for (String argument : arguments) {
            file.append('"');
            for (int i = 0; i < argument.length(); i++) {
                char c = argument.charAt(i);
                if (c == '\\' || c == '"') {
                    file.append('\\').append(c);
                } else if (c == '\n') {
                    file.append("\\n");
                } else if (c == '\r') {
                    file.append("\\r");
                } else {
                    file.append(c);
                }
            }
            file.append("\"\n");
        }
        return file.toString().getBytes(StandardCharsets.UTF_8);
    }

    /**
     * Returns what a run with --verbose and --diagnostics=json did and said, read from its exit
     * status and the lines of its standard output and standard error, as doc/protocol.md
     * writes them down: each error followed by its notes.
     */
    static Result read(int status, List<String> printed, List<String> said) {
        List<String> written = new ArrayList<>();
        List<String> removed = new ArrayList<>();
        for (String line : printed) {
            if (line.startsWith("wrote ")) {
                written.add(line.substring("wrote ".length()));
            } else if (line.startsWith("removed ")) {
                removed.add(line.substring("removed ".length()));
            }
        }
        List<Diagnostic> diagnostics = new ArrayList<>();
        for (String line : said) {
            diagnostics.addAll(Diagnostic.parse(line));
        }
        return new Result(status, written, removed, diagnostics);
    }

    /** Returns the lines of `in`, UTF-8, read to its end; what cannot be read ends them. */
    private static List<String> lines(InputStream in) {
        List<String> lines = new ArrayList<>();
        try (BufferedReader reader = new BufferedReader(new InputStreamReader(in, StandardCharsets.UTF_8))) {
            for (String line; (line = reader.readLine()) != null; ) {
                if (!line.isEmpty()) {
                    lines.add(line);
                }
            }
        } catch (IOException e) {
            lines.add("beangen-build: error: cannot read what beangen-build said: " + e.getMessage());
        }
        return lines;
    }
}
