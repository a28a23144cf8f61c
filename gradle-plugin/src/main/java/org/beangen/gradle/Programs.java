package org.beangen.gradle;

import java.io.File;

/** Finds a program as a shell would: by its path, or on PATH. */
final class Programs {
    private Programs() {}

    /**
     * Returns the file of the program {@code name}: the file itself where
     * the name holds a folder, else the first on PATH (with PATHEXT's
     * endings on Windows). Returns null where there is none.
     */
    static File find(String name) {
        if (name.isEmpty()) {
            return null;
        }
        if (name.indexOf('/') >= 0 || name.indexOf(File.separatorChar) >= 0) {
            File file = new File(name);
            return file.isFile() ? file : null;
        }
        String path = System.getenv("PATH");
        if (path == null) {
            return null;
        }
        String[] endings = {""};
        String extensions = System.getenv("PATHEXT");
        if (File.separatorChar == '\\' && extensions != null) {
            endings = ("" + File.pathSeparator + extensions).split(File.pathSeparator);
        }
        for (String folder : path.split(File.pathSeparator)) {
            for (String ending : endings) {
                File file = new File(folder.isEmpty() ? "." : folder, name + ending);
                if (file.isFile() && file.canExecute()) {
                    return file;
                }
            }
        }
        return null;
    }
}
