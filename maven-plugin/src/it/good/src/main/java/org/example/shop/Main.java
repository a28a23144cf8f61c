package org.example.shop;

import javax.microedition.lcdui.StringItem;
import javax.microedition.lcdui.TextField;

// Uses the class generated from Order.txt, its items given through its
// constructor: returns "ok" when every accessor stores and returns its value.
public class Main {
    public static String check() {
        TextField address = new TextField("Address", "", 64, TextField.ANY);
        StringItem status = new StringItem("Status", "");
        Order order = new Order(address, status);
        order.setNumber(7);
        order.setCustomer("Ada");
        order.setAddress("Main Street");
        order.setStatus("sent");
        boolean ok = order.getNumber() == 7
                && order.getCustomer().equals("Ada")
                && order.getAddress().equals("Main Street")
                && address.getString().equals("Main Street")
                && order.getStatus().equals("sent")
                && status.getText().equals("sent");
        return ok ? "ok" : "FAILED";
    }

    public static void main(String[] args) {
        System.out.println(check());
    }
}
