#!/bin/sh
# The Windows tests under Wine, run by "make test" after the POSIX tests:
# the unit tests of the cross build (CTest starts each .exe through
# tests/wine/run.sh) and runs of the cross-built programs.
#
#   sh tests/wine/run-tests.sh WINDOWS_BUILD NATIVE_BUILD
#
# WINDOWS_BUILD is a cross build with tests (its bin holds the programs and
# the compiled default configuration), NATIVE_BUILD the POSIX build whose
# tav the identification is compared with. One private Wine prefix for the
# whole run, made here and removed at the end, with one persistent
# wineserver; Wine's crash dialog is off, so that a crash ends the program
# instead of waiting for a click. Exit code 0 when everything passed.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source=$(cd "$here/../.." && pwd)
win=$(cd "$1" && pwd)
native=$(cd "$2" && pwd)
bin=$win/bin

# npm reads the user's own settings (a registry mirror, a proxy).
user_home=$HOME
scratch=$(mktemp -d "${TMPDIR:-/tmp}/tav-wine.XXXXXX") || exit 1
export WINEPREFIX="$scratch/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/home/.config"
unset DISPLAY WAYLAND_DISPLAY
mkdir -p "$HOME" "$WINEPREFIX"
trap 'wineserver-stable -k 2>/dev/null; rm -rf "$scratch"' EXIT INT TERM

failures=0
pass() { echo "ok      $1"; }
fail() { echo "FAILED  $1"; shift; for line in "$@"; do printf "        %s\n" "$line"; done; failures=$((failures + 1)); }
expect_eq() {  # name expected actual
  if [ "$2" = "$3" ]; then pass "$1"; else fail "$1" "expected: $2" "actual:   $3"; fi
}
expect_file() {  # name file expected-content (lines without their CR)
  if [ -f "$2" ] && [ "$(tr -d '\r' < "$2")" = "$3" ]; then pass "$1"; else fail "$1" "$2: $(cat "$2" 2>&1)"; fi
}
# A Windows path of a path of the build machine: Wine's drive Z: is "/".
winpath() { printf 'Z:%s' "$1" | tr / '\\'; }
# Runs a Windows program with no input and at most a minute, its output
# without carriage returns in $out, its exit code in $code.
run() {
  code=$(timeout 60 wine-stable "$@" < /dev/null > "$scratch/raw" 2>&1; echo $?)
  out=$(tr -d '\r' < "$scratch/raw")
}

wineserver-stable -p > /dev/null 2>&1
wineboot-stable -i > /dev/null 2>&1
wine-stable reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f > /dev/null 2>&1

# The unit tests of the Windows platform files and everything above them.
if (cd "$win" && ctest --output-on-failure -j 4); then pass "unit tests"; else fail "unit tests"; fi

work=$scratch/work
mkdir -p "$work"
cd "$work" || exit 1

# Usage and exit codes; the usage text and every console line in CR LF.
timeout 60 wine-stable "$bin/tav.exe" < /dev/null > raw.txt 2>&1
expect_eq "no arguments: usage, code 63" 63 $?
if grep -q 'Usage: TAV <archive> \[<archive> ...\] \[</options> ...\] \[<files> ...\]' raw.txt &&
   ! tr -d '\r' < raw.txt | cmp -s - raw.txt && [ "$(grep -c "$(printf '\r')\$" raw.txt)" = "$(wc -l < raw.txt)" ]; then
  pass "usage with the slash and CR LF lines"
else
  fail "usage with the slash and CR LF lines" "$(head -5 raw.txt)"
fi
run "$bin/tav.exe" "/?"
expect_eq "/? alone: usage, code 63" 63 "$code"
# Each edition's banner names the host it was built for.
for banner in "tav.exe:TAV 1.70  the archive front end for Windows" \
              "tavfast.exe:TAVFAST! 1.70  the archive front end for Windows"; do
  run "$bin/${banner%%:*}"
  expect_eq "${banner%%:*} banner" "${banner#*:}" "$(printf '%s\n' "$out" | sed -n 2p)"
done
run "$bin/tav.exe" none.zip /z
expect_eq "unknown option: code 2" 2 "$code"
case $out in *":-( invalid options given."*) pass "unknown option named" ;; *) fail "unknown option named" "$out" ;; esac
run "$bin/tav.exe" none.zip
expect_eq "no archive found: code 3" 3 "$code"
# A long command line is no fault; only a word that a text of the system
# cannot hold whole is refused.
long=$(printf 'a%.0s' $(seq 1 250))
run "$bin/tav.exe" "$long.zip" "b$long.zip" /x
expect_eq "command line over 255 characters: searched, code 3" 3 "$code"
run "$bin/tav.exe" "$long.zipxx" /x
expect_eq "a word over 255 characters: code 2" 2 "$code"
case $out in *":-( a word of the command line is longer than 255 characters."*) pass "too long named" ;;
  *) fail "too long named" "$out" ;; esac

# Identification of the samples with the default configuration: the same
# report as the POSIX build gives, but for the host's name and paths.
samples=$(ls -d "$native"/test-samples-* 2>/dev/null | head -n 1)
if [ -z "$samples" ]; then
  samples=$scratch/samples
  sh "$source/samples/make-samples.sh" "$samples" > /dev/null 2>&1
fi
normalize() { tr -d '\r' | sed -e '/^TAV 1.70  the archive front end for /d' -e 's|^processing file : .*[/\\]|processing file : |'; }
(cd "$samples" && "$native/bin/tav" '*.*' 2>&1 | normalize > "$work/posix.txt")
(cd "$samples" && timeout 120 wine-stable "$bin/tav.exe" '*.*' < /dev/null 2>&1 | normalize > "$work/windows.txt")
if [ -s posix.txt ] && cmp -s posix.txt windows.txt; then
  pass "samples identified as on POSIX ($(grep -c '^processing file' windows.txt) files)"
else
  fail "samples identified as on POSIX" "$(diff posix.txt windows.txt | head -20)"
fi
(cd "$samples" && "$native/bin/tav" sample.zip -i+ 2>&1 | normalize > "$work/posix.txt")
(cd "$samples" && timeout 60 wine-stable "$bin/tav.exe" sample.zip /i+ < /dev/null 2>&1 | normalize > "$work/windows.txt")
if grep -q '^file structure  : ' windows.txt && cmp -s posix.txt windows.txt; then
  pass "identify report with details"
else
  fail "identify report with details" "$(diff posix.txt windows.txt | head -20)"
fi

# Scripts through Wine's cmd.exe: the "unarchiver" is xcopy. Names with
# blanks and "%" reach it unchanged, quoted in the script. The
# configuration of the current directory is named as such (".\COPY").
cp "$here/COPY.DAT" .
run "$bin/tav.exe" /C=.\\COPY
expect_eq "own configuration compiled (code 7)" 7 "$code"
cp "$samples/sample.zip" "my 50% off.zip"
mkdir "out dir"
run "$bin/tav.exe" "my 50% off.zip" /U=.\\COPY /x "/Wout dir"
expect_eq "extraction through cmd.exe: one archive, code 1" 1 "$code"
if cmp -s "my 50% off.zip" "out dir/my 50% off.zip"; then pass "xcopy got the name with blank and %"; else
  fail "xcopy got the name with blank and %" "$out"; fi
# An output directory that does not exist yet is made, parents and all.
run "$bin/tav.exe" "my 50% off.zip" /U=.\\COPY /x '/Wnew dir\deeper'
if cmp -s "my 50% off.zip" "new dir/deeper/my 50% off.zip"; then pass "a missing output directory is made"; else
  fail "a missing output directory is made" "$out"; fi
# The same from a batch file, as cmd.exe hands over a command line: the
# quotes group the name, and the backslash before the closing quote of the
# output directory stays a backslash, for tav and for a program that splits
# its command line with the C runtime (the tests' argument recorder).
cp "$here/ARGS.DAT" .
run "$bin/tav.exe" /C=.\\ARGS
mkdir tools
cp "$win/unit/tav_test_recorder.exe" tools/argrec.exe
cp "$samples/sample.zip" "two words.zip"
mkdir "second out"
cat > extract-run.bat <<BAT
@"$(winpath "$bin")\\tav.exe" "two words.zip" /U=.\\ARGS /x "/Wsecond out\\" > extract.txt
BAT
sed -i 's/$/\r/' extract-run.bat
WINEPATH=$(winpath "$work/tools") TAV_RECORD_FILE=recorded.txt timeout 60 wine-stable cmd /c extract-run.bat < /dev/null > /dev/null 2>&1
expect_eq "command line from cmd.exe; a quoted directory ending in a backslash" \
  "two words.zip|second out\\" "$(tr -d '\r' < recorded.txt 2>/dev/null | sed -n '2p;3p' | sed 's|.*[\\/]two words|two words|' | paste -sd '|')"
if [ -z "$(ls "$work" | grep -i '^QX\$')" ] && [ -z "$(find "$WINEPREFIX/drive_c/users" -name 'tav-*' -type d 2>/dev/null)" ]; then
  pass "script and private directory removed"
else
  fail "script and private directory removed" "$(find "$WINEPREFIX/drive_c/users" -name 'tav-*' 2>/dev/null)"
fi

# A script line longer than cmd.exe takes (8,191 characters) would be cut,
# and its rest run as a command: the action is refused and nothing runs.
# The recorder stands in for the 7z.exe of the default configuration.
cp tools/argrec.exe tools/7z.exe
masks=$(i=0; while [ $i -lt 500 ]; do i=$((i+1)); printf ' member_name_number_%s.txt' $i; done)
rm -f recorded.txt
export WINEPATH TAV_RECORD_FILE
WINEPATH=$(winpath "$work/tools") TAV_RECORD_FILE=$(winpath "$work/recorded.txt")
# shellcheck disable=SC2086
run "$bin/tav.exe" "two words.zip" /x /Wlong-line $masks
unset WINEPATH TAV_RECORD_FILE
if printf '%s\n' "$out" | grep -qx ':-( extraction refused: a line of its script would be longer than 8191 characters !' &&
   [ ! -e recorded.txt ] && [ -z "$(ls long-line 2>/dev/null)" ]; then
  pass "a script line past cmd.exe's length is refused, nothing runs"
else
  fail "a script line past cmd.exe's length is refused, nothing runs" "$(printf '%s' "$out" | cut -c1-200 | tail -5)"
fi
rm tools/7z.exe

# RAVARO through the batch file that ships beside tav.exe. Wine's cmd.exe
# expands "%" again inside %0 and %1, so the script holds literal names.
cp "$samples/sample.zip" sample.zip
cat > ravaro-run.bat <<BAT
@echo off
set RAVARO=OLD
call "$(winpath "$bin")\\ravaro.bat" sample.zip /q > nul
echo [%RAVARO%]> ravaro.txt
call "$(winpath "$bin")\\ravaro.bat" none.zip /q > nul
echo [%RAVARO%]>> ravaro.txt
BAT
sed -i 's/$/\r/' ravaro-run.bat
timeout 60 wine-stable cmd /c ravaro-run.bat < /dev/null > /dev/null 2>&1
expect_eq "RAVARO set, then cleared, in the calling cmd.exe" "[ZIP] []" "$(tr -d '\r' < ravaro.txt | tr '\n' ' ' | sed 's/ $//')"
if [ -z "$(find "$WINEPREFIX/drive_c/users" -name 'tavenv-*' 2>/dev/null)" ]; then pass "block file removed"; else
  fail "block file removed"; fi

# MORKEYS and MORCAPT on a Wine console: Wine makes the terminal that
# script(1) gives it the program's console.
cat > console-run.bat <<BAT
@"$(winpath "$bin")\\morkeys.exe" "abc 13
@set /p TYPED=
@echo [%TYPED%]> typed.txt
@echo SCREEN-LINE-ONE
@"$(winpath "$bin")\\morcapt.exe" capture.txt
BAT
sed -i 's/$/\r/' console-run.bat
(sleep 5) | timeout 60 script -qec "wine-stable cmd /c console-run.bat" /dev/null > /dev/null 2>&1
expect_file "morkeys: the keys read as typed" typed.txt "[abc]"
if grep -q '^SCREEN-LINE-ONE' capture.txt 2>/dev/null && grep -q "$(printf '\r')\$" capture.txt; then
  pass "morcapt: the screen in CR LF lines"
else
  fail "morcapt: the screen in CR LF lines" "$(cat capture.txt 2>&1 | head -5)"
fi

# The self-extractor: mktrosk.exe takes untrosk.exe from beside itself.
mkdir trosk && cd trosk || exit 1
printf 'first file\r\n' > README.TXT
printf 'second' > PROG.DAT
run "$bin/mktrosk.exe" setup.exe README.TXT PROG.DAT
expect_eq "mktrosk.exe builds setup.exe" 0 "$code"
mkdir unpacked && cd unpacked || exit 1
run ../setup.exe
expect_eq "setup.exe unpacks, code 0" 0 "$code"
if cmp -s ../README.TXT README.TXT && cmp -s ../PROG.DAT PROG.DAT; then pass "untrosk: members as stored"; else
  fail "untrosk: members as stored" "$out"; fi
cd "$work" || exit 1

# The real unarchiver: 7-Zip for Windows with the configuration that ships.
. "$here/seven-zip-runs.sh"

# The windowed edition, driven from outside on a display of its own.
. "$here/tavwin-runs.sh"

if [ "$failures" -eq 0 ]; then echo "Windows tests under Wine: all passed"; exit 0; fi
echo "Windows tests under Wine: $failures failed"
exit 1
