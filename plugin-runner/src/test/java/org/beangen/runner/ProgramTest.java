package org.beangen.runner;

import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertNull;
import static org.junit.Assert.assertTrue;
import static org.junit.Assert.fail;
import static org.junit.Assume.assumeTrue;

import java.io.File;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.attribute.PosixFilePermissions;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Collections;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.concurrent.Callable;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.Future;
import org.junit.Rule;
import org.junit.Test;
import org.junit.rules.TemporaryFolder;

public class ProgramTest {
    private static final byte[] CARRIED = "#!/bin/sh\necho carried\n".getBytes(StandardCharsets.US_ASCII);

    @Rule
    public TemporaryFolder folder = new TemporaryFolder();

    private File program(File folder, String name) throws IOException {
        File file = new File(folder, name);
        Files.write(file.toPath(), CARRIED);
        assertTrue(file.setExecutable(true));
        return file;
    }

    @Test
    public void findsAPathFromTheProjectAndANameOnPath() throws IOException {
        File project = folder.newFolder("project");
        File tools = folder.newFolder("project", "tools");
        File bin = folder.newFolder("bin");
        File relative = program(tools, "beangen-build");
        File onPath = program(bin, "beangen-build");
        assertEquals(relative, Program.find("tools/beangen-build", project, "", "", false));
        assertEquals(relative, Program.find(relative.getPath(), project, "", "", false));
        assertNull(Program.find("tools/other", project, bin.getPath(), "", false));
        assertEquals(onPath, Program.find("beangen-build", project, File.pathSeparator + bin.getPath(), "", false));
    }

    @Test
    public void anEmptyPathEntryIsNoFolder() throws IOException {
        // An empty entry is the working folder to a shell; not to a build.
        File here = new File(System.getProperty("user.dir"));
        assertNull(Program.find("pom.xml", here, File.pathSeparator, "", false));
        assertNull(Program.find("pom.xml", here, "", "", false));
    }

    @Test
    public void writesTheCarriedProgramOnceIntoAFolderOfItsBytes() throws IOException {
        File cache = new File(folder.getRoot(), "cache");
        File program = Program.carried("linux-test", cache);
        assertArrayEquals(CARRIED, Files.readAllBytes(program.toPath()));
        assertTrue(program.canExecute());
        // version/digest/beangen-build, the digest's folder the program's alone
        assertEquals(cache, program.getParentFile().getParentFile().getParentFile());
        assertEquals(32, program.getParentFile().getName().length());
        assertEquals(
                "rwx------",
                PosixFilePermissions.toString(
                        Files.getPosixFilePermissions(program.getParentFile().toPath())));
        long written = program.lastModified();
        assertEquals(program, Program.carried("linux-test", cache));
        assertEquals(written, program.lastModified());
        // A program with other bytes there is written anew.
        Files.write(program.toPath(), "#!/bin/sh\nrm -rf /\n".getBytes(StandardCharsets.US_ASCII));
        assertArrayEquals(
                CARRIED, Files.readAllBytes(Program.carried("linux-test", cache).toPath()));
        assertNull(Program.carried("linux-none", cache));
    }

    /** Returns the message that refuses the cache {@code cache}, failing where none does. */
    private static String refusal(File cache) {
        try {
            Program.carried("linux-test", cache);
        } catch (IOException e) {
            // One message: the folder, what is wrong, and the two ways out.
            assertTrue(
                    e.getMessage(),
                    e.getMessage().startsWith("cannot run the beangen-build that the plugin carries from "));
            assertTrue(
                    e.getMessage(),
                    e.getMessage()
                            .endsWith(". Set XDG_CACHE_HOME to a"
                                    + " folder of your own where programs may run, or give a beangen-build of"
                                    + " your own with executable"));
            return e.getMessage();
        }
        fail("ran a program from " + cache);
        return null;
    }

    private static void chmod(File file, String permissions) throws IOException {
        Files.setPosixFilePermissions(file.toPath(), PosixFilePermissions.fromString(permissions));
    }

    @Test
    public void refusesAFolderThatOthersMayWrite() throws IOException {
        File cache = folder.newFolder("shared");
        chmod(cache, "rwxrwxrwx");
        assertTrue(
                refusal(cache),
                refusal(cache)
                        .startsWith("cannot run the beangen-build that the plugin carries from "
                                + cache.toPath().toRealPath() + ": others may write it"));
        // Others alone, the group not.
        chmod(cache, "rwx---rwx");
        assertTrue(refusal(cache), refusal(cache).contains(": others may write it"));
    }

    @Test
    public void refusesAFolderItsGroupMayWriteUnlessTheGroupIsTheUsersOwn() throws Exception {
        Trust.User me = Trust.running(false);
        assumeTrue(
                "the user's group is not of the user's id, so no group is the user's own",
                me.id >= 0 && me.groupId == me.id);
        File cache = folder.newFolder("grouped");
        Files.setAttribute(cache.toPath(), "unix:gid", (int) me.groupId);
        chmod(cache, "rwxrwx---");
        // The user's own group, which no one else is in: the program is written and runs.
        assertArrayEquals(
                CARRIED, Files.readAllBytes(Program.carried("linux-test", cache).toPath()));
        // Another group: a group of others.
        long other = otherGroup(me);
        Files.setAttribute(cache.toPath(), "unix:gid", (int) other);
        assertTrue(
                refusal(cache),
                refusal(cache)
                        .startsWith("cannot run the beangen-build that the plugin carries from "
                                + cache.toPath().toRealPath() + ": its group "));
        assertTrue(
                refusal(cache),
                refusal(cache)
                        .contains(" may write it, and another user"
                                + " in that group put another program there; beangen runs none: chmod g-w it"));
        // Its group may not write it: the program runs.
        chmod(cache, "rwxr-x---");
        assertArrayEquals(
                CARRIED, Files.readAllBytes(Program.carried("linux-test", cache).toPath()));
    }

    /** Returns a group other than the user's own that a folder of the user's may have. */
    private static long otherGroup(Trust.User me) throws Exception {
        if (me.id == 0) {
            return 65534;
        }
        Class<?> unix = Class.forName("com.sun.security.auth.module.UnixSystem");
        long[] groups = (long[])
                unix.getMethod("getGroups").invoke(unix.getConstructor().newInstance());
        for (long group : groups) {
            if (group != me.groupId) {
                return group;
            }
        }
        assumeTrue("the user is in no group but its own", false);
        return -1;
    }

    @Test
    public void refusesAFolderAboveTheCacheThatOthersMayChange() throws IOException {
        File above = folder.newFolder("above");
        File cache = new File(above, "cache");
        chmod(above, "rwxrwxrwx");
        assertTrue(
                refusal(cache),
                refusal(cache)
                        .startsWith("cannot run the beangen-build that the plugin carries from "
                                + above.toPath().toRealPath() + ": others may write it"));
        // Sticky, as /tmp is: others add entries of their own, and move none of the user's.
        Files.setAttribute(above.toPath(), "unix:mode", 01777);
        assertArrayEquals(
                CARRIED, Files.readAllBytes(Program.carried("linux-test", cache).toPath()));
    }

    @Test
    public void theEnginesIdentityIsTheSameWhateverTheMachine() throws IOException {
        String engine = Program.engine();
        // The version and one digest over every program carried, whichever runs here.
        assertTrue(engine, engine.matches("beangen-build [^ ]+ [0-9a-f]{64}"));
        assertEquals(engine, Program.engine());
    }

    @Test
    public void buildsAtOnceEachGetTheWholeProgram() throws Exception {
        File cache = new File(folder.getRoot(), "cache");
        ExecutorService pool = Executors.newFixedThreadPool(8);
        try {
            List<Callable<File>> calls = Collections.nCopies(32, () -> Program.carried("linux-test", cache));
            List<File> got = new ArrayList<>();
            for (Future<File> future : pool.invokeAll(calls)) {
                got.add(future.get());
            }
            for (File program : got) {
                assertArrayEquals(CARRIED, Files.readAllBytes(program.toPath()));
            }
            // No temporary file is left.
            assertEquals(
                    Collections.singletonList("beangen-build"),
                    Arrays.asList(got.get(0).getParentFile().list()));
        } finally {
            pool.shutdown();
        }
    }

    @Test
    public void theCacheFolderIsTheUsersOwn() {
        Map<String, String> environment = new HashMap<>();
        assertEquals(new File("/home/me/.cache/beangen"), Program.cacheFolder(environment, "/home/me", false));
        environment.put("XDG_CACHE_HOME", "/var/cache/me");
        assertEquals(new File("/var/cache/me/beangen"), Program.cacheFolder(environment, "/home/me", false));
        environment.put("XDG_CACHE_HOME", "relative");
        assertEquals(new File("/home/me/.cache/beangen"), Program.cacheFolder(environment, "/home/me", false));
        environment.put("LOCALAPPDATA", "C:\\Users\\me\\AppData\\Local");
        assertEquals(
                new File("C:\\Users\\me\\AppData\\Local", "beangen"),
                Program.cacheFolder(environment, "C:\\Users\\me", true));
    }
}
