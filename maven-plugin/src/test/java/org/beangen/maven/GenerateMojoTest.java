package org.beangen.maven;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertNotNull;
import static org.junit.Assert.assertTrue;
import static org.junit.Assert.fail;

import java.io.BufferedReader;
import java.io.File;
import java.io.IOException;
import java.io.InputStream;
import java.io.InputStreamReader;
import java.lang.reflect.Proxy;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Collections;
import java.util.List;
import java.util.stream.Collectors;
import java.util.stream.Stream;
import org.apache.maven.model.Build;
import org.apache.maven.plugin.MojoExecutionException;
import org.apache.maven.plugin.MojoFailureException;
import org.apache.maven.plugin.testing.MojoRule;
import org.apache.maven.project.MavenProject;
import org.junit.Before;
import org.junit.Rule;
import org.junit.Test;
import org.junit.rules.TemporaryFolder;
import org.sonatype.plexus.build.incremental.BuildContext;
import org.sonatype.plexus.build.incremental.DefaultBuildContext;

/**
 * The goal run on descriptions in a scratch folder with the real beangen-build: the one the
 * runner carries, or the system property beangen.executable where it is given.
 */
public class GenerateMojoTest {
    @Rule
    public MojoRule rule = new MojoRule();

    @Rule
    public TemporaryFolder folder = new TemporaryFolder();

    private File descriptions;
    private File output;
    private String target = "target";

    @Before
    public void setUp() throws IOException {
        descriptions = folder.newFolder("beangen");
        output = new File(folder.getRoot(), "generated");
    }

    /**
     * The goal as the plugin's descriptor makes it from a project's pom that
     * configures it with `configuration`, for the scratch folder.
     */
    private GenerateMojo mojo(String configuration) throws Exception {
        File pom = new File(folder.getRoot(), "pom.xml");
        Files.write(
                pom.toPath(),
                ("<project><modelVersion>4.0.0</modelVersion><groupId>t</groupId>"
                                + "<artifactId>t</artifactId><version>1</version><build><plugins><plugin>"
                                + "<artifactId>beangen-maven-plugin</artifactId><configuration>"
                                + "<sourceDirectory>" + descriptions + "</sourceDirectory>"
                                + "<outputDirectory>" + output + "</outputDirectory>"
                                + "<executable>" + System.getProperty("beangen.executable", "")
                                + "</executable>" + configuration
                                + "</configuration></plugin></plugins></build></project>")
                        .getBytes(StandardCharsets.UTF_8));
        GenerateMojo mojo = (GenerateMojo) rule.lookupMojo("generate", pom);
        mojo.project = new MavenProject();
        mojo.project.getModel().setBuild(new Build());
        mojo.project.getBuild().setDirectory(new File(folder.getRoot(), target).getPath());
        return mojo;
    }

    private File describe(String path, String text) throws IOException {
        File file = new File(descriptions, path);
        file.getParentFile().mkdirs();
        Files.write(file.toPath(), text.getBytes(StandardCharsets.ISO_8859_1));
        return file;
    }

    private String generated(String path) throws IOException {
        return new String(Files.readAllBytes(new File(output, path).toPath()), StandardCharsets.ISO_8859_1);
    }

    /** The classes under the output folder. */
    private List<String> outputFiles() throws IOException {
        try (Stream<java.nio.file.Path> files = Files.walk(output.toPath())) {
            return files.filter(Files::isRegularFile)
                    .map(p -> output.toPath().relativize(p).toString().replace(File.separatorChar, '/'))
                    .filter(name -> name.endsWith(".java"))
                    .sorted()
                    .collect(Collectors.toList());
        }
    }

    @Test
    public void writesTheHeaderThenTheClassUnderThePackagesFolders() throws Exception {
        describe("Person.txt", "Person int age TextField name");
        GenerateMojo mojo = mojo("<packageName>org.example.shop</packageName><imports>"
                + "<import>javax.microedition.lcdui.*</import><import>java.util.List</import>"
                + "</imports>");
        mojo.execute();
        assertEquals(
                "package org.example.shop;\n"
                        + "import javax.microedition.lcdui.*;\n"
                        + "import java.util.List;\n"
                        + "\n"
                        + "public class Person {\n"
                        + "\tprivate int age;\n"
                        + "\tprivate TextField name;\n"
                        + "\n"
                        + "\tpublic void setAge (int i) { this.age = i; }\n"
                        + "\tpublic void setName (String T) { this.name.setString(T); }\n"
                        + "\n"
                        + "\tpublic int getAge () { return this.age; }"
                        + "\tpublic String getName () { return this.name.getString(); }\n"
                        + "}",
                generated("org/example/shop/Person.java"));
        assertEquals(Collections.singletonList(output.getPath()), mojo.project.getCompileSourceRoots());
    }

    @Test
    public void itemConstructorGivesAClassItsItems() throws Exception {
        describe("Form.txt", "Form TextField name int count StringItem label");
        mojo("<itemConstructor>true</itemConstructor>").execute();
        assertTrue(generated("Form.java")
                .contains("\n\n"
                        + "\tpublic Form () { }\n"
                        + "\tpublic Form (TextField name, StringItem label) {"
                        + " this.name = name; this.label = label; }\n"
                        + "\n"
                        + "\tpublic void setName (String T) {"));
    }

    @Test
    public void namesEachClassAfterItsFirstTokenWhereverItsDescriptionIs() throws Exception {
        describe("model/shop/order.txt", " \r\n\tOrder\nint number\n");
        describe("notes.md", "not a description");
        mojo("<packageName>shop</packageName>").execute();
        assertEquals(Arrays.asList("shop/Order.java"), outputFiles());
    }

    @Test
    public void deletingTheLastDescriptionRemovesItsClass() throws Exception {
        File person = describe("Person.txt", "Person int age");
        mojo("").execute();
        assertEquals(Arrays.asList("Person.java"), outputFiles());
        Files.delete(person.toPath());
        mojo("").execute();
        assertEquals(Collections.emptyList(), outputFiles());
        // And with their folder gone too.
        describe("Order.txt", "Order int number");
        mojo("").execute();
        assertEquals(Arrays.asList("Order.java"), outputFiles());
        Files.delete(new File(descriptions, "Order.txt").toPath());
        Files.delete(descriptions.toPath());
        mojo("").execute();
        assertEquals(Collections.emptyList(), outputFiles());
    }

    @Test
    public void aLinkedFolderOfDescriptionsGivesItsClasses() throws Exception {
        File shared = folder.newFolder("shared");
        Files.write(new File(shared, "Shared.txt").toPath(), "Shared int a".getBytes(StandardCharsets.US_ASCII));
        Files.createSymbolicLink(new File(descriptions, "shared").toPath(), shared.toPath());
        mojo("").execute();
        assertEquals(Arrays.asList("Shared.java"), outputFiles());
    }

    @Test
    public void theSourceRootHoldsClassesAloneAndTheStateItsOwnFolder() throws Exception {
        describe("Person.txt", "Person int age");
        mojo("").execute();
        try (Stream<java.nio.file.Path> files = Files.walk(output.toPath())) {
            assertEquals(
                    Arrays.asList("Person.java"),
                    files.filter(Files::isRegularFile)
                            .map(p -> p.getFileName().toString())
                            .collect(Collectors.toList()));
        }
        assertTrue(new File(folder.getRoot(), "target/beangen-state/default/.beangen-build.list").isFile());
    }

    @Test
    public void includesChooseTheDescriptions() throws Exception {
        describe("model/Order.txt", "Order int number");
        describe("drafts/Draft.txt", "Draft int number");
        mojo("<includes><include>model/*.txt</include></includes>").execute();
        assertEquals(Arrays.asList("Order.java"), outputFiles());
        // Among the descriptions alone, by beangen-build's rule.
        describe("model/README.md", "notes");
        describe("model/.hidden/Hidden.txt", "Hidden int a");
        describe("model/.Draft.txt", "Dot int a");
        mojo("<includes><include>model/**</include></includes>").execute();
        assertEquals(Arrays.asList("Order.java"), outputFiles());
    }

    @Test
    public void includesAndExcludesWithTheirLastDescriptionGoneRemoveItsClassAlone() throws Exception {
        String[] configurations = {
            "<includes><include>model/**</include></includes>",
            "<includes><include>model/*.txt</include><include>other/*.txt</include></includes>",
            "<excludes><exclude>view/**</exclude></excludes>",
            "<includes><include>**/*.txt</include></includes>" + "<excludes><exclude>view/</exclude></excludes>",
        };
        for (int i = 0; i < configurations.length; i++) {
            String configuration = configurations[i];
            descriptions = folder.newFolder("beangen-" + i);
            output = new File(folder.getRoot(), "generated-" + i);
            target = "target-" + i;
            File order = describe("model/Order.txt", "Order int number");
            describe("view/Screen.txt", "Screen int width");
            mojo(configuration).execute();
            assertEquals(configuration, Arrays.asList("Order.java"), outputFiles());
            Files.delete(order.toPath());
            GenerateMojo mojo = mojo(configuration);
            mojo.execute();
            assertEquals(configuration, Collections.emptyList(), outputFiles());
            // And with the model's folder gone too: nothing is made.
            Files.delete(order.getParentFile().toPath());
            mojo(configuration).execute();
            assertEquals(configuration, Collections.emptyList(), outputFiles());
        }
    }

    @Test
    public void tenThousandIncludedDescriptionsGoThroughAnArgumentFile() throws Exception {
        String folders = "a-rather-long-folder-name/another-rather-long-folder-name/";
        for (int i = 0; i < 10000; i++) {
            describe("beans/" + folders + "Bean" + i + ".txt", "Bean" + i + " int a");
        }
        describe("drafts/Draft.txt", "Draft int a");
        GenerateMojo mojo = mojo("<includes><include>beans/**</include></includes>");
        mojo.execute();
        List<String> classes = outputFiles();
        assertEquals(10000, classes.size());
        assertTrue(classes.contains("Bean9999.java"));
        assertFalse(classes.contains("Draft.java"));
        // The argument file was the run's alone.
        assertEquals(
                Collections.singletonList(".beangen-build.list"),
                Arrays.stream(new File(folder.getRoot(), "target/beangen-state/default").list())
                        .filter(name -> !name.endsWith(".lock"))
                        .collect(Collectors.toList()));
    }

    @Test
    public void theCompiledClassOfARemovedClassGoesToo() throws Exception {
        File gadget = describe("Gadget.txt", "Gadget int size");
        describe("Person.txt", "Person int age");
        GenerateMojo mojo = mojo("<packageName>p</packageName>");
        File compiled = folder.newFolder("classes", "p");
        mojo.project.getBuild().setOutputDirectory(compiled.getParent());
        mojo.execute();
        for (String name : new String[] {"Gadget.class", "Gadget$1.class", "Person.class", "Main.class"}) {
            Files.write(new File(compiled, name).toPath(), new byte[] {1});
        }
        Files.write(gadget.toPath(), "Widget int size".getBytes(StandardCharsets.US_ASCII));
        mojo = mojo("<packageName>p</packageName>");
        mojo.project.getBuild().setOutputDirectory(compiled.getParent());
        mojo.execute();
        assertEquals(Arrays.asList("p/Person.java", "p/Widget.java"), outputFiles());
        assertEquals(
                Arrays.asList("Main.class", "Person.class"),
                Arrays.stream(compiled.list()).sorted().collect(Collectors.toList()));
    }

    @Test
    public void aWrongDescriptionFailsTheBuildWithTheDiagnostics() throws Exception {
        describe("Address.txt", "Address StringItem city");
        File bad = describe("Bad.txt", "Bad int count");
        mojo("").execute();
        assertEquals(Arrays.asList("Address.java", "Bad.java"), outputFiles());

        Files.write(bad.toPath(), "Bad int count\nBool ratio".getBytes(StandardCharsets.US_ASCII));
        try {
            mojo("").execute();
            fail("a wrong description built");
        } catch (MojoFailureException e) {
            assertEquals(
                    "beangen-build failed (exit status 1):\n" + bad + ":2:1: error: invalid type 'Bool' (types: "
                            + typeList() + ")",
                    e.getMessage());
        }
        // The class of the earlier, good description stays: while a description fails,
        // beangen-build cannot tell its class from a stale one, and removes none.
        assertEquals(Arrays.asList("Address.java", "Bad.java"), outputFiles());
    }

    @Test
    public void anIdeMarksEachFaultOnItsFileWhateverTheFileIsNamed() throws Exception {
        // A name that a line of the human form would read as the file 'x' and a note.
        org.junit.Assume.assumeFalse("no ':' in a Windows file name", File.separatorChar == '\\');
        File odd = describe("x:1:1: note: y.txt", "X int class String 9x\nBool b");
        List<String> marked = new ArrayList<>();
        DefaultBuildContext plain = new DefaultBuildContext();
        // An IDE's context, such as m2e's: it marks files, and is no DefaultBuildContext.
        BuildContext ide = (BuildContext) Proxy.newProxyInstance(
                BuildContext.class.getClassLoader(),
                new Class<?>[] {BuildContext.class},
                (proxy, method, arguments) -> {
                    if (method.getName().equals("addMessage")) {
                        marked.add(arguments[0] + "|" + arguments[1] + "|" + arguments[2] + "|" + arguments[3] + "|"
                                + arguments[4]);
                        return null;
                    }
                    return method.invoke(plain, arguments);
                });
        rule.getContainer().addComponent(ide, BuildContext.class, "default");
        try {
            mojo("").execute();
            fail("a wrong description built");
        } catch (MojoFailureException e) {
            assertEquals(
                    "beangen-build failed (exit status 1):\n"
                            + odd + ":1:7: error: field name 'class' is a Java keyword\n"
                            + odd + ":1:20: error: field name '9x' is not a Java name\n"
                            + odd + ":2:1: error: invalid type 'Bool' (types: " + typeList() + ")",
                    e.getMessage());
        }
        int error = BuildContext.SEVERITY_ERROR;
        assertEquals(
                Arrays.asList(
                        odd + "|1|7|field name 'class' is a Java keyword|" + error,
                        odd + "|1|20|field name '9x' is not a Java name|" + error,
                        odd + "|2|1|invalid type 'Bool' (types: " + typeList() + ")|" + error),
                marked);
    }

    @Test
    public void settingsThatAreNotJavaNamesFailTheBuildBeforeAnythingIsWritten() throws Exception {
        describe("Person.txt", "Person int age");
        String[] bad = {"<packageName>../escape</packageName>", "<imports><import>java.util;x</import></imports>"};
        for (String configuration : bad) {
            try {
                mojo(configuration).execute();
                fail("accepted " + configuration);
            } catch (MojoFailureException e) {
                assertTrue(e.getMessage(), e.getMessage().contains("is not a Java name"));
            }
            assertFalse(configuration, output.exists());
        }
    }

    @Test
    public void aMissingExecutableSaysHowToGiveIt() throws Exception {
        describe("Person.txt", "Person int age");
        for (String executable : new String[] {"no-such-beangen-build", "/no/such/beangen-build"}) {
            GenerateMojo mojo = mojo("");
            mojo.executable = executable;
            try {
                mojo.execute();
                fail("ran " + executable);
            } catch (MojoExecutionException e) {
                assertTrue(
                        e.getMessage(), e.getMessage().startsWith("beangen-build not found as '" + executable + "'"));
                assertTrue(e.getMessage(), e.getMessage().contains("-Dbeangen.executable=PATH"));
            }
        }
    }

    @Test
    public void noDescriptionsNeedNoProgram() throws Exception {
        GenerateMojo mojo = mojo("");
        mojo.executable = "no-such-beangen-build";
        mojo.execute();
        assertFalse(output.exists());
        assertEquals(new ArrayList<String>(), mojo.project.getCompileSourceRoots());
    }

    @Test
    public void skipGeneratesNothing() throws Exception {
        describe("Person.txt", "Person int age");
        GenerateMojo mojo = mojo("");
        mojo.skip = true;
        mojo.execute();
        assertFalse(output.exists());
        assertEquals(new ArrayList<String>(), mojo.project.getCompileSourceRoots());
    }

    /**
     * Returns the type tokens of beangen's type table as a diagnostic lists them, from
     * field_types.txt, which the build writes from the table into the tests' resources.
     */
    private static String typeList() throws IOException {
        try (InputStream in = GenerateMojoTest.class.getResourceAsStream("field_types.txt")) {
            assertNotNull("field_types.txt is among the test's resources", in);
            return new BufferedReader(new InputStreamReader(in, StandardCharsets.UTF_8))
                    .lines()
                    .collect(Collectors.joining(", "));
        }
    }
}
