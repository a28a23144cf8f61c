package org.beangen.runner;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertNotNull;
import static org.junit.Assert.assertTrue;

import java.io.ByteArrayOutputStream;
import java.io.File;
import java.io.IOException;
import java.io.InputStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import org.junit.Rule;
import org.junit.Test;
import org.junit.rules.TemporaryFolder;

/**
 * The rule of which files are descriptions, on the tree of tests/protocol/descriptions.txt,
 * which beangen-build's own tests list as --source-dir does: made here on the disk, links
 * and all, and listed as the plugins list their inputs.
 */
public class DescriptionsTest {
    @Rule
    public TemporaryFolder folder = new TemporaryFolder();

    private static String table() throws IOException {
        try (InputStream in = DescriptionsTest.class.getResourceAsStream("descriptions.txt")) {
            assertNotNull("descriptions.txt is among the test's resources", in);
            ByteArrayOutputStream bytes = new ByteArrayOutputStream();
            byte[] buffer = new byte[8192];
            for (int n; (n = in.read(buffer)) > 0; ) {
                bytes.write(buffer, 0, n);
            }
            return new String(bytes.toByteArray(), StandardCharsets.UTF_8);
        }
    }

    @Test
    public void findsTheDescriptionsOfTheTable() throws IOException {
        Path root = folder.getRoot().toPath();
        List<String> expected = new ArrayList<>();
        String section = "";
        for (String line : table().split("\n")) {
            if (line.startsWith("== ")) {
                section = line.substring(3);
                continue;
            }
            // The forms of a Gradle task's source are the Gradle plugin's tests'.
            if (line.isEmpty() || line.startsWith("#") || section.startsWith("source ")) {
                continue;
            }
            if (section.equals("found")) {
                expected.add(line);
                continue;
            }
            String[] words = line.split(" ");
            Path path = root.resolve(words[1]);
            Files.createDirectories(path.getParent());
            if (words[0].equals("file")) {
                Files.write(path, "D int d".getBytes(StandardCharsets.US_ASCII));
            } else if (words[0].equals("folder")) {
                Files.createDirectories(path);
            } else {
                assertEquals("link", words[0]);
                Files.createSymbolicLink(path, root.resolve(words[2]));
            }
        }
        List<String> found = new ArrayList<>();
        for (File description : Descriptions.find(root.resolve("src").toFile())) {
            found.add(root.relativize(description.toPath()).toString().replace('\\', '/'));
        }
        assertEquals(expected, found);
    }

    @Test
    public void namesAsBeangenBuildTakesThem() {
        assertTrue(Descriptions.isDescriptionName("Person.txt"));
        assertFalse(Descriptions.isDescriptionName(".txt"));
        assertFalse(Descriptions.isDescriptionName(".#Person.txt"));
        assertFalse(Descriptions.isDescriptionName("Person.TXT"));
        assertFalse(Descriptions.isDescriptionName("-darcs-backup1.txt"));
        assertTrue(Descriptions.isLeftOutFolder(".svn"));
        assertTrue(Descriptions.isLeftOutFolder("CVS"));
        assertFalse(Descriptions.isLeftOutFolder("model"));
        // Byte order, as beangen-build's: an upper-case letter before '_', '_' before a
        // lower-case one, and a character beyond ASCII after all three.
        List<String> names = new ArrayList<>(java.util.Arrays.asList("é", "b", "_", "A"));
        names.sort(Descriptions::compareBytes);
        assertEquals(java.util.Arrays.asList("A", "_", "b", "é"), names);
    }
}
