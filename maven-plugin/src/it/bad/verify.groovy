// The build failed naming Bad.txt, with beangen's own text, and left no
// Bad.java and no .part file.
def log = new File(basedir, 'build.log').getText('UTF-8')
assert log =~ /beangen failed on \S*Bad\.txt \(exit status 1\):/
assert log.contains('Invalid type: Bool')
def left = []
new File(basedir, 'target').eachFileRecurse { if (it.name.startsWith('Bad.java')) left << it }
assert left.isEmpty()
return true
