// The second build found both classes up to date and generated none.
def log = new File(basedir, 'build.log').getText('UTF-8')
assert log.contains('beangen: 2 generated, 0 up to date')
assert log.contains('beangen: 0 generated, 2 up to date')
return true
