package org.beangen.runner;

import java.util.regex.Matcher;
import java.util.regex.Pattern;

/** One of beangen-build's diagnostics: FILE:LINE:COLUMN: SEVERITY: MESSAGE, or without a place. */
public final class Diagnostic {
    private static final Pattern AT =
            Pattern.compile("^(.+?):([0-9]+):([0-9]+): (error|note): (.*)$");
    private static final Pattern ABOUT = Pattern.compile("^(.+?): (error|note): (.*)$");

    /** The file it is about, or null for beangen-build itself. */
    public final String file;
    /** Its line and column from 1, or 0 where it points at no place in the file. */
    public final int line;
    public final int column;
    public final boolean error;
    public final String message;
    /** The whole line, as beangen-build printed it. */
    public final String text;

    private Diagnostic(String file, int line, int column, boolean error, String message,
            String text) {
        this.file = file;
        this.line = line;
        this.column = column;
        this.error = error;
        this.message = message;
        this.text = text;
    }

    /** Returns the diagnostic that `text`, one line of beangen-build's, says. */
    public static Diagnostic parse(String text) {
        Matcher at = AT.matcher(text);
        if (at.matches()) {
            return new Diagnostic(at.group(1), number(at.group(2)), number(at.group(3)),
                    at.group(4).equals("error"), at.group(5), text);
        }
        Matcher about = ABOUT.matcher(text);
        if (about.matches()) {
            String file = about.group(1).equals("beangen-build") ? null : about.group(1);
            return new Diagnostic(file, 0, 0, about.group(2).equals("error"), about.group(3),
                    text);
        }
        return new Diagnostic(null, 0, 0, true, text, text);
    }

    private static int number(String digits) {
        try {
            return Integer.parseInt(digits);
        } catch (NumberFormatException e) {
            return 0;
        }
    }

    @Override
    public String toString() {
        return text;
    }
}
