import java.lang.reflect.Field;
import java.lang.reflect.Method;
import javax.microedition.lcdui.StringItem;
import javax.microedition.lcdui.TextField;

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

    // The accessors' type comes from the class itself, the getter's return
    // type: a field of an item type (declared with another type than its
    // accessors) is given a new item, whose own getter must then hold the
    // value.
    static void checkField(Class<?> type, Object bean, Field field, int index) throws Exception {
        String accessor = capitalized(field.getName());
        Method getter = type.getMethod("get" + accessor);
        Class<?> valueType = getter.getReturnType();
        Method setter = type.getMethod("set" + accessor, valueType);

        field.setAccessible(true);
        Object item = null;
        if (field.getType() != valueType) {
            item = newItem(field.getType());
            field.set(bean, item);
        }

        Object value = sample(valueType, index, field.getName());
        setter.invoke(bean, value);
        if (!value.equals(getter.invoke(bean))) fail(getter + " after " + setter);

        if (item == null) {
            if (!value.equals(field.get(bean))) fail(setter + " did not store into " + field);
        } else if (!holds(item, valueType, value)) {
            fail(setter + " did not store into the item in " + field);
        }
    }

    // Returns a new MIDP item of `type`, empty and without a label, as a
    // form would hold it.
    static Object newItem(Class<?> type) {
        if (type == TextField.class) return new TextField(null, "", 256, TextField.ANY);
        if (type == StringItem.class) return new StringItem(null, "");
        fail("no item of " + type);
        return null;
    }

    // Returns a value of `valueType` that tells fields apart.
    static Object sample(Class<?> valueType, int index, String name) {
        if (valueType == int.class) return 1000 + index;
        if (valueType == long.class) return 5_000_000_000L + index;
        if (valueType == double.class) return 0.5 + index;
        if (valueType == boolean.class) return index % 2 == 0;
        if (valueType == String.class) return "value of " + name;
        fail("no sample value of " + valueType);
        return null;
    }

    // Returns whether one of the item's getters returns `value`.
    static boolean holds(Object item, Class<?> valueType, Object value) throws Exception {
        for (Method method : item.getClass().getMethods()) {
            if (method.getParameterCount() == 0
                    && method.getReturnType() == valueType
                    && method.getName().startsWith("get")
                    && value.equals(method.invoke(item))) {
                return true;
            }
        }
        return false;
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
