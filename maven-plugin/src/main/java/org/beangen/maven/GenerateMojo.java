package org.beangen.maven;

import java.io.File;
import java.io.IOException;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Collections;
import java.util.List;
import java.util.Locale;
import org.apache.maven.plugin.AbstractMojo;
import org.apache.maven.plugin.MojoExecutionException;
import org.apache.maven.plugin.MojoFailureException;
import org.apache.maven.plugins.annotations.LifecyclePhase;
import org.apache.maven.plugins.annotations.Mojo;
import org.apache.maven.plugins.annotations.Parameter;
import org.apache.maven.project.MavenProject;
import org.codehaus.plexus.util.DirectoryScanner;

/**
 * Generates a Java class from each class description with beangen, and adds
 * the classes to the sources to compile. A class is named after its
 * description's first token and written under its package's folders, after
 * a header of the package and imports. beangen runs only for a description
 * newer than its class, or for all when the settings changed; when it fails,
 * the build fails naming the description, with beangen's own text, and no
 * file is left for it. The class of a description that is gone is removed,
 * and the class file that the compiler made of it.
 */
@Mojo(name = "generate", defaultPhase = LifecyclePhase.GENERATE_SOURCES, threadSafe = true)
public class GenerateMojo extends AbstractMojo {
    /** Where the class descriptions are. */
    @Parameter(property = "beangen.sourceDirectory", defaultValue = "${project.basedir}/src/main/beangen")
    File sourceDirectory;

    /** The descriptions in sourceDirectory, as Ant patterns; by default all .txt files. */
    @Parameter(property = "beangen.includes")
    String[] includes;

    /** Where the classes go, under their package's folders; a compile source root. */
    @Parameter(property = "beangen.outputDirectory",
            defaultValue = "${project.build.directory}/generated-sources/beangen")
    File outputDirectory;

    /** The program: a path, or a name found on PATH (on Windows also with .exe). */
    @Parameter(property = "beangen.executable", defaultValue = "beangen")
    String executable;

    /** The package of the generated classes: a "package" line heads each file. */
    @Parameter(property = "beangen.packageName")
    String packageName;

    /** Names to import, in order: an "import" line each, after the package. */
    @Parameter(property = "beangen.imports")
    List<String> imports;

    /** Generates nothing and adds no source root. */
    @Parameter(property = "beangen.skip", defaultValue = "false")
    boolean skip;

    @Parameter(defaultValue = "${project}", readonly = true, required = true)
    MavenProject project;

    @Override
    public void execute() throws MojoExecutionException, MojoFailureException {
        if (skip) {
            getLog().info("beangen: skipped");
            return;
        }
        ClassGenerator.Outcome outcome;
        try {
            ClassGenerator generator = new ClassGenerator(findExecutable(), outputDirectory,
                    compiledClasses(), packageName == null ? "" : packageName.trim(),
                    imports == null ? Collections.<String>emptyList() : trimmed(imports));
            outcome = generator.generate(descriptions());
        } catch (ClassGenerator.GenerationException e) {
            throw new MojoFailureException(e.getMessage());
        } catch (IOException e) {
            throw new MojoExecutionException("beangen: " + e.getMessage(), e);
        }
        for (String generated : outcome.generated) getLog().info("beangen: generated " + generated);
        getLog().info("beangen: " + outcome.generated.size() + " generated, " + outcome.upToDate
                + " up to date, in " + outputDirectory);
        project.addCompileSourceRoot(outputDirectory.getPath());
    }

    /** Returns where the compiler puts the project's classes, or null. */
    private File compiledClasses() {
        if (project.getBuild() == null || project.getBuild().getOutputDirectory() == null) return null;
        return new File(project.getBuild().getOutputDirectory());
    }

    /** Returns the descriptions, sorted by their paths. */
    private List<File> descriptions() {
        List<File> found = new ArrayList<>();
        if (!sourceDirectory.isDirectory()) {
            getLog().info("beangen: no descriptions, " + sourceDirectory + " is not a directory");
            return found;
        }
        DirectoryScanner scanner = new DirectoryScanner();
        scanner.setBasedir(sourceDirectory);
        scanner.setIncludes(includes == null || includes.length == 0 ? new String[] {"**/*.txt"} : includes);
        scanner.addDefaultExcludes();
        scanner.scan();
        String[] names = scanner.getIncludedFiles();
        Arrays.sort(names);
        for (String name : names) found.add(new File(sourceDirectory, name).toPath().normalize().toFile());
        return found;
    }

    /** Returns beangen's file: the path given, or the first match on PATH. */
    private File findExecutable() throws MojoExecutionException {
        if (executable.indexOf('/') >= 0 || executable.indexOf(File.separatorChar) >= 0) {
            File file = new File(executable);
            if (!file.isAbsolute()) file = new File(project.getBasedir(), executable);
            if (file.isFile()) return file;
            throw new MojoExecutionException(notFound("there is no file " + file));
        }
        boolean windows = System.getProperty("os.name", "").toLowerCase(Locale.ROOT).startsWith("windows");
        List<String> names = new ArrayList<>();
        names.add(executable);
        if (windows && !executable.toLowerCase(Locale.ROOT).endsWith(".exe")) names.add(executable + ".exe");
        String path = System.getenv("PATH");
        if (path != null) {
            for (String folder : path.split(File.pathSeparator)) {
                if (folder.isEmpty()) continue;
                for (String name : names) {
                    File file = new File(folder, name);
                    if (file.isFile() && file.canExecute()) return file;
                }
            }
        }
        throw new MojoExecutionException(notFound("no " + executable + " on PATH"));
    }

    private static String notFound(String why) {
        return "beangen not found: " + why + ". Install beangen and put it on PATH, or give its path"
                + " with <executable> in the plugin's configuration or -Dbeangen.executable=PATH.";
    }

    private static List<String> trimmed(List<String> names) {
        List<String> result = new ArrayList<>();
        for (String name : names) {
            if (name != null && !name.trim().isEmpty()) result.add(name.trim());
        }
        return result;
    }
}
