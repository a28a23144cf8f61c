package org.beangen.gradle;

import java.io.File;
import java.io.IOException;
import java.util.ArrayList;
import java.util.Collections;
import java.util.List;
import java.util.concurrent.Callable;
import org.beangen.runner.BeangenBuild;
import org.beangen.runner.Descriptions;
import org.beangen.runner.Diagnostic;
import org.beangen.runner.Program;
import org.gradle.api.DefaultTask;
import org.gradle.api.GradleException;
import org.gradle.api.Project;
import org.gradle.api.file.Directory;
import org.gradle.api.file.FileCollection;
import org.gradle.api.provider.Provider;
import org.gradle.api.tasks.CacheableTask;
import org.gradle.api.tasks.Input;
import org.gradle.api.tasks.InputFile;
import org.gradle.api.tasks.InputFiles;
import org.gradle.api.tasks.Internal;
import org.gradle.api.tasks.Optional;
import org.gradle.api.tasks.OutputDirectory;
import org.gradle.api.tasks.PathSensitive;
import org.gradle.api.tasks.PathSensitivity;
import org.gradle.api.tasks.SkipWhenEmpty;
import org.gradle.api.tasks.TaskAction;

/**
 * Writes the Java classes of class descriptions into a folder with beangen-build, which does
 * all the work: it names each class after its description's first token, writes the header,
 * writes only the classes whose bytes change, and removes those it wrote before that the
 * descriptions no longer make. A setting left unset here is the {@code beangen { }} block's.
 * By default the descriptions are those below src/main/beangen, by beangen-build's own rule
 * (links followed), and the folder is the task's own below the build folder; its record and
 * lock are in a state folder of the task's, so that the source folder holds classes alone.
 * Its outcome is cached by the descriptions' paths in the project and their bytes, the
 * settings, and the engine: the carried one's identity, the same on every system, or the
 * bytes of the program that executable names.
 */
@CacheableTask
public class GenerateBeans extends DefaultTask {
    private static final String HOW_TO_GIVE =
            "give its path with beangen { executable = '/path/to/beangen-build' }";

    private final File projectDirectory;
    private final File defaultSourceDirectory;
    private final Provider<Directory> defaultOutputDirectory;
    private final Provider<Directory> stateDirectory;
    private final FileCollection generatedSources;
    private final BeangenExtension defaults;
    private FileCollection source;
    private boolean sourceGiven;
    private File outputDirectory;
    private String packageName;
    private List<String> imports;
    private Boolean itemConstructor;
    private String executable;

    public GenerateBeans() {
        Project project = getProject();
        setDescription("Generates the Java classes of the class descriptions with beangen-build.");
        setGroup("build");
        projectDirectory = project.getProjectDir();
        defaultSourceDirectory = project.file("src/main/beangen");
        // The files alone, by beangen-build's rule: no folder, so that an empty one neither
        // runs the task nor changes its key, on every Gradle.
        source = project.files((Callable<List<File>>) () ->
                defaultSourceDirectory.isDirectory()
                        ? Descriptions.find(defaultSourceDirectory)
                        : Collections.<File>emptyList());
        defaultOutputDirectory = project.getLayout().getBuildDirectory().dir(
                getName().equals(BeangenPlugin.TASK_NAME)
                        ? "generated/sources/beangen/java/main"
                        : "generated/sources/beangen/" + getName());
        stateDirectory = project.getLayout().getBuildDirectory().dir(
                "generated/beangen-state/" + getName());
        generatedSources = project.files((Callable<File>) this::getOutputDirectory)
                .builtBy(this);
        BeangenExtension found = project.getExtensions().findByType(BeangenExtension.class);
        defaults = found != null ? found : new BeangenExtension();
    }

    /**
     * The class descriptions; by default those below src/main/beangen, as beangen-build
     * takes them. Files alone, whatever is given.
     */
    @InputFiles
    @SkipWhenEmpty
    @PathSensitive(PathSensitivity.RELATIVE)
    public FileCollection getSource() {
        return source;
    }

    public void setSource(FileCollection source) {
        this.source = getProject().files((Callable<List<File>>) () -> {
            List<File> files = new ArrayList<>();
            for (File file : source.getFiles()) {
                if (!file.isDirectory()) {
                    files.add(file);
                }
            }
            return files;
        });
        this.sourceGiven = true;
    }

    /** The descriptions as Project.files() takes them: paths, folders, trees. */
    public void setSource(Object source) {
        setSource(getProject().files(source));
    }

    /** Where the classes go, under their package's folders. */
    @OutputDirectory
    public File getOutputDirectory() {
        return outputDirectory != null ? outputDirectory
                : defaultOutputDirectory.get().getAsFile();
    }

    public void setOutputDirectory(File outputDirectory) {
        this.outputDirectory = outputDirectory;
    }

    /** The folder as Project.file() takes it. */
    public void setOutputDirectory(Object outputDirectory) {
        setOutputDirectory(getProject().file(outputDirectory));
    }

    /**
     * The output folder, built by this task: what a source set takes as a folder of its
     * sources, {@code sourceSets.main.java.srcDir(generateBeans.generatedSources)}. Not the
     * task itself, whose outputs hold its state folder too.
     */
    @Internal
    public FileCollection getGeneratedSources() {
        return generatedSources;
    }

    /**
     * The task's own folder of beangen-build's record and lock: an output too, so that a
     * class taken from the build cache is one beangen-build knows it wrote.
     */
    @OutputDirectory
    public File getStateDirectory() {
        return stateDirectory.get().getAsFile();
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
        this.imports = imports == null ? null : new ArrayList<>(imports);
    }

    /** Whether a class with item fields gets a constructor that takes them. */
    @Internal
    public boolean getItemConstructor() {
        return itemConstructor != null ? itemConstructor : defaults.getItemConstructor();
    }

    public void setItemConstructor(boolean itemConstructor) {
        this.itemConstructor = itemConstructor;
    }

    /**
     * beangen-build: a path, from the project's folder, or a name found on PATH; empty for
     * the program the plugin carries. Not an input by its path: the engine is.
     */
    @Internal
    public String getExecutable() {
        return executable != null ? executable : defaults.getExecutable();
    }

    public void setExecutable(String executable) {
        this.executable = executable;
    }

    /** The settings as beangen-build takes them, one argument a line. */
    @Input
    public String getSettings() {
        return String.join("\n", settingArguments());
    }

    /**
     * The engine that makes the classes: for the carried program, its identity, the same on
     * every system, so that a class made on Linux is a hit on Windows or macOS; for a program
     * that executable names, "given", and its bytes are an input.
     */
    @Input
    public String getEngine() throws IOException {
        return getExecutable().isEmpty() ? Program.engine() : "given";
    }

    /**
     * The program that executable names, whose bytes are an input wherever it is: null for
     * the carried one, or where there is none, which the task's action then reports.
     */
    @InputFile
    @Optional
    @PathSensitive(PathSensitivity.NONE)
    public File getProgram() {
        if (getExecutable().isEmpty()) {
            return null;
        }
        try {
            return Program.forBuild(getExecutable(), projectDirectory, HOW_TO_GIVE).file;
        } catch (IOException e) {
            return null;
        }
    }

    private List<String> settingArguments() {
        return BeangenBuild.settingArguments(getPackageName(), getImports(),
                getItemConstructor());
    }

    @TaskAction
    public void generate() throws InterruptedException {
        BeangenBuild.Result result;
        try {
            Program program = Program.forBuild(getExecutable(), projectDirectory, HOW_TO_GIVE);
            // The default descriptions go as their folder, however many they are, and where
            // none is left, the folder still goes, so that their classes go too.
            boolean whole = !sourceGiven && defaultSourceDirectory.isDirectory();
            result = BeangenBuild.run(program, getOutputDirectory(), getStateDirectory(),
                    settingArguments(),
                    whole ? Collections.singletonList(defaultSourceDirectory)
                            : Collections.<File>emptyList(),
                    whole ? Collections.<File>emptyList() : new ArrayList<>(getSource().getFiles()),
                    getTemporaryDir());
        } catch (IOException e) {
            throw new GradleException(e.getMessage(), e);
        }
        for (String path : result.written) {
            getLogger().info("beangen: wrote " + path);
        }
        for (String path : result.removed) {
            getLogger().info("beangen: removed " + path);
        }
        // As beangen-build printed them, FILE:LINE:COLUMN: error: MESSAGE, which IDEs read
        // from the build's output, each at the start of a line: a heading first, which a
        // plain console may print after the task's name.
        StringBuilder said = new StringBuilder();
        StringBuilder errors = new StringBuilder();
        for (Diagnostic diagnostic : result.diagnostics) {
            said.append("\n").append(diagnostic.text);
            if (diagnostic.error) {
                errors.append(errors.length() == 0 ? "" : "\n").append(diagnostic.text);
            }
        }
        if (said.length() > 0) {
            getLogger().error("beangen-build says:" + said);
        }
        if (result.status != 0) {
            throw new GradleException("beangen-build failed (exit status " + result.status
                    + "):\n" + errors);
        }
    }
}
