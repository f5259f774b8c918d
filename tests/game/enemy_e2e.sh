#!/usr/bin/env bash
# An enemy patrols, sees, chases and kills the player in the staged TarnhalD,
# watched from above. A copy of the debug configuration, named on the command
# line, turns the rain off and requires the small level e2e/enemy_level.cfo.
# Screenshots find the enemy by its blue uniform: at its first waypoint, then
# at the next one (patrol), then at the player (sight, chase). F5 prints
# "pos: " while the player lives; the strikes, -5 every 2 s, kill it within
# 60 s of contact, and the lines stop (attack). "q" ends with status 0.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../core/game_lib.sh"
e2e_begin "$here/$(basename "$0")" "$@"
out="$scratch/console.txt"

cp "$here/e2e/enemy_level.cfo" "$bin/data/scenes/enemy_e2e.cfo"
sed -e 's/^\(\s*r_particle_rain=\).*/\10;/' \
  -e 's#^\(\s*require=\).*#\1"scenes/enemy_e2e.cfo";#' \
  "$bin/data/conf_pc_d.cfo" >"$bin/data/enemy_e2e.cfo"
for key in "r_particle_rain=0;" 'require="scenes/enemy_e2e.cfo";'; do
  grep -q "^\s*$key\$" "$bin/data/enemy_e2e.cfo" || fail "the configuration copy lacks $key"
done
xset r off

# Pixels of the enemy's blue uniform in each box "X Y W H" of the last shot,
# in one run of convert (a loaded machine starts processes slowly); the
# player, the shadow and the grey clear colour have none.
blue_in() {
  local box x y w h args=()
  for box in "$@"; do
    read -r x y w h <<<"$box"
    args+=(\( mpr:shot -crop "${w}x$h+$x+$y" +repage -fx 'b>0.25&&b>r+0.15&&b>g+0.1'
      -format "%[fx:int(mean*w*h+0.5)] " -write info:- \))
  done
  # shellcheck disable=SC2046
  echo $(convert "$shot" -write mpr:shot +delete "${args[@]}" null:)
}
# Places in the 800 x 600 picture, from the fixed camera over (310, 290).
first_box="375 175 80 80"   # the first waypoint, (320, 360)
next_box="490 175 80 80"    # the next one, (420, 360)
player_box="227 360 100 90" # the player at (200, 200)

# Takes shots until the enemy shows in the box AT and in neither of the boxes
# AWAY1, AWAY2; fails naming WHAT after the deadline.
expect_enemy() {
  local what=$1 at=$2 away1=$3 away2=$4
  local counts
  enemy_there() {
    import -window "$window" "$shot" 2>/dev/null
    read -r -a counts <<<"$(blue_in "$at" "$away1" "$away2")"
    [ "${counts[0]:-0}" -gt 100 ] && [ "${counts[1]:-0}" -lt 10 ] && [ "${counts[2]:-0}" -lt 10 ]
  }
  wait_for "$E2E_DEADLINE" enemy_there && return
  cp "$shot" "$scratch/failed.png"
  tail -n 20 "$out"
  fail "$what: blue pixels ${counts[0]} at $at, ${counts[1]} at $away1, ${counts[2]} at $away2"
}

pos_lines() { grep -c '^pos: ' "$out"; }
# Presses F5, then F8, whose statistics line the level's empty world geometry
# prints whether the player lives or not; once that line is there, F5 has
# been handled too: true when it printed a "pos: " line.
pos_printed() {
  local before
  before=$(pos_lines)
  xdotool key F5
  key_answer "$out" F8 " d:[0-9]* t:" || fail "F8 printed no statistics"
  [ "$(pos_lines)" -gt "$before" ]
}

start_game "$bin" "$out" TarnhalD enemy_e2e.cfo
window=$(wait_window)
[ -n "$window" ] || { cat "$out"; fail "no TarnhalD window"; }
xdotool mousemove --window "$window" 790 590
expect_enemy "the enemy at its first waypoint" "$first_box" "$next_box" "$player_box"
pos_printed || fail "no F5 line while the player lives"
[ "$(grep '^pos: ' "$out" | tail -n1)" = "pos: 200,200" ] || fail "the player is not at 200,200"
expect_enemy "patrol: the enemy at the next waypoint" "$next_box" "$first_box" "$player_box"
expect_enemy "sight and chase: the enemy at the player" "$player_box" "$first_box" "$next_box"
contact=$SECONDS
pos_printed || fail "no F5 line at contact"

# Attack: the player lives through about 40 s of strikes (game time, which a
# loaded machine stretches: the deadline is only there to end a hung test).
while pos_printed; do
  [ $((SECONDS - contact)) -le $((3 * E2E_DEADLINE)) ] || fail "the player still lives $((SECONDS - contact)) s after contact"
  sleep 1
done
echo "the player died $((SECONDS - contact)) s after contact"
# Game time never runs ahead of the clock; the shot that saw the contact may
# have come a few seconds late.
[ $((SECONDS - contact)) -ge 30 ] || fail "the player died after $((SECONDS - contact)) s, too soon for -5 every 2 s"
! pos_printed || fail "F5 printed a line after the player died"
import -window "$window" "$shot" 2>/dev/null
[ "$(blue_in "$player_box")" -gt 100 ] || fail "the enemy left the dead player"

press_key "$window" q
wait_exit
[ "$EXIT_STATUS" = 0 ] || { tail -n 40 "$out"; fail "q gave status $EXIT_STATUS"; }
for line in "^ 'Scene'\$" "^  'StaticGeometry'\$" "^ 'Player'\$" "^ 'EnemyPoliceDude'\$" "^ 'WorldGeometry'\$"; do
  grep -q "$line" "$out" || { head -n 40 "$out"; fail "no line '$line'"; }
done
for bad in "Could not load resource" "not found" "failed to open"; do
  ! grep -q "$bad" "$out" || { grep "$bad" "$out"; fail "a line with '$bad'"; }
done
echo "ok"
