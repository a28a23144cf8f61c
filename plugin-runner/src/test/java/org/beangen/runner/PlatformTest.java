package org.beangen.runner;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertTrue;

import java.util.Arrays;
import org.junit.Test;

public class PlatformTest {
    /** os.name, os.arch, and the platform whose program is run, or null for none. */
    private static final String[][] CASES = {
        {"Linux", "amd64", "linux-x86_64"},
        {"Linux", "x86_64", "linux-x86_64"},
        {"Linux", "aarch64", "linux-aarch64"},
        {"Linux", "arm", "linux-armhf"},
        {"Linux", "armv7l", "linux-armhf"},
        {"Linux", "i386", "linux-i686"},
        {"Linux", "x86", "linux-i686"},
        {"Windows 11", "amd64", "windows-x86_64"},
        {"Windows Server 2022", "x86_64", "windows-x86_64"},
        {"Windows 10", "x86", null},
        {"Windows 11", "aarch64", null},
        {"Mac OS X", "aarch64", "macos-aarch64"},
        {"Mac OS X", "x86_64", "macos-x86_64"},
        {"Mac OS X", "arm", null},
        {"FreeBSD", "amd64", null},
        {"Linux", "s390x", null},
        {"Linux", "riscv64", null},
        {"Linux", "ppc64le", null},
    };

    @Test
    public void choosesTheProgramByOsNameAndArch() {
        for (String[] c : CASES) {
            assertEquals(Arrays.toString(c), c[2], Platform.of(c[0], c[1]));
        }
    }

    @Test
    public void namesTheProgramOfEachPlatform() {
        assertEquals("beangen-build.exe", Platform.programName("windows-x86_64"));
        assertEquals("beangen-build", Platform.programName("linux-armhf"));
    }

    @Test
    public void saysHowToGiveAProgramWhereNoneIsCarried() {
        String said = Platform.notCarried(
                "Mac OS X",
                "aarch64",
                Arrays.asList("linux-x86_64", "windows-x86_64"),
                "beangen { executable = '/path/to/beangen-build' }");
        assertEquals(
                "beangen-build: this plugin carries no program for Mac OS X on aarch64"
                        + " (only for linux-x86_64, windows-x86_64). Build beangen from its sources there"
                        + " (cmake -S beangen -B build && cmake --build build), then give the program's"
                        + " path: beangen { executable = '/path/to/beangen-build' }.",
                said);
        assertTrue(Platform.CARRIED.containsAll(
                Arrays.asList("linux-x86_64", "linux-aarch64", "linux-armhf", "linux-i686", "windows-x86_64")));
    }
}
