package org.example.app;

import javax.microedition.lcdui.StringItem;
import javax.microedition.lcdui.TextField;

// Uses the classes that beangen generates from Person.txt and Address.txt,
// in this package: sets and gets one field of each type, and prints "ok".
public class Main {
    public static void main(String[] args) {
        Person person = new Person();
        person.setAge(42);
        person.setName("Ada");

        // A generated class makes no items of its own: the application gives
        // it the items of its form, through the constructor that
        // beangen-build's item constructor option adds.
        TextField street = new TextField("Street", "", 64, TextField.ANY);
        StringItem city = new StringItem("City", "");
        Address address = new Address(street, city);
        address.setStreet("Main Street");
        address.setCity("Springfield");

        boolean ok = person.getAge() == 42
                && person.getName().equals("Ada")
                && address.getStreet().equals("Main Street")
                && street.getString().equals("Main Street")
                && address.getCity().equals("Springfield")
                && city.getText().equals("Springfield");
        System.out.println(ok ? "ok" : "FAILED");
        System.exit(ok ? 0 : 1);
    }
}
