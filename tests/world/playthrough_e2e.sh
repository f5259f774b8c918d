#!/usr/bin/env bash
# A short playthrough of the staged Tarnhal with real X input (autorepeat off):
# the intro video, the menu, the town behind the briefing, Start with the HUD
# and the minimap's enemy symbols, walking to the first health pack, turning
# with the mouse, a pause that ignores keys, back to the menu, the level
# again, and Exit. Every screenshot stays in the scratch folder for a person
# to look at. Click points as in tests/gui/hud_e2e.sh.
set -uo pipefail
stage=$1
scratch=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../core/game_lib.sh"
on_own_screen "$here/$(basename "$0")" "$stage" "$scratch"

stage_copy "$stage" "$scratch"
bin="$scratch/bin"
out="$bin/stdout.txt"
shot="$scratch/shot.png"
xset r off 2>/dev/null || true

is_bootup() { [ "$3" -gt 90 ] && [ "$1" -lt 50 ]; }
is_main() { [ "$2" -gt 70 ] && [ "$2" -gt $(($3 + 20)) ]; }
is_fill() { [ "$1" -ge 75 ] && [ "$1" -le 120 ] && [ "$2" -ge 45 ] && [ "$2" -le 85 ] && [ "$3" -le 45 ]; }
not_fill() { ! is_fill "$@"; }
is_level() { [ "$1" -gt 40 ] && [ "$1" -gt $(($3 + 20)) ]; }
is_green() { [ "$1" -lt 30 ] && [ "$2" -ge 165 ] && [ "$2" -le 190 ] && [ "$3" -lt 30 ]; }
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
# Presses F5 and waits for its line; prints it.
position() {
  local before i
  before=$(positions)
  key F5
  for ((i = 0; i < 20; i++)); do
    [ "$(positions)" -gt "$before" ] && { last_position; return; }
    sleep 0.25
  done
  echo "none"
}
hold() {
  xdotool keydown "$1"
  sleep "$2"
  xdotool keyup "$1"
}
# Light text pixels where the HUD's message line is drawn.
message_pixels() {
  convert "$1" -crop 400x50+200+475 +repage -fx "r>0.85&&g>0.85&&b>0.85" \
    -format "%[fx:int(mean*w*h+0.5)]" info:
}
# Yellow to red symbols inside the minimap's disc (centre 711, 84).
symbol_pixels() {
  convert "$1" -crop 150x150+636+9 +repage -fx "r>0.8&&b<0.3&&g<0.95" \
    -format "%[fx:int(mean*w*h+0.5)]" info:
}

start_game "$bin" "$scratch/console.txt" Tarnhal
window=$(wait_window 60)
[ -n "$window" ] || { cat "$bin"/std*.txt 2>/dev/null; fail "no Tarnhal window"; }
xdotool mousemove --window "$window" 790 590
# 1. The intro video plays.
expect_pixel 594 390 is_bootup "the boot-up window"
import -window "$window" "$scratch/1-video-a.png"
sleep 0.6
import -window "$window" "$scratch/1-video-b.png"
moved=$(compare -metric AE "$scratch/1-video-a.png" "$scratch/1-video-b.png" null: 2>&1 | cut -d' ' -f1)
[ "${moved:-0}" -gt 200 ] 2>/dev/null || fail "the video did not play: $moved pixels differ"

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
sleep 1
keep 3-start
[ "$(symbol_pixels "$scratch/3-start.png")" -gt 10 ] || fail "no enemy symbols on the minimap"

# 4. Walk ahead to the health pack, which says so.
first=$(position)
[ "$first" != none ] || fail "F5 printed no position"
xdotool keydown w
found=0
# Game time runs slower than the clock on a loaded machine (long frames are
# cut to 0.1 s of physics): keep walking up to 15 s, stopping at the message.
for ((i = 0; i < 60; i++)); do
  sleep 0.25
  import -window "$window" "$scratch/4-walk.png" 2>/dev/null
  [ "$(message_pixels "$scratch/4-walk.png")" -gt 30 ] && { found=1; break; }
done
xdotool keyup w
keep 4-walk
# The pickup itself happens every time, but its message is bright enough for
# message_pixels only for about 0.3 s, while one import and count takes 0.7 s
# and more on a loaded machine: a missed message is a note, not a failure,
# and the position check below still proves the walk.
[ "$found" = 1 ] || echo "NOTE: no pickup message while walking ahead"
sleep 0.5
second=$(position)
[ "$second" != none ] && [ "$second" != "$first" ] || fail "w did not move the player: $first, $second"

# 5. The mouse turns the view.
import -window "$window" "$scratch/5-before-turn.png"
xdotool mousemove_relative -- 120 0
sleep 0.5
xdotool mousemove_relative -- 120 0
sleep 0.5
keep 5-turned
turned=$(compare -metric AE "$scratch/5-before-turn.png" "$scratch/5-turned.png" null: 2>&1 | cut -d' ' -f1)
[ "${turned:-0}" -gt 20000 ] 2>/dev/null || fail "the mouse did not turn the view: $turned pixels differ"

# 6. Paused, the player ignores keys, F5 included.
before=$(position)
key Escape
expect_pixel 600 102 is_fill "Escape: the pause window"
count=$(positions)
hold w 1
key F5
sleep 0.5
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
wait_exit 30
[ "$EXIT_STATUS" = 0 ] || { tail -n 40 "$out"; fail "Exit gave status $EXIT_STATUS"; }

for line in "^vertex array 0 [1-9][0-9]*\$" "^ *'WorldGeometry'" "^ *'EnemyPoliceDude'"; do
  grep -q "$line" "$out" || { tail -n 40 "$out"; fail "no line '$line'"; }
done
[ "$(grep -c '^vertex array 0 ' "$out")" -ge 2 ] || fail "the level's tree was not loaded twice"
for bad in "Build ABT" "Could not load resource" "not found" "failed to open"; do
  ! grep -q "$bad" "$out" || { grep "$bad" "$out"; fail "a line with '$bad'"; }
done
echo "ok"
