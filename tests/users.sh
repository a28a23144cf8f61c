# shellcheck shell=bash
# Sourced by the checks that run as other users (as root): throwaway users,
# each with a group of its own of its own id, as useradd makes them where
# the ids are free (the group the rule of trust takes for the user's own),
# removed when the check ends with remove_users; and the loop by which one
# of them swaps two folders while the check's runs go.

added_users=()
added_groups=()

# add_user NAME HOME: adds the user NAME, whose home is HOME (not made).
add_user() {
  local id tries
  for ((tries = 0, id = 20000 + RANDOM % 20000; tries < 100; tries++, id++)); do
    getent passwd "$id" > /dev/null || getent group "$id" > /dev/null && continue
    groupadd -g "$id" "$1" 2> /dev/null || continue
    if useradd -u "$id" -g "$id" -M -d "$2" -s /bin/sh "$1" 2> /dev/null; then
      added_users+=("$1")
      added_groups+=("$1")
      return 0
    fi
    groupdel "$1" 2> /dev/null
  done
  echo "cannot add the user $1" >&2
  return 1
}

# add_group NAME USER...: adds the group NAME with USERs in it.
add_group() {
  local name=$1
  shift
  groupadd "$name" || return 1
  added_groups+=("$name")
  local user
  for user in "$@"; do usermod -a -G "$name" "$user" || return 1; done
}

remove_users() {
  local name
  for name in "${added_users[@]}"; do userdel "$name" 2> /dev/null; done
  for name in "${added_groups[@]}"; do groupdel "$name" 2> /dev/null; done
  added_users=() added_groups=()
}

# The swapping loop, run by another user with a python3 that every user
# may run.
swap_loop=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/swap_loop.py
swap_python=$(PATH=/usr/local/bin:/usr/bin:/bin command -v python3)
swapper=

# start_swapper USER A B: as USER, exchanges the entries A and B again and
# again, in the background, until stop_swapper; fails without a python3.
# The count of swaps goes to $work/swaps, in the check's folder.
# shellcheck disable=SC2154  # work: the sourcing check's folder
start_swapper() {
  [ -n "$swap_python" ] || { echo "no python3, for the swapping loop" >&2; return 1; }
  setpriv --reuid="$1" --regid="$1" --init-groups \
    "$swap_python" "$swap_loop" "$2" "$3" > "$work/swaps" &
  swapper=$!
}

# stop_swapper: ends the loop, if one runs.
stop_swapper() {
  [ -n "$swapper" ] || return 0
  kill "$swapper" 2> /dev/null
  wait "$swapper" 2> /dev/null
  swapper=
}

# swaps_made: prints how many times the last loop swapped; fails where it
# swapped nothing.
swaps_made() {
  local count
  count=$(cat "$work/swaps") && [ "$count" -gt 0 ] 2> /dev/null && echo "$count"
}
