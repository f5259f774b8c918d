#!/usr/bin/env bash
# The staged launcher as a user meets it, on an X screen of its own (the test
# adds display modes to it): without a display one line and nothing written;
# Enter on a focused "Exit" or "Configuration" pressing that button and an
# unchanged file left as it was; both dialogs drawn with banner and controls
# and every caption whole, the display-mode list, bindings, a check box and a
# mode changed with the mouse and keyboard, Enter "Play" saving the file and
# starting the game in "bin"; then Esc leaving every value as it was.
# Arguments: the stage folder and a scratch folder.
set -euo pipefail
stage=$1
scratch=$2
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
if [ -z "${LAUNCHER_E2E_SCREEN:-}" ]; then
  export LAUNCHER_E2E_SCREEN=1
  exec "$repo/tools/with-xvfb" bash "$0" "$@"
fi

# Font libraries keep caches they never free; LeakSanitizer would report them.
export ASAN_OPTIONS=detect_leaks=0

fail() { echo "FAIL: $*" >&2; exit 1; }
check() { /usr/bin/python3 "$here/picture_check.py" "$@"; }

# Display modes: two sizes the screen lacks, one of them at two refresh rates.
xrandr --newmode e2e_800a 40 800 840 968 1056 600 601 605 628 +hsync +vsync
xrandr --newmode e2e_800b 50 800 856 976 1040 600 637 643 666 +hsync +vsync
xrandr --newmode e2e_640 25.175 640 656 752 800 480 490 492 525 -hsync -vsync
for mode in e2e_800a e2e_800b e2e_640; do xrandr --addmode screen "$mode"; done

rm -rf "$scratch"
mkdir -p "$scratch"
cp -r "$stage/." "$scratch/"
cd "$scratch"
real=$(pwd -P)
# The game's stand-in records where it was started.
cat > bin/Tarnhal <<'SCRIPT'
#!/bin/sh
pwd -P > started.txt
SCRIPT
chmod +x bin/Tarnhal
cat > bin/data/conf_pc.cfo <<'CFO'
// written by the test
Window={
	fullscreen=0;
	width=800;
	height=600;
	multisample=0;
}
SceneManager={
	r_debug=0;
	r_advanced_shading=1;
	r_particle_rain=1;
	k_action_forward=w;
	k_action_back=s;
	k_action_stafe_left=a;
	k_action_stafe_right=d;
	k_action_hit=mouse1;
}
CFO

# Without a display: one line on the output, status 1, nothing written.
cp bin/data/conf_pc.cfo original.cfo
touch -d '2001-01-01' bin/data/conf_pc.cfo
for display in "" ":4242"; do
  status=0
  if [ -z "$display" ]; then
    env -u DISPLAY ./Game > nodisplay.out 2>&1 || status=$?
  else
    DISPLAY=$display ./Game > nodisplay.out 2>&1 || status=$?
  fi
  [ "$status" -eq 1 ] || fail "without a display '$display' the launcher ended with $status"
  [ "$(wc -l < nodisplay.out)" -eq 1 ] || fail "without a display '$display' it printed: $(cat nodisplay.out)"
  grep -q '^Could not open' nodisplay.out || fail "unexpected line: $(cat nodisplay.out)"
done
cmp -s original.cfo bin/data/conf_pc.cfo || fail "the launcher without a display changed the file"
[ -z "$(find bin/data/conf_pc.cfo -newermt '2001-01-02')" ] || fail "the launcher without a display rewrote the file"

# Every wait polls until its condition holds or this many seconds have passed:
# on a slow, busy machine the launcher may take long to start or to answer.
timeout=${LAUNCHER_E2E_TIMEOUT:-90}
# Runs a command every 0.1 s until it succeeds; false once the time is up.
poll() {
  local end=$((SECONDS + timeout))
  until "$@"; do
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.1
  done
}
visible() { [ -n "$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null || true)" ]; }
# Waits for a window with exactly this name; prints its id.
wait_window() {
  poll visible "$1" || fail "no window '$1'"
  xdotool search --onlyvisible --name "^$1\$" | awk 'NR == 1'
}
# Waits until no window with this name is shown.
wait_gone() {
  gone() { ! visible "$1"; }
  poll gone "$1" || fail "$2"
}
# Takes a screenshot of a window into a file and runs the named check on it,
# again and again until it passes: a window just mapped may not be drawn yet.
shot_until() {
  local window=$1 file=$2 checker=$3
  attempt() { import -window "$window" "$file" 2>/dev/null && "$checker" "$file"; }
  poll attempt || fail "$4"
}
# Gives a window the keyboard focus, as a window manager does when it maps a
# window; FLTK then puts the focus on the window's first control.
focus() { xdotool windowfocus --sync "$1"; }
# Clicks at a point of a window.
click() {
  eval "$(xdotool getwindowgeometry --shell "$1")"
  xdotool mousemove $((X + $2)) $((Y + $3)) click 1
}
# The geometry (WxH+X+Y) of a shown top-level window without a name that is
# more than a point: the drop-down of the mode list.
popup() {
  local id geometry
  for id in $(xwininfo -root -children | awk '$1 ~ /^0x/ && /has no name/ {print $1}'); do
    xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' || continue
    geometry=$(xwininfo -id "$id" | awk '/-geometry/ {print $2}')
    case $geometry in 1x1*) continue ;; esac
    echo "$geometry"
    return 0
  done
  return 1
}
has_popup() { popup >/dev/null; }
no_popup() { ! popup >/dev/null; }
# Waits for the launcher to end; fails unless it ends with status 0.
wait_exit() {
  ended() { ! kill -0 "$1" 2>/dev/null; }
  poll ended "$1" || { kill "$1"; fail "the launcher did not end"; }
  wait "$1" || fail "the launcher ended with status $?"
}
value() { grep -E "^[[:space:]]*$1=" bin/data/conf_pc.cfo | head -n1 | sed -E 's/.*=(.*);/\1/'; }

# What the screenshots must show, each a check of one picture file.
banner() { [ "$(check colours "$1" 16 4 300 84)" -gt 300 ]; }
mode_shown() { [ "$(check bands "$1" 12 99 120 14)" -eq 1 ]; }
play_shown() { [ "$(check bands "$1" 192 96 130 18)" -eq 1 ]; }
configuration_shown() { [ "$(check bands "$1" 93 127 80 18)" -eq 1 ]; }
# The bottom row from inside "Fullscreen" to the window's right edge shows
# seven things apart: the rest of "Fullscreen", "Configuration" and "Exit",
# each caption between the two sides of its button's frame. A caption that
# runs into a frame joins it.
captions_fit() {
  local width
  width=$(xdotool getwindowgeometry --shell "$main" | awk -F= '$1 == "WIDTH" {print $2}')
  [ "$(check runs "$1" 40 128 $((width - 40)) 16)" -eq 7 ]
}
three_modes() {
  local mw mh mx my
  IFS='x+' read -r mw mh mx my <<<"$(popup)"
  [ "$(check bands "$1" $((mx + 4)) $((my + 3)) $((mw - 8)) $((mh - 6)))" -eq 3 ]
}
five_actions() { [ "$(check bands "$1" 20 24 180 111)" -eq 5 ]; }
keys_listed() { [ "$(check bands "$1" 225 24 110 111)" -ge 7 ]; }
shading_shown() { [ "$(check bands "$1" 34 168 100 17)" -eq 1 ]; }
rain_shown() { [ "$(check bands "$1" 34 186 100 17)" -eq 1 ]; }
started() { [ -s bin/started.txt ]; }

# Enter on the focused "Exit" presses it: the game does not start and the
# unchanged file is not rewritten, so its comment stays.
./Game > launcher.out 2>&1 &
game=$!
main=$(wait_window Tarnhal)
shot_until "$main" main.png banner "no banner"
# The focus starts on "Fullscreen"; Tab moves it to "Play", then to "Exit".
focus "$main"
xdotool key Tab Tab Return
wait_exit "$game"
cmp -s original.cfo bin/data/conf_pc.cfo || fail "Exit rewrote the unchanged file"
# Nothing to wait for: give a wrongly started game a moment to show itself.
sleep 1
[ ! -e bin/started.txt ] || fail "Enter on Exit started the game"

# Enter on the focused "Configuration" opens the configuration dialog.
./Game >> launcher.out 2>&1 &
game=$!
main=$(wait_window Tarnhal)
focus "$main"
xdotool key Tab Tab Tab Return
focus "$(wait_window "Tarnhal configuration")"
xdotool key Escape
wait_gone "Tarnhal configuration" "Esc did not close the configuration dialog"
focus "$main"
xdotool key Escape
wait_exit "$game"
cmp -s original.cfo bin/data/conf_pc.cfo || fail "Configuration and Esc rewrote the file"
sleep 1
[ ! -e bin/started.txt ] || fail "Enter on Configuration started the game"

./Game >> launcher.out 2>&1 &
game=$!
main=$(wait_window Tarnhal)

# Main dialog: banner, the mode list showing the configured size, the buttons.
shot_until "$main" main.png banner "no banner"
shot_until "$main" main.png mode_shown "the mode list shows no selection"
shot_until "$main" main.png play_shown "no Play button"
shot_until "$main" main.png configuration_shown "no Configuration button"
shot_until "$main" main.png captions_fit "a caption of the main dialog is cut or runs into another"

# The mode list: 1024 x 768, 640 x 480, 800 x 600, with 800 x 600 selected.
click "$main" 70 106
poll has_popup || fail "the mode list did not open"
shot_until root root.png three_modes "the mode list does not hold three entries"
xdotool key Up Return
poll no_popup || fail "the mode list did not close"

# Configuration dialog: both lists filled, both group boxes and check boxes.
click "$main" 119 136
config=$(wait_window "Tarnhal configuration")
shot_until "$config" config.png five_actions "the action list does not show five actions"
shot_until "$config" config.png keys_listed "the key list is empty"
shot_until "$config" config.png shading_shown "no Advanced shading check box"
shot_until "$config" config.png rain_shown "no particle rain check box"

# Perform action (third) is bound to a name that is no key: the first key is
# highlighted, and clicking it binds the action to it.
click "$config" 60 58
click "$config" 260 28
# Move back (first), then Move forward (W) with Down; Tab to the keys, Down to X.
# The launcher takes the events in the order they were sent, however slow it is.
click "$config" 60 28
xdotool key Down Tab Down
click "$config" 23 194
click "$config" 334 228
# The main dialog ignores clicks while this one is open.
wait_gone "Tarnhal configuration" "Ok did not close the dialog"

# "Fullscreen" takes the focus; Enter there presses "Play".
click "$main" 17 134
xdotool key Return
wait_exit "$game"

poll started || fail "the game was not started"
[ "$(cat bin/started.txt)" = "$real/bin" ] || fail "the game was not started in bin"
[ "$(value width)" = 640 ] && [ "$(value height)" = 480 ] || fail "mode not saved: $(value width) x $(value height)"
[ "$(value fullscreen)" = 1 ] || fail "fullscreen not saved"
[ "$(value k_action_forward)" = x ] || fail "binding not saved: $(value k_action_forward)"
[ "$(value k_action_back)" = s ] || fail "an action the user only selected was rebound"
[ "$(value k_action_hit)" = 0 ] || fail "the highlighted first key was not bound: $(value k_action_hit)"
[ "$(value r_particle_rain)" = 0 ] || fail "check box not saved"
[ "$(value r_advanced_shading)" = 1 ] || fail "unchanged check box changed"
grep -q "written by the test" bin/data/conf_pc.cfo && fail "the file was not rewritten"

# Esc ends the launcher without starting the game; the values stay.
rm -f bin/started.txt
cp bin/data/conf_pc.cfo before.cfo
./Game >> launcher.out 2>&1 &
game=$!
main=$(wait_window Tarnhal)
click "$main" 119 136
config=$(wait_window "Tarnhal configuration")
click "$config" 60 28
xdotool key Tab Down
click "$config" 23 194
xdotool key Escape
wait_gone "Tarnhal configuration" "Esc did not close the configuration dialog"
# Without a window manager the keyboard follows the pointer: back onto the banner.
click "$main" 150 40
xdotool key Escape
wait_exit "$game"
cmp -s before.cfo bin/data/conf_pc.cfo || fail "Esc changed the file"
# Nothing to wait for: give a wrongly started game a moment to show itself.
sleep 1
[ ! -e bin/started.txt ] || fail "Esc started the game"
echo "launcher dialogs: ok"
