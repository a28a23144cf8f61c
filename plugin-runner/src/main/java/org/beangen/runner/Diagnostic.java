package org.beangen.runner;

import java.io.ByteArrayOutputStream;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.Collections;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;

/**
 * One of beangen-build's diagnostics, as its machine form writes it (--diagnostics=json, one
 * JSON object a line, an error with its notes, as doc/protocol.md writes it down): its file and
 * message read back from their escapes, and the line that its human form prints.
 */
public final class Diagnostic {
    /** The file it is about, as beangen-build was given it, or null for beangen-build itself. */
    public final String file;
    /** Its line and column from 1, or 0 where it points at no place in the file. */
    public final int line;

    public final int column;
    /** The column just past what it points at, or 0 where it points at no place. */
    public final int endColumn;

    public final boolean error;
    /** What it says, its escapes read back. */
    public final String message;
    /**
     * The line that beangen-build's human form prints for it, FILE:LINE:COLUMN: SEVERITY:
     * MESSAGE, escapes and all.
     */
    public final String text;

    private Diagnostic(String file, int line, int column, int endColumn, boolean error, String message, String text) {
        this.file = file;
        this.line = line;
        this.column = column;
        this.endColumn = endColumn;
        this.error = error;
        this.message = message;
        this.text = text;
    }

    /**
     * Returns the diagnostics that {@code text}, one line of beangen-build's standard error,
     * says: the error, then its notes. A line that is no diagnostic's object (an older
     * beangen-build's, say) is an error that says the line as it is.
     */
    public static List<Diagnostic> parse(String text) {
        try {
            Map<String, Object> object = new JsonReader(text).wholeObject();
            List<Diagnostic> diagnostics = new ArrayList<>();
            diagnostics.add(of(object));
            Object notes = object.get("notes");
            if (notes instanceof List) {
                for (Object note : (List<?>) notes) {
                    if (!(note instanceof Map)) {
                        throw new IllegalArgumentException("a note is no object");
                    }
                    @SuppressWarnings("unchecked")
                    Map<String, Object> members = (Map<String, Object>) note;
                    diagnostics.add(of(members));
                }
            }
            return diagnostics;
        } catch (IllegalArgumentException e) {
            return Collections.singletonList(new Diagnostic(null, 0, 0, 0, true, text, text));
        }
    }

    /** Returns the diagnostic of one object's members. */
    private static Diagnostic of(Map<String, Object> members) {
        Object file = members.get("file");
        String shownFile = file == null ? null : string(members, "file");
        String severity = string(members, "severity");
        String shownMessage = string(members, "message");
        int line = number(members, "line");
        int column = number(members, "column");
        int endColumn = number(members, "endColumn");
        String text = (shownFile == null ? "beangen-build" : shownFile)
                + (line > 0 ? ":" + line + ":" + column : "") + ": " + severity + ": "
                + shownMessage;
        return new Diagnostic(
                shownFile == null ? null : unescaped(shownFile),
                line,
                column,
                endColumn,
                !severity.equals("note"),
                unescaped(shownMessage),
                text);
    }

    private static String string(Map<String, Object> members, String name) {
        Object value = members.get(name);
        if (!(value instanceof String)) {
            throw new IllegalArgumentException(name + " is no string");
        }
        return (String) value;
    }

    private static int number(Map<String, Object> members, String name) {
        Object value = members.get(name);
        if (value == null) {
            return 0;
        }
        if (!(value instanceof Long) || (Long) value < 0 || (Long) value > Integer.MAX_VALUE) {
            throw new IllegalArgumentException(name + " is no line or column");
        }
        return (int) (long) (Long) value;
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
            } else if (bytes[i] == '\\'
                    && i + 3 < bytes.length
                    && bytes[i + 1] == 'x'
                    && hex(bytes[i + 2]) >= 0
                    && hex(bytes[i + 3]) >= 0) {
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

    @Override
    public String toString() {
        return text;
    }

    /**
     * Reads one JSON value of a line: objects, arrays, strings, whole numbers, true, false and
     * null, as the diagnostics hold them. Throws IllegalArgumentException for anything else.
     */
    private static final class JsonReader {
        private final String text;
        private int at;

        JsonReader(String text) {
            this.text = text;
        }

        /** Returns the object that the whole text is. */
        Map<String, Object> wholeObject() {
            skipSpace();
            if (!peek('{')) {
                throw new IllegalArgumentException("no object");
            }
            @SuppressWarnings("unchecked")
            Map<String, Object> object = (Map<String, Object>) value();
            skipSpace();
            if (at != text.length()) {
                throw new IllegalArgumentException("more after the object");
            }
            return object;
        }

        private Object value() {
            skipSpace();
            if (at >= text.length()) {
                throw new IllegalArgumentException("no value");
            }
            char c = text.charAt(at);
            if (c == '{') {
                Map<String, Object> object = new LinkedHashMap<>();
                at++;
                skipSpace();
                if (take('}')) {
                    return object;
                }
                do {
                    skipSpace();
                    String name = string();
                    skipSpace();
                    expect(':');
                    object.put(name, value());
                    skipSpace();
                } while (take(','));
                expect('}');
                return object;
            }
            if (c == '[') {
                List<Object> array = new ArrayList<>();
                at++;
                skipSpace();
                if (take(']')) {
                    return array;
                }
                do {
                    array.add(value());
                    skipSpace();
                } while (take(','));
                expect(']');
                return array;
            }
            if (c == '"') {
                return string();
            }
            if (c == '-' || (c >= '0' && c <= '9')) {
                int start = at++;
                while (at < text.length() && text.charAt(at) >= '0' && text.charAt(at) <= '9') {
                    at++;
                }
                try {
                    return Long.parseLong(text.substring(start, at));
                } catch (NumberFormatException e) {
                    throw new IllegalArgumentException("no whole number", e);
                }
            }
            for (String word : new String[] {"true", "false", "null"}) {
                if (text.startsWith(word, at)) {
                    at += word.length();
                    return word.equals("null") ? null : Boolean.valueOf(word.equals("true"));
                }
            }
            throw new IllegalArgumentException("no value at " + at);
        }

        private String string() {
            expect('"');
            StringBuilder read = new StringBuilder();
            while (at < text.length()) {
                char c = text.charAt(at++);
                if (c == '"') {
                    return read.toString();
                }
                if (c != '\\') {
                    read.append(c);
                    continue;
                }
                if (at >= text.length()) {
                    break;
                }
                char escape = text.charAt(at++);
                int index = "\"\\/bfnrt".indexOf(escape);
                if (index >= 0) {
                    read.append("\"\\/\b\f\n\r\t".charAt(index));
                } else if (escape == 'u' && at + 4 <= text.length()) {
                    try {
                        read.append((char) Integer.parseInt(text.substring(at, at + 4), 16));
                    } catch (NumberFormatException e) {
                        throw new IllegalArgumentException("no \\u escape", e);
                    }
                    at += 4;
                } else {
                    throw new IllegalArgumentException("no escape");
                }
            }
            throw new IllegalArgumentException("an unended string");
        }

        private void skipSpace() {
            while (at < text.length() && " \t\r\n".indexOf(text.charAt(at)) >= 0) {
                at++;
            }
        }

        private boolean peek(char c) {
            return at < text.length() && text.charAt(at) == c;
        }

        private boolean take(char c) {
            if (!peek(c)) {
                return false;
            }
            at++;
            return true;
        }

        private void expect(char c) {
            if (!take(c)) {
                throw new IllegalArgumentException("no '" + c + "' at " + at);
            }
        }
    }
}
