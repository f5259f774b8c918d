#!/usr/bin/env bash
# The staged game played from a copy that the player cannot write, as an
# unprivileged user when the test runs as root: the town comes up drawn (its
# tree ships built, nothing is written at load), and the output, which cannot
# go to "stdout.txt" there, reaches the terminal.
set -uo pipefail
stage=$1
scratch=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../core/game_lib.sh"
on_own_screen "$here/$(basename "$0")" "$stage" "$scratch"

# Below /tmp, so that the unprivileged user can reach it.
install=$(mktemp -d /tmp/tarnhal-readonly.XXXXXX)
trap 'chmod -R u+w "$install" 2>/dev/null; rm -rf "$install"' EXIT
cp -r "$stage/." "$install/"
# Without the output files that earlier runs of the staged game left there.
rm -f "$install/bin/stdout.txt" "$install/bin/stderr.txt"
chmod -R a+rX,a-w "$install"
bin="$install/bin"
mkdir -p "$scratch"
out="$scratch/console.txt"
shot="$scratch/shot.png"
# Made before the start: whatever the game writes into its folder is newer.
marker="$scratch/started"
touch "$marker"

as_player=()
if [ "$(id -u)" = 0 ]; then
  as_player=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
  # The player must reach the game and every library it links (a root folder
  # closed to others, as in some chroots, leaves nothing to test).
  libs=$(ldd "$bin/Tarnhal" | awk '$3 ~ /^\// {print $3}')
  # shellcheck disable=SC2086
  if ! "${as_player[@]}" /bin/sh -c 'for f; do [ -r "$f" ] || exit 1; done' sh "$bin/Tarnhal" $libs 2>/dev/null; then
    echo "SKIP: the unprivileged user 'nobody' cannot read the game or its libraries here"
    exit 77
  fi
fi
(cd "$bin" && exec "${as_player[@]}" ./Tarnhal >"$out" 2>&1) &
GAME_PID=$!

# The town's cobbles, plaster and roofs: warm colours.
is_level() { [ "$1" -gt 40 ] && [ "$1" -gt $(($3 + 20)) ]; }

window=$(wait_window)
[ -n "$window" ] || { cat "$out"; fail "no Tarnhal window"; }
expect_pixel 594 390 is_bootup "the boot-up window"
click 400 378 # continue_button
expect_pixel 109 453 is_main "Continue: the main window"
click 228 206 # play_button
xdotool mousemove --window "$window" 790 590
expect_pixel 400 450 is_level "the town's floor below"
press_key "$window" F4
wait_exit
[ "$EXIT_STATUS" = 0 ] || { tail -n 40 "$out"; fail "F4 gave status $EXIT_STATUS"; }

[ ! -e "$bin/stdout.txt" ] || fail "stdout.txt was made in the read-only folder"
written=$(find "$install" -newer "$marker" -print -quit)
[ -z "$written" ] || fail "the game wrote into its folder: $written"
grep -q "^vertex array 0 [1-9][0-9]*\$" "$out" || { tail -n 40 "$out"; fail "the town's tree did not load"; }
for bad in "Build ABT" "Could not load resource" "failed to open"; do
  ! grep -q "$bad" "$out" || { grep "$bad" "$out"; fail "a line with '$bad'"; }
done
echo "ok"
