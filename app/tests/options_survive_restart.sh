#!/usr/bin/env bash
# Options survive a restart, played through the real window (a virtual display of 1024 x 768, a
# scratch game folder, a user folder whose settings start windowed at 1024 x 768, sound on
# OpenAL's null driver). The first start opens the options from the main menu and, as a player
# would with the pointer, turns full screen on, sets shadows low and the brightness slider and
# applies them; sets the low sound quality and the music, effects and interface sliders; unticks
# a preference and keeps it; then leaves and chooses "Exit". The settings file holds every choice. The second start runs full screen (the device's
# log line), and each dialog shows the choices again: the options' marks and the sliders' knobs
# read on the screen as they did once chosen. Both starts end with exit code 0, the closing line
# and no ERROR line, and looking at the dialogs changes nothing in the file, byte for byte.
# Every step waits on the debug line its screen writes or on the screen showing the click's
# effect, never on a fixed pause. The screenshots stay in WORK_DIR/options_survive_restart/ to be
# looked at: graphics_chosen.png, audio_chosen.png, preferences_chosen.png from the first start,
# graphics_again.png, audio_again.png, preferences_again.png from the second.
# Usage: options_survive_restart.sh GAME_DIR WORK_DIR
set -euo pipefail
game_dir=$1
work=$2/options_survive_restart
source "$(dirname "$0")/scratch_game.sh"
scratch=$work/game
home=$work/home
make_scratch_game "$game_dir" "$scratch"
rm -rf "$home"
mkdir -p "$home/Quorvath"
rm -f "$work"/*.png "$work"/*.rgb "$work"/*.log
# No measured profile (it would choose full screen): the player's settings are windowed.
# No replay plays behind the menus: the screen then stands still once a menu has slid in.
prepare_walk "$scratch" "$home" 'Width=1024\nHeight=768\n'
settings=$home/Quorvath/settings.ini
screen=$work/screen.rgb

stop_with() {
  kill -KILL "$pid" 2>/dev/null || true
  cat "$work/stderr" "$log" >&2 2>/dev/null || true
  fail "$*"
}


logged() { grep -qxF "$1" "$log" 2>/dev/null; }
wait_for_line() { waiting logged "$1" || stop_with "never logged: $1"; }

# The value of KEY in SECTION of the settings file (sections named in any case, as the game reads
# them).
setting() {
  awk -F= -v section="$1" -v key="$2" '
    /^\[/ { inside = tolower($0) == "[" tolower(section) "]"; next }
    inside && $1 == key { value = substr($0, length(key) + 2) }
    END { print value }' "$settings"
}
stored() { [ "$(setting "$1" "$2")" = "$3" ]; }
# The audio options store their choices while the dialog is open.
wait_for_setting() {
  waiting stored "$@" || stop_with "the settings never held $1 $2=$3 (they hold '$(setting "$1" "$2")')"
}
expect_setting() {
  stored "$@" || { cat "$settings" >&2; fail "$1 $2 is '$(setting "$1" "$2")', not $3"; }
}

click() { xdotool mousemove --window "$window" "$1" "$2" click 1; }

# The screen is read as raw pixels (three bytes a pixel, 1024 a row); a kept look becomes a PNG
# file while the test goes on.
grab() { screen_rgb "$screen"; }
conversions=()
keep() {
  cp "$screen" "$work/$1.rgb"
  (convert -size 1024x768 -depth 8 "rgb:$work/$1.rgb" "$work/$1.png" && rm "$work/$1.rgb") &
  conversions+=($!)
}
kept_to_png() { wait "${conversions[@]}"; }
# The colours of the last look at the points "X:Y" given, one a line.
colours() {
  for point in "$@"; do
    od -An -tu1 -j $(((${point#*:} * 1024 + ${point%:*}) * 3)) -N3 "$screen"
  done
}

# Waits until the box of W x H pixels at X, Y is drawn (not all black) and stays the same between
# two looks: a menu slides in after it is shown and a dialog is drawn the frame after, and clicks
# wait for that. The box keeps clear of the main menu's "Create profile", which pulses while no
# profile exists.
box_sum() { screen_rgb - "$@" | md5sum; }
blank() { head -c $(($1 * $2 * 3)) /dev/zero | md5sum; }
last_box=
still() {
  local now
  now=$(box_sum "$@")
  [ "$now" = "$last_box" ] && [ "$now" != "$(blank "$3" "$4")" ] && return 0
  last_box=$now
  return 1
}
wait_still() {
  last_box=
  waiting still "$@" || stop_with "the screen at $1, $2 never stood still"
  # The whole look it stood still in, which the clicks' probes compare against.
  grab
}

# Clicks at X, Y and waits until the screen at PROBE ("X:Y": the option's mark, the slider's knob)
# differs from the last look: the game took the click. The menus read one button event a frame,
# at the pointer's place then, so the next click waits for this one.
changed() {
  grab
  [ "$(colours "$1")" != "$2" ]
}
click_and_see() {
  local before
  before=$(colours "$3")
  click "$1" "$2"
  waiting changed "$3" "$before" || { keep "$4_stuck"; kept_to_png; stop_with "a click at $1,$2 did not show at $3 ($4)"; }
}

start_game() {
  (cd "$scratch" && exec ./quorvath) 2>"$work/stderr" &
  pid=$!
  waiting first_frame_window || stop_with "the game's window never showed"
}

# "Exit" from the main menu, then the orderly end; the log is kept as WORK_DIR/NAME.log.
exit_game() {
  click "$exit_x" "$exit_y"
  local rc=0
  wait "$pid" || rc=$?
  [ "$rc" -eq 0 ] || { cat "$work/stderr" "$log" >&2; fail "quorvath exited with $rc"; }
  grep -q '^GetStringTime = [0-9]*$' "$log" || { cat "$log" >&2; fail "no closing line, no orderly shutdown"; }
  if grep -q 'ERROR' "$log"; then cat "$log" >&2; fail "the run logged an error"; fi
  mv "$log" "$work/$1.log"
}

# The device's mode: the last "Windowed" or "Fullscreen" of its resets before the main menu.
device_mode() {
  sed -n '1,/^main menu shown$/p' "$log" | grep -x 'Windowed\|Fullscreen' | tail -1
}

# Places at 1024 x 768. The main menu (rows 490 to 760, no profile list): options third, exit
# sixth. The options menu's entries, centred: graphics, audio, gameplay ... back.
options_x=908 options_y=594 exit_x=908 exit_y=690
entry_x=508 graphics_y=353 audio_y=385 gameplay_y=417 back_y=513
# Every probe lies left of or above the click that changes it: the software cursor is drawn with
# its tip at the pointer, over what lies below and right of it.
# The graphics options (510 x 485 at 257, 141): a click on an option's caption, its mark at 315
# (first column) or 615 (third); the brightness slider at 267, 446, whose value is the pointer's
# x less 327 and whose knob (16 wide) starts at 307 + value x 1.15; Back and Apply.
full_screen=(360 203 315:203) windowed_mark=315:221
shadows_low=(640 257 615:257) shadows_best_mark=615:203
brightness=(352 473 343:473) brightness_old_knob=371:473
graphics_back=(545 593) graphics_apply=(636 593)
# The audio options (472 x 418 at 276, 175): the low quality's caption, its mark at 374; the three
# sliders at 326 (value: the pointer's x less 386; knob from 366 + value x 1.15) at 296, 366, 436.
quality_low=(420 264 374:264) quality_high_mark=374:246
music=(456 324 454:324) effects=(411 394 402:394) interface=(471 464 467:462)
audio_back=(652 566)
# The gameplay preferences (500 x 555 at 262, 106): a click on a row's box near its lower right
# corner, its tick at 318; row 7 ("ImplicitUndo", ticked at first); OK and Cancel.
implicit_undo=(324 347 318:341)
preferences_ok=(462 642) preferences_cancel=(548 642)

graphics_probes=("${full_screen[2]}" "$windowed_mark" "${shadows_low[2]}" "$shadows_best_mark" "${brightness[2]}"
                 "$brightness_old_knob")
audio_probes=("${quality_low[2]}" "$quality_high_mark" "${music[2]}" "${effects[2]}" "${interface[2]}")
preferences_probes=("${implicit_undo[2]}")

# Opens the entry at Y of the options menu: its dialog logs NAME and is drawn on rows FIRST to
# FIRST + COUNT, between the columns 250 and 790.
open_dialog() {
  click $entry_x "$1"
  wait_for_line "$2"
  wait_still 250 "$3" 540 "$4"
}

# Each choice is in the settings file.
check_stored() {
  expect_setting Graphix FullScreen 1
  expect_setting Graphix Width 1024
  expect_setting Graphix Height 768
  expect_setting Graphix Gamma 1.250000
  expect_setting Graphix ShadowsLevel 3
  expect_setting Graphix DrawShadows 1
  expect_setting Sound MusicVolume 0.700000
  expect_setting Sound FXVolume 0.250000
  expect_setting Sound GUIVolume 0.850000
  expect_setting Sound Quality 11025
  expect_setting Misc ImplicitUndo 0
}

start_and_open_options() {
  start_game
  xdotool key --window "$window" Escape  # the intro gives way to the main menu
  wait_for_line 'main menu shown'
  waiting main_menu_in_place || stop_with "the main menu never came in place"
  # The menu's lower entries, options to exit.
  wait_still 814 578 200 130
  click $options_x $options_y
  wait_for_line 'options menu shown'
}

leave_options() {
  click $entry_x $back_y
  wait_for_line 'options menu left'
}

# ---- The first start: the choices.
start_and_open_options
[ "$(device_mode)" = Windowed ] || stop_with "the first start is not windowed"

open_dialog $graphics_y 'graphics options shown' 141 485
click_and_see "${full_screen[@]}" full_screen
click_and_see "${shadows_low[@]}" shadows_low
click_and_see "${brightness[@]}" brightness
# The brightness acts and is stored at once.
wait_for_setting Graphix Gamma 1.250000
graphics_chosen=$(colours "${graphics_probes[@]}")
keep graphics_chosen
click "${graphics_apply[@]}"
wait_for_line 'graphics options applied'
[ "$(grep -x 'Windowed\|Fullscreen' "$log" | tail -1)" = Fullscreen ] || stop_with "Apply did not switch to full screen"
click "${graphics_back[@]}"
wait_for_line 'graphics options left'

open_dialog $audio_y 'audio options shown' 175 418
click_and_see "${quality_low[@]}" quality_low
click_and_see "${music[@]}" music
click_and_see "${effects[@]}" effects
click_and_see "${interface[@]}" interface
audio_chosen=$(colours "${audio_probes[@]}")
keep audio_chosen
# A player hears the volumes as the sliders move: the dialog hands them on every 0.3 s.
wait_for_setting Sound MusicVolume 0.700000
wait_for_setting Sound FXVolume 0.250000
wait_for_setting Sound GUIVolume 0.850000
wait_for_setting Sound Quality 11025
click "${audio_back[@]}"
wait_for_line 'audio options left'

open_dialog $gameplay_y 'gameplay preferences shown' 106 555
click_and_see "${implicit_undo[@]}" implicit_undo
preferences_chosen=$(colours "${preferences_probes[@]}")
keep preferences_chosen
click "${preferences_ok[@]}"
wait_for_line 'gameplay preferences kept'

leave_options
exit_game first_start
check_stored
cp "$settings" "$work/settings_first.ini"

# ---- The second start: the same choices, shown.
start_and_open_options
[ "$(device_mode)" = Fullscreen ] || stop_with "the second start does not run full screen"

# The dialog in front shows at the probes what the first start saw once the choices were made.
expect_shown() {
  local name=$1 chosen=$2
  shift 2
  keep "${name}_again"
  local now
  now=$(colours "$@")
  [ "$now" = "$chosen" ] ||
    stop_with "the $name options show other choices at $*: $(tr "\n" " " <<<"$now")(chosen: $(tr "\n" " " <<<"$chosen"))"
}

open_dialog $graphics_y 'graphics options shown' 141 485
expect_shown graphics "$graphics_chosen" "${graphics_probes[@]}"
click "${graphics_back[@]}"
wait_for_line 'graphics options left'

open_dialog $audio_y 'audio options shown' 175 418
expect_shown audio "$audio_chosen" "${audio_probes[@]}"
click "${audio_back[@]}"
wait_for_line 'audio options left'

open_dialog $gameplay_y 'gameplay preferences shown' 106 555
expect_shown preferences "$preferences_chosen" "${preferences_probes[@]}"
click "${preferences_cancel[@]}"
wait_for_line 'gameplay preferences left'

leave_options
exit_game second_start
check_stored
# Showing the dialogs again, their sliders applied and left, wrote nothing new.
cmp -s "$work/settings_first.ini" "$settings" || {
  diff "$work/settings_first.ini" "$settings" >&2
  fail "the second start changed the settings file"
}
rm "$work/settings_first.ini"
kept_to_png
rm -rf "$scratch" "$home" "$screen"
