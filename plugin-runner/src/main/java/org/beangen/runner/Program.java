package org.beangen.runner;

import java.io.ByteArrayOutputStream;
import java.io.File;
import java.io.IOException;
import java.io.InputStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.AccessDeniedException;
import java.nio.file.FileAlreadyExistsException;
import java.nio.file.Files;
import java.nio.file.LinkOption;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;
import java.nio.file.attribute.FileAttribute;
import java.nio.file.attribute.PosixFilePermission;
import java.nio.file.attribute.PosixFilePermissions;
import java.security.MessageDigest;
import java.security.NoSuchAlgorithmException;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.Locale;
import java.util.Map;
import java.util.Set;

/**
 * The beangen-build a build runs: the one it names, or the one the plugins carry for the
 * machine, written once into a cache folder of the user's own and run from there, by the rule
 * of trust ({@link Trust}).
 */
public final class Program {
    private static final Set<PosixFilePermission> OWNER_ONLY = PosixFilePermissions.fromString("rwx------");
    private static final boolean WINDOWS = System.getProperty("os.name", "").startsWith("Windows");
    /** The variable that names the cache's place, as the user sets it. */
    private static final String CACHE_VARIABLE = WINDOWS ? "LOCALAPPDATA" : "XDG_CACHE_HOME";

    /** The program's file. */
    public final File file;
    /** The platform it is carried for, or null for a program the build names. */
    public final String platform;

    private final String howToGive;

    private Program(File file, String platform, String howToGive) {
        this.file = file;
        this.platform = platform;
        this.howToGive = howToGive;
    }

    /**
     * Returns the program a build runs: the one {@code executable} names where it is given
     * (see {@link #find}), else the one carried for this JVM's platform. Throws what to do,
     * with {@code howToGive}'s words of the build tool for giving a program, where there is
     * none, or where the cache cannot hold one safely.
     */
    public static Program forBuild(String executable, File base, String howToGive) throws IOException {
        if (executable != null && !executable.isEmpty()) {
            File found = find(executable, base, System.getenv("PATH"), System.getenv("PATHEXT"), WINDOWS);
            if (found == null) {
                throw new IOException("beangen-build not found as '" + executable + "' (a path"
                        + " from " + base + ", or a name on PATH): " + howToGive
                        + ", or leave it unset for the program the plugin carries");
            }
            return new Program(found, null, howToGive);
        }
        String osName = System.getProperty("os.name", "");
        String osArch = System.getProperty("os.arch", "");
        String platform = Platform.of(osName, osArch);
        if (platform == null) {
            throw new IOException(Platform.notCarried(osName, osArch, carried(), howToGive));
        }
        File program;
        try {
            program = carried(platform, cacheFolder(System.getenv(), System.getProperty("user.home"), WINDOWS));
        } catch (IOException e) {
            throw new IOException(e.getMessage() + " (" + howToGive + ")", e);
        }
        if (program == null) {
            throw new IOException(Platform.notCarried(osName, osArch, carried(), howToGive));
        }
        return new Program(program, platform, howToGive);
    }

    /**
     * Returns what to say where the program could not be started, for {@code failure}: the
     * platform it is carried for and its folder, what failed, and how to give another.
     */
    public String whyNotStarted(IOException failure) {
        if (platform == null) {
            return "cannot start beangen-build " + file + " (" + failure.getMessage()
                    + "): give a program that runs here: " + howToGive;
        }
        return "cannot start the beangen-build carried for " + platform + " from "
                + file.getParent() + " (" + failure.getMessage() + "). Where that folder is on"
                + " a file system mounted noexec, set " + CACHE_VARIABLE + " to a folder of"
                + " your own where programs may run, or give a beangen-build of your own with"
                + " executable: " + howToGive;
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
     * Returns the identity of the engine that the plugins carry, the same on every machine:
     * its version and the SHA-256 of every program carried, so that a class made on one
     * system is made alike on every other. A build's cache key holds it in place of the
     * program's bytes.
     */
    public static synchronized String engine() throws IOException {
        if (engine == null) {
            MessageDigest all = sha256();
            for (String platform : carried()) {
                try (InputStream in = Program.class.getResourceAsStream(
                        "programs/" + platform + "/" + Platform.programName(platform))) {
                    if (in != null) {
                        all.update((platform + " " + hex(sha256().digest(readAll(in))) + "\n")
                                .getBytes(StandardCharsets.UTF_8));
                    }
                }
            }
            String version = Program.class.getPackage().getImplementationVersion();
            engine = "beangen-build " + (version == null ? "dev" : version) + " " + hex(all.digest());
        }
        return engine;
    }

    private static String engine;

    /**
     * Returns the program that {@code executable} names: a path, relative ones taken from
     * {@code base}; or a name without a folder, found in the folders of {@code path} (empty
     * entries are no folder), with each ending of {@code pathExt} on Windows. Returns null
     * where there is none.
     */
    public static File find(String executable, File base, String path, String pathExt, boolean windows) {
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
    public static File cacheFolder(Map<String, String> environment, String userHome, boolean windows) {
        if (windows) {
            String local = environment.get("LOCALAPPDATA");
            return new File(
                    local != null && !local.isEmpty() ? new File(local) : new File(userHome, "AppData/Local"),
                    "beangen");
        }
        String cache = environment.get("XDG_CACHE_HOME");
        return new File(
                cache != null && new File(cache).isAbsolute() ? new File(cache) : new File(userHome, ".cache"),
                "beangen");
    }

    /**
     * Returns the program carried for {@code platform}, written into {@code cache}, under a
     * folder of the version and one of the program's own SHA-256: the program the jar holds,
     * executable. Written by an atomic move, so that builds at once each see it whole, and
     * only where it is missing or has other bytes. The program and every folder from the root
     * down to it must pass the rule of trust ({@link Trust}), and none from {@code cache} down
     * be a link: another user could put another program there. Returns the program by its
     * path without links, the one checked; null where none is carried; throws, naming the
     * folder, what to do where the cache cannot hold the program.
     */
    public static File carried(String platform, File cache) throws IOException {
        String name = Platform.programName(platform);
        byte[] bytes;
        try (InputStream in = Program.class.getResourceAsStream("programs/" + platform + "/" + name)) {
            if (in == null) {
                return null;
            }
            bytes = readAll(in);
        }
        String digest = hex(sha256().digest(bytes));
        String version = Program.class.getPackage().getImplementationVersion();
        Path folder = ownFolder(cache.toPath(), version == null ? "dev" : version, digest.substring(0, 32));
        Path program = folder.resolve(name);
        // Its bytes and its owner's execute bit, not whether it may run here: a folder
        // mounted noexec is said so when the program does not start, not written again.
        if (Files.isRegularFile(program, LinkOption.NOFOLLOW_LINKS)
                && Arrays.equals(bytes, Files.readAllBytes(program))
                && ownerMayRun(program)) {
            return trusted(program).toFile();
        }
        Path temporary;
        try {
            temporary = Files.createTempFile(folder, "." + name, ".part", ownerOnly(folder));
        } catch (IOException e) {
            throw cacheTrouble(folder, "cannot write there (" + describe(e) + ")");
        }
        try {
            Files.write(temporary, bytes);
            if (!temporary.toFile().setExecutable(true, true)) {
                throw cacheTrouble(folder, "cannot make a program executable there");
            }
            try {
                Files.move(temporary, program, StandardCopyOption.ATOMIC_MOVE, StandardCopyOption.REPLACE_EXISTING);
            } catch (AccessDeniedException | FileAlreadyExistsException e) {
                // Windows: another build runs the program that a build at once put there.
                if (!Arrays.equals(bytes, Files.readAllBytes(program))) {
                    throw e;
                }
            }
        } catch (CacheTrouble e) {
            throw e;
        } catch (IOException e) {
            throw cacheTrouble(folder, "cannot write there (" + describe(e) + ")");
        } finally {
            Files.deleteIfExists(temporary);
        }
        return trusted(program).toFile();
    }

    /** Returns whether the owner of {@code program} may run it, by its permissions. */
    private static boolean ownerMayRun(Path program) throws IOException {
        if (Files.getFileStore(program).supportsFileAttributeView("posix")) {
            return Files.getPosixFilePermissions(program, LinkOption.NOFOLLOW_LINKS)
                    .contains(PosixFilePermission.OWNER_EXECUTE);
        }
        return Files.isExecutable(program);
    }

    /**
     * Returns the folder {@code names} below {@code cache}, made where it is missing, for the
     * user alone, by its path without links once it and every folder above it have passed the
     * rule of trust. A folder from {@code cache} down that is a link is refused: a program
     * there could be replaced.
     */
    private static Path ownFolder(Path cache, String... names) throws IOException {
        Path folder = cache;
        for (String name : names) {
            folder = folder.resolve(name);
        }
        try {
            Files.createDirectories(folder, ownerOnly(cache));
        } catch (IOException e) {
            throw cacheTrouble(folder, "cannot make it (" + describe(e) + ")");
        }
        for (Path at = folder; ; at = at.getParent()) {
            if (Files.isSymbolicLink(at)) {
                throw cacheTrouble(
                        at, "it is a symbolic link, and beangen runs no program" + " through one: remove it");
            }
            if (at.equals(cache)) {
                break;
            }
        }
        Path real;
        try {
            real = folder.toRealPath();
        } catch (IOException e) {
            throw cacheTrouble(folder, "cannot reach it (" + describe(e) + ")");
        }
        return trusted(real);
    }

    /**
     * Returns {@code real}, a path without links, where it and every folder above it pass the
     * rule of trust; else throws, naming the first that does not and who may change it.
     */
    private static Path trusted(Path real) throws IOException {
        Trust.User user;
        List<Trust.Entry> chain;
        try {
            user = Trust.running(WINDOWS);
            chain = Trust.chainOf(real, WINDOWS);
        } catch (IOException e) {
            throw cacheTrouble(real, "cannot tell who may change it (" + describe(e) + ")");
        }
        Trust.Distrust distrust = Trust.fault(user, chain);
        if (distrust != null) {
            throw cacheTrouble(distrust.entry.path, distrust.describe(user));
        }
        return real;
    }

    /** A cache folder where the carried program cannot be kept or run. */
    private static final class CacheTrouble extends IOException {
        private static final long serialVersionUID = 1L;

        CacheTrouble(String message) {
            super(message);
        }
    }

    /**
     * Returns what to say of a cache folder where the carried program cannot be kept or run:
     * the folder, what is wrong, and the two ways out, the cache's variable and executable.
     */
    private static CacheTrouble cacheTrouble(Path folder, String what) {
        return new CacheTrouble("cannot run the beangen-build that the plugin carries from "
                + folder + ": " + what + ". Set " + CACHE_VARIABLE + " to a folder of your own"
                + " where programs may run, or give a beangen-build of your own with"
                + " executable");
    }

    /** Returns what went wrong in `e`, with the kind of failure where its text is a path. */
    private static String describe(IOException e) {
        String kind = e.getClass().getSimpleName().replace("Exception", "");
        String message = e.getMessage();
        return message == null ? kind : kind + ": " + message;
    }

    /** Returns the attributes of a file for the user alone, where `at`'s system has them. */
    private static FileAttribute<?>[] ownerOnly(Path at) throws IOException {
        Path existing = at;
        while (existing != null && !Files.exists(existing)) {
            existing = existing.getParent();
        }
        if (existing != null && Files.getFileStore(existing).supportsFileAttributeView("posix")) {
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

    private static MessageDigest sha256() {
        try {
            return MessageDigest.getInstance("SHA-256");
        } catch (NoSuchAlgorithmException e) {
            throw new IllegalStateException("no SHA-256 in this JVM", e);
        }
    }

    private static String hex(byte[] bytes) {
        StringBuilder hex = new StringBuilder();
        for (byte b : bytes) {
            hex.append(String.format(Locale.ROOT, "%02x", b));
        }
        return hex.toString();
    }
}
