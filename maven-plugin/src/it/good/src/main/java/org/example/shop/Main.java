package org.example.shop;

import javax.microedition.lcdui.StringItem;
import javax.microedition.lcdui.TextField;

// Uses the class generated from Order.txt: returns "ok" when every accessor
// stores and returns its value.
public class Main {
    public static String check() throws Exception {
        Order order = new Order();
        order.setNumber(7);
        order.setCustomer("Ada");
        TextField address = new TextField("Address", "", 64, TextField.ANY);
        StringItem status = new StringItem("Status", "");
        give(order, "address", address);
        give(order, "status", status);
        order.setAddress("Main Street");
        order.setStatus("sent");
        boolean ok = order.getNumber() == 7 && order.getCustomer().equals("Ada")
                && order.getAddress().equals("Main Street") && address.getString().equals("Main Street")
                && order.getStatus().equals("sent") && status.getText().equals("sent");
        return ok ? "ok" : "FAILED";
    }

    public static void main(String[] args) throws Exception {
        System.out.println(check());
    }

    static void give(Object bean, String name, Object item) throws Exception {
        java.lang.reflect.Field field = bean.getClass().getDeclaredField(name);
        field.setAccessible(true);
        field.set(bean, item);
    }
}
