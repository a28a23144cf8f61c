package javax.microedition.lcdui;

/**
 * A stand-in for the MIDP string item, only for trying the examples without
 * the phone library: its constructor and the text that generated accessors
 * read and write. A real build compiles against the library's jar instead.
 */
public class StringItem {
    private String text;

    public StringItem(String label, String text) { this.text = text; }

    public void setText(String text) { this.text = text; }

    public String getText() { return text; }
}
