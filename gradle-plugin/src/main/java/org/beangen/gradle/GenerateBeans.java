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
import org.gradle.api.file.FileTree;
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
import org.gradle.api.tasks.util.PatternSet;

/**
 * Writes the Java classes of class descriptions into a folder with beangen-build, which does
 * all the work: it names each class after its description's first token, writes the header,
 * writes only the classes whose bytes change, and removes those it wrote before that the
 * descriptions no longer make. A setting left unset here is the {@code beangen { }} block's.
 * By default the descriptions are those below src/main/beangen, and the folder is the task's
 * own below the build folder; its record and lock are in a state folder of the task's, so that
 * the source folder holds classes alone. Whatever names them, the descriptions are the files
 * that beangen-build's rule takes (*.txt, nothing hidden, no version control's; links
 * followed), walked by Gradle when the task runs. Its outcome is cached by the descriptions'
 * paths in their trees and their bytes, the settings, and the engine: the carried one's
 * identity, the same on every system, or the bytes of the program that executable names.
 *
 * <p>Each input stays right where Gradle reuses the build's configuration (its configuration
 * cache), by construction: the descriptions are directory trees with the rule as patterns,
 * which Gradle keeps as their folders and patterns and walks anew each time the task's inputs
 * are taken (Project.fileTree: "lazy ... and live, so that it scans for files each time the
 * contents of the file tree are queried"); the settings are plain values, kept as they were
 * configured, as the build script that sets them is itself an input of that cache; the output
 * and state folders are fixed locations; and the action reaches no Project, only the task's
 * own fields and its temporary folder.
 */
@CacheableTask
public class GenerateBeans extends DefaultTask {
    private static final String HOW_TO_GIVE = "give its path with beangen { executable = '/path/to/beangen-build' }";

    private final File projectDirectory;
    private final Provider<Directory> defaultOutputDirectory;
    private final Provider<Directory> stateDirectory;
    private final FileCollection generatedSources;
    private final BeangenExtension defaults;
    private FileTree source;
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
        source = descriptions(project, "src/main/beangen");
        defaultOutputDirectory = project.getLayout()
                .getBuildDirectory()
                .dir(
                        getName().equals(BeangenPlugin.TASK_NAME)
                                ? "generated/sources/beangen/java/main"
                                : "generated/sources/beangen/" + getName());
        stateDirectory = project.getLayout().getBuildDirectory().dir("generated/beangen-state/" + getName());
        generatedSources =
                project.files((Callable<File>) this::getOutputDirectory).builtBy(this);
        BeangenExtension found = project.getExtensions().findByType(BeangenExtension.class);
        defaults = found != null ? found : new BeangenExtension();
    }

    /**
     * beangen-build's rule of which files below a folder are descriptions, as Gradle's
     * patterns: the rule of Descriptions, which tests/protocol/descriptions.txt holds both to.
     */
    static PatternSet descriptionRule() {
        PatternSet rule = new PatternSet();
        rule.include("**/*.txt");
        rule.exclude("**/.*", "**/.*/**", "**/-darcs-backup*");
        for (String folder : Descriptions.versionControlFolders()) {
            rule.exclude("**/" + folder + "/**");
        }
        return rule;
    }

    /**
     * Returns the descriptions that {@code given} names, as trees that Gradle walks when the
     * task runs: a FileTree (fileTree(...)) chooses among the descriptions below its folder; a
     * FileCollection (files(...)) and a path name folders, each walked, or files, each taken
     * where its name is a description's; a list, each of its elements.
     */
    static FileTree descriptions(Project project, Object given) {
        if (given instanceof FileTree) {
            return ((FileTree) given).matching(descriptionRule());
        }
        if (given instanceof FileCollection) {
            return ((FileCollection) given).getAsFileTree().matching(descriptionRule());
        }
        if (given instanceof Iterable || given instanceof Object[]) {
            Iterable<?> all =
                    given instanceof Iterable ? (Iterable<?>) given : java.util.Arrays.asList((Object[]) given);
            FileTree union = project.files().getAsFileTree();
            for (Object one : all) {
                union = union.plus(descriptions(project, one));
            }
            return union;
        }
        return project.fileTree(given).matching(descriptionRule());
    }

    /**
     * The class descriptions; by default those below src/main/beangen. Whatever form they are
     * given in, the files of them that beangen-build's rule takes.
     */
    @InputFiles
    @SkipWhenEmpty
    @PathSensitive(PathSensitivity.RELATIVE)
    public FileCollection getSource() {
        return source;
    }

    public void setSource(FileCollection source) {
        this.source = descriptions(getProject(), source);
    }

    /**
     * The descriptions as trees, folders or files: fileTree('src/view/beangen'),
     * 'src/view/beangen', files('a/A.txt', 'b'), or a list of them.
     */
    public void setSource(Object source) {
        this.source = descriptions(getProject(), source);
    }

    /** Where the classes go, under their package's folders. */
    @OutputDirectory
    public File getOutputDirectory() {
        return outputDirectory != null
                ? outputDirectory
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
        return BeangenBuild.settingArguments(getPackageName(), getImports(), getItemConstructor());
    }

    @TaskAction
    public void generate() throws InterruptedException {
        // The files Gradle found, named one by one (through an argument file where they are
        // many): exactly the task's inputs, in the order beangen-build lists a folder.
        List<File> descriptions = new ArrayList<>(getSource().getFiles());
        descriptions.sort(Descriptions::comparePaths);
        BeangenBuild.Result result;
        try {
            Program program = Program.forBuild(getExecutable(), projectDirectory, HOW_TO_GIVE);
            result = BeangenBuild.run(
                    program,
                    getOutputDirectory(),
                    getStateDirectory(),
                    settingArguments(),
                    Collections.<File>emptyList(),
                    descriptions,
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
            throw new GradleException("beangen-build failed (exit status " + result.status + "):\n" + errors);
        }
    }
}
