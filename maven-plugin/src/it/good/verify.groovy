// The class is the header, beangen's text and the item constructor, byte
// for byte, under the package's folders; the application built with it runs.
def generated = new File(basedir, 'target/generated-sources/beangen/org/example/shop/Order.java')
assert generated.isFile()
def expected = 'package org.example.shop;\nimport javax.microedition.lcdui.*;\n\n' +
    'public class Order {\n' +
    '\tprivate int number;\n' +
    '\tprivate String customer;\n' +
    '\tprivate TextField address;\n' +
    '\tprivate StringItem status;\n' +
    '\n' +
    '\tpublic Order () { }\n' +
    '\tpublic Order (TextField address, StringItem status) { this.address = address; this.status = status; }\n' +
    '\n' +
    '\tpublic void setNumber (int i) { this.number = i; }\n' +
    '\tpublic void setCustomer (String S) { this.customer = S; }\n' +
    '\tpublic void setAddress (String T) { this.address.setString(T); }\n' +
    '\tpublic void setStatus (String S) { this.status.setText(S); }\n' +
    '\n' +
    '\tpublic int getNumber () { return this.number; }' +
    '\tpublic String getCustomer () { return this.customer; }' +
    '\tpublic String getAddress () { return this.address.getString(); }' +
    '\tpublic String getStatus () { return this.status.getText(); }\n' +
    '}'
assert generated.getText('ISO-8859-1') == expected
// MicroEmulator's MIDP runs it, as the project's runtime dependency.
def runtime = new File(localRepositoryPath, 'org/microemu/microemulator/2.0.4/microemulator-2.0.4.jar')
def loader = new URLClassLoader([new File(basedir, 'target/classes'), runtime].collect { it.toURI().toURL() } as URL[],
    (ClassLoader) null)
assert loader.loadClass('org.example.shop.Main').getMethod('check').invoke(null) == 'ok'
return true
