import java.awt.Rectangle;
import java.awt.Robot;
import java.awt.Toolkit;
import java.awt.event.KeyEvent;
import java.awt.image.BufferedImage;
import java.io.File;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Paths;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import javax.imageio.ImageIO;

/**
 * Works a phone emulator's window on the X display of DISPLAY as its user
 * would, through the keyboard and the screen, and waits for what the app
 * shows. Each wait is bounded, and the bound only fails: the app's output
 * and its pixels decide.
 *
 *   java Screen.java start LOG LINE SECONDS
 *     presses the select key (Enter), again every few seconds while the
 *     launcher may not be up yet, until LOG has the line LINE
 *   java Screen.java type LOG LINE SECONDS KEY...
 *     presses each KEY once (down, backspace, or a character), then waits
 *     until LOG has the line LINE
 *   java Screen.java shot FILE COLOUR PIXELS SECONDS
 *     waits until the screen shows at least PIXELS pixels of COLOUR (RRGGBB,
 *     give or take a little), then writes the window, cut from the screen's
 *     background, to FILE as PNG and checks it: its size, and pixels that
 *     are not blank
 *
 * Exit status 1, with the reason, when a bound passes or a check fails.
 */
public class Screen {
    public static void main(String[] args) throws Exception {
        Robot robot = new Robot();
        robot.setAutoDelay(40);
        switch (args[0]) {
            case "start":
                waitForLine(robot, args[1], args[2], Integer.parseInt(args[3]), KeyEvent.VK_ENTER);
                break;
            case "type":
                for (int i = 4; i < args.length; i++) press(robot, key(args[i]));
                waitForLine(robot, args[1], args[2], Integer.parseInt(args[3]), 0);
                break;
            case "shot":
                shot(
                        robot,
                        args[1],
                        Integer.parseInt(args[2], 16),
                        Integer.parseInt(args[3]),
                        Integer.parseInt(args[4]));
                break;
            default:
                fail("no command " + args[0]);
        }
    }

    static int key(String name) {
        if (name.equals("down")) return KeyEvent.VK_DOWN;
        if (name.equals("backspace")) return KeyEvent.VK_BACK_SPACE;
        if (name.length() == 1) return KeyEvent.getExtendedKeyCodeForChar(name.charAt(0));
        fail("no key " + name);
        return 0;
    }

    static void press(Robot robot, int key) {
        robot.keyPress(key);
        robot.keyRelease(key);
        robot.waitForIdle();
    }

    /**
     * Waits until LOG has LINE, pressing KEY (where not 0) first and then
     * every few seconds.
     */
    static void waitForLine(Robot robot, String log, String line, int seconds, int key)
            throws IOException, InterruptedException {
        long end = System.nanoTime() + seconds * 1_000_000_000L;
        long nextPress = 0;
        while (!has(log, line)) {
            long now = System.nanoTime();
            if (now > end) {
                fail("no line '" + line + "' in " + log + " after " + seconds + " s");
            }
            if (key != 0 && now >= nextPress) {
                press(robot, key);
                nextPress = now + 5_000_000_000L;
            }
            Thread.sleep(100);
        }
        System.out.println(log + ": " + line);
    }

    static boolean has(String log, String line) throws IOException {
        List<String> lines = Files.readAllLines(Paths.get(log), StandardCharsets.ISO_8859_1);
        for (String found : lines) {
            if (found.replace("\r", "").equals(line)) return true;
        }
        return false;
    }

    static void shot(Robot robot, String file, int colour, int pixels, int seconds)
            throws IOException, InterruptedException {
        Rectangle whole = new Rectangle(Toolkit.getDefaultToolkit().getScreenSize());
        long end = System.nanoTime() + seconds * 1_000_000_000L;
        BufferedImage screen;
        int found;
        while ((found = count(screen = robot.createScreenCapture(whole), colour)) < pixels) {
            if (System.nanoTime() > end) {
                ImageIO.write(screen, "png", new File(file));
                fail("the screen (" + file + ") shows " + found + " pixels of " + hex(colour) + ", not " + pixels
                        + ", after " + seconds + " s");
            }
            Thread.sleep(200);
        }

        // The window: what differs from the screen's background, the colour
        // of its last corner.
        int background = screen.getRGB(whole.width - 1, whole.height - 1);
        int left = whole.width, top = whole.height, right = -1, bottom = -1;
        for (int y = 0; y < whole.height; y++) {
            for (int x = 0; x < whole.width; x++) {
                if (screen.getRGB(x, y) != background) {
                    left = Math.min(left, x);
                    right = Math.max(right, x);
                    top = Math.min(top, y);
                    bottom = Math.max(bottom, y);
                }
            }
        }
        if (right < 0) fail("the screen is blank");
        BufferedImage window = screen.getSubimage(left, top, right - left + 1, bottom - top + 1);
        ImageIO.write(window, "png", new File(file));

        // Its size, and that it is more than a few flat colours.
        Map<Integer, Integer> colours = new HashMap<>();
        for (int y = 0; y < window.getHeight(); y++) {
            for (int x = 0; x < window.getWidth(); x++) colours.merge(window.getRGB(x, y), 1, Integer::sum);
        }
        int area = window.getWidth() * window.getHeight();
        int most = colours.values().stream().max(Integer::compare).get();
        int percent = 100 * (area - most) / area;
        System.out.println(file + ": " + window.getWidth() + "x" + window.getHeight() + ", "
                + colours.size() + " colours, " + percent + "% of its pixels not its commonest colour, "
                + found + " pixels of " + hex(colour));
        if (window.getWidth() < 150 || window.getHeight() < 250) fail("the window is too small");
        if (colours.size() < 16 || percent < 20) fail("the window is nearly blank");
    }

    /** The pixels of the image within a little of COLOUR in each channel. */
    static int count(BufferedImage image, int colour) {
        int found = 0;
        for (int y = 0; y < image.getHeight(); y++) {
            for (int x = 0; x < image.getWidth(); x++) {
                int rgb = image.getRGB(x, y);
                boolean near = true;
                for (int shift = 0; shift <= 16; shift += 8) {
                    near &= Math.abs(((rgb >> shift) & 0xff) - ((colour >> shift) & 0xff)) <= 8;
                }
                if (near) found++;
            }
        }
        return found;
    }

    static String hex(int colour) {
        return String.format("#%06X", colour);
    }

    static void fail(String what) {
        System.out.println("FAILED: " + what);
        System.exit(1);
    }
}
