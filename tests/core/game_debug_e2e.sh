#!/usr/bin/env bash
# TarnhalD from the staged tree: starts, prints its banner, GL lines and limits,
# shows the cleared frame and ends with status 0 on "q"; reads a configuration
# named on the command line; stops with a non-zero status without one.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/game_lib.sh"
e2e_begin "$here/$(basename "$0")" "$@"

# A normal run.
start_game "$bin" "$scratch/run.txt" TarnhalD
window=$(wait_window)
[ -n "$window" ] || { cat "$scratch/run.txt"; fail "no game window"; }
expect_cleared_frame "$window" "$scratch/frame.png" 800 600
press_key "$window" F4
sleep 1
kill -0 "$GAME_PID" 2>/dev/null || fail "F4 ended the debug build"
press_key "$window" q
wait_exit
status=$EXIT_STATUS
[ "$status" = 0 ] || { cat "$scratch/run.txt"; fail "q gave status $status"; }
expect_banner "$scratch/run.txt" "0, 0, 0, 377"
grep -q "'data/'" "$scratch/run.txt" && fail "the data folder was not added"

# A configuration named on the command line replaces the configuration file.
cat >"$bin/data/small.cfo" <<'CFO'
Window={ width=640; height=480; }
SceneManager={ r_debug=0; }
CFO
start_game "$bin" "$scratch/small.txt" TarnhalD small.cfo
window=$(wait_window)
[ -n "$window" ] || { cat "$scratch/small.txt"; fail "no window with small.cfo"; }
expect_cleared_frame "$window" "$scratch/small.png" 640 480
press_key "$window" q
wait_exit
[ "$EXIT_STATUS" = 0 ] || fail "the run with small.cfo did not end with 0"
grep -q "^No menu: the scene tree has no 'MainGUILayer'" "$scratch/small.txt" || fail "no line for the missing menu"

# An unreadable one falls back to the configuration file.
start_game "$bin" "$scratch/fallback.txt" TarnhalD nothere.cfo
window=$(wait_window)
[ -n "$window" ] || { cat "$scratch/fallback.txt"; fail "no window after the fallback"; }
grep -q "^CFO Document 'nothere.cfo' not found$" "$scratch/fallback.txt" || fail "no loader message for nothere.cfo"
expect_cleared_frame "$window" "$scratch/fallback.png" 800 600
press_key "$window" q
wait_exit
[ "$EXIT_STATUS" = 0 ] || fail "the fallback run did not end with 0"

# Start-up failures stop with their message and a non-zero status.
printf 'SceneManager={}\n' >"$bin/data/nowindow.cfo"
run_to_end "$bin" "$scratch/nowindow.txt" TarnhalD nowindow.cfo
status=$EXIT_STATUS
[ "$status" != 0 ] && [ "$status" != running ] || fail "no Window node gave status $status"
grep -q '^Window configuration node not defined$' "$scratch/nowindow.txt" || fail "no message for the missing Window node"

printf 'Window={}\n' >"$bin/data/noscene.cfo"
run_to_end "$bin" "$scratch/noscene.txt" TarnhalD noscene.cfo
status=$EXIT_STATUS
[ "$status" != 0 ] && [ "$status" != running ] || fail "no SceneManager node gave status $status"
grep -q '^SceneManager configuration node not defined$' "$scratch/noscene.txt" || fail "no message for the missing SceneManager node"

# Start-up files that do not load are named, once each.
mv "$bin/data/system" "$bin/data/system.away"
run_to_end "$bin" "$scratch/nosystem.txt" TarnhalD noscene.cfo
for file in system/white.dds system/tahoma2.glf; do
  count=$(grep -c "^Could not load resource '$file'$" "$scratch/nosystem.txt")
  [ "$count" = 1 ] || { cat "$scratch/nosystem.txt"; fail "$file was reported $count times"; }
done
mv "$bin/data/system.away" "$bin/data/system"

rm "$bin/data/conf_pc_d.cfo"
run_to_end "$bin" "$scratch/noconf.txt" TarnhalD
status=$EXIT_STATUS
[ "$status" != 0 ] && [ "$status" != running ] || fail "a missing configuration gave status $status"
grep -q "^CFO Document 'conf_pc_d.cfo' not found$" "$scratch/noconf.txt" || fail "no loader message"
grep -q '^Could not read configuration file$' "$scratch/noconf.txt" || fail "no configuration message"
echo "ok"
