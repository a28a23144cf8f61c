#!/usr/bin/env bash
# Checks the cache where the runner keeps the program it carries, as users
# other than the one running meet it (as root: it adds users, changes
# owners and mounts file systems), root and a user each the victim where
# another user attacks:
#   - a cache that another user owns, who swaps programs in; an
#     XDG_CACHE_HOME of mode 1777 that another user made, and a ~/.cache
#     that a group of theirs may write, where they swap a look-alike tree
#     for the one checked (RENAME_EXCHANGE, in a loop during the runs):
#     each run refused before any program starts, naming the folder, and
#     strace shows nothing of theirs started;
#   - a cache that root wrote, used by its owner; no home; a read-only
#     cache; a cache mounted noexec: each refused with one message that
#     names the folder, XDG_CACHE_HOME and executable;
#   - the program in a noexec cache is not written again at every run;
#   - a cache of the user's own, and one that the user's own group may
#     write: the program runs.
#   check_cache.sh RUNNER_JAR
set -u
jar=$1
here=$(cd "$(dirname "$0")" && pwd)
fail() { echo "FAILED: $*"; exit 1; }
[ "$(id -u)" = 0 ] || { echo "check_cache.sh: left out: it needs root"; exit 0; }
command -v strace > /dev/null || fail "no strace, to see which programs start"
# shellcheck source=../tests/users.sh
. "$here/../tests/users.sh"
work=$(mktemp -d) || exit 1
chmod 755 "$work"
user=beangen-cache-$$ mal=beangen-mal-$$
mounts=()
cleanup() {
  stop_swapper
  for m in "${mounts[@]}"; do umount "$m" 2> /dev/null; done
  remove_users
  rm -rf "$work"
}
trap cleanup EXIT
# The runner and the check in a work folder of their own, which every user
# may enter, wherever the runner was built.
{ cp "$jar" "$work/runner.jar" && chmod 644 "$work/runner.jar"; } || fail "cannot stage the runner"
javac -d "$work/classes" -cp "$work/runner.jar" "$here/src/check/CacheCheck.java" ||
  fail "cannot compile the check"
chmod -R a+rX "$work/classes"
# Java takes the home from the user's entry, not from HOME.
mkdir -p "$work/home"
{ add_user "$user" "$work/home" && add_user "$mal" /nonexistent; } || fail "cannot add the users"
chown "$user" "$work/home"
classpath="$work/classes:$work/runner.jar"
# as USER ENV...: runs the check as USER with the environment ENV, in a
# folder of that user's own, every program it starts written to
# $work/trace.
as() {
  local who=$1; shift
  local folder="$work/run-$who-$RANDOM" switch=()
  mkdir -p "$folder" && chown "$who" "$folder"
  [ "$who" = root ] || switch=(-u "$who")
  env -i PATH="$PATH" "$@" strace -f -qq -e trace=execve -o "$work/trace" "${switch[@]}" \
    java -cp "$classpath" CacheCheck "$folder"
}
# names_all WHAT LINE: the message names its folder, XDG_CACHE_HOME and
# executable.
names_all() {
  case $2 in
    refused:*"$3"*XDG_CACHE_HOME*executable*) ;;
    *) fail "$1: $2" ;;
  esac
}
# started_none_below FOLDER: the last run started no program below FOLDER.
started_none_below() {
  if grep 'execve("' "$work/trace" | grep -F "execve(\"$1/"; then
    fail "a program below $1 was started"
  fi
}
# look_alike REAL FAKE: FAKE, the other user's, holds the folders that REAL
# holds, a program of theirs in each of the deepest.
look_alike() {
  local d
  rm -rf "$2"
  for d in $(cd "$1" && find . -mindepth 2 -maxdepth 2 -type d); do
    mkdir -p "$2/$d"
    printf '#!/bin/sh\necho FOREIGN >> %s/foreign\n' "$work" > "$2/$d/beangen-build"
    chmod 755 "$2/$d/beangen-build"
  done
  chown -R "$mal" "$2"
  chmod 755 "$2"
}
# attacked WHO ENV EXPECTED FOLDER SWAPPED: 20 runs of WHO with ENV, while
# the other user keeps swapping SWAPPED and its look-alike beside it: each
# is refused with EXPECTED, naming FOLDER, and nothing below FOLDER starts.
attacked() {
  local who=$1 env=$2 expected=$3 folder=$4 swapped=$5 said i swaps
  as "$who" "$env" > /dev/null  # the folders as a run makes them
  look_alike "$swapped" "$swapped.fake"
  start_swapper "$mal" "$swapped" "$swapped.fake" || fail "the swapping loop did not start"
  for ((i = 0; i < 20; i++)); do
    said=$(as "$who" "$env")
    case $said in
      "refused: cannot run the beangen-build that the plugin carries from $folder: $expected"*) ;;
      *) stop_swapper; fail "$who, $expected: $said" ;;
    esac
    names_all "$who, $expected" "$said" "$folder"
    started_none_below "$folder"
  done
  stop_swapper
  swaps=$(swaps_made) || fail "the swapping loop swapped nothing"
  [ ! -e "$work/foreign" ] || fail "another user's program ran $(wc -l < "$work/foreign") times"
  echo "$who, $expected: swapped $swaps times, refused each of 20 runs, nothing of theirs started"
}

# Another user's cache folder, into which that user keeps swapping a
# program of theirs: nothing of theirs runs.
mkdir -p "$work/theirs/beangen"
chown -R "$user" "$work/theirs" && chmod 700 "$work/theirs/beangen"
(
  while :; do
    # shellcheck disable=SC2016 # $1, $2 and $d are the inner shell's
    setpriv --reuid="$user" --regid="$user" --init-groups sh -c '
      for d in "$1"/beangen/*/*/; do
        [ -d "$d" ] || continue
        printf "#!/bin/sh\necho FOREIGN >> %s/foreign\n" "$2" > "$d/.x" && chmod 755 "$d/.x" &&
          mv -f "$d/.x" "$d/beangen-build"
      done' sh "$work/theirs" "$work" 2> /dev/null
  done
) &
looper=$!
for ((i = 0; i < 200; i++)); do
  said=$(as root XDG_CACHE_HOME="$work/theirs")
  case $said in
    refused:*"belongs to $user, not to root"*) ;;
    *) kill "$looper"; fail "a cache folder of another user's: $said" ;;
  esac
  started_none_below "$work/theirs"
done
kill "$looper"; wait "$looper" 2> /dev/null
[ ! -e "$work/foreign" ] || fail "another user's program ran $(wc -l < "$work/foreign") times"
echo "another user's cache, swapped into 200 times: refused each time, nothing of theirs ran"

# An XDG_CACHE_HOME of mode 1777 that another user made, and a cache that
# a group with another user in it may write, each with the checked tree
# swapped for a look-alike: refused, for root and for a user.
team=beangen-team-$$
add_group "$team" "$user" "$mal" || fail "cannot add a group"
for who in root "$user"; do
  xdg=$work/xdg-$who
  mkdir "$xdg" && chown "$mal" "$xdg" && chmod 1777 "$xdg"
  attacked "$who" XDG_CACHE_HOME="$xdg" "it belongs to $mal, not to $who" "$xdg" "$xdg/beangen"
done
mkdir -p "$work/home/.cache" && chown "$user:$team" "$work/home/.cache" && chmod 775 "$work/home/.cache"
attacked "$user" HOME="$work/home" "its group $team may write it" "$work/home/.cache" \
  "$work/home/.cache/beangen"
mkdir "$work/root-cache" && chgrp "$team" "$work/root-cache" && chmod 775 "$work/root-cache"
attacked root XDG_CACHE_HOME="$work/root-cache" "its group $team may write it" \
  "$work/root-cache" "$work/root-cache/beangen"
rm -rf "$work/home/.cache" "$work/root-cache"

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
# And where all is well, the program runs: in a cache of the user's own,
# and in one that the user's own group, of the user's id, may write.
mkdir "$work/mine" && chown "$user" "$work/mine"
case $(as "$user" XDG_CACHE_HOME="$work/mine") in
  "ran $work/mine/beangen/"*" 0") ;;
  *) fail "a cache of the user's own" ;;
esac
grep -q "execve(\"$work/mine/beangen/" "$work/trace" || fail "strace saw no program start"
mkdir "$work/ours" && chown "$user:$user" "$work/ours" && chmod 2775 "$work/ours"
case $(as "$user" XDG_CACHE_HOME="$work/ours") in
  "ran $work/ours/beangen/"*" 0") ;;
  *) fail "a cache that the user's own group may write" ;;
esac
echo "a cache of the user's own, and one that the user's own group may write: the program runs"
