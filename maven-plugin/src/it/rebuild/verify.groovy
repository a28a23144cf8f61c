// Two builds in a row: the classes are whole, and the folder's record
// lists exactly them.
def generated = new File(basedir, 'target/generated-sources/beangen')
def record = new File(generated, '.beangen-build.list').readLines().findAll { !it.startsWith('#') }
assert record.sort() == ['org/example/rebuild/Alpha.java', 'org/example/rebuild/Beta.java']
record.each { assert new File(generated, it).getText('UTF-8').endsWith('\n}') }
return true
