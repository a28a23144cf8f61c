package org.beangen.maven;

import java.io.File;
import java.io.IOException;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Collections;
import java.util.List;
import javax.inject.Inject;
import org.apache.maven.plugin.AbstractMojo;
import org.apache.maven.plugin.MojoExecution;
import org.apache.maven.plugin.MojoExecutionException;
import org.apache.maven.plugin.MojoFailureException;
import org.apache.maven.plugins.annotations.LifecyclePhase;
import org.apache.maven.plugins.annotations.Mojo;
import org.apache.maven.plugins.annotations.Parameter;
import org.apache.maven.project.MavenProject;
import org.beangen.runner.BeangenBuild;
import org.beangen.runner.Descriptions;
import org.beangen.runner.Diagnostic;
import org.beangen.runner.Program;
import org.codehaus.plexus.util.DirectoryScanner;
import org.sonatype.plexus.build.incremental.BuildContext;
import org.sonatype.plexus.build.incremental.DefaultBuildContext;

/**
 * Writes the Java class of each class description with beangen-build, and adds their folder
 * to the sources to compile. beangen-build does all the work: it names each class after its
 * description's first token, writes the header of the package and imports, writes only the
 * classes whose bytes change, never a part of one, waits for another build on the same
 * folder, and removes the classes it wrote before that the descriptions no longer make. A
 * wrong description fails the build with beangen-build's diagnostics,
 * FILE:LINE:COLUMN: error: MESSAGE, which an IDE shows on the description. Of a class that
 * beangen-build removed, the compiler's class file goes too: the compiler does not notice a
 * source that is gone, and would leave it in the jar. The descriptions are those below
 * sourceDirectory by beangen-build's own rule (links followed); its record and lock are in
 * the execution's own state folder, target/beangen-state/ID, so that the source root holds
 * classes alone.
 */
@Mojo(name = "generate", defaultPhase = LifecyclePhase.GENERATE_SOURCES, threadSafe = true)
public class GenerateMojo extends AbstractMojo {
    /** The descriptions that every .txt below sourceDirectory is, by default. */
    private static final String ALL = "**/*.txt";

    /** Where the class descriptions are. */
    @Parameter(property = "beangen.sourceDirectory", defaultValue = "${project.basedir}/src/main/beangen")
    File sourceDirectory;

    /**
     * The descriptions in sourceDirectory, as Ant patterns (model/**: those below model);
     * by default all. A pattern chooses among the descriptions by beangen-build's rule:
     * a README.md or a hidden file that it matches is none.
     */
    @Parameter(property = "beangen.includes")
    String[] includes;

    /**
     * The files of sourceDirectory that are not descriptions, as Ant patterns, though the
     * includes take them.
     */
    @Parameter(property = "beangen.excludes")
    String[] excludes;

    /**
     * Where the classes go, under their package's folders; a compile source root. By default
     * the execution's own: target/generated-sources/beangen, or beangen-ID for an execution
     * with an id of its own, as beangen-build owns the classes of a folder and removes those
     * its descriptions no longer make.
     */
    @Parameter(property = "beangen.outputDirectory")
    File outputDirectory;

    /**
     * beangen-build: a path (from the project's folder), or a name found on PATH. By default
     * the program the plugin carries for the machine (Linux on x86-64, ARM and x86, Windows
     * on x86-64, macOS on ARM64 and x86-64).
     */
    @Parameter(property = "beangen.executable")
    String executable;

    /** The package of the generated classes: a "package" line heads each file. */
    @Parameter(property = "beangen.packageName")
    String packageName;

    /** Names to import, in order: an "import" line each, after the package. */
    @Parameter(property = "beangen.imports")
    List<String> imports;

    /** Gives each class with TextField or StringItem fields a constructor that takes them. */
    @Parameter(property = "beangen.itemConstructor", defaultValue = "false")
    boolean itemConstructor;

    /** Generates nothing and adds no source root. */
    @Parameter(property = "beangen.skip", defaultValue = "false")
    boolean skip;

    @Parameter(defaultValue = "${project}", readonly = true, required = true)
    MavenProject project;

    @Parameter(defaultValue = "${mojoExecution}", readonly = true, required = true)
    MojoExecution mojoExecution;

    /** The IDE's view of the build where there is one; the command line's otherwise. */
    final BuildContext buildContext;

    @Inject
    public GenerateMojo(BuildContext buildContext) {
        this.buildContext = buildContext;
    }

    @Override
    public void execute() throws MojoExecutionException, MojoFailureException {
        if (skip) {
            getLog().info("beangen: skipped");
            return;
        }
        String id = mojoExecution == null ? null : mojoExecution.getExecutionId();
        boolean shared = id == null || id.equals("default") || id.equals("default-cli");
        if (outputDirectory == null) {
            outputDirectory =
                    new File(project.getBuild().getDirectory(), "generated-sources/beangen" + (shared ? "" : "-" + id));
        }
        File stateDirectory = new File(project.getBuild().getDirectory(), "beangen-state/" + (shared ? "default" : id));
        List<File> descriptions;
        try {
            descriptions = descriptions();
        } catch (IOException e) {
            throw new MojoExecutionException("beangen: cannot read " + sourceDirectory + ": " + e.getMessage(), e);
        }
        // Without descriptions, beangen-build still runs where it wrote classes before, so
        // that those of the descriptions that went go too.
        boolean wrote = new File(stateDirectory, ".beangen-build.list").isFile();
        if (descriptions.isEmpty() && !wrote) {
            getLog().info("beangen: no descriptions in " + sourceDirectory);
            return;
        }
        boolean whole = isWhole();
        List<File> sourceFolders = Collections.emptyList();
        if (whole || descriptions.isEmpty()) {
            // The source folder by beangen-build's rule; where it is gone, or where none of
            // the chosen descriptions is left, an empty folder of the state's, so that their
            // classes go and no other description is taken.
            File folder = sourceDirectory;
            if (!whole || !folder.isDirectory()) {
                folder = new File(stateDirectory, "none");
                if (!folder.isDirectory() && !folder.mkdirs()) {
                    throw new MojoExecutionException("beangen: cannot make " + folder);
                }
            }
            sourceFolders = Collections.singletonList(folder);
        }
        BeangenBuild.Result result;
        try {
            Program program = Program.forBuild(
                    executable,
                    project.getBasedir(),
                    "give its path with <executable> in the plugin's configuration or" + " -Dbeangen.executable=PATH");
            result = BeangenBuild.run(
                    program,
                    outputDirectory,
                    stateDirectory,
                    BeangenBuild.settingArguments(packageName, imports, itemConstructor),
                    sourceFolders,
                    whole ? Collections.<File>emptyList() : descriptions,
                    stateDirectory);
        } catch (IOException e) {
            throw new MojoExecutionException(e.getMessage(), e);
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
            throw new MojoExecutionException("beangen: interrupted", e);
        }
        for (File description : descriptions) {
            buildContext.removeMessages(description);
        }
        for (String path : result.written) {
            getLog().info("beangen: wrote " + path);
        }
        for (String path : result.removed) {
            getLog().info("beangen: removed " + path);
            removeCompiled(path);
        }
        StringBuilder errors = new StringBuilder();
        for (Diagnostic diagnostic : result.diagnostics) {
            if (diagnostic.error) {
                getLog().error(diagnostic.text);
                errors.append(errors.length() == 0 ? "" : "\n").append(diagnostic.text);
            } else {
                getLog().info(diagnostic.text);
            }
            // An IDE's context marks the file; the command line's would say it again.
            if (diagnostic.file != null && !(buildContext instanceof DefaultBuildContext)) {
                buildContext.addMessage(
                        new File(diagnostic.file),
                        diagnostic.line,
                        diagnostic.column,
                        diagnostic.message,
                        diagnostic.error ? BuildContext.SEVERITY_ERROR : BuildContext.SEVERITY_WARNING,
                        null);
            }
        }
        buildContext.refresh(outputDirectory);
        if (result.status != 0) {
            throw new MojoFailureException("beangen-build failed (exit status " + result.status + "):\n" + errors);
        }
        int count = descriptions.size();
        getLog().info("beangen: the classes of " + count + (count == 1 ? " description" : " descriptions") + " are in "
                + outputDirectory);
        project.addCompileSourceRoot(outputDirectory.getPath());
    }

    /**
     * Removes what the compiler made of the class at `path` (below the output folder): its
     * class file and those of its inner classes.
     */
    private void removeCompiled(String path) {
        if (project.getBuild() == null || project.getBuild().getOutputDirectory() == null) {
            return;
        }
        File compiled =
                new File(project.getBuild().getOutputDirectory(), path.substring(0, path.length() - ".java".length()));
        File[] files = compiled.getParentFile()
                .listFiles((folder, name) -> name.equals(compiled.getName() + ".class")
                        || name.startsWith(compiled.getName() + "$") && name.endsWith(".class"));
        if (files == null) {
            return;
        }
        for (File file : files) {
            if (file.delete()) {
                getLog().info("beangen: removed " + file);
            }
        }
    }

    /** Returns whether the descriptions are all of sourceDirectory's, by beangen-build's rule. */
    private boolean isWhole() {
        return (includes == null || includes.length == 0 || Arrays.equals(includes, new String[] {ALL}))
                && (excludes == null || excludes.length == 0);
    }

    /**
     * Returns the descriptions: by beangen-build's own rule (links followed) where includes
     * and excludes are the default, else those of the includes less the excludes, sorted by
     * their paths.
     */
    private List<File> descriptions() throws IOException {
        List<File> found = new ArrayList<>();
        if (!sourceDirectory.isDirectory()) {
            return found;
        }
        if (isWhole()) {
            return Descriptions.find(sourceDirectory);
        }
        DirectoryScanner scanner = new DirectoryScanner();
        scanner.setBasedir(sourceDirectory);
        scanner.setIncludes(includes == null || includes.length == 0 ? new String[] {ALL} : includes);
        scanner.setExcludes(excludes);
        scanner.addDefaultExcludes();
        scanner.scan();
        String[] names = scanner.getIncludedFiles();
        Arrays.sort(names);
        for (String name : names) {
            if (isDescription(name)) {
                found.add(new File(sourceDirectory, name).toPath().normalize().toFile());
            }
        }
        return found;
    }

    /**
     * Returns whether the file at {@code path} below sourceDirectory is a description by
     * beangen-build's rule: of a description's name, in no folder that the rule leaves out.
     */
    private static boolean isDescription(String path) {
        String[] parts = path.split("[/\\\\]");
        for (int i = 0; i < parts.length - 1; i++) {
            if (Descriptions.isLeftOutFolder(parts[i])) {
                return false;
            }
        }
        return Descriptions.isDescriptionName(parts[parts.length - 1]);
    }
}
