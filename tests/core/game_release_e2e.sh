#!/usr/bin/env bash
# Tarnhal from the staged tree: writes its output to stdout.txt (no empty
# output file is left behind; a FIFO or a link there is left alone and the
# output stays on the console), shows the cleared frame, ignores "q" and ends
# with status 0 on F4.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/game_lib.sh"
e2e_begin "$here/$(basename "$0")" "$@"

start_game "$bin" "$scratch/console.txt" Tarnhal
window=$(wait_window)
[ -n "$window" ] || { cat "$scratch/console.txt" "$bin"/std*.txt 2>/dev/null; fail "no game window"; }
expect_cleared_frame "$window" "$scratch/frame.png" 800 600
press_key "$window" q
sleep 1
kill -0 "$GAME_PID" 2>/dev/null || fail "q ended the release build"
press_key "$window" F4
wait_exit
status=$EXIT_STATUS
[ "$status" = 0 ] || { cat "$bin"/std*.txt 2>/dev/null; fail "F4 gave status $status"; }

[ -s "$scratch/console.txt" ] && fail "the release build wrote to the console: $(head -n3 "$scratch/console.txt")"
[ -s "$bin/stdout.txt" ] || fail "no stdout.txt with the output"
expect_banner "$bin/stdout.txt" "0, 0, 0, 380"
for f in stdout.txt stderr.txt; do
  if [ -e "$bin/$f" ] && [ ! -s "$bin/$f" ]; then fail "an empty $f was left behind"; fi
done

# A name taken by something other than a regular file is left as it is and
# the output stays on the console: a FIFO would hold the start until a reader
# came, a link would lead the output onto its target.
echo "kept" >"$scratch/target.txt"
for kind in fifo link dangling; do
  rm -f "$bin/stdout.txt" "$bin/stderr.txt" "$scratch/missing.txt"
  case $kind in
  fifo) mkfifo "$bin/stdout.txt" ;;
  link) ln -s "$scratch/target.txt" "$bin/stdout.txt" ;;
  dangling) ln -s "$scratch/missing.txt" "$bin/stdout.txt" ;;
  esac
  start_game "$bin" "$scratch/console-$kind.txt" Tarnhal
  window=$(wait_window)
  [ -n "$window" ] || { kill "$GAME_PID" 2>/dev/null; fail "$kind at stdout.txt: no game window"; }
  expect_cleared_frame "$window" "$scratch/frame-$kind.png" 800 600
  press_key "$window" F4
  wait_exit
  [ "$EXIT_STATUS" = 0 ] || fail "$kind at stdout.txt: F4 gave status $EXIT_STATUS"
  expect_banner "$scratch/console-$kind.txt" "0, 0, 0, 380"
  case $kind in
  fifo) [ -p "$bin/stdout.txt" ] || fail "the FIFO at stdout.txt was replaced" ;;
  link)
    [ -L "$bin/stdout.txt" ] || fail "the link at stdout.txt was replaced"
    [ "$(cat "$scratch/target.txt")" = "kept" ] || fail "the link's target was written" ;;
  dangling)
    [ -L "$bin/stdout.txt" ] || fail "the dangling link at stdout.txt was replaced"
    [ ! -e "$scratch/missing.txt" ] || fail "the dangling link's target was made" ;;
  esac
done
rm -f "$bin/stdout.txt" "$bin/stderr.txt"

# Without the configuration file it stops, with the message in stdout.txt.
rm "$bin/data/conf_pc.cfo"
run_to_end "$bin" "$scratch/noconf.txt" Tarnhal
status=$EXIT_STATUS
[ "$status" != 0 ] && [ "$status" != running ] || fail "a missing configuration gave status $status"
grep -q '^Could not read configuration file$' "$bin/stdout.txt" || fail "no configuration message in stdout.txt"
if [ -e "$bin/stderr.txt" ] && [ ! -s "$bin/stderr.txt" ]; then fail "an empty stderr.txt was left behind"; fi
echo "ok"
