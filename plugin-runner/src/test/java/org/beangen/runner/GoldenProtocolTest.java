package org.beangen.runner;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertNotNull;

import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Collections;
import java.util.List;
import org.junit.Test;

/**
 * The golden runs of beangen-build's output (tests/protocol/golden.txt, which beangen-build's
 * own tests reproduce byte for byte), read as the plugins read them.
 */
public class GoldenProtocolTest {
    /** A run: its exit status and the lines it printed on each stream. */
    private static final class Run {
        int status;
        final List<String> printed = new ArrayList<>();
        final List<String> said = new ArrayList<>();
    }

    /** Returns the runs of the golden file. */
    private static List<Run> runs() throws IOException {
        List<Run> runs = new ArrayList<>();
        String section = "";
        for (String line : golden().split("\n", -1)) {
            if (line.startsWith("== ")) {
                section = line.substring(3);
                if (section.equals("run")) {
                    runs.add(new Run());
                }
                continue;
            }
            if (line.isEmpty()) {
                continue;
            }
            Run run = runs.isEmpty() ? null : runs.get(runs.size() - 1);
            if (section.equals("stdout")) {
                run.printed.add(line);
            } else if (section.equals("stderr")) {
                run.said.add(line);
            } else if (section.equals("status")) {
                run.status = Integer.parseInt(line);
            }
        }
        return runs;
    }

    private static String golden() throws IOException {
        try (InputStream in = GoldenProtocolTest.class.getResourceAsStream("golden.txt")) {
            assertNotNull("golden.txt is among the test's resources", in);
            ByteArrayOutputStream bytes = new ByteArrayOutputStream();
            byte[] buffer = new byte[8192];
            for (int n; (n = in.read(buffer)) > 0; ) {
                bytes.write(buffer, 0, n);
            }
            return new String(bytes.toByteArray(), StandardCharsets.UTF_8);
        }
    }

    /** Returns a diagnostic as FILE|LINE|COLUMN|END|SEVERITY|MESSAGE, to compare whole. */
    private static String fields(Diagnostic diagnostic) {
        return diagnostic.file + "|" + diagnostic.line + "|" + diagnostic.column + "|"
                + diagnostic.endColumn + "|" + (diagnostic.error ? "error" : "note") + "|"
                + diagnostic.message;
    }

    private static List<String> fields(List<Diagnostic> diagnostics) {
        List<String> all = new ArrayList<>();
        for (Diagnostic diagnostic : diagnostics) {
            all.add(fields(diagnostic));
        }
        return all;
    }

    @Test
    public void readsEveryGoldenRun() throws IOException {
        List<Run> runs = runs();
        assertEquals(6, runs.size());
        String types = " (types: " + FieldTypes.list() + ")";

        BeangenBuild.Result first = read(runs.get(0));
        assertEquals(0, first.status);
        assertEquals(Collections.singletonList("org/x/Good.java"), first.written);
        assertEquals(Collections.singletonList("Old.java"), first.removed);
        assertEquals(Collections.emptyList(), first.diagnostics);

        // The machine form, each error with its notes, read whole; and each diagnostic's
        // text is the line its human form prints.
        BeangenBuild.Result second = read(runs.get(2));
        assertEquals(1, second.status);
        assertEquals(Collections.emptyList(), second.written);
        assertEquals(
                Arrays.asList(
                        "src/Bad.txt|3|1|5|error|invalid type 'Bool'" + types,
                        "src/Clash.txt|1|17|18|error|fields 'x' and 'X' would both have the accessors"
                                + " setX and getX",
                        "src/Clash.txt|1|11|12|note|the first field 'x'",
                        "src/odd\u0001name.txt|1|9|12|error|field name 'a\u200bb' is not a Java name",
                        "src/C:\\dir\\x41.txt|1|5|9|error|invalid type 'Bool'" + types,
                        "src/odd/x:1:1: note: y.txt|1|7|12|error|field name 'class' is a Java keyword",
                        "src/odd/x:1:1: note: y.txt|1|20|22|error|field name '9x' is not a Java name",
                        "src/odd/x:1:1: note: y.txt|2|1|5|error|invalid type 'Bool'" + types,
                        "src/Mark.txt|1|1|1|error|the description starts with a UTF-8 byte-order mark,"
                                + " which beangen would read as part of the class name: save it"
                                + " without one"),
                fields(second.diagnostics));
        assertEquals(runs.get(1).said, texts(second.diagnostics));

        // --list prints the classes a run would write, and says why the others are not.
        Run listed = runs.get(3);
        assertEquals(1, listed.status);
        assertEquals(Collections.singletonList("org/x/Good.java"), listed.printed);

        BeangenBuild.Result usage = read(runs.get(5));
        assertEquals(2, usage.status);
        assertEquals(
                Arrays.asList(
                        "null|0|0|0|error|no description: name description files, or a folder of them"
                                + " with --source-dir",
                        "null|0|0|0|note|try 'beangen-build --help'"),
                fields(usage.diagnostics));
        assertEquals(runs.get(4).said, texts(usage.diagnostics));
    }

    private static List<String> texts(List<Diagnostic> diagnostics) {
        List<String> all = new ArrayList<>();
        for (Diagnostic diagnostic : diagnostics) {
            all.add(diagnostic.text);
        }
        return all;
    }

    private static BeangenBuild.Result read(Run run) {
        return BeangenBuild.read(run.status, run.printed, run.said);
    }
}
