import java.lang.reflect.Field;
import java.lang.reflect.Method;

// Checks generated classes as a client uses them: for every field, the setter
// stores a value and the getter returns it, through the item for the
// TextField and StringItem fields. Arguments: class names. Exit status 1 on
// the first mismatch.
public class BeanCheck {
    public static void main(String[] args) throws Exception {
        int checked = 0;
        for (String className : args) {
            Class<?> type = Class.forName(className);
            Object bean = type.getDeclaredConstructor().newInstance();
            int index = 0;
            for (Field field : type.getDeclaredFields()) {
                checkField(type, bean, field, index++);
                checked++;
            }
            if (index == 0) fail(className + " has no fields");
        }
        System.out.println(checked + " fields checked");
    }

    static void checkField(Class<?> type, Object bean, Field field, int index)
            throws Exception {
        String accessor = capitalized(field.getName());
        Class<?> fieldType = field.getType();
        Class<?> valueType = fieldType == int.class ? int.class : String.class;
        Method setter = type.getMethod("set" + accessor, valueType);
        Method getter = type.getMethod("get" + accessor);
        if (getter.getReturnType() != valueType) fail(getter + ": return type");

        field.setAccessible(true);
        Object item = null;
        if (fieldType == TextField.class) item = new TextField();
        if (fieldType == StringItem.class) item = new StringItem();
        if (item != null) field.set(bean, item);

        Object value = valueType == int.class
                ? (Object) (1000 + index) : (Object) ("value of " + field.getName());
        setter.invoke(bean, value);
        if (!value.equals(getter.invoke(bean))) fail(getter + " after " + setter);

        Object stored;
        if (item instanceof TextField) stored = ((TextField) item).getString();
        else if (item instanceof StringItem) stored = ((StringItem) item).getText();
        else stored = field.get(bean);
        if (!value.equals(stored)) fail(setter + " did not store into " + field);
    }

    static String capitalized(String name) {
        char first = name.charAt(0);
        if (first >= 'a' && first <= 'z') first = (char) (first - 32);
        return first + name.substring(1);
    }

    static void fail(String what) {
        System.out.println("FAILED: " + what);
        System.exit(1);
    }
}
