package org.beangen.runner;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertTrue;

import java.io.File;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Collections;
import java.util.List;
import org.junit.Before;
import org.junit.Rule;
import org.junit.Test;
import org.junit.rules.TemporaryFolder;

/** The runner with the real beangen-build: the system property beangen.executable. */
public class BeangenBuildTest {
    @Rule
    public TemporaryFolder folder = new TemporaryFolder();

    private Program program;

    @Before
    public void findProgram() throws IOException {
        program = Program.forBuild(
                System.getProperty("beangen.executable", "beangen-build"),
                new File(System.getProperty("user.dir")),
                "-Dbeangen.executable=PATH");
    }

    @Test
    public void oneRuleForPackageAndImports() {
        assertEquals(
                Arrays.asList("--package", "org.x", "--import", "java.util.List", "--item-constructor"),
                BeangenBuild.settingArguments(" org.x\n", Arrays.asList("", " java.util.List ", null, "  "), true));
        assertEquals(Collections.emptyList(), BeangenBuild.settingArguments("  ", null, false));
    }

    @Test
    public void fiveThousandDescriptionsWithLongNamesGoAsTheirFolder() throws Exception {
        File source = folder.newFolder("descriptions");
        String part = String.join("", Collections.nCopies(10, "averylongfolder"));
        // 360 bytes a path: 1.8 MB of arguments, were each named on the command line.
        String longName = part + "/" + part + "/";
        for (int i = 0; i < 5000; i++) {
            File description = new File(
                    source, (i % 10) + "/" + longName + "description_with_a_rather_long_name_number_" + i + ".txt");
            description.getParentFile().mkdirs();
            Files.write(description.toPath(), ("Bean" + i + " int a String b").getBytes(StandardCharsets.US_ASCII));
        }
        File output = new File(folder.getRoot(), "out");
        List<String> settings = BeangenBuild.settingArguments("org.x", null, false);
        File state = new File(folder.getRoot(), "state");
        BeangenBuild.Result result = BeangenBuild.run(
                program, output, state, settings, Collections.singletonList(source), Collections.emptyList());
        assertEquals(result.diagnostics.toString(), 0, result.status);
        assertEquals(5000, result.written.size());
        assertTrue(result.written.contains("org/x/Bean4999.java"));
        assertTrue(new File(output, "org/x/Bean4999.java").isFile());
        // Nothing to do the second time; a description gone is a class removed.
        Files.delete(
                new File(source, "9/" + longName + "description_with_a_rather_long_name_number_4999.txt").toPath());
        result = BeangenBuild.run(
                program, output, state, settings, Collections.singletonList(source), Collections.emptyList());
        assertEquals(0, result.status);
        assertEquals(Collections.emptyList(), result.written);
        assertEquals(Collections.singletonList("org/x/Bean4999.java"), result.removed);
        // The output folder holds classes alone; the record and lock are the state's.
        assertEquals(Collections.singletonList("org"), Arrays.asList(output.list()));
        assertTrue(new File(state, ".beangen-build.list").isFile());
    }

    @Test
    public void aLongListGoesInAnArgumentFileOfTheRunsOwn() throws Exception {
        assertFalse(BeangenBuild.needsArgumentFile(Collections.nCopies(4096, "a")));
        assertTrue(BeangenBuild.needsArgumentFile(Collections.nCopies(4097, "a")));
        assertEquals(
                "\"-d\"\n\"C:\\\\my \\\"beans\\\"\"\n\"a\\nb\\rc\"\n\"\"\n\"\u00e9\"\n",
                new String(
                        BeangenBuild.argumentFile(Arrays.asList("-d", "C:\\my \"beans\"", "a\nb\rc", "", "\u00e9")),
                        StandardCharsets.UTF_8));
        // Ten thousand descriptions named one by one, some with names that only an
        // argument file's quotes keep whole.
        File source = folder.newFolder("my descriptions");
        List<File> descriptions = new ArrayList<>();
        String[] odd = {
            "with space",
            "quote\"d",
            "back\\slash",
            "it's",
            "#hash",
            "@at",
            "-dash",
            "tab\tbed",
            "\u00e9t\u00e9",
            "line\nfeed"
        };
        for (int i = 0; i < 10000; i++) {
            String name = (i < odd.length ? odd[i] : "") + "Bean" + i + ".txt";
            File description = new File(source, name);
            Files.write(description.toPath(), ("Bean" + i + " int a").getBytes(StandardCharsets.US_ASCII));
            descriptions.add(description);
        }
        File bad = new File(source, "\u00e9 \"bad\".txt");
        Files.write(bad.toPath(), "Bad Bool b".getBytes(StandardCharsets.US_ASCII));
        descriptions.add(bad);
        File output = new File(folder.getRoot(), "out");
        File work = new File(folder.getRoot(), "work");
        BeangenBuild.Result result = BeangenBuild.run(
                program, output, null, Collections.emptyList(), Collections.emptyList(), descriptions, work);
        assertEquals(1, result.status);
        assertEquals(10000, result.written.size());
        assertEquals(1, result.diagnostics.size());
        assertEquals(bad.getPath(), result.diagnostics.get(0).file);
        // The argument file went with the run.
        assertEquals(Collections.emptyList(), Arrays.asList(work.list()));
        // A short list goes on the command line: no folder is needed for a file.
        result = BeangenBuild.run(
                program,
                output,
                null,
                Collections.emptyList(),
                Collections.emptyList(),
                descriptions.subList(0, 3),
                new File(folder.getRoot(), "none"));
        assertEquals(0, result.status);
        assertFalse(new File(folder.getRoot(), "none").exists());
    }

    @Test
    public void readsTheDiagnosticsApartFromWhatWasWritten() throws Exception {
        File good = new File(folder.getRoot(), "Good.txt");
        File bad = new File(folder.getRoot(), "wrote Bad.txt");
        Files.write(good.toPath(), "Good int a".getBytes(StandardCharsets.US_ASCII));
        Files.write(bad.toPath(), "Bad\nint a\nBool b".getBytes(StandardCharsets.US_ASCII));
        BeangenBuild.Result result = BeangenBuild.run(
                program,
                new File(folder.getRoot(), "out"),
                null,
                Collections.emptyList(),
                Collections.emptyList(),
                Arrays.asList(good, bad));
        assertEquals(1, result.status);
        assertEquals(Collections.singletonList("Good.java"), result.written);
        assertEquals(1, result.diagnostics.size());
        Diagnostic said = result.diagnostics.get(0);
        assertEquals(bad.getPath(), said.file);
        assertEquals(3, said.line);
        assertEquals(1, said.column);
        assertTrue(said.error);
        assertEquals("invalid type 'Bool' (types: " + FieldTypes.list() + ")", said.message);
    }

    @Test
    public void aProgramThatCannotStartIsSaidSo() throws Exception {
        File notRunnable = folder.newFile("beangen-build");
        Program given = Program.forBuild(
                notRunnable.getPath(), folder.getRoot(), "give its path with -Dbeangen.executable=PATH");
        try {
            BeangenBuild.run(
                    given,
                    new File(folder.getRoot(), "out"),
                    null,
                    Collections.emptyList(),
                    Collections.emptyList(),
                    Collections.emptyList());
            org.junit.Assert.fail("ran a program that cannot start");
        } catch (IOException e) {
            assertTrue(
                    e.getMessage(),
                    e.getMessage().startsWith("cannot start beangen-build " + notRunnable.getPath() + " ("));
            assertTrue(
                    e.getMessage(),
                    e.getMessage()
                            .endsWith("give a program that runs here: give its path with"
                                    + " -Dbeangen.executable=PATH"));
        }
    }

    @Test
    public void readsEscapedNamesBack() {
        // As printed: a doubled backslash, a lone one, and the escape of a byte, each as JSON
        // writes a backslash.
        List<Diagnostic> odd = Diagnostic.parse("{\"file\":\"src/a\\\\\\\\x41\\\\b"
                + "\\\\x01.txt\",\"line\":1,\"column\":2,\"endColumn\":3,\"severity\":"
                + "\"error\",\"message\":\"field name 'a\\\\xe2\\\\x80\\\\x8bb' is odd\","
                + "\"notes\":[]}");
        assertEquals(1, odd.size());
        assertEquals("src/a\\x41\\b\u0001.txt", odd.get(0).file);
        assertEquals("field name 'a\u200bb' is odd", odd.get(0).message);
        assertEquals(
                "src/a\\\\x41\\b\\x01.txt:1:2: error: field name 'a\\xe2\\x80\\x8bb'" + " is odd", odd.get(0).text);
        assertEquals("C:\\dir\\x", Diagnostic.unescaped("C:\\dir\\\\x"));
    }

    @Test
    public void parsesEachFormOfDiagnostic() {
        List<Diagnostic> at = Diagnostic.parse("{\"file\":\"C:\\\\p\\\\A.txt\",\"line\":12,"
                + "\"column\":3,\"endColumn\":4,\"severity\":\"error\",\"message\":\"fields 'a'"
                + " and 'A' clash\",\"notes\":[{\"file\":\"B.txt\",\"line\":2,\"column\":5,"
                + "\"endColumn\":6,\"severity\":\"note\",\"message\":\"the first field 'a'\"}]}");
        assertEquals(2, at.size());
        assertEquals("C:\\p\\A.txt", at.get(0).file);
        assertEquals(12, at.get(0).line);
        assertEquals(3, at.get(0).column);
        assertEquals(4, at.get(0).endColumn);
        assertTrue(at.get(0).error);
        assertEquals("B.txt:2:5: note: the first field 'a'", at.get(1).text);
        assertFalse(at.get(1).error);
        // A name that the human form's line would leave no way to read apart.
        List<Diagnostic> about = Diagnostic.parse("{\"file\":\"odd/x:1:1: note: y.txt\","
                + "\"severity\":\"error\",\"message\":\"cannot write: No space\",\"notes\":[]}");
        assertEquals("odd/x:1:1: note: y.txt", about.get(0).file);
        assertEquals(0, about.get(0).line);
        assertTrue(about.get(0).error);
        assertEquals("cannot write: No space", about.get(0).message);
        assertEquals("odd/x:1:1: note: y.txt: error: cannot write: No space", about.get(0).text);
        List<Diagnostic> general = Diagnostic.parse(
                "{\"file\":null,\"severity\":\"error\"," + "\"message\":\"no output folder\",\"notes\":[]}");
        assertEquals(null, general.get(0).file);
        assertEquals("beangen-build: error: no output folder", general.get(0).text);
        // A line that is no object (an older beangen-build's) is said as it is.
        for (String line : new String[] {
            "beangen-build: error: unknown option '--diagnostics'",
            "{\"file\":\"A.txt\"",
            "{\"file\":\"A.txt\",\"severity\":\"error\"} more"
        }) {
            List<Diagnostic> plain = Diagnostic.parse(line);
            assertEquals(1, plain.size());
            assertEquals(null, plain.get(0).file);
            assertTrue(plain.get(0).error);
            assertEquals(line, plain.get(0).text);
        }
    }
}
