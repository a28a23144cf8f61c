#!/usr/bin/env bash
# Checks the cache where the runner keeps the program it carries, as users
# other than the one running meet it (as root: it adds a user, changes
# owners and mounts file systems):
#   - a cache that another user owns, who swaps programs in, runs nothing
#     of theirs, 200 times;
#   - a cache that root wrote, used by its owner; no home; a read-only
#     cache; a cache mounted noexec: each refused with one message that
#     names the folder, XDG_CACHE_HOME and executable;
#   - the program in a noexec cache is not written again at every run.
#   check_cache.sh RUNNER_JAR
set -u
jar=$1
here=$(cd "$(dirname "$0")" && pwd)
fail() { echo "FAILED: $*"; exit 1; }
[ "$(id -u)" = 0 ] || { echo "check_cache.sh: left out: it needs root"; exit 0; }
work=$(mktemp -d) || exit 1
user=beangen-cache-$$
mounts=()
cleanup() {
  for m in "${mounts[@]}"; do umount "$m" 2> /dev/null; done
  userdel "$user" 2> /dev/null
  groupdel "$user" 2> /dev/null
  rm -rf "$work"
}
trap cleanup EXIT
chmod 755 "$work"
javac -d "$work/classes" -cp "$jar" "$here/src/check/CacheCheck.java" || fail "cannot compile the check"
chmod -R a+rX "$work/classes"
# Java takes the home from the user's entry, not from HOME.
mkdir -p "$work/home"
useradd --no-create-home --home-dir "$work/home" --user-group "$user" || fail "cannot add a user"
chown "$user" "$work/home"
classpath="$work/classes:$jar"
# as USER ENV...: runs the check as USER with the environment ENV, in a
# folder of that user's own.
as() {
  local who=$1; shift
  local folder="$work/run-$who-$RANDOM"
  mkdir -p "$folder" && chown "$who" "$folder"
  setpriv --reuid="$who" --regid="$(id -g "$who")" --init-groups \
    env -i PATH="$PATH" "$@" java -cp "$classpath" CacheCheck "$folder"
}
# names_all WHAT LINE: the message names its folder, XDG_CACHE_HOME and
# executable.
names_all() {
  case $2 in
    refused:*"$3"*XDG_CACHE_HOME*executable*) ;;
    *) fail "$1: $2" ;;
  esac
}

# Another user's cache folder, into which that user keeps swapping a
# program of theirs: nothing of theirs runs.
mkdir -p "$work/theirs/beangen"
chown -R "$user" "$work/theirs" && chmod 700 "$work/theirs/beangen"
(
  while :; do
    setpriv --reuid="$user" --regid="$user" --init-groups sh -c '
      for d in "$1"/beangen/*/*/; do
        [ -d "$d" ] || continue
        printf "#!/bin/sh\necho FOREIGN >> %s/foreign\n" "$2" > "$d/.x" && chmod 755 "$d/.x" &&
          mv -f "$d/.x" "$d/beangen-build"
      done' sh "$work/theirs" "$work" 2> /dev/null
  done
) &
swapper=$!
foreign=0
for ((i = 0; i < 200; i++)); do
  said=$(as root XDG_CACHE_HOME="$work/theirs")
  case $said in
    refused:*"belongs to $user, not to root"*) ;;
    *) kill "$swapper"; fail "a cache folder of another user's: $said" ;;
  esac
done
kill "$swapper"; wait "$swapper" 2> /dev/null
[ ! -e "$work/foreign" ] || fail "another user's program ran $(wc -l < "$work/foreign") times"
echo "another user's cache, swapped into 200 times: refused each time, nothing of theirs ran"

# A cache that root wrote, used by its owner.
as root XDG_CACHE_HOME="$work/home/.cache" > /dev/null
names_all "a cache root wrote" "$(as "$user")" "$work/home/.cache/beangen"
echo "a cache that root wrote, used by its owner: one message"

# No home: the user's entry names one that is not there.
usermod --home /nonexistent "$user" || fail "cannot change the user's home"
names_all "no home" "$(as "$user")" "/nonexistent/.cache/beangen"
usermod --home "$work/home" "$user"
echo "no home: one message"

# A read-only cache, and one mounted noexec.
for kind in ro noexec; do
  mkdir "$work/$kind"
  mount -t tmpfs -o "size=32m,mode=755,uid=$(id -u "$user")" "beangen-$kind" "$work/$kind" ||
    fail "cannot mount a tmpfs"
  mounts+=("$work/$kind")
done
mount -o remount,ro "$work/ro" || fail "cannot make a mount read-only"
mount -o remount,noexec "$work/noexec" || fail "cannot mount noexec"
names_all "a read-only cache" "$(as "$user" XDG_CACHE_HOME="$work/ro")" "$work/ro/beangen"
echo "a read-only cache: one message"
said=$(as "$user" XDG_CACHE_HOME="$work/noexec")
names_all "a noexec cache" "$said" "$work/noexec/beangen"
program=$(find "$work/noexec/beangen" -name beangen-build)
[ -n "$program" ] || fail "no program in the noexec cache"
touch -d '2001-02-03' "$program"
before=$(stat -c '%i %Y' "$program")
as "$user" XDG_CACHE_HOME="$work/noexec" > /dev/null
[ "$(stat -c '%i %Y' "$program")" = "$before" ] || fail "the program in a noexec cache was written again"
echo "a noexec cache: one message, and the program not written again"
# And where all is well, the program runs.
mkdir "$work/mine" && chown "$user" "$work/mine"
case $(as "$user" XDG_CACHE_HOME="$work/mine") in
  "ran "*" 0") ;;
  *) fail "a cache of the user's own" ;;
esac
echo "a cache of the user's own: the program runs"
