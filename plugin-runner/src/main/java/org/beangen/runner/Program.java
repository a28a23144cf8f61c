package org.beangen.runner;

import java.io.ByteArrayOutputStream;
import java.io.File;
import java.io.IOException;
import java.io.InputStream;
import java.nio.file.AccessDeniedException;
import java.nio.file.FileAlreadyExistsException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;
import java.nio.file.attribute.FileAttribute;
import java.nio.file.attribute.PosixFilePermission;
import java.nio.file.attribute.PosixFilePermissions;
import java.security.MessageDigest;
import java.security.NoSuchAlgorithmException;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.Locale;
import java.util.Map;
import java.util.Set;

/**
 * Finds the beangen-build a build runs: the one it names, or the one the plugins carry for
 * the machine, written once into a folder of the user's own and run from there.
 */
public final class Program {
    private static final Set<PosixFilePermission> OWNER_ONLY =
            PosixFilePermissions.fromString("rwx------");

    private Program() {}

    /**
     * Returns the program a build runs: the one {@code executable} names where it is given
     * (see {@link #find}), else the one carried for this JVM's platform. Throws what to do,
     * in {@code howToGive}'s words for the build tool, where there is none.
     */
    public static File forBuild(String executable, File base, String howToGive)
            throws IOException {
        boolean windows = System.getProperty("os.name", "").startsWith("Windows");
        if (executable != null && !executable.isEmpty()) {
            File found = find(executable, base, System.getenv("PATH"), System.getenv("PATHEXT"),
                    windows);
            if (found == null) {
                throw new IOException("beangen-build not found as '" + executable + "' (a path"
                        + " from " + base + ", or a name on PATH): " + howToGive
                        + ", or leave it unset for the program the plugin carries");
            }
            return found;
        }
        String osName = System.getProperty("os.name", "");
        String osArch = System.getProperty("os.arch", "");
        String platform = Platform.of(osName, osArch);
        File program = platform == null ? null : carried(platform,
                cacheFolder(System.getenv(), System.getProperty("user.home"), windows));
        if (program == null) {
            throw new IOException(Platform.notCarried(osName, osArch, carried(), howToGive));
        }
        return program;
    }

    /** Returns the platforms whose programs this jar carries, as its list names them. */
    public static List<String> carried() throws IOException {
        List<String> platforms = new ArrayList<>();
        try (InputStream in = Program.class.getResourceAsStream("programs/platforms.txt")) {
            if (in != null) {
                for (String line : new String(readAll(in), StandardCharsets.UTF_8).split("\n")) {
                    if (!line.trim().isEmpty()) {
                        platforms.add(line.trim());
                    }
                }
            }
        }
        return platforms;
    }

    /**
     * Returns the program that {@code executable} names: a path, relative ones taken from
     * {@code base}; or a name without a folder, found in the folders of {@code path} (empty
     * entries are no folder), with each ending of {@code pathExt} on Windows. Returns null
     * where there is none.
     */
    public static File find(String executable, File base, String path, String pathExt,
            boolean windows) {
        if (executable.isEmpty()) {
            return null;
        }
        if (executable.indexOf('/') >= 0 || (windows && executable.indexOf('\\') >= 0)) {
            File file = new File(executable);
            if (!file.isAbsolute()) {
                file = new File(base, executable);
            }
            return file.isFile() ? file : null;
        }
        String[] endings = {""};
        if (windows) {
            String extensions = pathExt == null || pathExt.isEmpty() ? ".EXE" : pathExt;
            endings = ("" + File.pathSeparator + extensions).split(File.pathSeparator, -1);
        }
        for (String folder : (path == null ? "" : path).split(File.pathSeparator)) {
            if (folder.isEmpty()) {
                continue;
            }
            for (String ending : endings) {
                File file = new File(folder, executable + ending);
                if (file.isFile() && file.canExecute()) {
                    return file;
                }
            }
        }
        return null;
    }

    /**
     * Returns the folder where the carried programs are written: $XDG_CACHE_HOME/beangen or
     * ~/.cache/beangen, and on Windows %LOCALAPPDATA%\beangen.
     */
    public static File cacheFolder(Map<String, String> environment, String userHome,
            boolean windows) {
        if (windows) {
            String local = environment.get("LOCALAPPDATA");
            return new File(local != null && !local.isEmpty()
                    ? new File(local) : new File(userHome, "AppData/Local"), "beangen");
        }
        String cache = environment.get("XDG_CACHE_HOME");
        return new File(cache != null && new File(cache).isAbsolute()
                ? new File(cache) : new File(userHome, ".cache"), "beangen");
    }

    /**
     * Returns the program carried for {@code platform}, written into {@code cache}, under a
     * folder of the version and one of the program's own SHA-256: the program the jar holds,
     * executable. Written by an atomic move, so that builds at once each see it whole; a file
     * found there with other bytes is written anew. Returns null where none is carried.
     */
    public static File carried(String platform, File cache) throws IOException {
        String name = Platform.programName(platform);
        byte[] bytes;
        try (InputStream in = Program.class.getResourceAsStream(
                "programs/" + platform + "/" + name)) {
            if (in == null) {
                return null;
            }
            bytes = readAll(in);
        }
        String digest = sha256(bytes);
        String version = Program.class.getPackage().getImplementationVersion();
        Path folder = ownFolder(cache.toPath(), version == null ? "dev" : version,
                digest.substring(0, 32));
        Path program = folder.resolve(name);
        if (Files.isRegularFile(program) && !Files.isSymbolicLink(program)
                && Arrays.equals(bytes, Files.readAllBytes(program))
                && Files.isExecutable(program)) {
            return program.toFile();
        }
        Path temporary = Files.createTempFile(folder, "." + name, ".part", ownerOnly(folder));
        try {
            Files.write(temporary, bytes);
            if (!temporary.toFile().setExecutable(true, true)) {
                throw new IOException("cannot make " + temporary + " executable");
            }
            try {
                Files.move(temporary, program, StandardCopyOption.ATOMIC_MOVE,
                        StandardCopyOption.REPLACE_EXISTING);
            } catch (AccessDeniedException | FileAlreadyExistsException e) {
                // Windows: another build runs the program that a build at once put there.
                if (!Arrays.equals(bytes, Files.readAllBytes(program))) {
                    throw e;
                }
            }
        } finally {
            Files.deleteIfExists(temporary);
        }
        return program.toFile();
    }

    /**
     * Returns the folder {@code names} below {@code cache}, made where it is missing, for the
     * user alone. A folder of these that others may write is refused: a program there could
     * be replaced.
     */
    private static Path ownFolder(Path cache, String... names) throws IOException {
        Path folder = cache;
        for (String name : names) {
            folder = folder.resolve(name);
        }
        Files.createDirectories(folder, ownerOnly(cache));
        for (Path at = folder; ; at = at.getParent()) {
            if (Files.isSymbolicLink(at)) {
                throw new IOException(at + " is a symbolic link: beangen runs no program there");
            }
            if (Files.getFileStore(at).supportsFileAttributeView("posix")) {
                Set<PosixFilePermission> permissions = Files.getPosixFilePermissions(at);
                if (permissions.contains(PosixFilePermission.GROUP_WRITE)
                        || permissions.contains(PosixFilePermission.OTHERS_WRITE)) {
                    throw new IOException(at + " may be written by others: beangen runs no"
                            + " program there (chmod go-w it, or remove it)");
                }
            }
            if (at.equals(cache)) {
                return folder;
            }
        }
    }

    /** Returns the attributes of a file for the user alone, where `at`'s system has them. */
    private static FileAttribute<?>[] ownerOnly(Path at) throws IOException {
        Path existing = at;
        while (existing != null && !Files.exists(existing)) {
            existing = existing.getParent();
        }
        if (existing != null
                && Files.getFileStore(existing).supportsFileAttributeView("posix")) {
            return new FileAttribute<?>[] {PosixFilePermissions.asFileAttribute(OWNER_ONLY)};
        }
        return new FileAttribute<?>[0];
    }

    private static byte[] readAll(InputStream in) throws IOException {
        ByteArrayOutputStream bytes = new ByteArrayOutputStream();
        byte[] buffer = new byte[65536];
        for (int n; (n = in.read(buffer)) > 0; ) {
            bytes.write(buffer, 0, n);
        }
        return bytes.toByteArray();
    }

    private static String sha256(byte[] bytes) {
        try {
            StringBuilder hex = new StringBuilder();
            for (byte b : MessageDigest.getInstance("SHA-256").digest(bytes)) {
                hex.append(String.format(Locale.ROOT, "%02x", b));
            }
            return hex.toString();
        } catch (NoSuchAlgorithmException e) {
            throw new IllegalStateException("no SHA-256 in this JVM", e);
        }
    }
}
