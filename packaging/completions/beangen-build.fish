# fish completion for beangen-build: its options, the folders that -d,
# --state-dir and --source-dir take, and description files (*.txt).
complete -c beangen-build -s d -l directory -r -a '(__fish_complete_directories)' -d 'the output folder'
complete -c beangen-build -l state-dir -r -a '(__fish_complete_directories)' -d 'the folder of the record and the lock'
complete -c beangen-build -l package -x -d 'the package of the classes'
complete -c beangen-build -l import -x -d 'an import before each class'
complete -c beangen-build -l item-constructor -d 'a constructor that takes the item fields'
complete -c beangen-build -l list -d 'print the path of each class, write nothing'
complete -c beangen-build -l verbose -d 'print each class written or removed'
complete -c beangen-build -l source-dir -r -a '(__fish_complete_directories)' -d 'every *.txt below this folder'
complete -c beangen-build -l help -d 'print the usage'
complete -c beangen-build -l version -d 'print the version'
complete -c beangen-build -k -a '(__fish_complete_suffix .txt)'
