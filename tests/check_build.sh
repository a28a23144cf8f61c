#!/usr/bin/env bash
# Checks beangen-build as a build uses it, on a real disk with real
# processes, one CHECK per run (what needs no real process, the plan and
# every fault of the file system, is in build_run_test.cc):
#   cases        a table of descriptions, good ones, each error and hostile
#                file names: the whole diagnostic text, the exit status, and
#                every class byte for byte (the header, then beangen's text)
#   constructor  --item-constructor: the class with its constructors, byte
#                for byte, a class without items unchanged
#   unchanged    a second run writes nothing (times and inodes kept); a
#                class with other bytes (an older program's, or damaged) is
#                written again; a changed header rewrites every class
#   stale        a removed description and a renamed class leave no class
#                behind; another's file in the folder, or at a class's path,
#                is left alone
#   kill         runs killed with SIGKILL at each of their file calls (strace
#                stops them there), flushes too, each followed by a clean
#                run: exactly the classes of the descriptions, no temporary
#                file
#   edits        an editor saves a class by an atomic rename while runs
#                replace or remove it: no edit is lost (BEANGEN_EDIT_ROUNDS
#                rounds of each, 40 by default; the counts are printed)
#   exfat        an exFAT image mounted through FUSE, which has no move that
#                refuses to replace and no hard links: every class written,
#                replaced and removed (as root)
#   together     runs on one folder at once, with different settings: each
#                result whole, the last run's
#   full         a write past the file size limit (ulimit -f) fails naming
#                the file, leaves no part of it, and the next run mends all
#   links        symbolic links in the output folder, to folders and files
#                outside it, dangling, or at its record and lock: nothing
#                outside is created, written or removed
#   fifo         a pipe as a description, at a class's path and as the
#                record: a diagnostic, never a wait
#   list         --list and --source-dir, usage errors and their status
#   streams      closed standard streams: what would be printed goes
#                nowhere, never into a file the run opens
#   readonly     an up-to-date folder on a read-only mount: the run
#                succeeds; a change fails, naming the mount, and so does a
#                new folder there (as root)
#   shared       a folder of a user's own group: a second user runs where
#                root left its lock file; a folder it may not make is
#                refused with the system's reason; root, for whom another
#                user may write the folder, takes no record there (as root)
#   trust        another user's attacks on the record, each refused before
#                anything changes, a swapping loop going during the runs,
#                none starting a program (strace): their folder above the
#                state folder, their sticky folder, their record in root's
#                sticky folder, a group of theirs that may write; one's own
#                folders taken (as root, for root and for a user)
#   static       the program needs no loader and no library: it runs alone
#                in an empty root, under its emulator where it needs one
#                (as root)
#   windows      paths with backslashes and spaces (under Wine)
#   check_build.sh BEANGEN_BUILD BEANGEN CHECK
# Exits 77 (skipped) where the check cannot run here.
set -u
build_bin=$1 beangen_bin=$2 check=$3
bin=$build_bin
. "$(dirname "$0")/harness.sh"
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
fail() { echo "FAILED: $*"; exit 1; }
skip() { echo "SKIPPED: $*"; exit 77; }

run_build() { run_beangen "$@"; }
# run_started ERR ARGS...: run_build with its standard error in ERR, started
# once more where Wine failed to start the process: a client error of thread
# 0 comes before Wine made the program's first thread, so nothing of it ran.
# Two Wine processes started at once beside the suite's others meet this
# in about 3 suites of 10 here.
run_started() {
  local err=$1 status
  shift
  run_build "$@" 2> "$err"
  status=$?
  if [ -n "$windows" ] && [ "$status" = 1 ] && grep -q '^wine client error:0: ' "$err"; then
    echo "Wine failed to start a run: $(head -n 1 "$err"); started again" >&2
    run_build "$@" 2> "$err"
    status=$?
  fi
  return "$status"
}
# run_bounded ARGS...: run_build, bounded in time: a run that waited on a
# pipe would never end (a bound, not a wait).
run_bounded() { timeout 20 "${beangen_emulator[@]}" "$build_bin" "$@"; }
# What beangen prints for a description file.
beangen_says() { bin=$beangen_bin run_beangen < "$1" | tr -d '\r'; }
# The files below a folder, sorted, without the folder's own two.
tree() { (cd "$1" && find . -type f ! -name .beangen-build.lock | sort); }
# The files below a folder with their inode and modification time.
stamps() { (cd "$1" && find . -type f -exec stat -c '%n %i %Y.%y' {} + | sort); }
header=$'package org.example.app;\nimport javax.microedition.lcdui.*;\n\n'
settings=(--package org.example.app --import 'javax.microedition.lcdui.*')
# expect_class FILE DESCRIPTION: FILE is the header and beangen's text for
# DESCRIPTION.
expect_class() {
  { printf %s "$header"; beangen_says "$2"; } > "$work/expected"
  cmp -s "$work/expected" "$1" || {
    diff <(od -c "$work/expected") <(od -c "$1") | head; fail "$1 is not the header and beangen's text"; }
}
# descriptions COUNT FOLDER: COUNT descriptions of 20 fields in FOLDER.
descriptions() {
  mkdir -p "$2"
  local i j=0
  for ((i = 0; i < $1; i++)); do
    { echo "Bean$i"
      for t in int String TextField StringItem int String TextField StringItem int String \
               int String TextField StringItem int String TextField StringItem int String; do
        echo "$t field$RANDOM$((j++))"
      done; } > "$2/Bean$i.txt"
  done
}
# The class a description names: the first token of its first line.
class_of() {
  local name rest
  read -r name rest < "$1"
  printf %s "${name%$'\r'}"
}
# matches FOLDER DESCRIPTIONS...: FOLDER holds exactly the classes of the
# descriptions (with the header), its record, and nothing else. The
# expected classes are made once per description and header.
matches() {
  local folder=$1; shift
  local key d class cached expected=() actual=() files=("./.beangen-build.list")
  key=$(printf %s "$header" | md5sum | cut -c1-16)
  mkdir -p "$work/cache/$key"
  for d in "$@"; do
    class=$(class_of "$d")
    cached=$work/cache/$key/${d//\//_}
    [ -f "$cached" ] || { printf %s "$header"; beangen_says "$d"; } > "$cached"
    expected+=("$cached")
    actual+=("$folder/org/example/app/$class.java")
    files+=("./org/example/app/$class.java")
  done
  diff <(printf '%s\n' "${files[@]}" | sort) <(tree "$folder") ||
    fail "$folder holds other files than the classes"
  [ $# = 0 ] && return
  if ! cmp -s <(cat "${expected[@]}") <(cat "${actual[@]}") ||
     ! cmp -s <(stat -c %s "${expected[@]}") <(stat -c %s "${actual[@]}"); then
    for d in "${!expected[@]}"; do
      cmp "${expected[$d]}" "${actual[$d]}" || fail "${actual[$d]} is not the header and beangen's text"
    done
  fi
}

case $check in
  cases)
    # Each row: a description's file name, its content (printf format), and
    # its diagnostic, or - for a class.
    names=() contents=() diagnostics=()
    row() { names+=("$1"); contents+=("$2"); diagnostics+=("$3"); }
    list=$(type_list) || fail "no list of the table's types"
    types="(types: $list)"
    row Person.txt 'Person\nint age\nString name\n' -
    row empty.txt '' "d/empty.txt:1:1: error: empty description: no class name"
    row blank.txt '\n\n  ' "d/blank.txt:3:3: error: empty description: no class name"
    row alone.txt '  Alone\n' "d/alone.txt:1:3: error: class 'Alone' has no fields"
    row badtype.txt 'Order\nint id\n\nBool paid\n' "d/badtype.txt:4:1: error: invalid type 'Bool' $types"
    row noname.txt 'Pair int a\n\tString' "d/noname.txt:2:2: error: type 'String' has no field name after it"
    row keyword.txt 'class int a' "d/keyword.txt:1:1: error: class name 'class' is a Java keyword"
    row digit.txt ' 3x int a' "d/digit.txt:1:2: error: class name '3x' is not a Java name"
    row device.txt 'Con int a' "d/device.txt:1:1: error: class name 'Con' is a device name on Windows"
    row device-dot.txt 'nul.x int a' "d/device-dot.txt:1:1: error: class name 'nul.x' is a device name on Windows"
    row escape.txt 'Esc \033[31mred x' "d/escape.txt:1:5: error: invalid type '\\x1b[31mred' $types"
    row long.txt "L $(printf 'q%.0s' $(seq 100)) a" \
      "d/long.txt:1:3: error: invalid type '$(printf 'q%.0s' $(seq 64))...' $types"
    row 'my desc.txt' 'Spaces int a' -
    # shellcheck disable=SC2016 # a name that must not expand
    row '$(id).txt' 'Dollar int a' -
    # shellcheck disable=SC2016 # a name that must not expand
    row '`touch pwned`.txt' 'Backticks int a' -
    row ';semi;.txt' 'Semicolons int a' -
    row -dash.txt 'Dash int a' -
    row $'caf\303\251.txt' 'Cafe int a' -
    # shellcheck disable=SC2016 # a name that must not expand
    row 'bad $(id).txt' 'Hostile wrong a' "d/bad \$(id).txt:1:9: error: invalid type 'wrong' $types"
    if [ -z "$windows" ]; then
      # Names that Windows does not allow.
      row "quote'\"s.txt" 'Quotes int a' -
      row 'a|b.txt' 'Pipes int a' -
      # shellcheck disable=SC2016 # a name that must not expand
      row '$(id>pwn).txt' 'Redirect int a' -
      row $'new\nline.txt' 'Line int' "d/new\\x0aline.txt:1:6: error: type 'int' has no field name after it"
    fi
    row twice1.txt 'Twice int a' -
    row twice2.txt 'Twice String b' -
    row case1.txt 'Mixed int a' -
    row case2.txt 'MIXED int a' -
    mkdir d d/folder.txt
    files=() goods=()
    for i in "${!names[@]}"; do
      printf '%b' "${contents[$i]}" > "d/${names[$i]}"
      files+=("d/${names[$i]}")
      case ${names[$i]} in twice*|case*) continue ;; esac
      if [ "${diagnostics[$i]}" = - ]; then goods+=("d/${names[$i]}"); fi
    done
    files+=(d/missing.txt d/folder.txt)
    # The diagnostics of each description in order, a class that shares
    # its file with an earlier one's saying so.
    { for diagnostic in "${diagnostics[@]}"; do
        [ "$diagnostic" = - ] || printf '%s\n' "$diagnostic"
      done
      echo "d/twice2.txt:1:1: error: class 'Twice' is described twice: here and in d/twice1.txt"
      echo "d/twice1.txt:1:1: note: the other description of class 'Twice'"
      echo "d/case2.txt:1:1: error: class 'MIXED' and class 'Mixed' in d/case1.txt would share one file on a case-insensitive file system (Windows, macOS)"
      echo "d/case1.txt:1:1: note: the other description of class 'Mixed'"
      echo "d/missing.txt: error: cannot read: No such file or directory"
      echo "d/folder.txt: error: cannot read: Is a directory"
    } > expected_err
    run_build -d gen "${settings[@]}" -- "${files[@]}" > out 2> err; status=$?
    [ "$status" = 1 ] || fail "exit status $status, expected 1"
    [ ! -s out ] || fail "standard output: $(cat out)"
    tr -d '\r' < err > err.lf
    diff expected_err err.lf || fail "the diagnostics differ (< expected, > printed)"
    echo "$(wc -l < err.lf) diagnostics, as expected"
    matches gen "${goods[@]}"
    { [ ! -e pwned ] && [ ! -e pwn ]; } || fail "a file name ran as a command"
    echo "${#goods[@]} classes, each the header and beangen's text; hostile names are only names"
    ;;

  constructor)
    printf 'Form\nint count\nTextField name\nString title\nStringItem label\n' > Form.txt
    printf 'Plain int a String b' > Plain.txt
    run_build -d gen --item-constructor -- Form.txt Plain.txt || fail "exit status $?"
    printf '%s' 'public class Form {
	private int count;
	private TextField name;
	private String title;
	private StringItem label;

	public Form () { }
	public Form (TextField name, StringItem label) { this.name = name; this.label = label; }

	public void setCount (int i) { this.count = i; }
	public void setName (String T) { this.name.setString(T); }
	public void setTitle (String S) { this.title = S; }
	public void setLabel (String S) { this.label.setText(S); }

	public int getCount () { return this.count; }	public String getName () { return this.name.getString(); }	public String getTitle () { return this.title; }	public String getLabel () { return this.label.getText(); }
}' > expected
    cmp expected gen/Form.java || { diff expected gen/Form.java; fail "Form.java"; }
    beangen_says Plain.txt | cmp - gen/Plain.java || fail "a class without items changed"
    echo "the constructors, byte for byte; a class without items as beangen writes it"
    ;;

  unchanged)
    descriptions 30 d
    run_build -d gen "${settings[@]}" -- d/*.txt || fail "the first run"
    # Dated back, so that any write shows in the times, with no wait.
    find gen -type f -exec touch -d '2001-02-03 04:05:06' {} +
    stamps gen > stamps.1
    run_build -d gen "${settings[@]}" -- d/*.txt || fail "the second run"
    stamps gen > stamps.2
    diff stamps.1 stamps.2 || fail "a run with nothing changed touched files"
    echo "a second run touches nothing"
    # A class changed since it was written is neither replaced nor removed:
    # the run names it and fails, and the others stay as they are.
    truncate -s 50 gen/org/example/app/Bean7.java
    stamps gen > stamps.3
    run_build -d gen "${settings[@]}" -- d/*.txt 2> err && fail "replaced a changed class"
    tr -d '\r' < err | grep -qx 'gen/org/example/app/Bean7.java: error: changed since beangen-build wrote it, so the class of d/Bean7.txt does not replace it: to keep the change, move the file out of the folder; to drop it, delete the file' ||
      { cat err; fail "no diagnostic naming the changed class"; }
    stamps gen > stamps.4
    diff stamps.3 stamps.4 > /dev/null || fail "a failed run touched files"
    # An earlier version's record, which lists paths alone, takes any bytes:
    # its older classes, and the damaged one, are written again.
    printf 'public class Bean3 {}' > gen/org/example/app/Bean3.java
    { echo '# beangen-build: the classes it wrote in this folder'
      sed -n 's/^[0-9a-f]\{64\} //p' gen/.beangen-build.list; } > record.12
    cat record.12 > gen/.beangen-build.list
    stamps gen > stamps.3
    run_build -d gen "${settings[@]}" -- d/*.txt || fail "the run after an earlier version"
    matches gen d/*.txt
    stamps gen > stamps.4
    changed=$(diff stamps.3 stamps.4 | grep '^>' | awk '{ print $2 }' | sort | tr '\n' ' ')
    [ "$changed" = "./.beangen-build.list ./org/example/app/Bean3.java ./org/example/app/Bean7.java " ] ||
      fail "written again: $changed"
    echo "a changed class is refused; an earlier version's are written again, and only those with other bytes"
    # Another header makes every class again.
    run_build -d gen --package org.example.app -- d/*.txt || fail "the run without imports"
    header=$'package org.example.app;\n\n' matches gen d/*.txt
    echo "a new header rewrites every class"
    ;;

  stale)
    descriptions 4 d
    run_build -d gen "${settings[@]}" -- d/*.txt || fail "the first run"
    mkdir -p gen/org/example/app/notes
    echo mine > gen/org/example/app/Foreign.java
    echo mine > gen/notes.txt
    echo mine > gen/org/example/app/notes/Keep.java
    printf '# beangen-build: the classes it wrote in this folder\n../../outside.java\norg/example/app/Foreign.java.bak\n' >> gen/.beangen-build.list
    echo outside > "$work/outside.java"
    rm d/Bean1.txt
    sed -i '1s/.*/Renamed/' d/Bean2.txt
    run_build -d gen --verbose "${settings[@]}" -- d/*.txt > out || fail "the run after the changes"
    [ "$(tr -d '\r' < out | sort)" = "$(printf '%s\n' 'removed org/example/app/Bean1.java' \
      'removed org/example/app/Bean2.java' 'wrote org/example/app/Renamed.java')" ] ||
      { cat out; fail "--verbose printed other lines"; }
    [ ! -e gen/org/example/app/Bean1.java ] || fail "the class of a removed description stayed"
    [ ! -e gen/org/example/app/Bean2.java ] || fail "the old class of a renamed one stayed"
    expect_class gen/org/example/app/Renamed.java d/Bean2.txt
    for f in gen/org/example/app/Foreign.java gen/notes.txt gen/org/example/app/notes/Keep.java \
             "$work/outside.java"; do
      [ -f "$f" ] || fail "$f, not written by beangen-build, is gone"
    done
    # With every description gone, every class goes, and only those; a run
    # that names none is a usage error, and changes nothing.
    run_build -d gen "${settings[@]}" > /dev/null 2>&1; status=$?
    [ "$status" = 2 ] || fail "a run that names no description: exit status $status"
    [ -f gen/org/example/app/Bean0.java ] || fail "a run that names no description removed classes"
    mkdir -p empty
    run_build -d gen "${settings[@]}" --source-dir empty || fail "the run without descriptions"
    [ -z "$(find gen -name 'Bean*.java' -o -name Renamed.java)" ] || fail "classes stayed"
    [ -f gen/org/example/app/Foreign.java ] || fail "the foreign class went"
    # A hand-written file where a class goes is never replaced, nor removed.
    printf 'Bean0 int a\n' > d/Bean0.txt
    echo "// mine" > gen/org/example/app/Bean0.java
    run_build -d gen "${settings[@]}" -- d/Bean0.txt > out 2> err && fail "replaced a hand-written file"
    grep -q '^gen/org/example/app/Bean0.java: error: not written by beangen-build' err ||
      { cat err; fail "no diagnostic naming the hand-written file"; }
    [ "$(cat gen/org/example/app/Bean0.java)" = "// mine" ] || fail "the hand-written file changed"
    run_build -d gen "${settings[@]}" --source-dir empty > /dev/null 2>&1 ||
      fail "the run without descriptions"
    [ "$(cat gen/org/example/app/Bean0.java)" = "// mine" ] || fail "the hand-written file went"
    echo "removed and renamed descriptions leave no class; others' files are left alone"
    ;;

  kill)
    skip_on_windows "a Windows process under Wine is not the process that strace stops"
    skip_under_emulator "strace would stop the emulator, not the program"
    command -v strace > /dev/null || skip "no strace"
    # LeakSanitizer cannot look at a traced process: a sanitized build's
    # runs here check all else.
    export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
    descriptions 4 d
    # The calls at which a run is killed: each call that may change the
    # folder, in a run that writes every class anew and removes a stale one.
    calls=openat,write,close,mkdirat,flock,renameat,renameat2,linkat,unlinkat,fsync,fdatasync
    prepare() {
      rm -rf gen
      run_build -d gen --package org.example.app -- d/*.txt "$work/stale/Stale.txt" ||
        fail "the run before"
    }
    mkdir stale && printf 'Stale int a' > stale/Stale.txt
    prepare
    strace -f -qq -o trace -e trace="$calls" "$build_bin" -d gen "${settings[@]}" -- d/*.txt ||
      fail "the traced run"
    kills=0
    for call in ${calls//,/ }; do
      count=$(grep -c "^[0-9]* *$call(" trace)
      for ((n = 1; n <= count; n++)); do
        prepare
        strace -f -qq -o /dev/null -e trace="$call" -e inject="$call:signal=KILL:when=$n" \
          "$build_bin" -d gen "${settings[@]}" -- d/*.txt > /dev/null 2>&1 && continue
        kills=$((kills + 1))
        # Each class whole: the one before, or the new one.
        for f in gen/org/example/app/*.java; do
          head -c 300 "$f" | grep -q '^public class' || fail "$f is part of a class after a kill at $call $n"
        done
        # Whatever it left, the next complete run makes exactly the classes.
        run_build -d gen "${settings[@]}" -- d/*.txt || fail "the clean run after a kill at $call $n"
        matches gen d/*.txt
        [ -z "$(find gen -name '*.beangen-tmp')" ] || fail "temporary files stayed after a kill at $call $n"
      done 2> /dev/null  # bash's word of each kill
    done
    [ "$kills" -ge 40 ] || fail "only $kills runs were killed"
    echo "$kills runs killed with SIGKILL, one at each file call; each clean run after made exactly the classes"
    ;;

  edits)
    skip_on_windows "an editor's atomic save during a run is timed by processes of this machine's"
    rounds=${BEANGEN_EDIT_ROUNDS:-40}
    descriptions 300 d
    printf 'Zz int z' > d/Zz.txt
    others=(d/Bean*.txt)
    class=gen/org/example/app/Zz.java
    # save TEXT: an editor's save of the class, a new file renamed over it,
    # at a moment of the run's.
    save() {
      sleep "0.0$((RANDOM % 30))"
      printf %s "$1" > gen/org/example/app/.Zz.java.swp &&
        mv -f gen/org/example/app/.Zz.java.swp "$class"
    }
    for mode in replace remove; do
      lost=0 said=0
      for ((round = 0; round < rounds; round++)); do
        rm -rf gen
        run_build -d gen --package org.example.app -- d/*.txt || fail "the run before"
        save "edit $round" &
        editor=$!
        if [ "$mode" = replace ]; then
          # Another header: every class is replaced, Zz last.
          run_build -d gen "${settings[@]}" -- d/*.txt > /dev/null 2> err
        else
          run_build -d gen --package org.example.app -- "${others[@]}" > /dev/null 2> err
        fi
        wait "$editor"
        if [ "$(cat "$class" 2> /dev/null)" != "edit $round" ]; then
          lost=$((lost + 1))
        elif [ -s err ]; then
          said=$((said + 1))
        fi
        [ -z "$(find gen -name '*.beangen-tmp')" ] || fail "temporary files stayed"
      done
      echo "$mode: $lost of $rounds edits lost; $said saved during the run and said so"
      [ "$lost" = 0 ] || fail "edits saved while a run would $mode the class were lost"
    done
    ;;

  exfat)
    skip_on_windows "a FUSE mount"
    skip_under_emulator "the emulator's calls are not the file system's"
    [ "$(id -u)" = 0 ] || skip "it mounts an image, as root"
    for tool in mkfs.exfat mount.exfat-fuse losetup; do
      command -v "$tool" > /dev/null || skip "no $tool (exfatprogs, exfat-fuse, mount)"
    done
    [ -c /dev/fuse ] || skip "no /dev/fuse here"
    { truncate -s 32M exfat.img && mkfs.exfat exfat.img > /dev/null; } || fail "cannot make an exFAT image"
    loop=$(losetup -f --show exfat.img 2> /dev/null) || skip "no loop device here"
    mkdir mnt
    # Mounted as a desktop mounts a stick for its user: the user's, and not
    # others' to write (FAT has no owners or modes of its own).
    mount.exfat-fuse -o umask=022 "$loop" mnt > /dev/null 2>&1 || { losetup -d "$loop"; skip "exFAT cannot be mounted through FUSE here"; }
    trap 'umount "$work/mnt"; losetup -d "$loop"; rm -rf "$work"' EXIT
    descriptions 6 d
    run_build -d mnt/gen "${settings[@]}" -- d/*.txt 2> err || { cat err; fail "the first run on exFAT"; }
    matches mnt/gen d/*.txt
    find mnt/gen -type f -exec touch -d '2001-02-03 04:05:06' {} +
    stamps mnt/gen > stamps.1
    run_build -d mnt/gen "${settings[@]}" -- d/*.txt || fail "the second run on exFAT"
    stamps mnt/gen > stamps.2
    diff stamps.1 stamps.2 || fail "a run with nothing changed touched files"
    # Every class replaced, one removed, and a hand-written file in a new
    # class's place left alone.
    rm d/Bean5.txt
    printf 'Hand int h' > d/Hand.txt
    echo "// mine" > mnt/gen/org/example/app/Hand.java
    run_build -d mnt/gen --package org.example.app -- d/*.txt 2> err && fail "replaced a hand-written file"
    grep -qx 'mnt/gen/org/example/app/Hand.java: error: not written by beangen-build, so the class of d/Hand.txt does not replace it: move the file away, or give beangen-build an output folder of its own' err ||
      { cat err; fail "no diagnostic naming the hand-written file"; }
    [ "$(cat mnt/gen/org/example/app/Hand.java)" = "// mine" ] || fail "the hand-written file changed"
    rm mnt/gen/org/example/app/Hand.java d/Hand.txt
    run_build -d mnt/gen --package org.example.app -- d/*.txt || fail "the run after"
    header=$'package org.example.app;\n\n' matches mnt/gen d/*.txt
    [ -z "$(find mnt/gen -name '*.beangen-tmp')" ] || fail "temporary files stayed"
    echo "exFAT through FUSE: every class written, replaced and removed; a hand-written file left alone"
    ;;

  together)
    descriptions 100 d
    rounds=6
    for ((round = 0; round < rounds; round++)); do
      run_started err.1 -d gen --package org.example.app -- d/*.txt &
      first=$!
      run_started err.2 -d gen "${settings[@]}" -- d/*.txt &
      second=$!
      wait "$first" || { cat err.1; fail "a run at once with another failed"; }
      wait "$second" || { cat err.2; fail "a run at once with another failed"; }
      # Each class whole, with one header or the other, all with the same.
      one=$'package org.example.app;\n\n'
      first_class=gen/org/example/app/Bean0.java
      if head -n 2 "$first_class" | grep -q '^import'; then h=$header; else h=$one; fi
      header=$h matches gen d/*.txt
      header=$'package org.example.app;\nimport javax.microedition.lcdui.*;\n\n'
    done
    echo "$rounds times two runs at once: each time every class whole, from one run"
    ;;

  full)
    skip_on_windows "no ulimit -f for a Windows program"
    skip_under_emulator "the emulator writes files of its own under the limit"
    descriptions 5 d
    { echo Huge; for i in $(seq 30000); do echo "TextField field_$i"; done; } > d/Huge.txt
    run_build -d gen "${settings[@]}" -- d/*.txt || fail "the first run"
    matches gen d/*.txt
    # Every class again, under a limit that the huge one passes.
    ( ulimit -f 256; run_build -d gen --package org.example.app -- d/*.txt ) > out 2> err
    status=$?
    [ "$status" = 1 ] || fail "exit status $status, expected 1"
    grep -qx "gen/org/example/app/Huge.java: error: cannot write: File too large" err ||
      { cat err; fail "no diagnostic naming Huge.java"; }
    [ "$(wc -l < err)" = 1 ] || { cat err; fail "more than the one diagnostic"; }
    [ ! -e gen/org/example/app/Huge.java ] || fail "a part of Huge.java, or the old one, stayed"
    [ -z "$(find gen -name '*.beangen-tmp')" ] || fail "temporary files stayed"
    for d in d/Bean*.txt; do
      header=$'package org.example.app;\n\n' expect_class "gen/org/example/app/$(class_of "$d").java" "$d"
    done
    echo "past the file size limit: $(cat err)"
    run_build -d gen "${settings[@]}" -- d/*.txt || fail "the run after the limit"
    matches gen d/*.txt
    echo "the next run without the limit made every class"
    ;;

  links)
    skip_on_windows "symbolic links need a privilege on Windows"
    mkdir -p d outside/x out
    printf 'Person int a' > d/Person.txt
    echo "mine" > outside/x/Victim.java
    echo "mine" > outside/File.java
    ln -s ../outside out/org
    # A folder of the package that is a link to a folder outside.
    run_build -d out --package org.x -- d/Person.txt > o 2> err && fail "wrote through a linked folder"
    grep -q '^out/org/x/Person.java: error: a symbolic link is in the way' err || { cat err; fail "no diagnostic"; }
    [ ! -e outside/x/Person.java ] || fail "wrote outside the folder"
    # A record that lists a class below that link: nothing outside is removed.
    printf '# beangen-build: the classes it wrote in this folder\norg/x/Victim.java\n' > out/.beangen-build.list
    run_build -d out -- d/Person.txt > o 2> err && fail "removed through a linked folder"
    [ -f outside/x/Victim.java ] || fail "removed a file outside the folder"
    # A class's file that is a link to a file outside.
    rm out/org out/.beangen-build.list out/Person.java
    ln -s ../outside/File.java out/Person.java
    run_build -d out -- d/Person.txt > o 2> err && fail "wrote through a linked file"
    [ "$(cat outside/File.java)" = mine ] || fail "wrote a file outside the folder"
    [ -L out/Person.java ] || fail "the link went"
    # A record and a lock that are links, one dangling.
    rm -f out/Person.java out/.beangen-build.list
    ln -s /dev/zero out/.beangen-build.list
    run_bounded -d out -- d/Person.txt > o 2> err; status=$?
    [ "$status" = 1 ] || fail "a record linked to /dev/zero: exit status $status"
    grep -q 'cannot read the record' err || { cat err; fail "no diagnostic for the linked record"; }
    rm -f out/.beangen-build.list out/.beangen-build.lock
    ln -s ../outside/made-by-the-lock out/.beangen-build.lock
    run_build -d out -- d/Person.txt > o 2> err && fail "took a dangling lock link"
    [ ! -e outside/made-by-the-lock ] || fail "the lock made a file outside the folder"
    [ "$(find outside -type f | sort | tr '\n' ' ')" = "outside/File.java outside/x/Victim.java " ] ||
      fail "outside changed: $(find outside)"
    echo "links to folders and files outside, a linked record and a dangling lock: nothing outside touched"
    ;;

  fifo)
    skip_on_windows "no FIFOs on Windows"
    mkdir -p src gen
    printf 'Person int a' > src/Person.txt
    mkfifo src/Pipe.txt
    run_bounded -d gen --source-dir src > o 2> err; status=$?
    [ "$status" = 1 ] || fail "a pipe as a description: exit status $status"
    grep -qx 'src/Pipe.txt: error: cannot read: not a regular file (a pipe, device or socket)' err ||
      { cat err; fail "no diagnostic for the pipe"; }
    rm src/Pipe.txt
    rm -rf gen && mkdir gen && mkfifo gen/Person.java
    run_bounded -d gen --source-dir src > o 2> err; status=$?
    [ "$status" = 1 ] || fail "a pipe at a class's path: exit status $status"
    grep -qx 'gen/Person.java: error: not a regular file (a pipe, device or socket)' err ||
      { cat err; fail "no diagnostic for the pipe at the class's path"; }
    rm -rf gen && mkdir gen && mkfifo gen/.beangen-build.list
    run_bounded -d gen --source-dir src > o 2> err; status=$?
    [ "$status" = 1 ] || fail "a pipe as the record: exit status $status"
    grep -q 'cannot read the record' err || { cat err; fail "no diagnostic for the pipe as the record"; }
    echo "pipes as a description, a class and the record: each a diagnostic, none a wait"
    ;;

  streams)
    descriptions 2 d
    # With nothing to print, closed streams are no fault.
    run_build -d gen "${settings[@]}" --source-dir d <&- >&- 2>&- ||
      fail "a run with closed streams and nothing to say: exit status $?"
    matches gen d/*.txt
    rm -rf gen
    # What would be printed on a closed standard output is a write error
    # (exit status 1, as beangen and cat), said on standard error; the
    # classes are written all the same.
    for args in "--verbose" "--list" "--version" "--help"; do
      read -r -a argv <<< "$args"
      run_build -d gen "${argv[@]}" "${settings[@]}" --source-dir d <&- >&- 2> err; status=$?
      [ "$status" = 1 ] || fail "$args with standard output closed: exit status $status"
      [ "$(tr -d '\r' < err)" = "beangen-build: error: cannot write the output: Bad file descriptor" ] ||
        { cat err; fail "$args with standard output closed: no diagnostic"; }
    done
    [ ! -s gen/.beangen-build.lock ] || fail "the output went into the lock file"
    matches gen d/*.txt
    printf 'Bad Bool b' > d/Bad.txt
    run_build -d gen --verbose "${settings[@]}" --source-dir d <&- >&- 2>&-; status=$?
    [ "$status" = 1 ] || fail "a failed run with closed streams: exit status $status"
    [ ! -s gen/.beangen-build.lock ] || fail "the diagnostics went into the lock file"
    echo "closed standard streams: output goes nowhere but is a write error, the lock file stays empty"
    ;;

  readonly)
    [ "$(id -u)" = 0 ] || fail "needs root, to mount"
    mkdir mnt
    mount -t tmpfs -o size=16m beangen-test mnt || fail "cannot mount a tmpfs"
    trap 'umount "$work/mnt"; rm -rf "$work"' EXIT
    descriptions 3 d
    run_build -d mnt/gen "${settings[@]}" -- d/*.txt || fail "the run before"
    mount -o remount,ro mnt || fail "cannot make the mount read-only"
    run_build -d mnt/gen "${settings[@]}" -- d/*.txt > out 2> err || { cat err; fail "an up-to-date folder on a read-only mount"; }
    { [ ! -s err ] && [ ! -s out ]; } || { cat out err; fail "it said something"; }
    printf 'Other int o' > d/Other.txt
    run_build -d mnt/gen "${settings[@]}" -- d/*.txt 2> err; status=$?
    [ "$status" = 1 ] || fail "a change on a read-only mount: exit status $status"
    grep -q 'cannot write the record: Read-only file system' err || { cat err; fail "no diagnostic naming the mount"; }
    # A folder that cannot be made below says why, not that a parent is
    # missing.
    run_build -d mnt/gen/new/deeper "${settings[@]}" -- d/*.txt 2> err; status=$?
    [ "$status" = 1 ] || fail "a new folder on a read-only mount: exit status $status"
    grep -qx 'mnt/gen/new/deeper: error: cannot open the output folder: Read-only file system' err ||
      { cat err; fail "no diagnostic naming the read-only mount for a new folder"; }
    echo "read-only mount: an up-to-date folder passes, a change names the mount"
    ;;

  shared)
    [ "$(id -u)" = 0 ] || fail "needs root, to run as another user"
    # shellcheck source=users.sh
    . "$here/users.sh"
    trap 'remove_users; rm -rf "$work"' EXIT
    chmod 755 "$work"
    user=beangen-test-$$
    add_user "$user" /nonexistent || fail "cannot add a user"
    cp "$build_bin" "$work/beangen-build" && chmod 755 "$work/beangen-build"
    as_second() { setpriv --reuid="$user" --regid="$user" --init-groups "$@"; }
    descriptions 3 d
    chmod -R a+rX d
    # Root's folder, root's record and lock, with root's own umask.
    mkdir gen && chmod 755 gen
    (umask 022 && run_build -d gen "${settings[@]}" -- d/*.txt) || fail "root's run"
    # The folder is then given to the second user's own group, which no one
    # else is in: theirs to write, root's record theirs to take.
    chgrp "$user" gen && chmod 2775 gen
    # Its lock file is root's, and not the group's to write.
    [ "$(stat -c %a gen/.beangen-build.lock)" = 644 ] || fail "the lock file is not 0644"
    as_second "${beangen_emulator[@]}" "$work/beangen-build" -d gen "${settings[@]}" -- d/*.txt 2> err ||
      { cat err; fail "the second user's run with nothing to do"; }
    # With the classes' folders the group's too, the second user writes.
    chgrp -R "$user" gen/org && chmod -R g+w gen/org
    printf 'Other int o' > d/Other.txt && chmod a+r d/Other.txt
    as_second "${beangen_emulator[@]}" "$work/beangen-build" -d gen "${settings[@]}" -- d/*.txt 2> err ||
      { cat err; fail "the second user's run"; }
    matches gen d/*.txt
    echo "a second user runs where root left its lock, in a folder of their own group's"
    # A folder it may not make, below one of root's: the
    # system's reason, not that a parent is missing.
    mkdir private && chmod 755 private
    as_second "${beangen_emulator[@]}" "$work/beangen-build" -d private/a/b "${settings[@]}" -- d/*.txt 2> err &&
      fail "the second user made a folder in the first's"
    grep -qx 'private/a/b: error: cannot open the output folder: Permission denied' err ||
      { cat err; fail "no diagnostic naming the permission"; }
    # Root takes no record from a folder that another user may write: it
    # says so and changes nothing.
    rm d/Other.txt
    before=$(stamps gen)
    run_build -d gen "${settings[@]}" -- d/*.txt 2> err; status=$?
    [ "$status" = 1 ] || fail "root's run in the group's folder: exit status $status"
    [ "$(cat err)" = "gen: error: another user could change the record there, so beangen-build takes none and changes nothing: $(realpath gen) may be written by the group of id $(id -g "$user"); give --state-dir a folder that no other user can change, nor any folder above it" ] ||
      { cat err; fail "no diagnostic for root's run in the group's folder"; }
    [ "$(stamps gen)" = "$before" ] || fail "root's refused run changed the folder"
    echo "root, in a folder that another user's group may write: refused, nothing changed"
    ;;

  trust)
    [ "$(id -u)" = 0 ] || fail "needs root, to run as other users"
    # LeakSanitizer cannot look at a traced process: a sanitized build's
    # runs here check all else.
    export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
    # shellcheck source=users.sh
    . "$here/users.sh"
    trap 'stop_swapper; remove_users; rm -rf "$work"' EXIT
    chmod 755 "$work"
    mal=beangen-mal-$$ vic=beangen-vic-$$
    { add_user "$mal" /nonexistent && add_user "$vic" /nonexistent; } || fail "cannot add the users"
    cp "$build_bin" "$work/beangen-build" && chmod 755 "$work/beangen-build"
    work_real=$(realpath "$work")
    advice="; give --state-dir a folder that no other user can change, nor any folder above it"
    # as WHO COMMAND...: runs COMMAND as WHO.
    as() {
      local who=$1; shift
      if [ "$who" = root ]; then "$@"; else setpriv --reuid="$who" --regid="$who" --init-groups "$@"; fi
    }
    # traced WHO LOG ARGS...: beangen-build as WHO with ARGS, every program
    # it starts written to LOG.
    traced() {
      local who=$1 log=$2 user=(); shift 2
      [ "$who" = root ] || user=(-u "$who")
      if [ -n "${BEANGEN_TEST_STRACE:-}" ]; then
        strace -f -qq -e trace=execve -o "$log" "${user[@]}" "${beangen_emulator[@]}" "$work/beangen-build" "$@"
      else
        as "$who" "${beangen_emulator[@]}" "$work/beangen-build" "$@"
      fi
    }
    # Under an emulator, strace would see it start the emulator.
    if [ -z "${BEANGEN_EMULATOR:-}" ] && command -v strace > /dev/null; then
      BEANGEN_TEST_STRACE=1
    else
      echo "no strace here, or an emulator between: which programs start is not watched"
    fi
    # ran_nothing_else LOG: LOG shows no program started but beangen-build.
    ran_nothing_else() {
      [ -n "${BEANGEN_TEST_STRACE:-}" ] || return 0
      if grep 'execve(' "$1" | grep -v "execve(\"$work/beangen-build\"" | grep -q .; then
        grep 'execve(' "$1" | head; fail "something else was started"
      fi
    }
    # record_of FILE: a record that names FILE's name, with its bytes' digest.
    record_of() {
      printf '# beangen-build: the classes it wrote in this folder\n%s %s\n' \
        "$(sha256sum < "$1" | cut -d' ' -f1)" "$(basename "$1")"
    }
    # project WHO: a project of WHO's in $work/WHO: a description, and a
    # hand-written gen/Foo.java that no description makes.
    project() {
      rm -rf "${work:?}/$1"
      mkdir -p "$work/$1/d" "$work/$1/gen"
      printf 'Person int a' > "$work/$1/d/Person.txt"
      echo "written by hand" > "$work/$1/gen/Foo.java"
      chmod -R a+rX "$work/$1"
      chown -R "$1" "$work/$1"
    }
    # refused WHO STATE ENTRY PHRASE [ARGS...]: WHO's run with the state
    # folder STATE (or none, for "") fails, saying that ENTRY PHRASE, and
    # the hand-written class is there.
    refused() {
      local who=$1 state=$2 entry=$3 phrase=$4 shown
      shift 4
      local args=(-d "$work/$who/gen" --verbose "$work/$who/d/Person.txt")
      shown=$work/$who/gen
      [ -z "$state" ] || { args+=(--state-dir "$state"); shown=$state; }
      traced "$who" "$work/trace" "${args[@]}" > out 2> err; status=$?
      [ "$status" = 1 ] || { cat out err; fail "$who, $entry $phrase: exit status $status"; }
      [ "$(cat err)" = "$shown: error: another user could change the record there, so beangen-build takes none and changes nothing: $entry $phrase$advice" ] ||
        { cat err; fail "$who, $entry $phrase: another diagnostic"; }
      [ ! -s out ] || { cat out; fail "$who: it said it changed something"; }
      [ "$(cat "$work/$who/gen/Foo.java")" = "written by hand" ] || fail "$who: the hand-written class is gone"
      [ ! -e "$work/$who/gen/Person.java" ] || fail "$who: a class was written"
      ran_nothing_else "$work/trace"
    }
    malid=$(id -u "$mal")
    for who in root "$vic"; do
      # The parent of the state folder is another user's, who puts a
      # record there that names the hand-written class.
      project "$who"
      theirs=$work/theirs-$who
      mkdir -p "$theirs/state" && chmod 777 "$theirs/state"
      record_of "$work/$who/gen/Foo.java" > "$theirs/state/.beangen-build.list"
      chown -R "$mal" "$theirs" && chmod 755 "$theirs"
      refused "$who" "$theirs/state" "$work_real/theirs-$who" "belongs to the user of id $malid"
      # The same, swapped in and out of the state folder's place while the
      # runs go: a folder of the user's own, theirs in its place in turn.
      mkdir "$theirs/mine" && chown "$who" "$theirs/mine"
      start_swapper "$mal" "$theirs/mine" "$theirs/state" || fail "the swapping loop did not start"
      for ((i = 0; i < 20; i++)); do
        refused "$who" "$theirs/mine" "$work_real/theirs-$who" "belongs to the user of id $malid"
      done
      stop_swapper
      swaps=$(swaps_made) || fail "the swapping loop swapped nothing"
      echo "$who: a state folder in another user's folder, with their record, swapped $swaps times: refused each run, the hand-written class kept"

      # XDG_CACHE_HOME-like: a folder of mode 1777 that another user made.
      sticky=$work/sticky-$who
      mkdir -p "$sticky" && chown "$mal" "$sticky" && chmod 1777 "$sticky"
      mkdir "$sticky/state" && chown "$who" "$sticky/state"
      refused "$who" "$sticky/state" "$work_real/sticky-$who" "belongs to the user of id $malid"
      # Root's sticky folder, /tmp's kind: the user's own state folder in it
      # is taken, another user's record put there as the state folder's is
      # not.
      public=$work/public-$who
      mkdir -p "$public" && chmod 1777 "$public"
      record_of "$work/$who/gen/Foo.java" > "$public/.beangen-build.list"
      chown "$mal" "$public/.beangen-build.list"
      refused "$who" "$public" "$work_real/public-$who/.beangen-build.list" "belongs to the user of id $malid"
      as "$who" mkdir "$public/mine"
      traced "$who" "$work/trace" -d "$work/$who/gen" --state-dir "$public/mine" "$work/$who/d/Person.txt" 2> err ||
        { cat err; fail "$who: a state folder of one's own in root's sticky folder"; }
      rm "$work/$who/gen/Person.java"
      echo "$who: a state folder in a sticky folder of another user's refused; in root's, one's own taken, another's record not"

      # The output folder, which holds the record, writable by a group that
      # the other user is in.
      team=beangen-team-$$-${#added_groups[@]}
      add_group "$team" "$mal" || fail "cannot add a group"
      [ "$who" = root ] || usermod -a -G "$team" "$who"
      chgrp "$team" "$work/$who/gen" && chmod 2775 "$work/$who/gen"
      record_of "$work/$who/gen/Foo.java" > "$work/$who/gen/.beangen-build.list"
      chown "$mal" "$work/$who/gen/.beangen-build.list"
      refused "$who" "" "$work_real/$who/gen" "may be written by the group of id $(getent group "$team" | cut -d: -f3)"
      # The user's own group, which no one else is in, may write it.
      rm "$work/$who/gen/.beangen-build.list"
      chgrp "$(id -g "$who")" "$work/$who/gen"
      traced "$who" "$work/trace" -d "$work/$who/gen" "$work/$who/d/Person.txt" 2> err ||
        { cat err; fail "$who: an output folder that the user's own group may write"; }
      ran_nothing_else "$work/trace"
      [ "$(cat "$work/$who/gen/Foo.java")" = "written by hand" ] || fail "$who: the hand-written class is gone"
      echo "$who: an output folder writable by a group with another user in it refused; by the user's own group, taken"
    done
    ;;

  static)
    [ "$(id -u)" = 0 ] || fail "needs root, to change the root"
    dynamic=$(readelf -d "$build_bin" 2>&1)
    if echo "$dynamic" | grep -E '\((NEEDED|INTERP)\)'; then fail "the program needs a loader or a library"; fi
    if readelf -l "$build_bin" | grep -q 'INTERP'; then fail "the program names a loader"; fi
    mkdir root
    cp "$build_bin" root/beangen-build
    printf 'Person\nint age\nString name\n' > root/Person.txt
    runner=()
    if [ -n "${BEANGEN_EMULATOR:-}" ]; then
      # The emulator, itself static, beside the program.
      qemu=$(grep -o 'qemu-[a-z0-9_]*' "$BEANGEN_EMULATOR" | head -n 1)-static
      command -v "$qemu" > /dev/null || fail "no $qemu (qemu-user-static) to run the program in an empty root"
      cp "$(command -v "$qemu")" root/qemu
      runner=(/qemu)
    fi
    chroot root "${runner[@]}" /beangen-build -d /out --verbose /Person.txt > out 2> err ||
      { cat err; fail "the program in an empty root"; }
    [ "$(cat out)" = "wrote Person.java" ] || fail "it printed $(cat out)"
    cmp <(beangen_says root/Person.txt) root/out/Person.java || fail "its class in an empty root"
    echo "a static program, no loader or library: it runs alone in an empty root${runner:+, under its emulator}"
    ;;

  list)
    mkdir -p src/sub src/.hidden
    printf 'Person int a' > src/Person.txt
    printf 'Zeta int a' > src/sub/Zeta.txt
    printf 'Alpha int a' > src/sub/Alpha.txt
    printf 'not a description' > src/README.md
    printf 'Editor int a' > src/.#Person.txt
    printf 'Apple int a' > src/sub/._Alpha.txt
    printf 'Hidden int a' > src/.hidden/Hidden.txt
    run_build -d gen --package org.x --list --source-dir src/ > out 2> err || fail "--list"
    [ "$(tr -d '\r' < out)" = "$(printf 'org/x/Person.java\norg/x/Alpha.java\norg/x/Zeta.java')" ] ||
      { cat out; fail "--list printed another list"; }
    [ ! -e gen ] || fail "--list wrote the output folder"
    run_build -d gen --source-dir src || fail "--source-dir"
    [ "$(tree gen | tr '\n' ' ')" = "./.beangen-build.list ./Alpha.java ./Person.java ./Zeta.java " ] ||
      fail "--source-dir made $(tree gen)"
    # Usage errors: exit status 2 and nothing written.
    for args in "--package 3x" "--import a.b-c" "--package org.x.class" "--bogus" "-d"; do
      read -r -a argv <<< "$args"
      run_build -d usage src/Person.txt "${argv[@]}" > out 2> err; status=$?
      [ "$status" = 2 ] || fail "$args: exit status $status, expected 2"
      [ ! -e usage ] || fail "$args: wrote the output folder"
      head -n 1 err | tr -d '\r'
    done
    run_build src/Person.txt > out 2> err; status=$?
    [ "$status" = 2 ] || fail "no -d: exit status $status"
    run_build -d gen --source-dir nowhere > out 2> err; status=$?
    [ "$status" = 1 ] || fail "a missing source folder: exit status $status"
    grep -q '^nowhere: error: cannot read the folder' err || { cat err; fail "no diagnostic"; }
    [ -f gen/Person.java ] || fail "a missing source folder removed the classes"
    run_build --version | grep -q '^beangen-build [0-9]' || fail "--version"
    run_build --help | grep -q '^usage: beangen-build' || fail "--help"
    echo "--list, --source-dir and usage errors as expected"
    ;;

  windows)
    [ -n "$windows" ] || skip "for the Windows build"
    mkdir -p "my project/src"
    printf 'Person int a' > "my project/src/Person.txt"
    run_build -d 'my project\gen\out' --package org.x -- 'my project\src\Person.txt' ||
      fail "backslashes and spaces"
    printf 'package org.x;\n\n' > expected
    beangen_says "my project/src/Person.txt" >> expected
    cmp expected "my project/gen/out/org/x/Person.java" || fail "the class under Wine"
    echo "backslashes and spaces: the class in place, with line feeds"
    # The rule of trust through Windows' owners and access lists, as Wine
    # tells them of a POSIX folder: one that every user may write is
    # everyone's to change.
    chmod 777 "my project/gen/out"
    run_build -d 'my project\gen\out' --package org.x -- 'my project\src\Person.txt' 2> err; status=$?
    [ "$status" = 1 ] || fail "a state folder everyone may change: exit status $status"
    grep -q "^my project.gen.out: error: another user could change the record there, so beangen-build takes none and changes nothing: .*my project.gen.out may be changed by Everyone (S-1-1-0); give --state-dir" err ||
      { cat err; fail "no diagnostic for a state folder everyone may change"; }
    chmod 755 "my project/gen/out"
    run_build -d 'my project\gen\out' --package org.x -- 'my project\src\Person.txt' ||
      fail "the state folder of the user's own again"
    echo "a state folder that everyone may change, by its access list: refused"
    # A state folder of its own: the record names the output folder by its
    # path from there, '/' between the parts, however the two were given.
    run_build -d 'my project\gen\out' --state-dir 'my project/state' --package org.x -- \
      'my project\src\Person.txt' || fail "a state folder of its own"
    tr -d '\r' < "my project/state/.beangen-build.list" | grep -qx 'folder ../gen/out' ||
      { cat "my project/state/.beangen-build.list"; fail "the record does not name its output folder"; }
    [ ! -e "my project/gen/out/.beangen-build.list" ] || fail "the output folder's record stayed"
    echo "backslashes and spaces: the class in place, with line feeds; the record names its folder"
    ;;

  *) echo "unknown check: $check"; exit 2 ;;
esac
