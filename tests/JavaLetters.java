/**
 * Prints src/java_letters.h: the code points beyond ASCII that may start a
 * Java identifier and those that may only continue one, as ranges, by this
 * JDK's Character class. The characters that Java ignores in an identifier
 * (format and control characters, such as the ones that reverse the text's
 * direction) are left out: beangen-build refuses a name that holds them.
 * Then the characters that cannot be seen, which beangen-build never prints
 * as they are: controls, format characters, separators of lines,
 * paragraphs and spaces, Unicode's default-ignorable code points, and the
 * blank Braille pattern.
 *
 *   java tests/JavaLetters.java > src/java_letters.h
 */
public class JavaLetters {
    interface Test {
        boolean holds(int c);
    }

    static void ranges(String name, String says, Test test) {
        System.out.println("// " + says);
        System.out.println("inline constexpr CodeRange " + name + "[] = {");
        StringBuilder line = new StringBuilder("   ");
        int start = -1;
        for (int c = 0x80; c <= Character.MAX_CODE_POINT + 1; c++) {
            boolean in = c <= Character.MAX_CODE_POINT && test.holds(c);
            if (in && start < 0) start = c;
            if (!in && start >= 0) {
                String range = String.format(" {0x%X, 0x%X},", start, c - 1);
                if (line.length() + range.length() > 80) {
                    System.out.println(line);
                    line = new StringBuilder("   ");
                }
                line.append(range);
                start = -1;
            }
        }
        System.out.println(line);
        System.out.println("};");
    }

    static boolean ignorable(int c) {
        return Character.isIdentifierIgnorable(c);
    }

    // The default-ignorable code points that are no format character:
    // Unicode's Other_Default_Ignorable_Code_Point and Variation_Selector.
    static final int[][] OTHER_IGNORABLES = {
        {0x034F, 0x034F}, {0x115F, 0x1160}, {0x17B4, 0x17B5}, {0x180B, 0x180D},
        {0x180F, 0x180F}, {0x2065, 0x2065}, {0x3164, 0x3164}, {0xFE00, 0xFE0F},
        {0xFFA0, 0xFFA0}, {0xFFF0, 0xFFF8}, {0xE0000, 0xE0FFF},
    };

    static boolean invisible(int c) {
        switch (Character.getType(c)) {
            case Character.CONTROL:
            case Character.FORMAT:
            case Character.LINE_SEPARATOR:
            case Character.PARAGRAPH_SEPARATOR:
            case Character.SPACE_SEPARATOR:
                return true;
            default:
                break;
        }
        for (int[] range : OTHER_IGNORABLES) {
            if (c >= range[0] && c <= range[1]) return true;
        }
        return c == 0x2800; // BRAILLE PATTERN BLANK
    }

    public static void main(String[] arguments) {
        int feature = Runtime.version().feature();
        System.out.println("// The letters and digits of Java identifiers beyond ASCII, as Java " + feature);
        System.out.println("// defines them, and the characters beyond ASCII that cannot be seen.");
        System.out.println("// Made by tests/JavaLetters.java: do not edit.");
        System.out.println("#ifndef BEANGEN_JAVA_LETTERS_H_");
        System.out.println("#define BEANGEN_JAVA_LETTERS_H_");
        System.out.println();
        System.out.println("#include <cstdint>");
        System.out.println();
        System.out.println("namespace beangen {");
        System.out.println();
        System.out.println("// The code points from `first` to `last`, both included.");
        System.out.println("struct CodeRange {");
        System.out.println("  uint32_t first;");
        System.out.println("  uint32_t last;");
        System.out.println("};");
        System.out.println();
        System.out.println("inline constexpr int kJavaLettersVersion = " + feature + ";");
        System.out.println();
        System.out.println("// clang-format off");
        ranges(
                "kJavaIdentifierStarts",
                "Code points that may start an identifier.",
                c -> Character.isJavaIdentifierStart(c) && !ignorable(c));
        System.out.println();
        ranges(
                "kJavaIdentifierParts",
                "Code points that may continue an identifier but not start one.",
                c -> Character.isJavaIdentifierPart(c) && !ignorable(c) && !Character.isJavaIdentifierStart(c));
        System.out.println();
        ranges(
                "kInvisible",
                "Code points that cannot be seen: controls, format characters, separators,\n"
                        + "// default-ignorables and the blank Braille pattern.",
                JavaLetters::invisible);
        System.out.println("// clang-format on");
        System.out.println();
        System.out.println("}  // namespace beangen");
        System.out.println();
        System.out.println("#endif  // BEANGEN_JAVA_LETTERS_H_");
    }
}
