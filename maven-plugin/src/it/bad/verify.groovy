// The build failed with beangen-build's diagnostic naming Bad.txt, its line
// and column, and left no Bad.java.
def log = new File(basedir, 'build.log').getText('UTF-8')
assert log =~ /\[ERROR\] \S*Bad\.txt:3:1: error: invalid type 'Bool' \(types: int, String, TextField, StringItem\)/
def left = []
new File(basedir, 'target').eachFileRecurse { if (it.name.startsWith('Bad.java')) left << it }
assert left.isEmpty()
return true
