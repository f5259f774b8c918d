#!/usr/bin/env bash
# The player, an item, a switch and its door in the staged TarnhalD, driven
# with real X input (key autorepeat off, so a held key is one press). A copy
# of the debug configuration, named on the command line, rebinds forward to
# "i" and hit to "j", turns the rain off and requires the small level
# e2e/player_level.cfo, seen straight from above: the old forward key moves
# nothing; holding "i" walks the player (F5 before and after) over the item,
# which vanishes, into the switch; holding "j" there turns the switch from red
# to green and slides the door from its closed to its open place; the long
# "open_time" keeps the switch open; "q" ends with status 0.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../core/game_lib.sh"
e2e_begin "$here/$(basename "$0")" "$@"
out="$scratch/console.txt"

cp "$here/e2e/player_level.cfo" "$bin/data/scenes/player_e2e.cfo"
sed -e 's/^\(\s*k_action_forward=\).*/\1i;/' -e 's/^\(\s*k_action_hit=\).*/\1j;/' \
  -e 's/^\(\s*r_particle_rain=\).*/\10;/' \
  -e 's#^\(\s*require=\).*#\1"scenes/player_e2e.cfo";#' \
  "$bin/data/conf_pc_d.cfo" >"$bin/data/player_e2e.cfo"
for key in "k_action_forward=i;" "k_action_hit=j;" "r_particle_rain=0;" 'require="scenes/player_e2e.cfo";'; do
  grep -q "^\s*$key\$" "$bin/data/player_e2e.cfo" || fail "the configuration copy lacks $key"
done
xset r off

# Pixels of a colour in a box "X Y W H" of the last shot. The level's
# colours against the grey clear colour: the item's yellow rings, the
# switch's red (closed) and green (open) textures, the door's brown planks.
count_in() {
  local x y w h
  read -r x y w h <<<"$1"
  convert "$shot" -crop "${w}x$h+$x+$y" +repage -fx "$2" -format "%[fx:int(mean*w*h+0.5)]" info:
}
yellow='r>0.6&&g>0.5&&b<0.3'
red='r>0.35&&r>g+0.2&&r>b+0.2'
green='g>0.3&&g>r+0.15&&g>b+0.15'
brown='r>0.2&&r>g+0.08&&g>b+0.06'
# Places in the 800 x 600 picture, from the fixed camera over (150, 50).
item_box="340 332 50 50"       # the item at (120, 0)
switch_box="520 330 130 50"    # the switch at (300, 0), its lever either side
closed_box="320 520 160 60"    # the door's closed place, (150, -150)
open_box="320 405 160 50"      # its open place, (150, -50)

# Takes shots until the colour count in a box compares with OP (-gt, -lt)
# to LIMIT; fails naming WHAT after the deadline.
expect_count() {
  local what=$1 box=$2 colour=$3 op=$4 limit=$5 n
  count_is() {
    import -window "$window" "$shot" 2>/dev/null
    n=$(count_in "$box" "$colour")
    [ "$n" "$op" "$limit" ]
  }
  wait_for "$E2E_DEADLINE" count_is && return
  cp "$shot" "$scratch/failed.png"
  tail -n 20 "$out"
  fail "$what: $n pixels in the box $box"
}

# The x of the last "pos: x,y" line.
last_x() { grep '^pos: ' "$out" | tail -n1 | sed 's/^pos: \([^,]*\),.*/\1/'; }

# Presses F5 and waits for its line; prints the line.
print_pos() {
  key_answer "$out" F5 '^pos: ' || fail "F5 printed no position"
  grep '^pos: ' "$out" | tail -n1
}

start_game "$bin" "$out" TarnhalD player_e2e.cfo
window=$(wait_window)
[ -n "$window" ] || { cat "$out"; fail "no TarnhalD window"; }
xdotool mousemove --window "$window" 790 590
expect_count "the item at start" "$item_box" "$yellow" -gt 300
expect_count "the closed switch" "$switch_box" "$red" -gt 500
[ "$(count_in "$switch_box" "$green")" -lt 20 ] || fail "the switch is green at start"
expect_count "the closed door" "$closed_box" "$brown" -gt 3000
[ "$(count_in "$open_box" "$brown")" -lt 50 ] || fail "door pixels at the open place at start"

[ "$(print_pos)" = "pos: 0,0" ] || fail "the player does not start at 0,0"
xdotool keydown w
sleep 1
xdotool keyup w
[ "$(print_pos)" = "pos: 0,0" ] || fail "the old forward key moved the player: $(last_x)"

# Forward held until the switch's body stops the player.
xdotool keydown i
at_switch() {
  print_pos >/dev/null
  awk -v x="$(last_x)" 'BEGIN { exit !(x > 260) }'
}
wait_for "$E2E_DEADLINE" at_switch
xdotool keyup i
x=$(last_x)
awk -v x="$x" 'BEGIN { exit !(x > 260 && x < 300) }' || fail "the player walked to x $x, not to the switch"
expect_count "the picked-up item" "$item_box" "$yellow" -lt 5

xdotool keydown j
expect_count "the switch turned" "$switch_box" "$green" -gt 800
xdotool keyup j
expect_count "the door left its closed place" "$closed_box" "$brown" -lt 50
expect_count "the door at its open place" "$open_box" "$brown" -gt 3000
sleep 1
import -window "$window" "$shot" 2>/dev/null
if [ "$(count_in "$switch_box" "$green")" -lt 800 ] || [ "$(count_in "$switch_box" "$red")" -gt 30 ]; then
  cp "$shot" "$scratch/failed.png"
  fail "the switch turned back"
fi

press_key "$window" q
wait_exit
[ "$EXIT_STATUS" = 0 ] || { tail -n 40 "$out"; fail "q gave status $EXIT_STATUS"; }
for line in "^ 'Scene'\$" "^ 'Player'\$" "^ 'Item'\$" "^ 'Trigger'\$" "^ 'Doors'\$"; do
  grep -q "$line" "$out" || { head -n 40 "$out"; fail "no line '$line'"; }
done
for bad in "Could not load resource" "not found" "failed to open"; do
  ! grep -q "$bad" "$out" || { grep "$bad" "$out"; fail "a line with '$bad'"; }
done
echo "ok"
