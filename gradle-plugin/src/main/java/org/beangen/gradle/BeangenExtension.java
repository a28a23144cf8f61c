package org.beangen.gradle;

import java.util.ArrayList;
import java.util.List;

/**
 * The {@code beangen { }} block: the settings of every {@link GenerateBeans} task that does
 * not set its own. Each property has a getter and a setter of one type, so that a Kotlin
 * build script assigns it as a Groovy one does.
 */
public class BeangenExtension {
    private String packageName = "";
    private List<String> imports = new ArrayList<>();
    private boolean itemConstructor;
    private String executable = "";

    /** The package of the classes; empty for none. */
    public String getPackageName() {
        return packageName;
    }

    public void setPackageName(String packageName) {
        this.packageName = packageName == null ? "" : packageName;
    }

    /** The imports written after the package, in order. */
    public List<String> getImports() {
        return imports;
    }

    public void setImports(List<String> imports) {
        this.imports = imports == null ? new ArrayList<>() : new ArrayList<>(imports);
    }

    /** Whether a class with item fields gets a constructor that takes them. */
    public boolean getItemConstructor() {
        return itemConstructor;
    }

    public void setItemConstructor(boolean itemConstructor) {
        this.itemConstructor = itemConstructor;
    }

    /**
     * beangen-build: a path, from the project's folder, or a name found on PATH; empty for
     * the program the plugin carries.
     */
    public String getExecutable() {
        return executable;
    }

    public void setExecutable(String executable) {
        this.executable = executable == null ? "" : executable;
    }
}
