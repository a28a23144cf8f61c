// Stand-in for the MIDP string item: just the text that generated accessors use.
public class StringItem {
    private String text;

    public void setText(String text) { this.text = text; }

    public String getText() { return text; }
}
