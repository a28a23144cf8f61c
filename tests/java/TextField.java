// Stand-in for the MIDP text field: just the text that generated accessors use.
public class TextField {
    private String string;

    public void setString(String string) { this.string = string; }

    public String getString() { return string; }
}
