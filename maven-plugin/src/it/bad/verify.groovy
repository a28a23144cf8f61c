// The build failed with beangen-build's diagnostic naming Bad.txt, its line
// and column, and left no Bad.java.
def log = new File(basedir, 'build.log').getText('UTF-8')
def types = new File(fieldTypes).readLines('UTF-8').join(', ')
def diagnostic = "Bad.txt:3:1: error: invalid type 'Bool' (types: ${types})"
assert log =~ (/\[ERROR\] \S*/ + java.util.regex.Pattern.quote(diagnostic))
def left = []
new File(basedir, 'target').eachFileRecurse { if (it.name.startsWith('Bad.java')) left << it }
assert left.isEmpty()
return true
