#!/usr/bin/env bash
# The ThreadSanitizer scripts check what they are given before the long build and say what is
# missing at once. Each runs from a copy of the scripts in a scratch tree of its own, so that no
# build-tsan is there, with `cmake` a stand-in that records how it was called.
#   tsan_scripts_test.sh SOURCE_DIR
set -u
src=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/tree/scripts" "$scratch/bin" "$scratch/assets"
cp "$src/scripts/tsan-monkey" "$src/scripts/tsan-window" "$scratch/tree/scripts/"
cat >"$scratch/bin/cmake" <<STUB
#!/bin/sh
echo "\$*" >>"$scratch/cmake-calls"
STUB
chmod +x "$scratch/bin/cmake"
export PATH="$scratch/bin:$PATH"
faults=0

# expect WHAT STATUS LINE COMMAND...: the command's status, its standard error, no build.
expect() {
  local what=$1 status=$2 line=$3
  shift 3
  rm -f "$scratch/cmake-calls"
  local err got
  err=$(cd "$scratch" && timeout 20 "$@" 2>&1 >/dev/null)
  got=$?
  if [ "$got" != "$status" ] || [ "$err" != "$line" ]; then
    echo "FAULT $what: status $got, said: $err" >&2
    faults=$((faults + 1))
  fi
  if [ -e "$scratch/cmake-calls" ]; then
    echo "FAULT $what: built first: $(cat "$scratch/cmake-calls")" >&2
    faults=$((faults + 1))
  fi
}

monkey=$scratch/tree/scripts/tsan-monkey
window=$scratch/tree/scripts/tsan-window
expect "a monkey on no folder" 2 "tsan-monkey: /nonexistent: no such folder" "$monkey" /nonexistent 1
expect "a monkey with a bad seed" 2 'tsan-monkey: "x" is not a seed (a whole number)' \
  "$monkey" assets 1 x
expect "a monkey with an empty seed" 2 'tsan-monkey: "" is not a seed (a whole number)' \
  "$monkey" assets ""
expect "a window without its build" 2 \
  "tsan-window: build-tsan/tunevale is missing: scripts/tsan-monkey builds it" "$window" assets 5
expect "a window on no folder" 2 "tsan-window: /nonexistent: no such folder" "$window" /nonexistent 5
expect "a window for no time" 2 'tsan-window: "0" is not a number of seconds (1 to 99999)' \
  "$window" assets 0
expect "a window with an extra argument" 2 \
  "usage: scripts/tsan-window [--long-music] [ASSETS] [SECONDS]" "$window" assets 5 extra

# A program that ends before its window shows is told at once, with the end of its output, well
# within the minute the script gives a window to show. Xvfb stays up until it is killed; xdotool
# finds no window.
mkdir -p "$scratch/tree/build-tsan"
printf '#!/bin/sh\necho "no display here"\nexit 1\n' >"$scratch/tree/build-tsan/tunevale"
printf '#!/bin/sh\nexec sleep 60\n' >"$scratch/bin/Xvfb"
printf '#!/bin/sh\nexit 1\n' >"$scratch/bin/xdotool"
chmod +x "$scratch/tree/build-tsan/tunevale" "$scratch/bin/Xvfb" "$scratch/bin/xdotool"
expect "a window program that ends at once" 2 \
  "tsan-window: the window program ended before its window showed; its output:
no display here" "$window" assets 5

# A folder given relative to where the script is called, and the build on every core.
rm -f "$scratch/cmake-calls"
err=$(cd "$scratch" && timeout 20 "$monkey" assets 7 2>&1 >/dev/null)
if ! grep -q -- "--build build-tsan -j $(nproc) " "$scratch/cmake-calls" 2>/dev/null ||
  [[ $err == *"no such folder"* ]]; then
  echo "FAULT the monkey's build: $(cat "$scratch/cmake-calls" 2>/dev/null); said: $err" >&2
  faults=$((faults + 1))
fi
exit $((faults > 0))
