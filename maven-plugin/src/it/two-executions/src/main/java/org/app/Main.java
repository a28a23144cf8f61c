package org.app;

import org.model.Alpha;
import org.view.Beta;

public class Main {
    public static String check() {
        Alpha alpha = new Alpha();
        alpha.setA(1);
        Beta beta = new Beta();
        beta.setB("ok");
        return alpha.getA() == 1 ? beta.getB() : "wrong";
    }
}
