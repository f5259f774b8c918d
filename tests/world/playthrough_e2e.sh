#!/usr/bin/env bash
# A short playthrough of the staged Tarnhal with real X input (autorepeat off):
# the intro video, the menu, the town behind the briefing, Start with the HUD
# and the minimap's enemy symbols, walking over the first health pack and
# back (by position), which leaves the pack gone, turning with the mouse, a
# pause that ignores keys, back to the menu, the level again, and Exit. Every
# wait is for a state, never for a time. Every screenshot stays in the
# scratch folder for a person to look at. Click points as in
# tests/gui/hud_e2e.sh.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../core/game_lib.sh"
e2e_begin "$here/$(basename "$0")" "$@"
out="$bin/stdout.txt"
xset r off 2>/dev/null || true

is_fill() { [ "$1" -ge 75 ] && [ "$1" -le 120 ] && [ "$2" -ge 45 ] && [ "$2" -le 85 ] && [ "$3" -le 45 ]; }
not_fill() { ! is_fill "$@"; }
is_level() { [ "$1" -gt 40 ] && [ "$1" -gt $(($3 + 20)) ]; }
is_red() { [ "$1" -ge 165 ] && [ "$2" -lt 30 ] && [ "$3" -lt 30 ]; }

# Saves the window as NAME.png and checks it is a plausible picture: many
# colours, no colour over a third of it, neither black nor the clear grey.
keep() {
  local file="$scratch/$1.png" colours top
  import -window "$window" "$file" 2>/dev/null
  colours=$(convert "$file" -format %k info:)
  [ "$colours" -gt 300 ] || fail "$1: only $colours colours"
  top=$(convert "$file" -format %c histogram:info:- | sort -rn | head -n1 | cut -d: -f1 | tr -d ' ')
  [ "$top" -lt 160000 ] || fail "$1: one colour covers $top pixels"
}

# Keys go to the focused game window without moving the pointer, which would
# turn the player.
key() {
  xdotool key "$1"
}
positions() { grep -c "^pos: " "$out"; }
last_position() { grep "^pos: " "$out" | tail -n1; }
# Presses F5 and waits for its line; prints it, or "none".
position() {
  key_answer "$out" F5 "^pos: " && last_position || echo "none"
}
# The y of the player's position, by F5.
position_y() { position | sed -n 's/^pos: [^,]*,//p'; }
# True when F5 puts the player's y at or past Y in direction OP (-le, -ge).
walked_to() {
  local y
  y=$(position_y)
  [ -n "$y" ] && awk -v y="$y" -v to="$2" -v op="$1" \
    'BEGIN { exit !(op == "-le" ? y <= to : y >= to) }'
}
# Holds KEY until the player's y passes Y (OP as for walked_to); fails
# naming WHAT after the deadline.
walk() {
  xdotool keydown "$1"
  wait_for "$E2E_DEADLINE" walked_to "$2" "$3"
  local reached=$?
  xdotool keyup "$1"
  [ "$reached" = 0 ] || fail "$4: the player is at $(last_position)"
}
# Dark red pixels of the health pack's cross ahead, where the view from
# anywhere between the start and the north wall behind it shows the pack.
pack_pixels() {
  convert "$1" -crop 140x160+330+130 +repage -fx "r>g+0.15&&r>b+0.15" \
    -format "%[fx:int(mean*w*h+0.5)]" info:
}
# Yellow to red symbols inside the minimap's disc (centre 711, 84).
symbol_pixels() {
  convert "$1" -crop 150x150+636+9 +repage -fx "r>0.8&&b<0.3&&g<0.95" \
    -format "%[fx:int(mean*w*h+0.5)]" info:
}

start_game "$bin" "$scratch/console.txt" Tarnhal
window=$(wait_window)
[ -n "$window" ] || { cat "$bin"/std*.txt 2>/dev/null; fail "no Tarnhal window"; }
xdotool mousemove --window "$window" 790 590
# 1. The intro video plays.
expect_pixel 594 390 is_bootup "the boot-up window"
expect_motion 1-video 200 "the video does not play"

# 2. Continue, then Play: the town behind the briefing.
click 400 378 # continue_button
expect_pixel 109 453 is_main "Continue: the main window"
click 228 206 # play_button
xdotool mousemove --window "$window" 790 590
expect_pixel 600 102 is_fill "Play: the briefing"
expect_pixel 400 450 is_level "Play: the town below the briefing"
keep 2-briefing

# 3. Start: the bars and the minimap with enemy symbols.
click 298 261 # exit_intro_button
expect_pixel 600 102 not_fill "Start: the briefing hidden"
expect_pixel 86 16 is_green "Start: the stamina bar"
expect_pixel 60 37 is_red "Start: the health bar"
# The first frames of play: enemy symbols on the minimap, the pack ahead (a
# patrol may pass in front of it for a moment).
start_view() {
  import -window "$window" "$scratch/3-start.png" 2>/dev/null
  [ "$(symbol_pixels "$scratch/3-start.png")" -gt 10 ] && [ "$(pack_pixels "$scratch/3-start.png")" -gt 500 ]
}
wait_for "$E2E_DEADLINE" start_view ||
  fail "no enemy symbols on the minimap ($(symbol_pixels "$scratch/3-start.png")) or no pack ahead ($(pack_pixels "$scratch/3-start.png"))"
keep 3-start

# 4. The health pack ahead at (900, 700): walk over it and back to the start,
# (900, 900), by position; the pack is no longer there.
[ "$(position)" = "pos: 900,900" ] || fail "the player does not start at 900,900: $(last_position)"
walk w -le 690 "walking ahead over the health pack"
keep 4-walk
walk s -ge 890 "walking back to the start"
keep 4-back
[ "$(pack_pixels "$scratch/4-back.png")" -lt 20 ] || fail "the health pack is still there"

# 5. The mouse turns the view.
import -window "$window" "$scratch/5-before-turn.png"
xdotool mousemove_relative -- 60 0
turned() {
  import -window "$window" "$scratch/5-turned.png" 2>/dev/null
  [ "$(differ "$scratch/5-before-turn.png" "$scratch/5-turned.png")" -gt 20000 ]
}
wait_for "$E2E_DEADLINE" turned || fail "the mouse did not turn the view"

# 6. Paused, the player ignores keys, F5 included. F8, answered by the world
# geometry even while paused, shows when the keys before it were handled.
before=$(position)
key Escape
expect_pixel 600 102 is_fill "Escape: the pause window"
count=$(positions)
xdotool keydown w
key F5
key_answer "$out" F8 " d:[0-9]* t:" || fail "F8 printed no statistics while paused"
xdotool keyup w
[ "$(positions)" = "$count" ] || fail "F5 answered while paused"
keep 6-paused
key Escape
expect_pixel 600 102 not_fill "Escape again: resumed"
after=$(position)
[ "$after" = "$before" ] || fail "the paused player moved: $before, then $after"

# 7. Back to the menu, the level again, and Exit.
key Escape
expect_pixel 600 102 is_fill "Escape: the pause window again"
click 501 261 # exit_level_button
expect_pixel 109 453 is_main "Leave level: the menu"
keep 7-menu
click 228 206 # play_button
xdotool mousemove --window "$window" 790 590
expect_pixel 600 102 is_fill "Play again: the briefing"
expect_pixel 400 450 is_level "Play again: the town"
keep 7-again
click 501 261 # exit_level_button
expect_pixel 109 453 is_main "Leave level again: the menu"
click 228 394 # exit_button
wait_exit
[ "$EXIT_STATUS" = 0 ] || { tail -n 40 "$out"; fail "Exit gave status $EXIT_STATUS"; }

for line in "^vertex array 0 [1-9][0-9]*\$" "^ *'WorldGeometry'" "^ *'EnemyPoliceDude'"; do
  grep -q "$line" "$out" || { tail -n 40 "$out"; fail "no line '$line'"; }
done
[ "$(grep -c '^vertex array 0 ' "$out")" -ge 2 ] || fail "the level's tree was not loaded twice"
for bad in "Build ABT" "Could not load resource" "not found" "failed to open"; do
  ! grep -q "$bad" "$out" || { grep "$bad" "$out"; fail "a line with '$bad'"; }
done
echo "ok"
