#!/bin/sh
# The fixed cost of the Windows tests under Wine, in one command:
#
#   sh bench/wine-cost.sh [WINDOWS_BUILD]
#
# WINDOWS_BUILD (default build-windows, made by "make windows") holds
# tav.exe. Measured in a fresh private prefix, as the test run makes one:
# making the prefix (once per test run), starting a console program with a
# persistent wineserver (tav.exe without arguments, best of five) and
# running a script through Wine's cmd.exe (best of five).
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
bin=$(cd "${1:-$root/build-windows}/bin" && pwd)
scratch=$(mktemp -d "${TMPDIR:-/tmp}/tav-wine-cost.XXXXXX")
export WINEPREFIX="$scratch/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
mkdir -p "$WINEPREFIX"
trap 'wineserver-stable -k 2>/dev/null; rm -rf "$scratch"' EXIT

now() { date +%s.%N; }
minus() { awk -v a="$1" -v b="$2" 'BEGIN { print a - b }'; }
best() {  # the least of five runs of "$@", in seconds
  least=""
  for i in 1 2 3 4 5; do
    start=$(now)
    "$@" < /dev/null > /dev/null 2>&1 || true
    took=$(minus "$(now)" "$start")
    if [ -z "$least" ] || awk -v a="$took" -v b="$least" 'BEGIN { exit !(a < b) }'; then least=$took; fi
  done
  echo "$least"
}

start=$(now)
wineserver-stable -p > /dev/null 2>&1
wineboot-stable -i > /dev/null 2>&1
prefix=$(minus "$(now)" "$start")
printf '@echo off\r\nset X=1\r\nif "%%X%%"=="1" echo one\r\n' > "$scratch/s.bat"
program=$(best wine-stable "$bin/tav.exe")
script=$(best wine-stable cmd /c "$scratch/s.bat")
printf 'prefix made in          %.1f s\n' "$prefix"
printf 'console program (tav)   %.3f s\n' "$program"
printf 'script through cmd.exe  %.3f s\n' "$script"
