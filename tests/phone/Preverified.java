import java.io.ByteArrayOutputStream;
import java.io.DataInputStream;
import java.io.IOException;
import java.io.InputStream;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.TreeMap;
import java.util.TreeSet;
import java.util.stream.Stream;
import java.util.zip.ZipEntry;
import java.util.zip.ZipInputStream;

/**
 * Checks the class files of a jar or a folder as a CLDC 1.1 phone's
 * verifier takes them: each of the version given (MAJOR.MINOR), no
 * StackMapTable (Java SE's form), no jsr or ret, and in each method a
 * StackMap attribute (CLDC's form) whose frames stand at instruction
 * starts, in order, with a frame at every branch target and exception
 * handler. Prints what it checked; exit status 1 on the first fault.
 *
 *   java Preverified.java JAR|FOLDER MAJOR.MINOR
 */
public class Preverified {
    private static int classes;
    private static int methods;
    private static int frames;

    public static void main(String[] args) throws IOException {
        String[] version = args[1].split("\\.");
        int major = Integer.parseInt(version[0]);
        int minor = Integer.parseInt(version[1]);
        Map<String, byte[]> files = read(Paths.get(args[0]));
        if (files.isEmpty()) fail(args[0] + " holds no class file");
        for (Map.Entry<String, byte[]> file : files.entrySet()) {
            String fault = check(file.getValue(), major, minor);
            if (fault != null) fail(file.getKey() + ": " + fault);
        }
        System.out.println(args[0] + ": " + classes + " classes of version " + args[1] + ", "
                + methods + " methods with code, " + frames
                + " StackMap frames, one at every branch target and handler, no StackMapTable");
    }

    /** The class files of a jar or below a folder, by name. */
    static Map<String, byte[]> read(Path path) throws IOException {
        Map<String, byte[]> files = new TreeMap<>();
        if (Files.isDirectory(path)) {
            try (Stream<Path> found = Files.walk(path)) {
                for (Path file : (Iterable<Path>) found::iterator) {
                    if (file.toString().endsWith(".class")) {
                        files.put(path.relativize(file).toString(), Files.readAllBytes(file));
                    }
                }
            }
            return files;
        }
        try (ZipInputStream zip = new ZipInputStream(Files.newInputStream(path))) {
            for (ZipEntry entry; (entry = zip.getNextEntry()) != null; ) {
                if (entry.getName().endsWith(".class")) files.put(entry.getName(), all(zip));
            }
        }
        return files;
    }

    static byte[] all(InputStream in) throws IOException {
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        byte[] buffer = new byte[8192];
        for (int n; (n = in.read(buffer)) > 0; ) out.write(buffer, 0, n);
        return out.toByteArray();
    }

    /** Returns what is wrong with the class file, or null. */
    static String check(byte[] bytes, int major, int minor) throws IOException {
        DataInputStream in = new DataInputStream(new java.io.ByteArrayInputStream(bytes));
        if (in.readInt() != 0xCAFEBABE) return "not a class file";
        int foundMinor = in.readUnsignedShort();
        int foundMajor = in.readUnsignedShort();
        if (foundMajor != major || foundMinor != minor) {
            return "version " + foundMajor + "." + foundMinor + ", not " + major + "." + minor;
        }
        String[] utf8 = constants(in);
        in.readUnsignedShort(); // access
        in.readUnsignedShort(); // this
        in.readUnsignedShort(); // super
        int interfaces = in.readUnsignedShort();
        in.skipBytes(2 * interfaces);
        int fields = in.readUnsignedShort();
        for (int i = 0; i < fields; i++) {
            in.skipBytes(6);
            String fault = attributes(in, utf8, null);
            if (fault != null) return fault;
        }
        int count = in.readUnsignedShort();
        for (int i = 0; i < count; i++) {
            in.readUnsignedShort(); // access
            String name = utf8[in.readUnsignedShort()] + utf8[in.readUnsignedShort()];
            String fault = attributes(in, utf8, name);
            if (fault != null) return fault;
        }
        String fault = attributes(in, utf8, null);
        if (fault != null) return fault;
        if (in.read() != -1) return "bytes after the class";
        classes++;
        return null;
    }

    /** The constant pool's UTF-8 entries by index (others null). */
    static String[] constants(DataInputStream in) throws IOException {
        int count = in.readUnsignedShort();
        String[] utf8 = new String[count];
        for (int i = 1; i < count; i++) {
            int tag = in.readUnsignedByte();
            switch (tag) {
                case 1:
                    utf8[i] = in.readUTF();
                    break;
                case 3:
                case 4:
                    in.skipBytes(4);
                    break;
                case 5:
                case 6:
                    in.skipBytes(8);
                    i++;
                    break;
                case 7:
                case 8:
                case 16:
                case 19:
                case 20:
                    in.skipBytes(2);
                    break;
                case 9:
                case 10:
                case 11:
                case 12:
                case 17:
                case 18:
                    in.skipBytes(4);
                    break;
                case 15:
                    in.skipBytes(3);
                    break;
                default:
                    throw new IOException("constant pool tag " + tag);
            }
        }
        return utf8;
    }

    /**
     * Reads a list of attributes; for a method (named), checks its Code.
     * Returns the fault found, or null.
     */
    static String attributes(DataInputStream in, String[] utf8, String method) throws IOException {
        int count = in.readUnsignedShort();
        for (int i = 0; i < count; i++) {
            String name = utf8[in.readUnsignedShort()];
            byte[] body = new byte[in.readInt()];
            in.readFully(body);
            if ("StackMapTable".equals(name)) return "a StackMapTable attribute";
            if ("Code".equals(name)) {
                if (method == null) return "Code outside a method";
                String fault = code(new DataInputStream(new java.io.ByteArrayInputStream(body)), utf8);
                if (fault != null) return method + ": " + fault;
            }
        }
        return null;
    }

    static String code(DataInputStream in, String[] utf8) throws IOException {
        in.readUnsignedShort(); // max_stack
        in.readUnsignedShort(); // max_locals
        byte[] code = new byte[in.readInt()];
        in.readFully(code);
        TreeSet<Integer> starts = new TreeSet<>();
        TreeSet<Integer> targets = new TreeSet<>();
        String fault = instructions(code, starts, targets);
        if (fault != null) return fault;
        int handlers = in.readUnsignedShort();
        for (int i = 0; i < handlers; i++) {
            in.skipBytes(4);
            targets.add(in.readUnsignedShort());
            in.skipBytes(2);
        }
        List<Integer> offsets = null;
        int count = in.readUnsignedShort();
        for (int i = 0; i < count; i++) {
            String name = utf8[in.readUnsignedShort()];
            byte[] body = new byte[in.readInt()];
            in.readFully(body);
            if ("StackMapTable".equals(name)) return "a StackMapTable attribute";
            if ("StackMap".equals(name)) {
                if (offsets != null) return "two StackMap attributes";
                offsets = stackMap(new DataInputStream(new java.io.ByteArrayInputStream(body)), body.length);
                if (offsets == null) return "a StackMap attribute that does not parse";
            }
        }
        if (offsets == null) offsets = new ArrayList<>();
        int last = -1;
        for (int offset : offsets) {
            if (offset <= last) return "StackMap frames out of order at " + offset;
            if (!starts.contains(offset)) return "a StackMap frame inside an instruction, at " + offset;
            last = offset;
        }
        for (int target : targets) {
            if (!offsets.contains(target)) return "no StackMap frame at the branch target " + target;
        }
        methods++;
        frames += offsets.size();
        return null;
    }

    /** The frames' offsets of a StackMap attribute, or null where it does not parse. */
    static List<Integer> stackMap(DataInputStream in, int length) throws IOException {
        List<Integer> offsets = new ArrayList<>();
        int read = 2;
        int entries = in.readUnsignedShort();
        for (int i = 0; i < entries; i++) {
            offsets.add(in.readUnsignedShort());
            read += 2;
            for (int list = 0; list < 2; list++) { // the locals, then the stack
                int items = in.readUnsignedShort();
                read += 2;
                for (int item = 0; item < items; item++) {
                    int tag = in.readUnsignedByte();
                    read++;
                    if (tag > 8) return null;
                    if (tag == 7 || tag == 8) { // an object's class, a new's offset
                        in.skipBytes(2);
                        read += 2;
                    }
                }
            }
        }
        return read == length ? offsets : null;
    }

    /**
     * Walks the bytecode: the offsets where instructions start, and the
     * targets of its branches. Returns the fault found, or null.
     */
    static String instructions(byte[] code, TreeSet<Integer> starts, TreeSet<Integer> targets) {
        int pc = 0;
        while (pc < code.length) {
            starts.add(pc);
            int op = code[pc] & 0xff;
            int length;
            if (op == 0xa8 || op == 0xa9 || op == 0xc9) {
                return "jsr or ret at " + pc + ", which CLDC's verifier refuses";
            } else if ((op >= 0x99 && op <= 0xa7) || op == 0xc6 || op == 0xc7) {
                targets.add(pc + (short) ((code[pc + 1] << 8) | (code[pc + 2] & 0xff)));
                length = 3;
            } else if (op == 0xc8) {
                targets.add(pc + int32(code, pc + 1));
                length = 5;
            } else if (op == 0xaa || op == 0xab) {
                int at = (pc + 4) & ~3;
                targets.add(pc + int32(code, at));
                if (op == 0xaa) {
                    int low = int32(code, at + 4);
                    int high = int32(code, at + 8);
                    for (int i = 0; i <= high - low; i++) targets.add(pc + int32(code, at + 12 + 4 * i));
                    length = at + 12 + 4 * (high - low + 1) - pc;
                } else {
                    int pairs = int32(code, at + 4);
                    for (int i = 0; i < pairs; i++) targets.add(pc + int32(code, at + 12 + 8 * i));
                    length = at + 8 + 8 * pairs - pc;
                }
            } else if (op == 0xc4) {
                length = (code[pc + 1] & 0xff) == 0x84 ? 6 : 4;
            } else {
                length = LENGTHS[op];
                if (length == 0) return "unknown opcode " + op + " at " + pc;
            }
            pc += length;
        }
        return pc == code.length ? null : "an instruction past the code's end";
    }

    static int int32(byte[] b, int at) {
        return (b[at] << 24) | ((b[at + 1] & 0xff) << 16) | ((b[at + 2] & 0xff) << 8) | (b[at + 3] & 0xff);
    }

    /** Each opcode's length in bytes, where it is fixed; 0 for none. */
    static final int[] LENGTHS = new int[256];

    static {
        for (int op = 0x00; op <= 0xc3; op++) LENGTHS[op] = 1;
        LENGTHS[0x10] = 2; // bipush
        LENGTHS[0x11] = 3; // sipush
        LENGTHS[0x12] = 2; // ldc
        LENGTHS[0x13] = 3; // ldc_w
        LENGTHS[0x14] = 3; // ldc2_w
        for (int op = 0x15; op <= 0x19; op++) LENGTHS[op] = 2; // loads
        for (int op = 0x36; op <= 0x3a; op++) LENGTHS[op] = 2; // stores
        LENGTHS[0x84] = 3; // iinc
        for (int op = 0xb2; op <= 0xb8; op++) LENGTHS[op] = 3; // fields, invokes
        LENGTHS[0xb9] = 5; // invokeinterface
        LENGTHS[0xba] = 5; // invokedynamic
        LENGTHS[0xbb] = 3; // new
        LENGTHS[0xbc] = 2; // newarray
        LENGTHS[0xbd] = 3; // anewarray
        LENGTHS[0xc0] = 3; // checkcast
        LENGTHS[0xc1] = 3; // instanceof
        LENGTHS[0xc5] = 4; // multianewarray
    }

    static void fail(String what) {
        System.out.println("FAILED: " + what);
        System.exit(1);
    }
}
