package org.example.midp;

import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Form;
import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.Image;
import javax.microedition.lcdui.ImageItem;
import javax.microedition.lcdui.Item;
import javax.microedition.lcdui.ItemStateListener;
import javax.microedition.lcdui.StringItem;
import javax.microedition.lcdui.TextField;
import javax.microedition.midlet.MIDlet;

/**
 * A coffee order on a phone, its screen made of the classes that beangen
 * generates from src/main/beangen: Order holds the form's text fields,
 * Receipt the string items that answer, Tally the plain values the order
 * comes to. Each change of a field is read back through the generated
 * getters and printed on one line, which a test can wait for.
 *
 * CLDC 1.1 has no StringBuilder, which javac's "+" on strings uses: the
 * texts are put together with StringBuffer.
 */
public class BeanOrder extends MIDlet implements ItemStateListener {
    /** The price of a cup, in cents. */
    private static final int CUP_PRICE = 250;

    private final TextField customerField = new TextField("Name", "", 32, TextField.ANY);
    private final TextField cupsField = new TextField("Cups", "", 2, TextField.NUMERIC);
    private final StringItem summaryItem = new StringItem("Order", "");
    private final StringItem priceItem = new StringItem("Price", "");

    // The generated classes, given the items of the form.
    private final Order order = new Order(customerField, cupsField);
    private final Receipt receipt = new Receipt(summaryItem, priceItem);
    private final Tally tally = new Tally();

    private Form form;

    protected void startApp() {
        if (form != null) {
            return; // resumed: the form is as it was
        }
        form = new Form("Bean order");
        form.append(new ImageItem(null, bean(), Item.LAYOUT_CENTER | Item.LAYOUT_NEWLINE_AFTER, "a coffee bean"));
        form.append(customerField);
        form.append(cupsField);
        form.append(summaryItem);
        form.append(priceItem);
        form.setItemStateListener(this);

        order.setCustomer("Ada");
        order.setCups("2");
        update();
        Display.getDisplay(this).setCurrent(form);
        printFields();
    }

    protected void pauseApp() {}

    protected void destroyApp(boolean unconditional) {}

    public void itemStateChanged(Item item) {
        update();
        printFields();
    }

    /** Takes the order from the form and answers on it. */
    private void update() {
        int cups;
        try {
            cups = Integer.parseInt(order.getCups());
        } catch (NumberFormatException e) {
            cups = 0;
        }
        tally.setCups(cups);
        tally.setCustomer(order.getCustomer());

        receipt.setSummary(new StringBuffer()
                .append(tally.getCups())
                .append(tally.getCups() == 1 ? " cup for " : " cups for ")
                .append(tally.getCustomer())
                .toString());
        int cents = tally.getCups() * CUP_PRICE;
        receipt.setPrice(new StringBuffer("EUR ")
                .append(cents / 100)
                .append('.')
                .append(cents % 100 < 10 ? "0" : "")
                .append(cents % 100)
                .toString());
    }

    /**
     * Prints every field, read back through the generated getters, once the
     * screen shows them: after the repaints that are pending.
     */
    private void printFields() {
        final String fields = new StringBuffer("Bean order: Order customer=")
                .append(order.getCustomer())
                .append(" cups=")
                .append(order.getCups())
                .append("; Receipt summary=")
                .append(receipt.getSummary())
                .append(" price=")
                .append(receipt.getPrice())
                .append("; Tally cups=")
                .append(tally.getCups())
                .append(" customer=")
                .append(tally.getCustomer())
                .toString();
        Display.getDisplay(this).callSerially(new Runnable() {
            public void run() {
                System.out.println(fields);
            }
        });
    }

    /**
     * The app's picture, a coffee bean, brown with its seam: drawn, then
     * made an image of its pixels, which a Form shows as they are.
     */
    private static Image bean() {
        int width = 48;
        int height = 32;
        Image image = Image.createImage(width, height);
        Graphics g = image.getGraphics();
        g.setColor(0xFFFFFF);
        g.fillRect(0, 0, width, height);
        g.setColor(0x6F4E37);
        g.fillArc(4, 2, 40, 28, 0, 360);
        g.setColor(0x3B2A1E);
        g.drawArc(10, 2, 28, 14, 200, 140);
        g.drawArc(10, 3, 28, 14, 200, 140);
        int[] pixels = new int[width * height];
        image.getRGB(pixels, 0, width, 0, 0, width, height);
        return Image.createRGBImage(pixels, width, height, false);
    }
}
