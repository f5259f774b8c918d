#!/usr/bin/env bash
# A level opened through the editor's scene dialog in the staged TarnhalD can
# be played, driven with real X input: Continue, Editor, Load scene, then
# "scenes/" and "enemy_test.cfo" in the list and Open load the arena behind
# the menu; Enter level hides the menu and brings up the briefing; Start hides
# it and shows the HUD; holding the forward key moves the player (F5 before
# and after). Click points come from the menu's layout
# (tools/data/menu_layout.py): virtual units x 800 / 1024 in the 800 x 600
# window.
set -uo pipefail
stage=$1
scratch=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../core/game_lib.sh"
on_own_screen "$here/$(basename "$0")" "$stage" "$scratch"

stage_copy "$stage" "$scratch"
bin="$scratch/bin"
out="$scratch/console.txt"
shot="$scratch/shot.png"
xset r off 2>/dev/null || true

is_main() { [ "$2" -gt 70 ] && [ "$2" -gt $(($3 + 20)) ]; }
is_dialog() { [ "$3" -gt $(($1 + 30)) ] && [ "$1" -lt 40 ]; }
not_dialog() { ! is_dialog "$@"; }
is_fill() { [ "$1" -ge 75 ] && [ "$1" -le 120 ] && [ "$2" -ge 45 ] && [ "$2" -le 85 ] && [ "$3" -le 45 ]; }
not_fill() { ! is_fill "$@"; }
is_green() { [ "$1" -lt 30 ] && [ "$2" -ge 165 ] && [ "$2" -le 190 ] && [ "$3" -lt 30 ]; }

# Rows of the list: "../", the folders (listed case-blind A to Z) reversed,
# then the files.
rows() {
  local dir=$1
  echo "../"
  (cd "$dir" && LC_ALL=C ls -1 | sort -f | while read -r n; do [ -d "$n" ] && echo "$n/"; done) | tac
  (cd "$dir" && LC_ALL=C ls -1 | sort -f | while read -r n; do [ -d "$n" ] || echo "$n"; done)
}
row_of() { rows "$1" | grep -nx -- "$2" | cut -d: -f1; }
# The list's top is at virtual y 164, 13 units a row; click 100 units left of its centre.
click_row() {
  local n=$(($1 - 1))
  click 501 $(((1705 + 130 * n) * 600 / 7680))
}

# Waits up to TIMEOUT s for a line matching PATTERN in the console output.
wait_line() {
  local pattern=$1 timeout=$2 i
  for ((i = 0; i < timeout * 2; i++)); do
    grep -q -- "$pattern" "$out" && return 0
    sleep 0.5
  done
  return 1
}
pos_lines() { grep -c '^pos: ' "$out"; }
# Presses F5 and waits for its line; prints the line.
print_pos() {
  local before i
  before=$(pos_lines)
  xdotool key F5
  for ((i = 0; i < 60; i++)); do
    [ "$(pos_lines)" -gt "$before" ] && { grep '^pos: ' "$out" | tail -n1; return; }
    sleep 0.5
  done
  fail "F5 printed no position"
}

start_game "$bin" "$out" TarnhalD
window=$(wait_window 60)
[ -n "$window" ] || { cat "$out"; fail "no TarnhalD window"; }
click 400 378 # continue_button
expect_pixel 109 453 is_main "Continue: the main window"
click 228 331 # open_editor_button
click 501 511 # load_scene_button
expect_pixel 415 237 is_dialog "Load scene: the dialog"
scenes=$(row_of "$bin/data" scenes/)
[ -n "$scenes" ] || fail "no scenes/ row"
click_row "$scenes"
level=$(row_of "$bin/data/scenes" enemy_test.cfo)
[ -n "$level" ] || fail "no enemy_test.cfo row"
# The row is chosen once the dialog's title names it; a click made before the
# folder was listed chose nothing, so try again.
for ((try = 0; try < 20; try++)); do
  click_row "$level"
  click 501 347 # open_file_button
  wait_line "^ 'Scene'" 3 && break
done
wait_line "'EnemyPoliceDude'" 120 || { tail -n 30 "$out"; fail "the dialog loaded no arena"; }
expect_pixel 415 237 not_dialog "Open: the dialog hidden"
expect_pixel 109 453 is_main "Open: the menu stays over the paused level"

click 580 441 # load_button, "Enter level"
xdotool mousemove --window "$window" 790 590
expect_pixel 600 102 is_fill "Enter level: the briefing"
xdotool mousemove --window "$window" 298 261
sleep 0.3
xdotool click 1 # exit_intro_button, leaving the pointer on it
expect_pixel 600 102 not_fill "Start: the briefing hidden"
expect_pixel 86 16 is_green "Start: the stamina bar"

start=$(print_pos)
moved=""
xdotool keydown w
for ((i = 0; i < 40; i++)); do
  sleep 0.5
  now=$(print_pos)
  [ "$now" != "$start" ] && { moved=$now; break; }
done
xdotool keyup w
[ -n "$moved" ] || { tail -n 20 "$out"; fail "holding w left the player at $start"; }

press_key "$window" q
wait_exit 30
[ "$EXIT_STATUS" = 0 ] || fail "q gave status $EXIT_STATUS"
echo "ok"
