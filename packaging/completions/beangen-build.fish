# fish completion for beangen-build: its options, the folders that -d,
# --state-dir and --source-dir take, the forms of --diagnostics, and
# description files (*.txt) and folders, nothing else.
complete -c beangen-build -f
complete -c beangen-build -s d -l directory -x -a '(__fish_complete_directories (commandline -ct | string replace -r -- "^--[^=]*=" ""))' -d 'the output folder'
complete -c beangen-build -l state-dir -x -a '(__fish_complete_directories (commandline -ct | string replace -r -- "^--[^=]*=" ""))' -d 'the folder of the record and the lock'
complete -c beangen-build -l package -x -d 'the package of the classes'
complete -c beangen-build -l import -x -d 'an import before each class'
complete -c beangen-build -l item-constructor -d 'a constructor that takes the item fields'
complete -c beangen-build -l source-dir -x -a '(__fish_complete_directories (commandline -ct | string replace -r -- "^--[^=]*=" ""))' -d 'every *.txt below this folder'
complete -c beangen-build -l list -d 'print the path of each class, write nothing'
complete -c beangen-build -l verbose -d 'print each class written or removed'
complete -c beangen-build -l diagnostics -x -a 'human json' -d 'the form of the diagnostics'
complete -c beangen-build -l help -d 'print the usage'
complete -c beangen-build -l version -d 'print the version'
complete -c beangen-build -k -a '(__fish_complete_suffix .txt | string match -r -- "^.*(?:\\.txt|/)\$")'
