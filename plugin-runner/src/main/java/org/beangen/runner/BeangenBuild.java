package org.beangen.runner;

import java.io.BufferedReader;
import java.io.File;
import java.io.IOException;
import java.io.InputStream;
import java.io.InputStreamReader;
import java.nio.charset.StandardCharsets;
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

        Result(int status, List<String> written, List<String> removed,
                List<Diagnostic> diagnostics) {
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
    public static List<String> settingArguments(String packageName, List<String> imports,
            boolean itemConstructor) {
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
     * Runs {@code program} to write the classes into {@code outputDirectory} with the
     * {@code settings} of {@link #settingArguments}, keeping its record and lock in
     * {@code stateDirectory} (null: in the output folder): the descriptions below each of
     * {@code sourceFolders} (given as folders, so that no count of them makes the command
     * line too long), then {@code descriptions}. Its standard input is empty. Throws, saying
     * why and what to do, where the program cannot be started.
     */
    public static Result run(Program program, File outputDirectory, File stateDirectory,
            List<String> settings, List<File> sourceFolders, List<File> descriptions)
            throws IOException, InterruptedException {
        List<String> command = new ArrayList<>();
        command.add(program.file.getPath());
        command.add("-d");
        command.add(outputDirectory.getPath());
        if (stateDirectory != null) {
            command.add("--state-dir");
            command.add(stateDirectory.getPath());
        }
        command.add("--verbose");
        command.add("--diagnostics=json");
        command.addAll(settings);
        for (File folder : sourceFolders) {
            command.add("--source-dir");
            command.add(folder.getPath());
        }
        command.add("--");
        for (File description : descriptions) {
            command.add(description.getPath());
        }
        Process process;
        try {
            process = new ProcessBuilder(command).start();
        } catch (IOException e) {
            throw new IOException(program.whyNotStarted(e), e);
        }
        process.getOutputStream().close();
        List<String> said = new ArrayList<>();
        Thread errors = new Thread(() -> said.addAll(lines(process.getErrorStream())),
                "beangen-build's standard error");
        errors.start();
        List<String> printed = lines(process.getInputStream());
        int status = process.waitFor();
        errors.join();
        return read(status, printed, said);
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
        try (BufferedReader reader =
                new BufferedReader(new InputStreamReader(in, StandardCharsets.UTF_8))) {
            for (String line; (line = reader.readLine()) != null; ) {
                if (!line.isEmpty()) {
                    lines.add(line);
                }
            }
        } catch (IOException e) {
            lines.add("beangen-build: error: cannot read what beangen-build said: "
                    + e.getMessage());
        }
        return lines;
    }
}
