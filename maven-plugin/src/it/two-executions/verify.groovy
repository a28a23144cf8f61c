// Built twice: each execution's classes in its own folder, none removed by
// the other, and the code that uses both compiled and run.
def target = new File(basedir, 'target')
assert new File(target, 'generated-sources/beangen-model/org/model/Alpha.java').isFile()
assert new File(target, 'generated-sources/beangen-view/org/view/Beta.java').isFile()
def log = new File(basedir, 'build.log').text
assert !log.contains('removed ')
def loader = new URLClassLoader([new File(target, 'classes').toURI().toURL()] as URL[], (ClassLoader) null)
assert loader.loadClass('org.app.Main').getMethod('check').invoke(null) == 'ok'
return true
