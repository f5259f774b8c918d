# Shared steps of the end-to-end tests of the staged game. Sourced by the
# *_e2e.sh scripts, which run under a screen of their own (tools/with-xvfb).

fail() { echo "FAIL: $*" >&2; exit 1; }

# How long one wait for a state may take before it fails, in seconds:
# generous, since a loaded 2-core machine runs the sanitized game at a few
# frames per second. A wait that is met returns at once.
E2E_DEADLINE=${E2E_DEADLINE:-120}

# Runs COMMAND [ARGS] every quarter second until it succeeds; false when it
# still fails after SECONDS.
wait_for() {
  local end=$((SECONDS + $1))
  shift
  while :; do
    "$@" && return 0
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.25
  done
}

# True when FILE holds more lines matching PATTERN than COUNT.
more_lines() { [ "$(grep -c -- "$2" "$1" 2>/dev/null)" -gt "$3" ]; }

# Presses KEY (in the focused window, the pointer left alone) and waits until
# FILE holds a new line matching PATTERN; false after the deadline. Keys are
# handled in the order they were pressed, so a key whose answer is awaited
# this way is also a barrier: every key pressed before it has been handled.
key_answer() {
  local file=$1 key=$2 pattern=$3 before
  before=$(grep -c -- "$pattern" "$file" 2>/dev/null)
  xdotool key "$key"
  wait_for "$E2E_DEADLINE" more_lines "$file" "$pattern" "${before:-0}"
}

# Runs SCRIPT ARGS again on an Xvfb screen of its own, unless it already runs
# on one; then the caller goes on with silent sound.
on_own_screen() {
  local script=$1
  shift
  if [ -z "${TARNHAL_E2E_SCREEN:-}" ]; then
    cd "${TARNHAL_SOURCE_DIR:-$(dirname "$script")/../..}" || exit 1
    TARNHAL_E2E_SCREEN=1 exec tools/with-xvfb bash "$script" "$@"
  fi
  export SDL_AUDIODRIVER=dummy
}

# Copies the staged tree into a fresh scratch folder.
stage_copy() {
  local stage=$1 scratch=$2
  rm -rf "$scratch"
  mkdir -p "$scratch"
  cp -r "$stage/." "$scratch/"
}

# The start of a game test: its own X screen, then a fresh copy of the stage
# in the scratch folder. Sets stage, scratch, bin (the copy's bin/) and shot.
e2e_begin() {
  local script=$1
  stage=$2
  scratch=$3
  on_own_screen "$script" "$stage" "$scratch"
  stage_copy "$stage" "$scratch"
  bin="$scratch/bin"
  shot="$scratch/shot.png"
}

# Colours (R G B) that several tests look for: the main window's green picture,
# the boot-up window's dark blue, and the HUD's green stamina bar.
is_main() { [ "$2" -gt 70 ] && [ "$2" -gt $(($3 + 20)) ]; }
is_bootup() { [ "$3" -gt 90 ] && [ "$1" -lt 50 ]; }
is_green() { [ "$1" -lt 30 ] && [ "$2" -ge 165 ] && [ "$2" -le 190 ] && [ "$3" -lt 30 ]; }

# Starts PROGRAM [ARGS] in BIN with its console output in OUT; sets GAME_PID.
start_game() {
  local bin=$1 out=$2 program=$3
  shift 3
  (cd "$bin" && exec "./$program" "$@" >"$out" 2>&1) &
  GAME_PID=$!
}

# The id of the game's window once it is mapped, or empty after TIMEOUT s.
# Polls: a search can fail outright when a window vanishes while it runs.
wait_window() {
  local end=$((SECONDS + ${1:-$E2E_DEADLINE})) id
  while :; do
    id=$(xdotool search --onlyvisible --name '^Orlec$' 2>/dev/null | head -n1)
    [ -n "$id" ] && { echo "$id"; return; }
    [ "$SECONDS" -lt "$end" ] || return
    sleep 0.2
  done
}

# Waits up to TIMEOUT s for GAME_PID to end and sets EXIT_STATUS to its exit
# status, or to "running" (after killing it) when it did not end. Must run in
# the shell that started the game, not in a subshell.
wait_exit() {
  local end=$((SECONDS + ${1:-$E2E_DEADLINE}))
  while kill -0 "$GAME_PID" 2>/dev/null && [ "$SECONDS" -lt "$end" ]; do
    sleep 0.1
  done
  if kill -0 "$GAME_PID" 2>/dev/null; then
    kill "$GAME_PID" 2>/dev/null || true
    wait "$GAME_PID" 2>/dev/null || true
    EXIT_STATUS=running
    return
  fi
  EXIT_STATUS=0
  wait "$GAME_PID" || EXIT_STATUS=$?
}

# Runs a program that must stop during start-up; sets EXIT_STATUS.
run_to_end() {
  local bin=$1 out=$2 program=$3
  shift 3
  start_game "$bin" "$out" "$program" "$@"
  wait_exit
}

# "R G B" of the pixel at X Y of a picture file.
pixel() {
  convert "$1" -format "%[fx:int(255*p{$2,$3}.r)] %[fx:int(255*p{$2,$3}.g)] %[fx:int(255*p{$2,$3}.b)]" info:
}

# Why a picture of WIDTHxHEIGHT does not show the cleared grey frame; empty
# when it does. Sampled along the edges: the start menu covers the middle.
cleared_frame_problem() {
  local shot=$1 width=$2 height=$3 size p
  size=$(identify -format '%wx%h' "$shot" 2>/dev/null)
  [ "$size" = "${width}x${height}" ] || { echo "screenshot is $size, not ${width}x${height}"; return; }
  for p in "10 10" "$((width / 2)) 10" "$((width - 10)) $((height - 10))"; do
    read -r r g b <<<"$(pixel "$shot" $p)"
    for c in $r $g $b; do
      [ "$c" -ge 74 ] && [ "$c" -le 79 ] || { echo "pixel ($p) is $r $g $b, not the grey clear colour"; return; }
    done
  done
}

# Takes screenshots of WINDOW into SHOT until one shows the cleared frame of
# WIDTHxHEIGHT; fails after the deadline. The first frame comes after a few
# ticks, later on a loaded machine.
expect_cleared_frame() {
  local window=$1 shot=$2 width=$3 height=$4 end=$((SECONDS + E2E_DEADLINE)) problem
  while :; do
    import -window "$window" "$shot" 2>/dev/null
    problem=$(cleared_frame_problem "$shot" "$width" "$height")
    [ -z "$problem" ] && return
    [ "$SECONDS" -lt "$end" ] || break
    sleep 0.5
  done
  fail "$problem"
}

# Presses KEY in the game's window with real X input.
press_key() {
  local window=$1 key=$2
  xdotool mousemove --window "$window" 20 20
  sleep 0.2
  xdotool key "$key"
}

# Checks the banner, then the shader profiles, the GL lines, the limits and
# the closing rule, in this order, in an output file.
expect_banner() {
  local out=$1 version=$2
  [ "$(sed -n 1p "$out")" = "Tarnhal" ] || fail "first line is not the product name: $(head -n3 "$out")"
  [ "$(sed -n 2p "$out")" = "Version: $version" ] || fail "no version line $version"
  [ "$(sed -n 3p "$out")" = "========================================" ] || fail "no rule under the banner"
  local line at last=3
  for line in "Using 'arbvp1', 'arbfp1'\$" "Vendor: " "Renderer: " "Version: " \
    " MAX_ANISOTROPY [0-9.]*\$" " MULTISAMPLE [0-9]*\$" " MAX_TEXTURE_UNITS [0-9]*\$" \
    " MAX_ELEMENTS_VERTICES [0-9]*\$" " MAX_ELEMENTS_INDICES [0-9]*\$" \
    "========================================\$"; do
    # Searched only below the line found before it.
    at=$(tail -n +$((last + 1)) "$out" | grep -n -m1 "^$line" | cut -d: -f1)
    [ -n "$at" ] || fail "no line '$line' after line $last of the output"
    last=$((last + at))
  done
  [ "$(grep -c '^========================================$' "$out")" = 2 ] || fail "the closing rule is missing"
}

# Clicks at X Y of the game's window ($window).
click() {
  xdotool mousemove --window "$window" "$1" "$2"
  sleep 0.3
  xdotool click 1
}

# Waits until the pixel at X Y of the window ($window, shot into $shot) passes
# TEST; after the deadline keeps the last shot as $scratch/failed.png, shows
# the end of the game's output ($out) when there is one, and fails naming WHAT.
expect_pixel() {
  local x=$1 y=$2 test=$3 what=$4 end=$((SECONDS + E2E_DEADLINE)) rgb
  while :; do
    import -window "$window" "$shot" 2>/dev/null
    rgb=$(pixel "$shot" "$x" "$y")
    # shellcheck disable=SC2086
    $test $rgb && return
    [ "$SECONDS" -lt "$end" ] || break
    sleep 0.5
  done
  cp "$shot" "$scratch/failed.png"
  [ -n "${out:-}" ] && tail -n 40 "$out" 2>/dev/null
  fail "$what: pixel ($x, $y) is $rgb"
}

# Pixels that differ between two pictures, or inside their box X Y W H.
differ() {
  if [ $# -gt 2 ]; then
    convert "$1" -crop "$5x$6+$3+$4" +repage "$scratch/differ-a.png"
    convert "$2" -crop "$5x$6+$3+$4" +repage "$scratch/differ-b.png"
    set -- "$scratch/differ-a.png" "$scratch/differ-b.png"
  fi
  compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1
}

# Takes shots of the window ($window) into NAME-a.png and NAME-b.png in
# $scratch until more than LIMIT pixels differ between two in a row (inside
# the box X Y W H when given): the picture moves. Fails naming WHAT.
expect_motion() {
  local name=$1 limit=$2 what=$3 end=$((SECONDS + E2E_DEADLINE)) moved
  shift 3
  import -window "$window" "$scratch/$name-a.png" 2>/dev/null
  while :; do
    sleep 0.3
    import -window "$window" "$scratch/$name-b.png" 2>/dev/null
    moved=$(differ "$scratch/$name-a.png" "$scratch/$name-b.png" "$@")
    [ "${moved:-0}" -gt "$limit" ] 2>/dev/null && return
    [ "$SECONDS" -lt "$end" ] || break
    cp "$scratch/$name-b.png" "$scratch/$name-a.png"
  done
  fail "$what: $moved pixels differ"
}

# The scene dialog's rows for folder DIR: "../", the folders (listed
# case-blind A to Z) reversed, then the files.
rows() {
  local dir=$1
  echo "../"
  (cd "$dir" && LC_ALL=C ls -1 | sort -f | while read -r n; do [ -d "$n" ] && echo "$n/"; done) | tac
  (cd "$dir" && LC_ALL=C ls -1 | sort -f | while read -r n; do [ -d "$n" ] || echo "$n"; done)
}
# The number of the row NAME in folder DIR's listing.
row_of() { rows "$1" | grep -nx -- "$2" | cut -d: -f1; }
# Clicks row N of the scene dialog's list, whose top is at virtual y 164, 13
# units a row, 100 units left of its centre; then waits until the dialog's
# title, which names the folder and the chosen file, changes: the folder
# entered or the file chosen.
click_row() {
  local y=$(((1705 + 130 * ($1 - 1)) * 600 / 7680))
  import -window "$window" "$scratch/list-before.png" 2>/dev/null
  click 501 "$y"
  title_changed() {
    import -window "$window" "$scratch/list-after.png" 2>/dev/null
    [ "$(differ "$scratch/list-before.png" "$scratch/list-after.png" 408 103 340 12)" -gt 10 ]
  }
  wait_for "$E2E_DEADLINE" title_changed || fail "the dialog's title did not answer a click on row $1"
}

# The scene dialog's colours: its blue window and everything else.
is_dialog() { [ "$3" -gt $(($1 + 30)) ] && [ "$1" -lt 40 ]; }
not_dialog() { ! is_dialog "$@"; }

# From the main window of the TarnhalD in BIN: Editor, Load scene, then the
# "scenes/" row, so that the dialog lists the scene files.
open_scenes_folder() {
  local bin=$1 scenes
  click 228 331 # open_editor_button
  click 501 511 # load_scene_button
  expect_pixel 415 237 is_dialog "Load scene: the dialog"
  scenes=$(row_of "$bin/data" scenes/)
  [ -n "$scenes" ] || fail "no scenes/ row"
  click_row "$scenes"
}
