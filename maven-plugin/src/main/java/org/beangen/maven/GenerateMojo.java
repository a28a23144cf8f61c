package org.beangen.maven;

import java.io.ByteArrayOutputStream;
import java.io.File;
import java.io.IOException;
import java.io.InputStream;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.Locale;
import org.apache.maven.plugin.AbstractMojo;
import org.apache.maven.plugin.MojoExecution;
import org.apache.maven.plugin.MojoExecutionException;
import org.apache.maven.plugin.MojoFailureException;
import org.apache.maven.plugins.annotations.LifecyclePhase;
import org.apache.maven.plugins.annotations.Mojo;
import org.apache.maven.plugins.annotations.Parameter;
import org.apache.maven.project.MavenProject;
import org.codehaus.plexus.util.DirectoryScanner;

/**
 * Writes the Java class of each class description with beangen-build, and
 * adds their folder to the sources to compile. beangen-build does all the
 * work: it names each class after its description's first token, writes
 * the header of the package and imports, writes only the classes whose
 * bytes change, never a part of one, waits for another build on the same
 * folder, and removes the classes it wrote before that the descriptions no
 * longer make. A wrong description fails the build with beangen-build's
 * diagnostics, FILE:LINE:COLUMN: error: MESSAGE. Of a class that
 * beangen-build removed, the compiler's class file goes too: the compiler
 * does not notice a source that is gone, and would leave it in the jar.
 */
@Mojo(name = "generate", defaultPhase = LifecyclePhase.GENERATE_SOURCES, threadSafe = true)
public class GenerateMojo extends AbstractMojo {
    /** Where the class descriptions are. */
    @Parameter(property = "beangen.sourceDirectory", defaultValue = "${project.basedir}/src/main/beangen")
    File sourceDirectory;

    /** The descriptions in sourceDirectory, as Ant patterns; by default all .txt files. */
    @Parameter(property = "beangen.includes")
    String[] includes;

    /**
     * Where the classes go, under their package's folders; a compile source root. By default
     * the execution's own: target/generated-sources/beangen, or beangen-ID for an execution
     * with an id of its own, as beangen-build owns the classes of a folder and removes those
     * its descriptions no longer make.
     */
    @Parameter(property = "beangen.outputDirectory")
    File outputDirectory;

    @Parameter(defaultValue = "${mojoExecution}", readonly = true, required = true)
    MojoExecution mojoExecution;

    /** beangen-build: a path, or a name found on PATH (on Windows also with .exe). */
    @Parameter(property = "beangen.executable", defaultValue = "beangen-build")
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

    @Override
    public void execute() throws MojoExecutionException, MojoFailureException {
        if (skip) {
            getLog().info("beangen: skipped");
            return;
        }
        if (outputDirectory == null) {
            String id = mojoExecution == null ? "default" : mojoExecution.getExecutionId();
            boolean shared = id == null || id.equals("default") || id.equals("default-cli");
            outputDirectory = new File(project.getBuild().getDirectory(),
                    "generated-sources/beangen" + (shared ? "" : "-" + id));
        }
        List<String> command = new ArrayList<>();
        command.add(findExecutable().getPath());
        command.add("-d");
        command.add(outputDirectory.getPath());
        command.add("--verbose");
        if (packageName != null && !packageName.trim().isEmpty()) {
            command.add("--package");
            command.add(packageName.trim());
        }
        if (imports != null) {
            for (String name : imports) {
                if (name != null && !name.trim().isEmpty()) {
                    command.add("--import");
                    command.add(name.trim());
                }
            }
        }
        if (itemConstructor) {
            command.add("--item-constructor");
        }
        command.add("--");
        List<File> descriptions = descriptions();
        for (File description : descriptions) {
            command.add(description.getPath());
        }

        String said;
        int status;
        try {
            Process process = new ProcessBuilder(command).redirectErrorStream(true).start();
            process.getOutputStream().close();
            said = read(process.getInputStream()).trim();
            status = process.waitFor();
        } catch (IOException e) {
            throw new MojoExecutionException("beangen: cannot run " + command.get(0) + ": "
                    + e.getMessage(), e);
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
            throw new MojoExecutionException("beangen: interrupted", e);
        }
        // What beangen-build wrote and removed, then its diagnostics, each on
        // a line of its own, as IDEs read them.
        StringBuilder diagnostics = new StringBuilder();
        for (String line : said.split("\r?\n")) {
            if (line.startsWith("wrote ")) {
                getLog().info("beangen: " + line);
            } else if (line.startsWith("removed ")) {
                getLog().info("beangen: " + line);
                removeCompiled(line.substring("removed ".length()));
            } else if (!line.isEmpty()) {
                getLog().error(line);
                diagnostics.append(diagnostics.length() == 0 ? "" : "\n").append(line);
            }
        }
        if (status != 0) {
            throw new MojoFailureException("beangen-build failed (exit status " + status + "):\n"
                    + diagnostics);
        }
        getLog().info("beangen: the classes of " + descriptions.size() + " descriptions are in "
                + outputDirectory);
        project.addCompileSourceRoot(outputDirectory.getPath());
    }

    /**
     * Removes what the compiler made of the class at `path` (below the
     * output folder): its class file and those of its inner classes.
     */
    private void removeCompiled(String path) {
        if (project.getBuild() == null || project.getBuild().getOutputDirectory() == null) return;
        File compiled = new File(project.getBuild().getOutputDirectory(),
                path.substring(0, path.length() - ".java".length()));
        File[] files = compiled.getParentFile().listFiles((folder, name) ->
                name.equals(compiled.getName() + ".class")
                        || name.startsWith(compiled.getName() + "$") && name.endsWith(".class"));
        if (files == null) return;
        for (File file : files) {
            if (file.delete()) getLog().info("beangen: removed " + file);
        }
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

    /** Returns beangen-build's file: the path given, or the first match on PATH. */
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
        return "beangen-build not found: " + why + ". Install beangen and put it on PATH, or give"
                + " its path with <executable> in the plugin's configuration or"
                + " -Dbeangen.executable=PATH.";
    }

    private static String read(InputStream in) throws IOException {
        ByteArrayOutputStream bytes = new ByteArrayOutputStream();
        byte[] buffer = new byte[8192];
        for (int n; (n = in.read(buffer)) > 0; ) bytes.write(buffer, 0, n);
        return new String(bytes.toByteArray(), StandardCharsets.UTF_8);
    }
}
