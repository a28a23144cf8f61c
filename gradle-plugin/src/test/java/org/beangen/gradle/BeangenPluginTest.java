package org.beangen.gradle;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertNotNull;
import static org.junit.Assert.assertTrue;

import java.io.BufferedReader;
import java.io.File;
import java.io.IOException;
import java.io.InputStream;
import java.io.InputStreamReader;
import java.net.URL;
import java.net.URLClassLoader;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.StandardOpenOption;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Collections;
import java.util.List;
import java.util.stream.Collectors;
import org.beangen.runner.Program;
import org.gradle.testkit.runner.BuildResult;
import org.gradle.testkit.runner.GradleRunner;
import org.gradle.testkit.runner.TaskOutcome;
import org.junit.Before;
import org.junit.Rule;
import org.junit.Test;
import org.junit.rules.TemporaryFolder;

/**
 * Builds projects of their own with the plugin, as their users would,
 * through Gradle TestKit.
 */
public class BeangenPluginTest {
    @Rule
    public TemporaryFolder folder = new TemporaryFolder();

    private File project;
    private File program;

    @Before
    public void makeProject() throws IOException {
        project = folder.newFolder("project");
        // A program of the test's own, so that one test can replace it: the one the runner
        // carries, or -Pbeangen.executable's.
        File found = Program.forBuild(System.getProperty("beangen.executable"),
                new File(System.getProperty("user.dir")), "-Pbeangen.executable=PATH").file;
        program = new File(folder.newFolder("bin"), "beangen-build");
        Files.copy(found.toPath(), program.toPath());
        assertTrue(program.setExecutable(true));
        write("settings.gradle", "rootProject.name = 'shop'\n");
        write("build.gradle", buildScript("packageName = 'org.example.shop'\n"
                + "    imports = ['javax.microedition.lcdui.*']\n"
                + "    itemConstructor = true\n"));
        write("src/main/beangen/Person.txt", "Person\nint age\nString name\n");
        write("src/main/beangen/forms/Address.txt", "Address TextField street StringItem city\n");
        write("src/main/java/javax/microedition/lcdui/TextField.java",
                "package javax.microedition.lcdui;\n"
                + "public class TextField {\n"
                + "    private String text;\n"
                + "    public TextField(String label, String text, int size, int constraints) {"
                + " this.text = text; }\n"
                + "    public void setString(String text) { this.text = text; }\n"
                + "    public String getString() { return text; }\n"
                + "}\n");
        write("src/main/java/javax/microedition/lcdui/StringItem.java",
                "package javax.microedition.lcdui;\n"
                + "public class StringItem {\n"
                + "    private String text;\n"
                + "    public StringItem(String label, String text) { this.text = text; }\n"
                + "    public void setText(String text) { this.text = text; }\n"
                + "    public String getText() { return text; }\n"
                + "}\n");
        write("src/main/java/org/example/shop/Main.java",
                "package org.example.shop;\n"
                + "import javax.microedition.lcdui.*;\n"
                + "public class Main {\n"
                + "    public static String check() {\n"
                + "        Person person = new Person();\n"
                + "        person.setAge(42);\n"
                + "        TextField street = new TextField(\"Street\", \"\", 64, 0);\n"
                + "        Address address = new Address(street, new StringItem(\"City\", \"\"));\n"
                + "        address.setStreet(\"Main Street\");\n"
                + "        address.setCity(\"Springfield\");\n"
                + "        return person.getAge() + \" \" + street.getString() + \", \"\n"
                + "            + address.getCity();\n"
                + "    }\n"
                + "}\n");
    }

    /** The build script, with the settings of the beangen block. */
    private String buildScript(String settings) {
        return "plugins {\n"
                + "    id 'java'\n"
                + "    id 'org.beangen'\n"
                + "}\n"
                + "beangen {\n"
                + "    " + settings
                + "    executable = '" + program.getPath().replace("\\", "\\\\") + "'\n"
                + "}\n";
    }

    private void write(String path, String text) throws IOException {
        File file = new File(project, path);
        file.getParentFile().mkdirs();
        Files.write(file.toPath(), text.getBytes(StandardCharsets.UTF_8));
    }

    private GradleRunner gradle(String... arguments) {
        return gradleIn(project, arguments);
    }

    private GradleRunner gradleIn(File projectDirectory, String... arguments) {
        List<String> all = new ArrayList<>(Arrays.asList("--offline", "--stacktrace"));
        all.addAll(Arrays.asList(arguments));
        List<File> classpath = new ArrayList<>();
        for (String path : System.getProperty("beangen.pluginClasspath").split(File.pathSeparator)) {
            classpath.add(new File(path));
        }
        return GradleRunner.create()
                .withGradleInstallation(new File(System.getProperty("beangen.gradleHome")))
                .withProjectDir(projectDirectory)
                .withPluginClasspath(classpath)
                .withArguments(all);
    }

    private File generated(String name) {
        return new File(project,
                "build/generated/sources/beangen/java/main/org/example/shop/" + name);
    }

    private TaskOutcome generateBeans(BuildResult result) {
        return result.task(":generateBeans").getOutcome();
    }

    @Test
    public void firstBuildGeneratesCompilesAndRuns() throws Exception {
        BuildResult result = gradle("classes").build();
        assertEquals(TaskOutcome.SUCCESS, generateBeans(result));
        String person = new String(Files.readAllBytes(generated("Person.java").toPath()),
                StandardCharsets.UTF_8);
        assertTrue(person, person.startsWith("package org.example.shop;\n"
                + "import javax.microedition.lcdui.*;\n\npublic class Person {\n"));
        // The application gives the items through the constructor.
        File classes = new File(project, "build/classes/java/main");
        try (URLClassLoader loader = new URLClassLoader(new URL[] {classes.toURI().toURL()})) {
            Object said = loader.loadClass("org.example.shop.Main").getMethod("check").invoke(null);
            assertEquals("42 Main Street, Springfield", said);
        }
    }

    @Test
    public void secondBuildIsUpToDate() {
        gradle("classes").build();
        assertEquals(TaskOutcome.UP_TO_DATE, generateBeans(gradle("classes").build()));
    }

    @Test
    public void changedDescriptionSettingOrProgramRunsAgain() throws IOException {
        gradle("classes").build();
        write("src/main/beangen/Person.txt", "Person int age String name int height\n");
        assertEquals(TaskOutcome.SUCCESS, generateBeans(gradle("classes").build()));
        assertTrue(new String(Files.readAllBytes(generated("Person.java").toPath()),
                StandardCharsets.UTF_8).contains("\tprivate int height;\n"));

        write("build.gradle", buildScript("packageName = 'org.example.shop'\n"
                + "    imports = ['javax.microedition.lcdui.*', 'java.util.List']\n"
                + "    itemConstructor = true\n"));
        assertEquals(TaskOutcome.SUCCESS, generateBeans(gradle("classes").build()));
        assertEquals(TaskOutcome.UP_TO_DATE, generateBeans(gradle("classes").build()));

        // Another program at the same path: its bytes differ, so it runs.
        Files.write(program.toPath(), new byte[16], StandardOpenOption.APPEND);
        assertEquals(TaskOutcome.SUCCESS, generateBeans(gradle("classes").build()));
    }

    @Test
    public void badDescriptionFailsNamingFileAndLineOnALineOfItsOwn() throws IOException {
        write("src/main/beangen/Bad.txt", "Bad\nint count\nBool paid\n");
        BuildResult result = gradle("--console=plain", "classes").buildAndFail();
        assertEquals(TaskOutcome.FAILED, generateBeans(result));
        String diagnostic = new File(project, "src/main/beangen/Bad.txt").getCanonicalPath()
                + ":3:1: error: invalid type 'Bool' (types: " + typeList() + ")";
        // At the start of a line, where IDEs look for it.
        assertTrue(result.getOutput(), result.getOutput().contains("\n" + diagnostic));
        assertFalse(generated("Bad.java").exists());
    }

    @Test
    public void aLinkedFolderOfDescriptionsIsTaken() throws IOException {
        File shared = folder.newFolder("shared");
        Files.write(new File(shared, "Shared.txt").toPath(),
                "Shared int a\n".getBytes(StandardCharsets.UTF_8));
        Files.createSymbolicLink(new File(project, "src/main/beangen/shared").toPath(),
                shared.toPath());
        assertEquals(TaskOutcome.SUCCESS, generateBeans(gradle("classes").build()));
        assertTrue(generated("Shared.java").isFile());
        // An input as beangen-build reads it: a change through the link runs the task.
        Files.write(new File(shared, "Shared.txt").toPath(),
                "Shared int a int b\n".getBytes(StandardCharsets.UTF_8));
        assertEquals(TaskOutcome.SUCCESS, generateBeans(gradle("classes").build()));
    }

    @Test
    public void emptyFoldersAreNoSource() throws IOException {
        for (String path : new String[] {"src/main/beangen/Person.txt",
                "src/main/beangen/forms/Address.txt", "src/main/java/org/example/shop/Main.java"}) {
            Files.delete(new File(project, path).toPath());
        }
        assertTrue(new File(project, "src/main/beangen/empty/deeper").mkdirs());
        BuildResult result = gradle("classes").build();
        assertEquals(TaskOutcome.NO_SOURCE, generateBeans(result));
        assertFalse(result.getOutput(), result.getOutput().contains("empty"));
    }

    @Test
    public void removedDescriptionsClassIsGone() throws IOException {
        gradle("classes").build();
        assertTrue(generated("Address.java").isFile());
        Files.delete(new File(project, "src/main/beangen/forms/Address.txt").toPath());
        write("src/main/java/org/example/shop/Main.java",
                "package org.example.shop;\npublic class Main {}\n");
        gradle("classes").build();
        assertFalse(generated("Address.java").exists());
        assertFalse(new File(project, "build/classes/java/main/org/example/shop/Address.class")
                .exists());
        assertTrue(generated("Person.java").isFile());
    }

    @Test
    public void missingProgramFailsSayingHowToGiveIt() throws IOException {
        write("build.gradle", "plugins {\n    id 'java'\n    id 'org.beangen'\n}\n"
                + "beangen { executable = 'no-such-beangen-build' }\n");
        BuildResult result = gradle("classes").buildAndFail();
        assertTrue(result.getOutput(), result.getOutput().contains(
                "beangen-build not found as 'no-such-beangen-build' (a path from " + project
                + ", or a name on PATH): give its path with beangen { executable ="
                + " '/path/to/beangen-build' }, or leave it unset for the program the plugin"
                + " carries"));
    }

    @Test
    public void theCarriedProgramRunsWithNothingInstalled() throws IOException {
        write("build.gradle", "plugins {\n    id 'java'\n    id 'org.beangen'\n}\n"
                + "beangen { packageName = 'org.example.shop'\n"
                + "    imports = ['javax.microedition.lcdui.*']\n    itemConstructor = true }\n");
        BuildResult result = gradle("classes").build();
        assertEquals(TaskOutcome.SUCCESS, generateBeans(result));
        assertTrue(generated("Person.java").isFile());
    }

    @Test
    public void aJarOfAllSourcesRunsBothTasksFirstAndHoldsOnlyClasses() throws IOException {
        write("src/view/beangen/Screen.txt", "Screen TextField title\n");
        Files.write(new File(project, "build.gradle").toPath(), (
                "task generateViewBeans(type: org.beangen.gradle.GenerateBeans) {\n"
                + "    source = fileTree('src/view/beangen')\n"
                + "    packageName = 'org.example.view'\n"
                + "    imports = ['javax.microedition.lcdui.*']\n"
                + "}\n"
                + "sourceSets.main.java.srcDir(generateViewBeans.generatedSources)\n"
                + "task allSources(type: Jar) {\n"
                + "    from sourceSets.main.allSource\n"
                + "    destinationDir = file(\"$buildDir/all\")\n"
                + "    baseName = 'all'\n"
                + "}\n").getBytes(StandardCharsets.UTF_8), StandardOpenOption.APPEND);
        BuildResult result = gradle("clean", "allSources").build();
        assertEquals(TaskOutcome.SUCCESS, generateBeans(result));
        assertEquals(TaskOutcome.SUCCESS, result.task(":generateViewBeans").getOutcome());
        List<String> names = new ArrayList<>();
        try (java.util.zip.ZipFile jar = new java.util.zip.ZipFile(
                new File(project, "build/all/all.jar"))) {
            for (java.util.zip.ZipEntry entry : Collections.list(jar.entries())) {
                names.add(entry.getName());
            }
        }
        assertTrue(names.toString(), names.contains("org/example/shop/Person.java"));
        assertTrue(names.toString(), names.contains("org/example/view/Screen.java"));
        for (String name : names) {
            String last = name.substring(name.lastIndexOf('/', name.length() - 2) + 1);
            assertFalse(name, last.startsWith("."));
            assertTrue(name, name.endsWith("/") || name.endsWith(".java")
                    || name.equals("META-INF/MANIFEST.MF"));
        }
        assertEquals(names.toString(), new java.util.HashSet<>(names).size(), names.size());
    }

    @Test
    public void anotherCopyOfTheProjectTakesTheClassesFromTheCache() throws IOException {
        File cache = folder.newFolder("cache");
        write("settings.gradle", "rootProject.name = 'shop'\n"
                + "buildCache { local(DirectoryBuildCache) { directory = new File('"
                + cache.getPath().replace("\\", "\\\\") + "') } }\n");
        File copy = new File(folder.getRoot(), "copy");
        copyTree(project.toPath(), copy.toPath());
        assertEquals(TaskOutcome.SUCCESS,
                generateBeans(gradle("--build-cache", "classes").build()));
        BuildResult result = gradleIn(copy, "--build-cache", "classes").build();
        assertEquals(TaskOutcome.FROM_CACHE, result.task(":generateBeans").getOutcome());
        assertTrue(new File(copy, "build/generated/sources/beangen/java/main/org/example/shop/"
                + "Person.java").isFile());
    }

    @Test
    public void noDescriptionsNeedNoProgram() throws IOException {
        write("build.gradle", "plugins {\n    id 'java'\n    id 'org.beangen'\n}\n"
                + "beangen { executable = 'no-such-beangen-build' }\n");
        for (String path : new String[] {"src/main/beangen/Person.txt",
                "src/main/beangen/forms/Address.txt", "src/main/java/org/example/shop/Main.java"}) {
            Files.delete(new File(project, path).toPath());
        }
        BuildResult result = gradle("classes").build();
        assertEquals(TaskOutcome.NO_SOURCE, generateBeans(result));
    }

    @Test
    public void aRelativeExecutableIsTheProjectsOwn() throws IOException {
        File tools = new File(project, "tools");
        assertTrue(tools.mkdirs());
        Files.copy(program.toPath(), new File(tools, "beangen-build").toPath());
        assertTrue(new File(tools, "beangen-build").setExecutable(true));
        write("build.gradle", "plugins {\n    id 'java'\n    id 'org.beangen'\n}\n"
                + "beangen { packageName = 'org.example.shop'\n"
                + "    imports = ['javax.microedition.lcdui.*']\n    itemConstructor = true\n"
                + "    executable = 'tools/beangen-build' }\n");
        assertEquals(TaskOutcome.SUCCESS, generateBeans(gradle("classes").build()));
    }

    private static void copyTree(java.nio.file.Path from, java.nio.file.Path to)
            throws IOException {
        try (java.util.stream.Stream<java.nio.file.Path> paths = Files.walk(from)) {
            for (java.nio.file.Path path : (Iterable<java.nio.file.Path>) paths::iterator) {
                Files.copy(path, to.resolve(from.relativize(path)));
            }
        }
    }

    /**
     * Returns the type tokens of beangen's type table as a diagnostic lists them, from
     * field_types.txt, which the build writes from the table into the tests' resources.
     */
    private static String typeList() throws IOException {
        try (InputStream in = BeangenPluginTest.class.getResourceAsStream("field_types.txt")) {
            assertNotNull("field_types.txt is among the test's resources", in);
            return new BufferedReader(new InputStreamReader(in, StandardCharsets.UTF_8)).lines()
                    .collect(Collectors.joining(", "));
        }
    }
}
