# The windowed edition driven from outside, sourced by run-tests.sh with its
# prefix, helpers and directories: Wine draws on a private Xvfb display,
# xdotool finds the windows by their exact titles and types into them, and
# tavwin_screen_probe.exe reads the text of the window (WM_GETTEXT of its
# TavScreen child) and of the message boxes. Every wait is for a window or a
# text, with a generous time-out. Each run leaves a screenshot in
# $win/tavwin-shots.

title="TAV for Windows - ver 1.70"
ended="Press ALT-F4 to Close "
probe=$win/unit/tavwin_screen_probe.exe
shots=$win/tavwin-shots
rm -rf "$shots"
mkdir -p "$shots"

# Wine without a window manager: its windows are its own ("Managed" off),
# and the fonts it draws with are in the prefix.
wine-stable reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f > /dev/null 2>&1
cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null

# A display of our own: Xvfb picks a free number and names it when ready.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3> "$scratch/display" > /dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; wineserver-stable -k 2>/dev/null; rm -rf "$scratch"' EXIT INT TERM
for _ in $(seq 1 600); do [ -s "$scratch/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n 1 "$scratch/display")"

# A window with this exact title, waited for; its id in $window.
find_window() {
  window=$(timeout 60 xdotool search --sync --name "^$1\$" 2>/dev/null | head -n 1)
  [ -n "$window" ]
}
# Keys to the window with the exact title (focused first).
keys_to() {  # title key...
  t=$1
  shift
  find_window "$t" || return 1
  xdotool windowfocus --sync "$window" 2>/dev/null
  xdotool key --delay 30 "$@"
}
type_into() {  # title text: typed, then Enter
  find_window "$1" || return 1
  xdotool windowfocus --sync "$window" 2>/dev/null
  [ -n "$2" ] && xdotool type --delay 30 "$2"
  xdotool key Return
}
# Waits until the window with the title shows text; the screen in $screen.
screen_holds() {  # title text
  screen=$(timeout 90 wine-stable "$probe" "$1" "$2" 60 2>/dev/null | tr -d '\r')
  case $screen in *"$2"*) return 0 ;; *) return 1 ;; esac
}
box_text() { timeout 60 wine-stable "$probe" -box "$1" 2>/dev/null | tr -d '\r'; }
shot() { import-im6.q16 -window root "$shots/$1.png" 2>/dev/null; }

# Starts tavwin.exe in the background in the current directory.
start_tavwin() {
  (timeout 120 wine-stable "$@" < /dev/null > /dev/null 2>&1; echo $? > "$scratch/tavwin-code") &
  tavwin=$!
  rm -f "$scratch/tavwin-code"
}
# Confirms the start box.
confirm_start() { find_window Information && keys_to Information Return; }
# Waits for the result box, keeps its text in $result and the window's text
# in $screen, takes the screenshot, confirms the box and waits for the end;
# the exit code in $code.
finish_run() {  # shot-name
  result=""
  if find_window TAV-Info; then
    screen=$(timeout 60 wine-stable "$probe" "$ended" 2>/dev/null | tr -d '\r')
    # The box's window may be found before its text is there, and a probe
    # started on a loaded machine may miss it: asked again a few times.
    for _ in 1 2 3 4 5; do
      result=$(box_text TAV-Info)
      [ -n "$result" ] && break
      sleep 1
    done
    shot "$1"
    keys_to TAV-Info Return
  else
    shot "$1"
  fi
  wait "$tavwin"
  code=$(cat "$scratch/tavwin-code" 2>/dev/null)
}
expect_text() {  # name text haystack
  case $3 in *"$2"*) pass "$1" ;; *) fail "$1" "wanted: $2" "$(printf '%s' "$3" | head -n 30)" ;; esac
}

mkdir -p "$work/tavwin" && cd "$work/tavwin" || exit 1
cp "$samples/sample.zip" sample.zip

# No words: the archive prompt, an empty answer, the usage in the window.
start_tavwin "$bin/tavwin.exe"
confirm_start
if screen_holds "$title" "archive name(s) :"; then pass "tavwin: archive prompt"; else fail "tavwin: archive prompt" "$screen"; fi
type_into "$title" ""
finish_run no-words
expect_eq "tavwin no words: exit 0" 0 "$code"
expect_text "tavwin no words: usage in the window" "Usage: TAV <archive>" "$screen"
expect_eq "tavwin no words: result box" "ZIZODO Parameters shown." "$result"

# An archive with empty answers: identify only, every file.
start_tavwin "$bin/tavwin.exe" sample.zip
confirm_start
screen_holds "$title" "TAV option(s) :" && type_into "$title" ""
screen_holds "$title" "TAV file mask :" && type_into "$title" ""
finish_run archive-defaults
expect_eq "tavwin archive, empty answers: exit 0" 0 "$code"
expect_eq "tavwin archive, empty answers: result box" "Thank you for using ZIZODO" "$result"
expect_text "tavwin archive, empty answers: identified" '\sample.zip' "$screen"
expect_text "tavwin archive, empty answers: identify only" "checked 1 files, identfied 1 files" "$screen"
case $screen in *":-"*) fail "tavwin: summaries without prefix" "$screen" ;; *) pass "tavwin: summaries without prefix" ;; esac
if [ -z "$(find . -newer sample.zip -type f)" ]; then pass "tavwin archive, empty answers: nothing unpacked"; else
  fail "tavwin archive, empty answers: nothing unpacked" "$(find . -newer sample.zip -type f)"; fi

# Two archives typed at the prompt, separated by a comma.
cp sample.zip a.zip && cp sample.zip b.zip
start_tavwin "$bin/tavwin.exe"
confirm_start
screen_holds "$title" "archive name(s) :" && type_into "$title" "a.zip,b.zip"
screen_holds "$title" "TAV option(s) :" && type_into "$title" ""
screen_holds "$title" "TAV file mask :" && type_into "$title" ""
finish_run two-archives
expect_text "tavwin 'a.zip,b.zip': a.zip searched" '\a.zip' "$screen"
expect_text "tavwin 'a.zip,b.zip': b.zip searched" '\b.zip' "$screen"
expect_eq "tavwin 'a.zip,b.zip': result box" "Thank you for using ZIZODO" "$result"

# A blank does not separate archives: 'a.zip b.zip' is one name, found nowhere.
start_tavwin "$bin/tavwin.exe"
confirm_start
screen_holds "$title" "archive name(s) :" && type_into "$title" "a.zip b.zip"
screen_holds "$title" "TAV option(s) :" && type_into "$title" ""
screen_holds "$title" "TAV file mask :" && type_into "$title" ""
finish_run blank-in-name
expect_eq "tavwin 'a.zip b.zip': one name, not found" "no archived files found." "$result"

# Cancel in the start box: no window, exit 0.
start_tavwin "$bin/tavwin.exe" sample.zip
find_window Information && keys_to Information Escape
shot start-cancelled
wait "$tavwin"
expect_eq "tavwin start box cancelled: exit 0" 0 "$(cat "$scratch/tavwin-code")"

# -H lists the configuration in the window.
start_tavwin "$bin/tavwin.exe" /H
confirm_start
screen_holds "$title" "TAV file mask :" && type_into "$title" ""
finish_run show-configuration
expect_text "tavwin /H: the counts in the box, without prefix" "configuration includes " "$result"
case $result in ":-"*) fail "tavwin /H: no prefix" "$result" ;; *) pass "tavwin /H: no prefix" ;; esac

# An extraction: the unarchiver's report (#LST) shows in the window.
cp "$here/LIST.DAT" .
run "$bin/tav.exe" /C=.\\LIST
expect_eq "tavwin extraction: own configuration compiled" 7 "$code"
mkdir out
start_tavwin "$bin/tavwin.exe" sample.zip /U=.\\LIST /x /Wout
confirm_start
screen_holds "$title" "TAV file mask :" && type_into "$title" ""
finish_run extraction
expect_eq "tavwin extraction: exit 0" 0 "$code"
if cmp -s sample.zip out/sample.zip; then pass "tavwin extraction: unpacked"; else fail "tavwin extraction: unpacked" "$screen"; fi
case $screen in *[Cc]opied*) pass "tavwin extraction: the list file in the window" ;;
  *) fail "tavwin extraction: the list file in the window" "$screen" ;; esac
if [ -z "$(find "$WINEPREFIX/drive_c/users" -iname '*.LST' 2>/dev/null)" ]; then pass "tavwin extraction: list file deleted"; else
  fail "tavwin extraction: list file deleted"; fi

# A failed extraction with the real 7-Zip (a wrong password): the failure
# lines in the window and in the result box, no thanks.
if [ -f "${seven_dir:-}/7z.exe" ]; then
  cp "$arch/c^d!.7z" locked.7z
  export WINEPATH=$seven_path
  start_tavwin "$bin/tavwin.exe" locked.7z /x /Wlocked "/Gnot it"
  confirm_start
  screen_holds "$title" "TAV file mask :" && type_into "$title" ""
  finish_run failed-extraction
  unset WINEPATH
  expect_eq "tavwin failed extraction: exit 0" 0 "$code"
  expect_text "tavwin failed extraction: the level in the window" "7Z ended with error level " "$screen"
  expect_text "tavwin failed extraction: the level in the box" "7Z ended with error level " "$result"
  expect_text "tavwin failed extraction: the count in the box" "1 of 1 unarchiver runs reported errors." "$result"
  case $result in *ZIZODO*) fail "tavwin failed extraction: no thanks" "$result" ;;
    *) pass "tavwin failed extraction: no thanks" ;; esac
else
  fail "tavwin failed extraction" "7-Zip for Windows is not in the prefix"
fi

# Ctrl-Break pressed at the prompt is seen before the first file: the run
# ends with code 77, which has no result box, and exit 0.
start_tavwin "$bin/tavwin.exe" sample.zip /i
confirm_start
if screen_holds "$title" "TAV file mask :"; then
  keys_to "$title" ctrl+Break
  type_into "$title" ""
fi
# Until the program ends or a result box appears, whichever comes first.
box=""
while kill -0 "$tavwin" 2>/dev/null; do
  if xdotool search --name '^TAV-Info$' > /dev/null 2>&1; then
    box=$(box_text TAV-Info)
    keys_to TAV-Info Return
    break
  fi
  sleep 0.2
done
wait "$tavwin"
expect_eq "tavwin Ctrl-Break: no result box" "" "$box"
expect_eq "tavwin Ctrl-Break: exit 0" 0 "$(cat "$scratch/tavwin-code")"

# Alt-F4 while a prompt waits: exit 255.
start_tavwin "$bin/tavwin.exe"
confirm_start
screen_holds "$title" "archive name(s) :" && shot alt-f4 && keys_to "$title" alt+F4
wait "$tavwin"
expect_eq "tavwin closed during a prompt: exit 255" 255 "$(cat "$scratch/tavwin-code")"

# Compiled files missing: the configure box, tav.exe in a session of its
# own, and the configuration it compiled loaded.
mkdir "$work/tavwin-configure" && cd "$work/tavwin-configure" || exit 1
cp "$bin/tavwin.exe" "$bin/tav.exe" "$bin/TAV.DAT" .
cp "$samples/sample.zip" sample.zip
start_tavwin ./tavwin.exe sample.zip
confirm_start
screen_holds "$title" "TAV option(s) :" && type_into "$title" ""
screen_holds "$title" "TAV file mask :" && type_into "$title" ""
if find_window Information && [ "$(box_text Information)" = "$(printf 'You are going to configure TAVWIN. It\nmust start the DOS-Version of TAV. Please\nstandby for some minutes or ABORT now.')" ]; then
  pass "tavwin configure box"
else
  fail "tavwin configure box" "$(box_text Information)"
fi
shot configure-box
keys_to Information Return
finish_run configured
expect_eq "tavwin configured: result box" "TAV successful configured." "$result"
if [ -f TAV.ECS ] && [ -f TAV.ECR ] && [ -f TAV.ECX ]; then pass "tavwin configured: tav.exe compiled"; else
  fail "tavwin configured: tav.exe compiled" "$(ls)"; fi
cd "$work" || exit 1
