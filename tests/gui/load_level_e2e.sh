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
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../core/game_lib.sh"
e2e_begin "$here/$(basename "$0")" "$@"
out="$scratch/console.txt"
xset r off 2>/dev/null || true

is_fill() { [ "$1" -ge 75 ] && [ "$1" -le 120 ] && [ "$2" -ge 45 ] && [ "$2" -le 85 ] && [ "$3" -le 45 ]; }
not_fill() { ! is_fill "$@"; }

# Presses F5 and waits for its line; prints the line.
print_pos() {
  key_answer "$out" F5 '^pos: ' || fail "F5 printed no position"
  grep '^pos: ' "$out" | tail -n1
}
# True when OUT has a line matching PATTERN.
has_line() { grep -q -- "$1" "$out"; }

start_game "$bin" "$out" TarnhalD
window=$(wait_window)
[ -n "$window" ] || { cat "$out"; fail "no TarnhalD window"; }
click 400 378 # continue_button
expect_pixel 109 453 is_main "Continue: the main window"
open_scenes_folder "$bin"
level=$(row_of "$bin/data/scenes" enemy_test.cfo)
[ -n "$level" ] || fail "no enemy_test.cfo row"
click_row "$level"
click 501 347 # open_file_button
wait_for "$E2E_DEADLINE" has_line "'EnemyPoliceDude'" || { tail -n 30 "$out"; fail "the dialog loaded no arena"; }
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
xdotool keydown w
moved() { [ "$(print_pos)" != "$start" ]; }
wait_for "$E2E_DEADLINE" moved
reached=$?
xdotool keyup w
[ "$reached" = 0 ] || { tail -n 20 "$out"; fail "holding w left the player at $start"; }

press_key "$window" q
wait_exit
[ "$EXIT_STATUS" = 0 ] || fail "q gave status $EXIT_STATUS"
echo "ok"
