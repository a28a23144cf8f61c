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
    /** The MIDP 2.0 and CLDC 1.1 API and MicroEmulator, in a Maven repository folder. */
    private File midpRepository;
    /** The init script that gives each build the MIDP API to compile against. */
    private File midp;

    @Before
    public void makeProject() throws IOException {
        project = folder.newFolder("project");
        // A program of the test's own, so that one test can replace it: the one the runner
        // carries, or -Pbeangen.executable's.
        File found = Program.forBuild(
                        System.getProperty("beangen.executable"),
                        new File(System.getProperty("user.dir")),
                        "-Pbeangen.executable=PATH")
                .file;
        program = new File(folder.newFolder("bin"), "beangen-build");
        Files.copy(found.toPath(), program.toPath());
        assertTrue(program.setExecutable(true));
        fillProject();
    }

    /** Writes the project: its scripts, two descriptions, and code that uses their classes. */
    private void fillProject() throws IOException {
        write("settings.gradle", "rootProject.name = 'shop'\n");
        write(
                "build.gradle",
                buildScript("packageName = 'org.example.shop'\n"
                        + "    imports = ['javax.microedition.lcdui.*']\n"
                        + "    itemConstructor = true\n"));
        write("src/main/beangen/Person.txt", "Person\nint age\nString name\n");
        write("src/main/beangen/forms/Address.txt", "Address TextField street StringItem city\n");
        String repository = System.getProperty("beangen.midpRepository", "");
        assertFalse("give the MIDP API's Maven repository: -Pbeangen.midpRepository=FOLDER", repository.isEmpty());
        midpRepository = new File(repository);
        midp = new File(folder.getRoot(), "midp.gradle");
        Files.write(
                midp.toPath(),
                ("allprojects {\n"
                                + "    repositories { maven { url '" + midpRepository.toURI() + "' } }\n"
                                + "    plugins.withId('java') {\n"
                                + "        dependencies {\n"
                                + "            compileOnly 'org.microemu:midpapi20:2.0.4'\n"
                                + "            compileOnly 'org.microemu:cldcapi11:2.0.4'\n"
                                + "        }\n"
                                + "    }\n"
                                + "}\n")
                        .getBytes(StandardCharsets.UTF_8));
        write(
                "src/main/java/org/example/shop/Main.java",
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
        List<String> all = new ArrayList<>(Arrays.asList("--offline", "--stacktrace", "--init-script", midp.getPath()));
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
        return new File(project, "build/generated/sources/beangen/java/main/org/example/shop/" + name);
    }

    private TaskOutcome generateBeans(BuildResult result) {
        return result.task(":generateBeans").getOutcome();
    }

    @Test
    public void firstBuildGeneratesCompilesAndRuns() throws Exception {
        BuildResult result = gradle("classes").build();
        assertEquals(TaskOutcome.SUCCESS, generateBeans(result));
        String person = new String(Files.readAllBytes(generated("Person.java").toPath()), StandardCharsets.UTF_8);
        assertTrue(
                person,
                person.startsWith("package org.example.shop;\n"
                        + "import javax.microedition.lcdui.*;\n\npublic class Person {\n"));
        // The application gives the items through the constructor; MicroEmulator's MIDP
        // runs them.
        File classes = new File(project, "build/classes/java/main");
        File runtime = new File(midpRepository, "org/microemu/microemulator/2.0.4/microemulator-2.0.4.jar");
        try (URLClassLoader loader = new URLClassLoader(
                new URL[] {classes.toURI().toURL(), runtime.toURI().toURL()})) {
            Object said =
                    loader.loadClass("org.example.shop.Main").getMethod("check").invoke(null);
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
        assertTrue(new String(Files.readAllBytes(generated("Person.java").toPath()), StandardCharsets.UTF_8)
                .contains("\tprivate int height;\n"));

        write(
                "build.gradle",
                buildScript("packageName = 'org.example.shop'\n"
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
        Files.write(new File(shared, "Shared.txt").toPath(), "Shared int a\n".getBytes(StandardCharsets.UTF_8));
        Files.createSymbolicLink(new File(project, "src/main/beangen/shared").toPath(), shared.toPath());
        assertEquals(TaskOutcome.SUCCESS, generateBeans(gradle("classes").build()));
        assertTrue(generated("Shared.java").isFile());
        // An input as beangen-build reads it: a change through the link runs the task.
        Files.write(new File(shared, "Shared.txt").toPath(), "Shared int a int b\n".getBytes(StandardCharsets.UTF_8));
        assertEquals(TaskOutcome.SUCCESS, generateBeans(gradle("classes").build()));
    }

    @Test
    public void emptyFoldersAreNoSource() throws IOException {
        for (String path : new String[] {
            "src/main/beangen/Person.txt",
            "src/main/beangen/forms/Address.txt",
            "src/main/java/org/example/shop/Main.java"
        }) {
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
        write("src/main/java/org/example/shop/Main.java", "package org.example.shop;\npublic class Main {}\n");
        gradle("classes").build();
        assertFalse(generated("Address.java").exists());
        assertFalse(new File(project, "build/classes/java/main/org/example/shop/Address.class").exists());
        assertTrue(generated("Person.java").isFile());
    }

    @Test
    public void missingProgramFailsSayingHowToGiveIt() throws IOException {
        write(
                "build.gradle",
                "plugins {\n    id 'java'\n    id 'org.beangen'\n}\n"
                        + "beangen { executable = 'no-such-beangen-build' }\n");
        BuildResult result = gradle("classes").buildAndFail();
        assertTrue(
                result.getOutput(),
                result.getOutput()
                        .contains("beangen-build not found as 'no-such-beangen-build' (a path from " + project
                                + ", or a name on PATH): give its path with beangen { executable ="
                                + " '/path/to/beangen-build' }, or leave it unset for the program the plugin"
                                + " carries"));
    }

    @Test
    public void theCarriedProgramRunsWithNothingInstalled() throws IOException {
        write(
                "build.gradle",
                "plugins {\n    id 'java'\n    id 'org.beangen'\n}\n"
                        + "beangen { packageName = 'org.example.shop'\n"
                        + "    imports = ['javax.microedition.lcdui.*']\n    itemConstructor = true }\n");
        BuildResult result = gradle("classes").build();
        assertEquals(TaskOutcome.SUCCESS, generateBeans(result));
        assertTrue(generated("Person.java").isFile());
    }

    @Test
    public void aJarOfAllSourcesRunsBothTasksFirstAndHoldsOnlyClasses() throws IOException {
        write("src/view/beangen/Screen.txt", "Screen TextField title\n");
        Files.write(
                new File(project, "build.gradle").toPath(),
                ("task generateViewBeans(type: org.beangen.gradle.GenerateBeans) {\n"
                                + "    source = fileTree('src/view/beangen')\n"
                                + "    packageName = 'org.example.view'\n"
                                + "    imports = ['javax.microedition.lcdui.*']\n"
                                + "}\n"
                                + "sourceSets.main.java.srcDir(generateViewBeans.generatedSources)\n"
                                + "task allSources(type: Jar) {\n"
                                + "    from sourceSets.main.allSource\n"
                                + "    destinationDir = file(\"$buildDir/all\")\n"
                                + "    baseName = 'all'\n"
                                + "}\n")
                        .getBytes(StandardCharsets.UTF_8),
                StandardOpenOption.APPEND);
        BuildResult result = gradle("clean", "allSources").build();
        assertEquals(TaskOutcome.SUCCESS, generateBeans(result));
        assertEquals(TaskOutcome.SUCCESS, result.task(":generateViewBeans").getOutcome());
        List<String> names = new ArrayList<>();
        try (java.util.zip.ZipFile jar = new java.util.zip.ZipFile(new File(project, "build/all/all.jar"))) {
            for (java.util.zip.ZipEntry entry : Collections.list(jar.entries())) {
                names.add(entry.getName());
            }
        }
        assertTrue(names.toString(), names.contains("org/example/shop/Person.java"));
        assertTrue(names.toString(), names.contains("org/example/view/Screen.java"));
        for (String name : names) {
            String last = name.substring(name.lastIndexOf('/', name.length() - 2) + 1);
            assertFalse(name, last.startsWith("."));
            assertTrue(name, name.endsWith("/") || name.endsWith(".java") || name.equals("META-INF/MANIFEST.MF"));
        }
        assertEquals(names.toString(), new java.util.HashSet<>(names).size(), names.size());
    }

    @Test
    public void anotherCopyOfTheProjectTakesTheClassesFromTheCache() throws IOException {
        File cache = folder.newFolder("cache");
        write(
                "settings.gradle",
                "rootProject.name = 'shop'\n"
                        + "buildCache { local(DirectoryBuildCache) { directory = new File('"
                        + cache.getPath().replace("\\", "\\\\") + "') } }\n");
        File copy = new File(folder.getRoot(), "copy");
        copyTree(project.toPath(), copy.toPath());
        assertEquals(
                TaskOutcome.SUCCESS,
                generateBeans(gradle("--build-cache", "classes").build()));
        BuildResult result = gradleIn(copy, "--build-cache", "classes").build();
        assertEquals(TaskOutcome.FROM_CACHE, result.task(":generateBeans").getOutcome());
        assertTrue(
                new File(copy, "build/generated/sources/beangen/java/main/org/example/shop/" + "Person.java").isFile());
    }

    @Test
    public void noDescriptionsNeedNoProgram() throws IOException {
        write(
                "build.gradle",
                "plugins {\n    id 'java'\n    id 'org.beangen'\n}\n"
                        + "beangen { executable = 'no-such-beangen-build' }\n");
        for (String path : new String[] {
            "src/main/beangen/Person.txt",
            "src/main/beangen/forms/Address.txt",
            "src/main/java/org/example/shop/Main.java"
        }) {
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
        write(
                "build.gradle",
                "plugins {\n    id 'java'\n    id 'org.beangen'\n}\n"
                        + "beangen { packageName = 'org.example.shop'\n"
                        + "    imports = ['javax.microedition.lcdui.*']\n    itemConstructor = true\n"
                        + "    executable = 'tools/beangen-build' }\n");
        assertEquals(TaskOutcome.SUCCESS, generateBeans(gradle("classes").build()));
    }

    /** The table of which files are descriptions, tests/protocol/descriptions.txt. */
    private static String table() throws IOException {
        try (java.io.InputStream in = BeangenPluginTest.class.getResourceAsStream("descriptions.txt")) {
            assertTrue("descriptions.txt is among the test's resources", in != null);
            java.io.ByteArrayOutputStream bytes = new java.io.ByteArrayOutputStream();
            byte[] buffer = new byte[8192];
            for (int n; (n = in.read(buffer)) > 0; ) {
                bytes.write(buffer, 0, n);
            }
            return new String(bytes.toByteArray(), StandardCharsets.UTF_8);
        }
    }

    /** Returns `path` as a Groovy string literal. */
    private static String literal(String path) {
        return "'" + path.replace("\\", "\\\\").replace("'", "\\'") + "'";
    }

    /** Returns the Groovy of a task's source in the table's FORM ARG... */
    private static String sourceForm(String form) {
        String[] words = form.split(" ");
        List<String> paths = new ArrayList<>();
        for (int i = 1; i < words.length; i++) {
            paths.add(literal(words[i]));
        }
        switch (words[0]) {
            case "tree":
                return "fileTree(" + paths.get(0) + ")";
            case "include":
                return "fileTree(" + paths.get(0) + ") { include " + paths.get(1) + " }";
            case "path":
                return paths.get(0);
            case "files":
                return "files(" + String.join(", ", paths) + ")";
            case "list":
                return "[" + String.join(", ", paths) + "]";
            default:
                throw new AssertionError("no such form in descriptions.txt: " + form);
        }
    }

    @Test
    public void everyFormOfSourceTakesTheDescriptionRule() throws IOException {
        // The table's tree in a project of its own, but for the link that leads nowhere.
        project = folder.newFolder("table");
        write("settings.gradle", "rootProject.name = 'table'\n");
        StringBuilder script = new StringBuilder("plugins { id 'org.beangen' }\n");
        StringBuilder expected = new StringBuilder();
        String section = "";
        int forms = 0;
        for (String line : table().split("\n")) {
            if (line.startsWith("== ")) {
                section = line.substring(3);
                if (section.startsWith("source ")) {
                    forms++;
                    script.append("task form")
                            .append(forms)
                            .append("(type: org.beangen.gradle.GenerateBeans) { source = ")
                            .append(sourceForm(section.substring("source ".length())))
                            .append(" }\n");
                    expected.append("== ").append(section).append("\n");
                }
                continue;
            }
            if (line.isEmpty()
                    || line.startsWith("#")
                    || line.equals("src/dangling.txt")
                    || line.startsWith("link src/dangling.txt ")) {
                continue;
            }
            if (section.startsWith("source ")) {
                expected.append(line).append("\n");
            } else if (section.equals("tree")) {
                String[] words = line.split(" ");
                java.nio.file.Path path = new File(project, words[1]).toPath();
                Files.createDirectories(path.getParent());
                if (words[0].equals("file")) {
                    Files.write(path, "D int d".getBytes(StandardCharsets.US_ASCII));
                } else if (words[0].equals("folder")) {
                    Files.createDirectories(path);
                } else {
                    Files.createSymbolicLink(path, new File(project, words[2]).toPath());
                }
            }
        }
        assertTrue("descriptions.txt has forms of source", forms >= 5);
        // What each task takes, in the order its action names them.
        script.append("task listForms { doLast {\n"
                + "    def root = projectDir.toPath()\n"
                + "    (1.." + forms + ").each { n ->\n"
                + "        def task = tasks.getByName(\"form$n\")\n"
                + "        println '== ' + n\n"
                + "        task.source.files.sort { a, b ->"
                + " org.beangen.runner.Descriptions.comparePaths(a, b) }.each {\n"
                + "            println root.relativize(it.toPath()).toString().replace('\\\\', '/')\n"
                + "        }\n"
                + "    }\n"
                + "} }\n");
        write("build.gradle", script.toString());
        String output = gradle("-q", "listForms").build().getOutput();
        StringBuilder found = new StringBuilder();
        String[] sections = expected.toString().split("\n");
        int form = 0;
        for (String line : output.split("\\r?\\n")) {
            if (line.startsWith("== ")) {
                form = Integer.parseInt(line.substring(3));
                int seen = 0;
                for (String heading : sections) {
                    if (heading.startsWith("== ") && ++seen == form) {
                        found.append(heading).append("\n");
                    }
                }
            } else if (form > 0 && !line.isEmpty()) {
                found.append(line).append("\n");
            }
        }
        assertEquals(expected.toString(), found.toString());
    }

    @Test
    public void aLinkThatLeadsNowhereFailsTheBuildNamingIt() throws IOException {
        Files.createSymbolicLink(
                new File(project, "src/main/beangen/Gone.txt").toPath(),
                new File(project, "nowhere/Gone.txt").toPath());
        BuildResult result = gradle("generateBeans").buildAndFail();
        assertTrue(
                result.getOutput(),
                result.getOutput().contains(new File(project, "src/main/beangen/Gone.txt").getPath()));
    }

    @Test
    public void aTaskOfOnesOwnTakesItsDescriptionsInEveryForm() throws IOException {
        String[] forms = {
            "fileTree('src/view/beangen')",
            "'src/view/beangen'",
            "files('src/view/beangen')",
            "file('src/view/beangen')",
            "['src/view/beangen/Screen.txt', 'src/view/beangen/more']"
        };
        String script =
                new String(Files.readAllBytes(new File(project, "build.gradle").toPath()), StandardCharsets.UTF_8);
        File classes = new File(project, "build/generated/sources/beangen/generateViewBeans/" + "org/example/view");
        for (String form : forms) {
            write("src/view/beangen/Screen.txt", "Screen TextField title\n");
            write("src/view/beangen/more/Menu.txt", "Menu int size\n");
            write("src/view/beangen/.gitkeep", "");
            write("src/view/beangen/README.md", "The screens' descriptions.\n");
            write(
                    "build.gradle",
                    script
                            + "task generateViewBeans(type: org.beangen.gradle.GenerateBeans) {\n"
                            + "    source = " + form + "\n"
                            + "    packageName = 'org.example.view'\n"
                            + "    imports = ['javax.microedition.lcdui.*']\n"
                            + "}\n"
                            + "sourceSets.main.java.srcDir(generateViewBeans.generatedSources)\n");
            BuildResult result = gradle("classes").build();
            assertEquals(
                    form, TaskOutcome.SUCCESS, result.task(":generateViewBeans").getOutcome());
            assertEquals(
                    form,
                    Arrays.asList("Menu.java", "Screen.java"),
                    Arrays.stream(classes.list()).sorted().collect(java.util.stream.Collectors.toList()));
            // With the last description gone, its classes go, and the build goes on.
            Files.delete(new File(project, "src/view/beangen/Screen.txt").toPath());
            Files.delete(new File(project, "src/view/beangen/more/Menu.txt").toPath());
            result = gradle("classes").build();
            assertFalse(form, new File(classes, "Screen.java").exists());
            assertFalse(form, new File(classes, "Menu.java").exists());
        }
    }

    @Test
    public void tenThousandDescriptionsGoThroughAnArgumentFile() throws IOException {
        String folders = "a-rather-long-folder-name/another-rather-long-folder-name/";
        for (int i = 0; i < 10000; i++) {
            write("src/main/beangen/many/" + folders + "Bean" + i + ".txt", "Bean" + i + " int a\n");
        }
        assertEquals(TaskOutcome.SUCCESS, generateBeans(gradle("generateBeans").build()));
        assertTrue(generated("Bean9999.java").isFile());
        assertTrue(generated("Person.java").isFile());
        assertEquals(
                TaskOutcome.UP_TO_DATE, generateBeans(gradle("generateBeans").build()));
        // The argument file went with the run.
        assertEquals(Collections.emptyList(), Arrays.asList(new File(project, "build/tmp/generateBeans").list()));
    }

    @Test
    public void intellijMarksTheFoldersAsGeneratedWhereTheIdeaPluginIsApplied() throws IOException {
        String script =
                new String(Files.readAllBytes(new File(project, "build.gradle").toPath()), StandardCharsets.UTF_8);
        write(
                "build.gradle",
                script.replace("    id 'org.beangen'\n", "    id 'org.beangen'\n    id 'idea'\n")
                        + "generateBeans.outputDirectory = file('build/beans')\n");
        // The idea plugin takes the source folders that are there.
        gradle("generateBeans", "idea").build();
        String module = new String(Files.readAllBytes(new File(project, "shop.iml").toPath()), StandardCharsets.UTF_8);
        assertTrue(
                module,
                java.util.regex.Pattern.compile("<sourceFolder"
                                + "(?=[^>]*generated=\"true\")"
                                + "(?=[^>]*url=\"file://\\$MODULE_DIR\\$/build/beans\")")
                        .matcher(module)
                        .find());
    }

    /**
     * The Gradles with a configuration cache that BEANGEN_GRADLE_VERSIONS names, each a
     * Gradle home or a version for TestKit to fetch; none here, where Gradle 4.4 has none.
     */
    private static List<String> newerGradles() {
        List<String> gradles = new ArrayList<>();
        for (String one : System.getProperty("beangen.gradleVersions", "").split("[,;\\s]+")) {
            if (!one.isEmpty()) {
                gradles.add(one);
            }
        }
        return gradles;
    }

    private GradleRunner newerGradle(String gradle, String... arguments) {
        GradleRunner runner = gradle(arguments);
        return new File(gradle).isDirectory()
                ? runner.withGradleInstallation(new File(gradle))
                : runner.withGradleVersion(gradle);
    }

    @Test
    public void aDescriptionAddedUnderTheConfigurationCacheIsTaken() throws IOException {
        List<String> gradles = newerGradles();
        org.junit.Assume.assumeFalse(
                "no Gradle with a configuration cache: name one in" + " BEANGEN_GRADLE_VERSIONS (CONTRIBUTING.md)",
                gradles.isEmpty());
        String script =
                new String(Files.readAllBytes(new File(project, "build.gradle").toPath()), StandardCharsets.UTF_8);
        for (String gradle : gradles) {
            project = folder.newFolder("project-" + gradles.indexOf(gradle));
            fillProject();
            write(
                    "build.gradle",
                    script
                            + "task generateViewBeans(type: org.beangen.gradle.GenerateBeans) {\n"
                            + "    source = 'src/view/beangen'\n"
                            + "    packageName = 'org.example.view'\n"
                            + "}\n"
                            + "sourceSets.main.java.srcDir(generateViewBeans.generatedSources)\n");
            write("src/view/beangen/Screen.txt", "Screen int width\n");
            String[] build = {"--configuration-cache", "classes"};
            BuildResult result = newerGradle(gradle, build).build();
            assertEquals(gradle, TaskOutcome.SUCCESS, generateBeans(result));
            result = newerGradle(gradle, build).build();
            assertTrue(gradle + ": " + result.getOutput(), result.getOutput().contains("Reusing configuration cache."));
            assertEquals(gradle, TaskOutcome.UP_TO_DATE, generateBeans(result));
            // A description added, in a new folder too, on a hit of the cache: taken.
            write("src/main/beangen/more/Order.txt", "Order int number\n");
            write("src/view/beangen/Menu.txt", "Menu int size\n");
            result = newerGradle(gradle, build).build();
            assertTrue(gradle + ": " + result.getOutput(), result.getOutput().contains("Reusing configuration cache."));
            assertEquals(gradle, TaskOutcome.SUCCESS, generateBeans(result));
            assertEquals(
                    gradle,
                    TaskOutcome.SUCCESS,
                    result.task(":generateViewBeans").getOutcome());
            assertTrue(gradle, generated("Order.java").isFile());
            assertTrue(
                    gradle,
                    new File(
                                    project,
                                    "build/generated/sources/beangen/" + "generateViewBeans/org/example/view/Menu.java")
                            .isFile());
            // And one removed: its class goes.
            Files.delete(new File(project, "src/main/beangen/more/Order.txt").toPath());
            result = newerGradle(gradle, build).build();
            assertEquals(gradle, TaskOutcome.SUCCESS, generateBeans(result));
            assertFalse(gradle, generated("Order.java").exists());
        }
    }

    private static void copyTree(java.nio.file.Path from, java.nio.file.Path to) throws IOException {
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
            return new BufferedReader(new InputStreamReader(in, StandardCharsets.UTF_8))
                    .lines()
                    .collect(Collectors.joining(", "));
        }
    }
}
