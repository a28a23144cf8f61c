package javax.microedition.lcdui;

/**
 * A stand-in for the MIDP text field, only for trying the examples without
 * the phone library: its constructor and the text that generated accessors
 * read and write. A real build compiles against the library's jar instead.
 */
public class TextField {
    /** Any text may be entered. */
    public static final int ANY = 0;

    private String string;

    public TextField(String label, String text, int maxSize, int constraints) {
        this.string = text;
    }

    public void setString(String text) { this.string = text; }

    public String getString() { return string; }
}
