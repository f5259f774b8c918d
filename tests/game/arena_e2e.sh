#!/usr/bin/env bash
# The debug arena through the menu of the staged TarnhalD, driven with real X
# input: Continue and Play bring up the arena behind the briefing, Start hides
# the briefing and shows the HUD; F9 prints the physics dump, whose handlers
# pair the enemies' bodies with bodies and rays; F2 draws the physics view (its grey grid) and F2
# again takes it away; "q" ends with status 0. Click points come from the
# menu's layout, as in the menu and playthrough tests.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../core/game_lib.sh"
e2e_begin "$here/$(basename "$0")" "$@"
out="$scratch/console.txt"
xset r off 2>/dev/null || true

is_fill() { [ "$1" -ge 75 ] && [ "$1" -le 120 ] && [ "$2" -ge 45 ] && [ "$2" -le 85 ] && [ "$3" -le 45 ]; }
not_fill() { ! is_fill "$@"; }
is_floor() { [ "$1" -gt 100 ] && [ "$1" -gt $(($3 + 30)) ]; }

# Keys once the level runs: the pointer stays where it is, since its motion
# would turn the follow camera (the more, the longer a frame takes).
key() { xdotool key "$1"; }

# Pixels of the physics view's grid grey in a shot of the window.
grid_pixels() {
  import -window "$window" "$1" 2>/dev/null
  convert "$1" -fuzz 2% -fill black +opaque "rgb(51,51,51)" -fill white -opaque "rgb(51,51,51)" \
    -format "%[fx:int(mean*w*h+0.5)]" info:
}

start_game "$bin" "$out" TarnhalD
window=$(wait_window)
[ -n "$window" ] || { cat "$out"; fail "no TarnhalD window"; }
click 400 378 # continue_button
expect_pixel 109 453 is_main "Continue: the main window"
click 228 206 # play_button
xdotool mousemove --window "$window" 790 590
expect_pixel 600 102 is_fill "Play: the briefing"
expect_pixel 400 400 is_floor "Play: the arena's floor"
xdotool mousemove --window "$window" 298 261
sleep 0.3
xdotool click 1 # exit_intro_button, leaving the pointer on it
expect_pixel 600 102 not_fill "Start: the briefing hidden"
expect_pixel 86 16 is_green "Start: the stamina bar"
grep -q "scenes/enemy_test.cfo\|'EnemyPoliceDude'" "$out" || { cat "$out"; fail "no arena loaded"; }
grep -q "'Item'" "$out" || fail "the arena has no items"

# F9: a line of 52 "=", the handler map and array, the line again.
rule=$(printf '=%.0s' $(seq 52))
key F9
dump_done() { [ "$(grep -cx "$rule" "$out")" -ge 2 ]; }
wait_for "$E2E_DEADLINE" dump_done
dump=$(sed -n "/^$rule\$/,/^$rule\$/p" "$out")
[ -n "$dump" ] || { tail -n 30 "$out"; fail "F9 printed no dump"; }
grep -q -- "----------map" <<<"$dump" || fail "the dump has no handler map"
grep -q -- "----------array" <<<"$dump" || fail "the dump has no handler array"
# The enemies' bodies meet the player's and each other's, and their rays see them.
for pair in "PhysicsCharacter, PhysicsCharacter" "PhysicsCharacter, PhysicsRayCast"; do
  grep -q -- "- $pair" <<<"$dump" || { echo "$dump"; fail "the dump has no handler for $pair"; }
done

# F2 turns the physics view on and off again.
before=$(grid_pixels "$scratch/f2-before.png")
key F2
grid_on() {
  during=$(grid_pixels "$scratch/f2-on.png")
  [ "$during" -gt $((before + 2000)) ]
}
wait_for "$E2E_DEADLINE" grid_on || fail "F2 did not draw the physics view: $before, then $during grid pixels"
key F2
grid_off() {
  after=$(grid_pixels "$scratch/f2-off.png")
  [ "$after" -lt $((during - 2000)) ]
}
wait_for "$E2E_DEADLINE" grid_off || fail "F2 again kept the physics view: $during, then $after grid pixels"

key q
wait_exit
[ "$EXIT_STATUS" = 0 ] || { tail -n 30 "$out"; fail "q gave status $EXIT_STATUS"; }
echo "ok: grid pixels $before, $during with F2, $after after"
