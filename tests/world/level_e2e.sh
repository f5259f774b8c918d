#!/usr/bin/env bash
# The town level in the staged Tarnhal, reached through the menu (Continue,
# then Play): the scene tree and the shipped ABT's load in the output, no
# missing resource; sky above and level geometry below, moving from one
# second to the next (rain, sky); F8 prints the drawing statistics with draw
# calls and the root box; F2 shows the physics debug view. Click points as in
# tests/gui/menu_e2e.sh.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../core/game_lib.sh"
e2e_begin "$here/$(basename "$0")" "$@"
out="$bin/stdout.txt"

# The night sky: dark but not black, tinted (not the grey clear colour), and
# darker than the fog's beige.
is_sky() {
  local sum=$(($1 + $2 + $3))
  [ "$sum" -gt 30 ] && [ "$sum" -lt 330 ] && { [ "$1" != "$2" ] || [ "$2" != "$3" ]; } && ! is_level "$@"
}
# The town's cobbles, plaster and roofs: warm colours, unlike the grey clear
# colour, the night sky and black.
is_level() { [ "$1" -gt 40 ] && [ "$1" -gt $(($3 + 20)) ]; }

# Pixels of the physics debug view's dark grey grid in a W x H box at X Y of
# a picture; the street there is warm cobbles without it.
grid_in() {
  convert "$1" -crop "$4x$5+$2+$3" +repage \
    -fx "r>0.12&&r<0.3&&g>0.12&&g<0.3&&b>0.12&&b<0.3&&abs(r-b)<0.06" \
    -format "%[fx:int(mean*w*h+0.5)]" info:
}

start_game "$bin" "$scratch/console.txt" Tarnhal
window=$(wait_window)
[ -n "$window" ] || { cat "$bin"/std*.txt 2>/dev/null; fail "no Tarnhal window"; }
expect_pixel 594 390 is_bootup "the boot-up window"
click 400 378 # continue_button
expect_pixel 109 453 is_main "Continue: the main window"
click 228 206 # play_button
# The pointer leaves the picture's middle.
xdotool mousemove --window "$window" 790 590
expect_pixel 400 20 is_sky "the level's sky above"
expect_pixel 400 450 is_level "the level's floor below"
cp "$shot" "$scratch/level.png"
expect_motion moving 100 "the level does not move (rain, sky)"

# A patrol walking through the box can bring a few dark pixels of its own.
[ "$(grid_in "$scratch/level.png" 320 330 220 90)" -lt 400 ] || fail "a grid before F2"

press_key "$window" F8
press_key "$window" F2
grid_shown() {
  import -window "$window" "$scratch/debug.png" 2>/dev/null
  [ "$(grid_in "$scratch/debug.png" 320 330 220 90)" -gt 1000 ]
}
wait_for "$E2E_DEADLINE" grid_shown || fail "F2: no debug grid over the floor"
press_key "$window" F4
wait_exit
[ "$EXIT_STATUS" = 0 ] || { tail -n 40 "$out"; fail "F4 gave status $EXIT_STATUS"; }

for line in "^ *'Scene'" "^ *'WorldGeometry'" "^ *'StaticGeometry'" \
  "^vertex array 0 [1-9][0-9]*\$"; do
  grep -q "$line" "$out" || { cat "$out"; fail "no line '$line'"; }
done
# The town's tree ships built: nothing is built or written at load.
for bad in "Build ABT" "Could not load resource" "not found" "failed to open"; do
  ! grep -q "$bad" "$out" || { grep "$bad" "$out"; fail "a line with '$bad'"; }
done
# F8: the rate, draw calls above 0, then the root box's two corners.
stats=$(grep -n -m1 "^[0-9.e+]* d:[1-9][0-9]* t:[0-9]* tpn:[0-9]* bsw:[0-9]*  bs:[0-9]* [0-9]*\$" "$out" | cut -d: -f1)
[ -n "$stats" ] || { tail -n 20 "$out"; fail "no F8 statistics line with draw calls"; }
corner='^-\?[0-9]*\.[0-9]\{6\},-\?[0-9]*\.[0-9]\{6\},-\?[0-9]*\.[0-9]\{6\}$'
sed -n "$((stats + 1)),$((stats + 2))p" "$out" | grep -c "$corner" | grep -q 2 ||
  { sed -n "$stats,$((stats + 3))p" "$out"; fail "no root box lines after the F8 line"; }
echo "ok"
