package org.beangen.runner;

import java.io.ByteArrayOutputStream;
import java.nio.charset.StandardCharsets;
import java.util.regex.Matcher;
import java.util.regex.Pattern;

/**
 * One of beangen-build's diagnostics: FILE:LINE:COLUMN: SEVERITY: MESSAGE, or without a place,
 * as doc/protocol.md writes it down; its file and message read back from their escapes.
 */
public final class Diagnostic {
    private static final Pattern AT =
            Pattern.compile("^(.+?):([0-9]+):([0-9]+): (error|note): (.*)$");
    private static final Pattern ABOUT = Pattern.compile("^(.+?): (error|note): (.*)$");

    /** The file it is about, as beangen-build was given it, or null for beangen-build itself. */
    public final String file;
    /** Its line and column from 1, or 0 where it points at no place in the file. */
    public final int line;
    public final int column;
    public final boolean error;
    /** What it says, its escapes read back. */
    public final String message;
    /** The whole line, as beangen-build printed it, escapes and all. */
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
            return new Diagnostic(unescaped(at.group(1)), number(at.group(2)),
                    number(at.group(3)), at.group(4).equals("error"), unescaped(at.group(5)),
                    text);
        }
        Matcher about = ABOUT.matcher(text);
        if (about.matches()) {
            String file =
                    about.group(1).equals("beangen-build") ? null : unescaped(about.group(1));
            return new Diagnostic(file, 0, 0, about.group(2).equals("error"),
                    unescaped(about.group(3)), text);
        }
        return new Diagnostic(null, 0, 0, true, text, text);
    }

    /**
     * Returns {@code text} read back from beangen-build's escapes: \\ is a backslash, \xNN
     * the byte NN of the UTF-8 text, and any other backslash itself.
     */
    static String unescaped(String text) {
        if (text.indexOf('\\') < 0) {
            return text;
        }
        byte[] bytes = text.getBytes(StandardCharsets.UTF_8);
        ByteArrayOutputStream read = new ByteArrayOutputStream(bytes.length);
        for (int i = 0; i < bytes.length; i++) {
            if (bytes[i] == '\\' && i + 1 < bytes.length && bytes[i + 1] == '\\') {
                read.write('\\');
                i++;
            } else if (bytes[i] == '\\' && i + 3 < bytes.length && bytes[i + 1] == 'x'
                    && hex(bytes[i + 2]) >= 0 && hex(bytes[i + 3]) >= 0) {
                read.write(hex(bytes[i + 2]) * 16 + hex(bytes[i + 3]));
                i += 3;
            } else {
                read.write(bytes[i]);
            }
        }
        return new String(read.toByteArray(), StandardCharsets.UTF_8);
    }

    private static int hex(byte digit) {
        if (digit >= '0' && digit <= '9') {
            return digit - '0';
        }
        if (digit >= 'a' && digit <= 'f') {
            return digit - 'a' + 10;
        }
        return -1;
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
