package org.beangen.gradle;

import java.io.ByteArrayOutputStream;
import java.io.File;
import java.io.IOException;
import java.io.InputStream;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.List;
import org.gradle.api.DefaultTask;
import org.gradle.api.GradleException;
import org.gradle.api.file.FileCollection;
import org.gradle.api.tasks.Input;
import org.gradle.api.tasks.InputFile;
import org.gradle.api.tasks.InputFiles;
import org.gradle.api.tasks.Internal;
import org.gradle.api.tasks.Optional;
import org.gradle.api.tasks.OutputDirectory;
import org.gradle.api.tasks.PathSensitive;
import org.gradle.api.tasks.PathSensitivity;
import org.gradle.api.tasks.TaskAction;

/**
 * Writes the Java classes of class descriptions into a folder with
 * beangen-build, which does all the work: it names each class after its
 * description's first token, writes the header, writes only the classes
 * whose bytes change, and removes those it wrote before that the
 * descriptions no longer make. A setting left unset here is the
 * {@code beangen { }} block's.
 */
public class GenerateBeans extends DefaultTask {
    private FileCollection source;
    private File outputDirectory;
    private String packageName;
    private List<String> imports;
    private Boolean itemConstructor;
    private Object executable;
    private BeangenExtension defaults = new BeangenExtension();

    void setDefaults(BeangenExtension defaults) {
        this.defaults = defaults;
    }

    /** The class descriptions. */
    @InputFiles
    @PathSensitive(PathSensitivity.RELATIVE)
    public FileCollection getSource() {
        return source != null ? source : getProject().files();
    }

    public void setSource(Object source) {
        this.source = getProject().files(source);
    }

    /** Where the classes go, under their package's folders. */
    @OutputDirectory
    public File getOutputDirectory() {
        return outputDirectory;
    }

    public void setOutputDirectory(Object outputDirectory) {
        this.outputDirectory = getProject().file(outputDirectory);
    }

    /** The package of the classes; empty for none. */
    @Internal
    public String getPackageName() {
        return packageName != null ? packageName : defaults.getPackageName();
    }

    public void setPackageName(String packageName) {
        this.packageName = packageName;
    }

    /** The imports written after the package, in order. */
    @Internal
    public List<String> getImports() {
        return imports != null ? imports : defaults.getImports();
    }

    public void setImports(List<String> imports) {
        this.imports = new ArrayList<>(imports);
    }

    /** Whether a class with item fields gets a constructor that takes them. */
    @Internal
    public boolean getItemConstructor() {
        return itemConstructor != null ? itemConstructor : defaults.getItemConstructor();
    }

    public void setItemConstructor(boolean itemConstructor) {
        this.itemConstructor = itemConstructor;
    }

    /** beangen-build: a path, a file, or a name found on PATH. */
    @Input
    public String getExecutable() {
        Object chosen = executable != null ? executable : defaults.getExecutable();
        return chosen instanceof File ? ((File) chosen).getPath() : String.valueOf(chosen);
    }

    public void setExecutable(Object executable) {
        this.executable = executable;
    }

    /**
     * The settings as beangen-build takes them, one argument a line: the
     * input that stands for the package, the imports and the constructor
     * (Gradle 4.4 takes a changed list for changed at every build after).
     */
    @Input
    public String getSettings() {
        return String.join("\n", settingArguments());
    }

    /** The arguments of beangen-build for the settings. */
    private List<String> settingArguments() {
        List<String> arguments = new ArrayList<>();
        if (!getPackageName().isEmpty()) {
            arguments.add("--package");
            arguments.add(getPackageName());
        }
        for (String name : getImports()) {
            arguments.add("--import");
            arguments.add(name);
        }
        if (getItemConstructor()) {
            arguments.add("--item-constructor");
        }
        return arguments;
    }

    /**
     * The program that {@link #getExecutable()} names, whose bytes are an
     * input: a new beangen-build runs the task again. Null where there is
     * none.
     */
    @InputFile
    @Optional
    @PathSensitive(PathSensitivity.NONE)
    public File getProgram() {
        return Programs.find(getExecutable());
    }

    @TaskAction
    public void generate() throws IOException, InterruptedException {
        File program = getProgram();
        if (program == null) {
            throw new GradleException("beangen-build not found as '" + getExecutable()
                    + "': install beangen, or give its path with"
                    + " beangen { executable = '/path/to/beangen-build' }");
        }
        List<String> command = new ArrayList<>();
        command.add(program.getPath());
        command.add("-d");
        command.add(getOutputDirectory().getPath());
        command.add("--verbose");
        command.addAll(settingArguments());
        command.add("--");
        for (File description : getSource().getFiles()) {
            command.add(description.getPath());
        }
        Process process = new ProcessBuilder(command).redirectErrorStream(true).start();
        process.getOutputStream().close();
        String said = read(process.getInputStream());
        int status = process.waitFor();
        // What beangen-build wrote and removed, then its diagnostics as it
        // wrote them, FILE:LINE:COLUMN: error: MESSAGE, which IDEs read from
        // the build's output.
        StringBuilder diagnostics = new StringBuilder();
        for (String line : said.split("\r?\n")) {
            if (line.startsWith("wrote ") || line.startsWith("removed ")) {
                getLogger().info("beangen: " + line);
            } else if (!line.isEmpty()) {
                getLogger().error(line);
                diagnostics.append(diagnostics.length() == 0 ? "" : "\n").append(line);
            }
        }
        if (status != 0) {
            throw new GradleException("beangen-build failed (exit status " + status + "):\n"
                    + diagnostics);
        }
    }

    private static String read(InputStream in) throws IOException {
        ByteArrayOutputStream bytes = new ByteArrayOutputStream();
        byte[] buffer = new byte[8192];
        for (int n; (n = in.read(buffer)) > 0; ) {
            bytes.write(buffer, 0, n);
        }
        return new String(bytes.toByteArray(), StandardCharsets.UTF_8);
    }
}
