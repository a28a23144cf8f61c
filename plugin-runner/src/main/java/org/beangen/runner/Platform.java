package org.beangen.runner;

import java.util.Arrays;
import java.util.Collections;
import java.util.List;
import java.util.Locale;

/** The platforms whose beangen-build the plugins carry, and which one a JVM runs on. */
public final class Platform {
    /** The platforms carried, as their programs' folders are named. */
    public static final List<String> CARRIED = Collections.unmodifiableList(Arrays.asList(
            "linux-x86_64",
            "linux-aarch64",
            "linux-armhf",
            "linux-i686",
            "windows-x86_64",
            "macos-x86_64",
            "macos-aarch64"));

    private Platform() {}

    /**
     * Returns the platform of a JVM whose os.name and os.arch are {@code osName} and
     * {@code osArch}, as {@link #CARRIED} names it, or null where no program is carried for it.
     */
    public static String of(String osName, String osArch) {
        String os = osName.toLowerCase(Locale.ROOT);
        String arch = osArch.toLowerCase(Locale.ROOT);
        String processor;
        if (arch.equals("amd64") || arch.equals("x86_64") || arch.equals("x64")) {
            processor = "x86_64";
        } else if (arch.equals("aarch64") || arch.equals("arm64")) {
            processor = "aarch64";
        } else if (arch.equals("arm") || arch.startsWith("armv7") || arch.equals("armhf")) {
            processor = "armhf";
        } else if (arch.equals("x86")
                || arch.equals("i386")
                || arch.equals("i486")
                || arch.equals("i586")
                || arch.equals("i686")) {
            processor = "i686";
        } else {
            return null;
        }
        String platform;
        if (os.equals("linux")) {
            platform = "linux-" + processor;
        } else if (os.startsWith("windows")) {
            platform = "windows-" + processor;
        } else if (os.startsWith("mac os x") || os.equals("darwin") || os.startsWith("macos")) {
            platform = "macos-" + processor;
        } else {
            return null;
        }
        return CARRIED.contains(platform) ? platform : null;
    }

    /** Returns the name of the program's file on `platform`. */
    public static String programName(String platform) {
        return platform.startsWith("windows-") ? "beangen-build.exe" : "beangen-build";
    }

    /**
     * Returns what to do where no program is carried for the JVM of {@code osName} and
     * {@code osArch}, the plugin carrying those of {@code carried}: build beangen there and
     * give the program's path, as {@code howToGive} says for the build tool.
     */
    public static String notCarried(String osName, String osArch, List<String> carried, String howToGive) {
        return "beangen-build: this plugin carries no program for " + osName + " on " + osArch
                + " (only for " + (carried.isEmpty() ? "none" : String.join(", ", carried))
                + "). Build beangen from its sources there (cmake -S beangen -B build && cmake"
                + " --build build), then give the program's path: " + howToGive + ".";
    }
}
