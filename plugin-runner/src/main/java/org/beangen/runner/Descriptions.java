package org.beangen.runner;

import java.io.File;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.DirectoryStream;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.attribute.BasicFileAttributes;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Collections;
import java.util.HashSet;
import java.util.List;
import java.util.Set;

/**
 * Which files below a source folder are class descriptions: beangen-build's rule for
 * --source-dir (doc/protocol.md), which a build tool needs to know its inputs before
 * beangen-build runs. A table of trees, tests/protocol/descriptions.txt, holds both to it.
 */
public final class Descriptions {
    /** The version control folders that Maven leaves out and whose names have no dot. */
    private static final List<String> VERSION_CONTROL =
            Collections.unmodifiableList(Arrays.asList("CVS", "RCS", "SCCS", "BitKeeper", "ChangeSet", "_darcs"));

    private Descriptions() {}

    /** Returns the names of the version control folders that are left out, besides hidden ones. */
    public static List<String> versionControlFolders() {
        return VERSION_CONTROL;
    }

    /** Returns whether a folder named {@code name} is left out: hidden, or version control's. */
    public static boolean isLeftOutFolder(String name) {
        return name.isEmpty() || name.startsWith(".") || VERSION_CONTROL.contains(name);
    }

    /**
     * Returns whether anything but a folder named {@code name} is a description: *.txt, not
     * hidden, and no backup of darcs'.
     */
    public static boolean isDescriptionName(String name) {
        return name.length() > 4 && !name.startsWith(".") && name.endsWith(".txt") && !name.startsWith("-darcs-backup");
    }

    /**
     * Returns the descriptions below {@code folder}: symbolic links followed, each folder
     * gone into once, folder by folder in the byte order of the names. A link that leads
     * nowhere, or a pipe, with a description's name is one: beangen-build says it cannot be
     * read. Throws where a folder cannot be listed.
     */
    public static List<File> find(File folder) throws IOException {
        List<File> found = new ArrayList<>();
        Set<Object> seen = new HashSet<>();
        walk(folder.toPath(), seen, found);
        return found;
    }

    private static void walk(Path folder, Set<Object> seen, List<File> found) throws IOException {
        if (!seen.add(identity(folder, Files.readAttributes(folder, BasicFileAttributes.class)))) {
            return;
        }
        List<String> names = new ArrayList<>();
        try (DirectoryStream<Path> entries = Files.newDirectoryStream(folder)) {
            for (Path entry : entries) {
                names.add(entry.getFileName().toString());
            }
        }
        names.sort(Descriptions::compareBytes);
        for (String name : names) {
            Path entry = folder.resolve(name);
            BasicFileAttributes attributes;
            try {
                attributes = Files.readAttributes(entry, BasicFileAttributes.class);
            } catch (IOException e) {
                attributes = null; // a link that leads nowhere
            }
            if (attributes != null && attributes.isDirectory()) {
                if (!isLeftOutFolder(name)) {
                    walk(entry, seen, found);
                }
            } else if (isDescriptionName(name)) {
                found.add(entry.toFile());
            }
        }
    }

    /** Returns what tells the folder at {@code path} from every other. */
    private static Object identity(Path path, BasicFileAttributes attributes) throws IOException {
        Object key = attributes.fileKey();
        return key != null ? key : path.toRealPath();
    }

    /**
     * Compares two paths as beangen-build orders what it finds below a folder: part by part,
     * each as its UTF-8 bytes, so that a folder's files come where the folder's name does.
     */
    public static int comparePaths(File a, File b) {
        String[] x = a.getPath().split(java.util.regex.Pattern.quote(File.separator), -1);
        String[] y = b.getPath().split(java.util.regex.Pattern.quote(File.separator), -1);
        for (int i = 0; i < Math.min(x.length, y.length); i++) {
            int order = compareBytes(x[i], y[i]);
            if (order != 0) {
                return order;
            }
        }
        return x.length - y.length;
    }

    /** Compares two names as their UTF-8 bytes, as beangen-build orders them. */
    static int compareBytes(String a, String b) {
        byte[] x = a.getBytes(StandardCharsets.UTF_8);
        byte[] y = b.getBytes(StandardCharsets.UTF_8);
        for (int i = 0; i < Math.min(x.length, y.length); i++) {
            if (x[i] != y[i]) {
                return (x[i] & 0xFF) - (y[i] & 0xFF);
            }
        }
        return x.length - y.length;
    }
}
