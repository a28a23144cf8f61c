package org.beangen.gradle;

import java.util.ArrayList;
import java.util.List;

/**
 * The {@code beangen { }} block: the settings of every {@link GenerateBeans}
 * task that does not set its own.
 */
public class BeangenExtension {
    private String packageName = "";
    private List<String> imports = new ArrayList<>();
    private boolean itemConstructor;
    private Object executable = "beangen-build";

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
        this.imports = new ArrayList<>(imports);
    }

    /** Whether a class with item fields gets a constructor that takes them. */
    public boolean getItemConstructor() {
        return itemConstructor;
    }

    public void setItemConstructor(boolean itemConstructor) {
        this.itemConstructor = itemConstructor;
    }

    /** beangen-build: a path, a file, or a name found on PATH. */
    public Object getExecutable() {
        return executable;
    }

    public void setExecutable(Object executable) {
        this.executable = executable;
    }
}
