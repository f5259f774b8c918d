#!/usr/bin/env bash
# The heads-up display, the scene dialog and the intro video in the staged
# game, driven with real X input. Click points come from the layouts
# (tools/data/menu_layout.py, hud_layout.py): virtual units x 800 / 1024.
#   Tarnhal: the intro video plays (two shots differ inside its rectangle
#   only); Play shows the bars and the briefing; Start hides it; Escape
#   pauses and resumes; "Leave level" brings the menu back.
#   TarnhalD: the editor's "Load scene" opens the dialog, which enters
#   "scenes/", chooses map.cfo and loads it.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../core/game_lib.sh"
e2e_begin "$here/$(basename "$0")" "$@"

is_pink() { [ "$1" -gt 235 ] && [ "$2" -ge 110 ] && [ "$2" -le 145 ] && [ "$3" -ge 110 ] && [ "$3" -le 145 ]; }
is_dark_red() { [ "$1" -ge 165 ] && [ "$1" -le 190 ] && [ "$2" -lt 30 ] && [ "$3" -lt 30 ]; }
# The health bar's end: dark red when full, pink before the player reports.
is_health() { is_dark_red "$@" || is_pink "$@"; }
not_health() { ! is_health "$@"; }
is_fill() { [ "$1" -ge 75 ] && [ "$1" -le 120 ] && [ "$2" -ge 45 ] && [ "$2" -le 85 ] && [ "$3" -le 45 ]; }
is_border() { [ "$1" -gt 200 ] && [ "$2" -ge 170 ] && [ "$2" -le 235 ] && [ "$3" -ge 110 ] && [ "$3" -le 185 ]; }

# The briefing window: its brown fill and its light top border (pixel rows
# 66..70); SHOWN is 1 or 0. Fails naming WHAT after the deadline.
expect_briefing() {
  local shown=$1 what=$2 fill border
  briefing_is() {
    local now
    import -window "$window" "$shot" 2>/dev/null
    fill=$(pixel "$shot" 600 102)
    border=$(pixel "$shot" 400 68)
    # shellcheck disable=SC2086
    if is_fill $fill && is_border $border; then now=1; else now=0; fi
    [ "$now" = "$shown" ]
  }
  wait_for "$E2E_DEADLINE" briefing_is && return
  cp "$shot" "$scratch/failed.png"
  fail "$what: fill $fill, border $border"
}

# Pixels that differ between two shots outside a box X Y W H.
differ_outside() {
  local box="rectangle $3,$4 $(($3 + $5 - 1)),$(($4 + $6 - 1))"
  convert "$1" -fill black -draw "$box" "$scratch/a.png"
  convert "$2" -fill black -draw "$box" "$scratch/b.png"
  compare -metric AE "$scratch/a.png" "$scratch/b.png" null: 2>&1
}

# --- Tarnhal ---
start_game "$bin" "$scratch/release.txt" Tarnhal
window=$(wait_window)
[ -n "$window" ] || { cat "$bin"/std*.txt 2>/dev/null; fail "no Tarnhal window"; }
xdotool mousemove --window "$window" 790 590
expect_pixel 594 390 is_bootup "the boot-up window"
# The video: virtual (384..640, 244..436), pixels 300..500 x 190..341.
expect_motion video 200 "the video does not play" 300 191 200 150
outside=$(differ_outside "$scratch/video-a.png" "$scratch/video-b.png" 300 190 201 152)
[ "${outside%% *}" = 0 ] || fail "the picture changed outside the video: $outside pixels"

click 400 378 # continue_button
expect_pixel 109 453 is_main "Continue: the main window"
click 228 206 # play_button
# Bars: stamina full (green) and health, ending at virtual x 118.
expect_pixel 86 16 is_green "Play: the stamina bar"
expect_pixel 89 37 is_health "Play: the end of the health bar"
expect_briefing 1 "Play: the briefing"
click 298 261 # exit_intro_button
expect_briefing 0 "Start: the briefing hidden"
press_key "$window" Escape
expect_briefing 1 "Escape: the pause window"
press_key "$window" Escape
expect_briefing 0 "Escape again: the pause window hidden"
press_key "$window" Escape
expect_briefing 1 "Escape: the pause window again"
click 501 261 # exit_level_button
expect_pixel 109 453 is_main "Leave level: the menu"
expect_pixel 89 37 not_health "Leave level: the bars hidden"
press_key "$window" F4
wait_exit
[ "$EXIT_STATUS" = 0 ] || fail "F4 gave status $EXIT_STATUS"

# --- TarnhalD: the scene dialog ---
start_game "$bin" "$scratch/debug.txt" TarnhalD
window=$(wait_window)
[ -n "$window" ] || { cat "$scratch/debug.txt"; fail "no TarnhalD window"; }
expect_pixel 594 390 is_bootup "debug: the boot-up window"
click 400 378
expect_pixel 109 453 is_main "debug: the main window"
open_scenes_folder "$bin"
map=$(row_of "$bin/data/scenes" map.cfo)
click_row "$map"
click 501 347 # open_file_button
expect_pixel 415 237 not_dialog "Open: the dialog hidden"
scene_loaded() { grep -q "^ 'Scene'" "$scratch/debug.txt"; }
wait_for "$E2E_DEADLINE" scene_loaded
press_key "$window" q
wait_exit
grep -q "^ 'Scene'" "$scratch/debug.txt" || { tail -30 "$scratch/debug.txt"; fail "the dialog loaded no scene"; }
echo "ok"
