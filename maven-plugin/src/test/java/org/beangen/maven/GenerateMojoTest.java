package org.beangen.maven;

import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertTrue;
import static org.junit.Assert.fail;

import java.io.ByteArrayOutputStream;
import java.io.File;
import java.io.IOException;
import java.io.InputStream;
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

/**
 * The goal run on descriptions in a scratch folder with the real beangen: the
 * system property beangen.executable, a path or a name on PATH.
 */
public class GenerateMojoTest {
    @Rule
    public MojoRule rule = new MojoRule();

    @Rule
    public TemporaryFolder folder = new TemporaryFolder();

    private File descriptions;
    private File output;
    private File compiled;

    @Before
    public void setUp() throws IOException {
        descriptions = folder.newFolder("beangen");
        output = new File(folder.getRoot(), "generated");
        compiled = new File(folder.getRoot(), "classes");
    }

    /**
     * The goal as the plugin's descriptor makes it from a project's pom that
     * configures it with the package and imports given, for the scratch
     * folder.
     */
    private GenerateMojo mojo(String packageName, String... imports) throws Exception {
        StringBuilder configuration = new StringBuilder();
        configuration.append("<sourceDirectory>").append(descriptions).append("</sourceDirectory>");
        configuration.append("<outputDirectory>").append(output).append("</outputDirectory>");
        configuration.append("<executable>").append(mojoExecutable()).append("</executable>");
        if (packageName != null) configuration.append("<packageName>").append(packageName).append("</packageName>");
        configuration.append("<imports>");
        for (String name : imports) configuration.append("<import>").append(name).append("</import>");
        configuration.append("</imports>");
        File pom = new File(folder.getRoot(), "pom.xml");
        Files.write(pom.toPath(), ("<project><modelVersion>4.0.0</modelVersion><groupId>t</groupId>"
                + "<artifactId>t</artifactId><version>1</version><build><plugins><plugin>"
                + "<artifactId>beangen-maven-plugin</artifactId><configuration>" + configuration
                + "</configuration></plugin></plugins></build></project>").getBytes(StandardCharsets.UTF_8));
        GenerateMojo mojo = (GenerateMojo) rule.lookupMojo("generate", pom);
        mojo.project = new MavenProject();
        mojo.project.getModel().setBuild(new Build());
        mojo.project.getBuild().setOutputDirectory(compiled.getPath());
        return mojo;
    }

    private File describe(String path, String text) throws IOException {
        File file = new File(descriptions, path);
        file.getParentFile().mkdirs();
        Files.write(file.toPath(), text.getBytes(StandardCharsets.ISO_8859_1));
        return file;
    }

    /** Returns what beangen itself prints for a description. */
    private byte[] beangenOutput(File description) throws Exception {
        Process process = new ProcessBuilder(mojoExecutable()).redirectInput(description).start();
        ByteArrayOutputStream bytes = new ByteArrayOutputStream();
        try (InputStream in = process.getInputStream()) {
            byte[] buffer = new byte[4096];
            for (int n; (n = in.read(buffer)) > 0; ) bytes.write(buffer, 0, n);
        }
        assertEquals(0, process.waitFor());
        return bytes.toByteArray();
    }

    private String mojoExecutable() {
        return System.getProperty("beangen.executable", "beangen");
    }

    /** The files under the output folder, but the generator's state. */
    private List<String> outputFiles() throws IOException {
        try (Stream<java.nio.file.Path> files = Files.walk(output.toPath())) {
            return files.filter(Files::isRegularFile)
                    .map(p -> output.toPath().relativize(p).toString().replace(File.separatorChar, '/'))
                    .filter(name -> !name.equals(ClassGenerator.STATE_FILE))
                    .sorted()
                    .collect(Collectors.toList());
        }
    }

    @Test
    public void writesTheHeaderThenBeangensOutputUnderThePackagesFolders() throws Exception {
        File person = describe("Person.txt", "Person int age TextField name");
        GenerateMojo mojo = mojo("org.example.shop", "javax.microedition.lcdui.*", "java.util.List");
        mojo.execute();

        byte[] header = ("package org.example.shop;\nimport javax.microedition.lcdui.*;\n"
                + "import java.util.List;\n\n").getBytes(StandardCharsets.US_ASCII);
        byte[] expected = concat(header, beangenOutput(person));
        assertArrayEquals(expected, Files.readAllBytes(
                new File(output, "org/example/shop/Person.java").toPath()));
        assertEquals(Collections.singletonList(output.getPath()), mojo.project.getCompileSourceRoots());
    }

    @Test
    public void withNeitherPackageNorImportsTheFileIsBeangensOutputAlone() throws Exception {
        File point = describe("Point.txt", "Point int x int y");
        mojo(null).execute();
        assertArrayEquals(beangenOutput(point), Files.readAllBytes(new File(output, "Point.java").toPath()));
    }

    @Test
    public void namesEachClassAfterItsFirstTokenWhereverItsDescriptionIs() throws Exception {
        describe("model/shop/order.txt", " \r\n\tOrder\nint number\n");
        describe("notes.md", "not a description");
        mojo("shop").execute();
        assertEquals(Arrays.asList("shop/Order.java"), outputFiles());
    }

    @Test
    public void regeneratesOnlyWhatIsOutOfDate() throws Exception {
        File person = describe("Person.txt", "Person int age");
        describe("Address.txt", "Address StringItem city");
        mojo("p").execute();
        File personClass = new File(output, "p/Person.java");
        File addressClass = new File(output, "p/Address.java");
        // Classes newer than their descriptions and beangen; a class made
        // again gets the time of now instead.
        long later = System.currentTimeMillis() + 60_000;
        personClass.setLastModified(later);
        addressClass.setLastModified(later);

        // Nothing changed: nothing runs.
        mojo("p").execute();
        assertEquals(later, personClass.lastModified());
        assertEquals(later, addressClass.lastModified());

        // A description newer than its class: that class alone.
        person.setLastModified(later + 1000);
        mojo("p").execute();
        assertTrue(personClass.lastModified() < later);
        assertEquals(later, addressClass.lastModified());

        // Other settings: every class.
        person.setLastModified(later - 1000);
        personClass.setLastModified(later);
        mojo("p", "java.util.*").execute();
        assertTrue(personClass.lastModified() < later);
        assertTrue(addressClass.lastModified() < later);
        assertTrue(new String(Files.readAllBytes(addressClass.toPath()), StandardCharsets.US_ASCII)
                .startsWith("package p;\nimport java.util.*;\n\npublic class Address {\n"));
    }

    @Test
    public void aClassWhoseDescriptionIsGoneOrRenamedIsRemoved() throws Exception {
        describe("Person.txt", "Person int age");
        File gadget = describe("Gadget.txt", "Gadget int size");
        mojo("p").execute();
        assertEquals(Arrays.asList("p/Gadget.java", "p/Person.java"), outputFiles());

        // What the compiler made of it goes too; the class files of other
        // sources stay.
        File gadgetClass = new File(compiled, "p/Gadget.class");
        File mainClass = new File(compiled, "p/Main.class");
        gadgetClass.getParentFile().mkdirs();
        Files.write(gadgetClass.toPath(), new byte[] {1});
        Files.write(mainClass.toPath(), new byte[] {1});
        Files.write(gadget.toPath(), "Widget int size".getBytes(StandardCharsets.US_ASCII));
        mojo("p").execute();
        assertEquals(Arrays.asList("p/Person.java", "p/Widget.java"), outputFiles());
        assertFalse(gadgetClass.exists());
        assertTrue(mainClass.exists());

        Files.delete(gadget.toPath());
        mojo("p").execute();
        assertEquals(Arrays.asList("p/Person.java"), outputFiles());

        // A new package moves every class.
        mojo("q").execute();
        assertEquals(Arrays.asList("q/Person.java"), outputFiles());
    }

    @Test
    public void aFailingDescriptionFailsTheBuildWithBeangensTextAndLeavesNothing() throws Exception {
        describe("Address.txt", "Address StringItem city");
        File bad = describe("Bad.txt", "Bad int count");
        mojo("p").execute();
        assertEquals(Arrays.asList("p/Address.java", "p/Bad.java"), outputFiles());

        Files.write(bad.toPath(), "Bad int count Bool ratio".getBytes(StandardCharsets.US_ASCII));
        bad.setLastModified(System.currentTimeMillis() + 5000);
        try {
            mojo("p").execute();
            fail("a bad description built");
        } catch (MojoFailureException e) {
            assertEquals("beangen failed on " + bad + " (exit status 1):\nInvalid type: Bool\nError. Usage: ",
                    e.getMessage());
        }
        // Neither a .part nor the class of the earlier, good description.
        assertEquals(Arrays.asList("p/Address.java"), outputFiles());
    }

    @Test
    public void namesThatAreNotJavaNamesStopBeforeBeangenRuns() throws Exception {
        describe("Person.txt", "Person int age");
        String[][] bad = {{"../escape"}, {"org..example"}, {"org.example.*"}, {"p", "java.util;x"},
                {"p", "java.*.List"}, {"p", "a b"}};
        for (String[] settings : bad) {
            GenerateMojo mojo = mojo(settings[0], Arrays.copyOfRange(settings, 1, settings.length));
            try {
                mojo.execute();
                fail("accepted " + Arrays.toString(settings));
            } catch (MojoFailureException e) {
                assertTrue(e.getMessage(), e.getMessage().contains("is not a Java"));
            }
            assertFalse(Arrays.toString(settings), output.exists());
        }
        describe("Person.txt", "../Person int age");
        try {
            mojo("p").execute();
            fail("accepted the class name ../Person");
        } catch (MojoFailureException e) {
            assertTrue(e.getMessage(), e.getMessage().endsWith("describes the class '../Person', "
                    + "which is not a Java identifier"));
        }
        assertFalse(output.exists());
    }

    @Test
    public void aMissingExecutableSaysHowToGiveIt() throws Exception {
        describe("Person.txt", "Person int age");
        for (String executable : new String[] {"no-such-beangen", "/no/such/beangen"}) {
            GenerateMojo mojo = mojo("p");
            mojo.executable = executable;
            try {
                mojo.execute();
                fail("ran " + executable);
            } catch (MojoExecutionException e) {
                assertTrue(e.getMessage(), e.getMessage().startsWith("beangen not found: "));
                assertTrue(e.getMessage(), e.getMessage().contains("-Dbeangen.executable=PATH"));
            }
        }
    }

    @Test
    public void skipGeneratesNothing() throws Exception {
        describe("Person.txt", "Person int age");
        GenerateMojo mojo = mojo("p");
        mojo.skip = true;
        mojo.execute();
        assertFalse(output.exists());
        assertEquals(new ArrayList<String>(), mojo.project.getCompileSourceRoots());
    }

    private static byte[] concat(byte[] a, byte[] b) {
        byte[] result = Arrays.copyOf(a, a.length + b.length);
        System.arraycopy(b, 0, result, a.length, b.length);
        return result;
    }
}
