// Two builds in a row: the classes are whole, the source root holds them
// alone, and the execution's record, in its state folder, lists exactly
// them, each with the digest of its bytes, for the output folder it names
// by its path from there.
def generated = new File(basedir, 'target/generated-sources/beangen')
def state = new File(basedir, 'target/beangen-state/default')
def lines = new File(state, '.beangen-build.list').readLines()
assert lines.contains('folder ../../generated-sources/beangen')
def record = lines.findAll { it ==~ /[0-9a-f]{64} .*/ }.collect { it.split(' ')[1] }
assert record.sort() == ['org/example/rebuild/Alpha.java', 'org/example/rebuild/Beta.java']
record.each { assert new File(generated, it).getText('UTF-8').endsWith('\n}') }
def files = []
generated.eachFileRecurse(groovy.io.FileType.FILES) { files << it.name }
assert files.sort() == ['Alpha.java', 'Beta.java']
return true
