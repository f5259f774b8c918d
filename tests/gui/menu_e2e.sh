#!/usr/bin/env bash
# The main menu in both staged programs, driven with real X input. Click points
# come from the menu's layout (tools/data/menu_layout.py): virtual units x
# 800 / 1024 in the 800 x 600 window.
#   TarnhalD: the boot-up window first; the cursor follows the pointer;
#   Continue shows the main window; Credits and Close; the editor toggle; Exit
#   ends with status 0; in a second run Play switches to
#   "scenes/enemy_test.cfo", whose arena floor shows in the middle.
#   Tarnhal: Play hides the menu and switches to "scenes/map.cfo".
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../core/game_lib.sh"
e2e_begin "$here/$(basename "$0")" "$@"

# Colour tests on "R G B".
is_grey() { [ "$1" -ge 70 ] && [ "$1" -le 84 ] && [ "$2" -ge 70 ] && [ "$2" -le 84 ] && [ "$3" -ge 70 ] && [ "$3" -le 84 ]; }
# Once the menu is hidden: the level (or the grey clear colour), no menu picture.
not_menu() { ! is_main "$@" && ! is_bootup "$@"; }
is_credits() { [ "$1" -gt 60 ] && [ "$3" -gt 60 ] && [ "$2" -lt 50 ]; } # purple picture
# A button, grey-blue, or orange while it counts as under the pointer (a
# hidden button keeps the state it had when it was hidden).
is_button() {
  { [ "$3" -ge $(($2 - 5)) ] && [ "$1" -gt 50 ] && [ "$2" -gt 50 ]; } ||
    { [ "$1" -gt 150 ] && [ "$2" -gt 80 ] && [ "$3" -lt 80 ]; }
}
# The arena's floor tiles: yellow-brown, unlike the grey clear colour.
is_floor() { [ "$1" -gt 100 ] && [ "$1" -gt $(($3 + 30)) ]; }
is_box() { [ "$3" -gt $(($1 + 30)) ] && [ "$1" -lt 40 ]; }     # framed box, dark blue

# Number of white pixels in a W x H box at X Y of the last shot.
white_in() {
  convert "$shot" -crop "$3x$4+$1+$2" +repage -fx "r>0.85&&g>0.85&&b>0.85" -format "%[fx:int(mean*w*h+0.5)]" info:
}

# --- TarnhalD ---
start_game "$bin" "$scratch/debug.txt" TarnhalD
window=$(wait_window)
[ -n "$window" ] || { cat "$scratch/debug.txt"; fail "no TarnhalD window"; }
expect_pixel 594 390 is_bootup "the boot-up window"
expect_pixel 109 453 is_grey "the main window hidden at start"

# The cursor's tip follows the pointer over the background.
expect_cursor_at() {
  local x=$1 y=$2
  xdotool mousemove --window "$window" "$x" "$y"
  cursor_shown() {
    import -window "$window" "$shot" 2>/dev/null
    [ "$(white_in $((x + 1)) $((y + 2)) 6 10)" -gt 5 ]
  }
  wait_for "$E2E_DEADLINE" cursor_shown && return
  cp "$shot" "$scratch/failed.png"
  fail "no cursor at the pointer ($x, $y)"
}
expect_cursor_at 700 60
expect_cursor_at 700 500
[ "$(white_in 701 62 6 10)" = 0 ] || fail "the cursor stayed behind"

click 400 378 # continue_button
expect_pixel 109 453 is_main "Continue: the main window"
expect_pixel 594 390 is_grey "Continue: the boot-up window hidden"

click 228 269 # credits_button
expect_pixel 422 375 is_credits "Credits: the credits window"
expect_pixel 150 206 is_main "Credits: play_button hidden"
expect_pixel 150 269 is_main "Credits: credits_button hidden"
expect_pixel 150 394 is_main "Credits: exit_button hidden"
expect_pixel 150 331 is_button "Credits: open_editor_button stays"

click 580 362 # credits_close_button
expect_pixel 422 375 is_grey "Close: the credits window hidden"
for y in 206 269 394; do expect_pixel 150 $y is_button "Close: the button at y $y back"; done

click 228 331 # open_editor_button
expect_pixel 422 539 is_box "Editor: the editor window"
click 228 331
expect_pixel 422 539 is_grey "Editor again: the editor window hidden"

click 228 394 # exit_button
wait_exit
[ "$EXIT_STATUS" = 0 ] || { cat "$scratch/debug.txt"; fail "Exit gave status $EXIT_STATUS"; }

# Play in TarnhalD switches to the debug level.
start_game "$bin" "$scratch/debug_play.txt" TarnhalD
window=$(wait_window)
[ -n "$window" ] || { cat "$scratch/debug_play.txt"; fail "no second TarnhalD window"; }
expect_pixel 594 390 is_bootup "debug Play: the boot-up window"
click 400 378
expect_pixel 109 453 is_main "debug Play: the main window"
click 228 206
expect_pixel 109 453 not_menu "debug Play: the menu hidden"
xdotool mousemove --window "$window" 790 590
expect_pixel 400 400 is_floor "debug Play: the arena's floor"
press_key "$window" q
wait_exit
[ "$EXIT_STATUS" = 0 ] || fail "q after Play gave status $EXIT_STATUS"
grep -q "^ 'Scene'\|scenes/enemy_test.cfo" "$scratch/debug_play.txt" || { cat "$scratch/debug_play.txt"; fail "no switch to scenes/enemy_test.cfo"; }

# --- Tarnhal ---
start_game "$bin" "$scratch/release.txt" Tarnhal
window=$(wait_window)
[ -n "$window" ] || { cat "$bin"/std*.txt 2>/dev/null; fail "no Tarnhal window"; }
expect_pixel 594 390 is_bootup "release: the boot-up window"
click 400 378
expect_pixel 109 453 is_main "release: the main window"
click 228 206 # play_button
expect_pixel 109 453 not_menu "Play: the menu hidden"
press_key "$window" F4
wait_exit
[ "$EXIT_STATUS" = 0 ] || fail "F4 after Play gave status $EXIT_STATUS"
# The level's entity lines, or the loader naming the file while it is missing.
grep -q "^ 'Scene'\|scenes/map.cfo" "$bin/stdout.txt" || { cat "$bin/stdout.txt"; fail "no switch to scenes/map.cfo"; }
echo "ok"
