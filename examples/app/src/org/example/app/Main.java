package org.example.app;

import java.lang.reflect.Field;
import javax.microedition.lcdui.StringItem;
import javax.microedition.lcdui.TextField;

// Uses the classes that beangen generates from Person.txt and Address.txt,
// in this package: sets and gets one field of each type, and prints "ok".
public class Main {
    public static void main(String[] args) throws Exception {
        Person person = new Person();
        person.setAge(42);
        person.setName("Ada");

        // A generated class makes no items of its own: its TextField and
        // StringItem fields start out null, and the application gives it the
        // items of its form, here through the private fields.
        Address address = new Address();
        TextField street = new TextField("Street", "", 64, TextField.ANY);
        StringItem city = new StringItem("City", "");
        give(address, "street", street);
        give(address, "city", city);
        address.setStreet("Main Street");
        address.setCity("Springfield");

        boolean ok = person.getAge() == 42 && person.getName().equals("Ada")
                && address.getStreet().equals("Main Street")
                && street.getString().equals("Main Street")
                && address.getCity().equals("Springfield")
                && city.getText().equals("Springfield");
        System.out.println(ok ? "ok" : "FAILED");
        System.exit(ok ? 0 : 1);
    }

    static void give(Object bean, String name, Object item) throws Exception {
        Field field = bean.getClass().getDeclaredField(name);
        field.setAccessible(true);
        field.set(bean, item);
    }
}
