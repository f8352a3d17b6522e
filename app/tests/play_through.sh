#!/usr/bin/env bash
# A hot-seat game on the sample planet played through the real window (a virtual display of
# 1024 x 768, a scratch game folder and user folder, sound on OpenAL's null driver), the way a
# player walks it: the intro skipped by a key, the main menu's hot-seat entry, the name typed, the
# Ridavezu duel started with Enter (the test's copy of the scenario, fixtures/ridavezu.scl), the
# hot-seat notice and the combat tip answered by key; side 1 jumps the camera through the minimap,
# selects its artillery and moves it one hex; the combat phase is ended with Enter and its two
# warnings answered by key; in the deployment phase a click on a marked hex chooses Vardun, the
# new-unit chooser's light bot is bought and set up there; in the disclose phase Kell Marsh is
# disclosed and its money spent, and the turn ends; side 2 watches side 1's turn to its end,
# answering its notices by key, until its own combat phase begins; the game is left through the
# quick menu, and "Exit" of the main menu ends the program: exit code 0, no ERROR line.
#
# Every step waits on the debug line the game writes (a phase begins, a command is applied, a tip
# shows, the camera stands still), never on a fixed pause. Hexes are found, not guessed: hex_pixel
# projects them with the scene's own camera from the camera the game logged, and the hovered hex's
# debug line is checked before a click. Pixel checks: the undo button looks disabled with nothing
# moved and enabled after the move; the artillery's old and new hexes and the bought unit's hex
# changed on the screen.
# The screenshots stay in WORK_DIR/play_through/ to be looked at: turn_start_side1.png,
# unit_selected.png, unit_moved.png, deployment.png, unit_bought.png, disclosed.png,
# turn_start_side2.png, side1_moves_shown.png, side2_combat.png.
# Usage: play_through.sh GAME_DIR WORK_DIR HEX_PIXEL
set -euo pipefail
game_dir=$1
work=$2/play_through
hex_pixel=$3
fixtures=$(cd "$(dirname "$0")/fixtures" && pwd)
source "$(dirname "$0")/scratch_game.sh"
scratch=$work/game
home=$work/home
make_scratch_game "$game_dir" "$scratch"
make_user_folder "$home"
# The test's copy of the duel replaces the sample one in the scratch folder.
rm -f "$scratch/scenarios/net/ridavezu.scl"
cp "$fixtures/ridavezu.scl" "$scratch/scenarios/net/ridavezu.scl"
# No replay behind the menus, no quality detection (it would choose full screen), no intro.
rm -f "$work"/*.png "$work"/*.rgb
prepare_walk "$scratch" "$home" 'Width=1024\nHeight=768\n'
screen=$work/screen.rgb

stop_with() {
  import -window root "$work/failed.png" 2>/dev/null || true
  kill -KILL "$pid" 2>/dev/null || true
  cat "$work/stderr" "$log" >&2 2>/dev/null || true
  fail "$*"
}

count_of() { grep -cxF "$1" "$log" 2>/dev/null || true; }
logged() { [ "$(count_of "$1")" -ge "${2:-1}" ]; }
wait_for_line() { waiting logged "$1" "${2:-1}" || stop_with "never logged: $1"; }
# Lines that start with a text, counted, and the last of them.
count_starting() { grep -c "^$1" "$log" 2>/dev/null || true; }
last_starting() { grep "^$1" "$log" | tail -1; }
more_starting() { [ "$(count_starting "$1")" -gt "$2" ]; }

keys() { xdotool key --window "$window" "$@"; }
point() { xdotool mousemove --window "$window" "$1" "$2"; }
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; }

# The screen as raw pixels (three bytes a pixel, 1024 a row); a shot becomes a PNG file.
grab() { import -window root -depth 8 "rgb:$screen"; }
shot() {
  grab
  convert -size 1024x768 -depth 8 "rgb:$screen" "$work/$1.png"
}
# The brightness (0 to 255) of the brightest pixel in the box of W x H pixels at X, Y of the last
# look.
brightest() {
  convert -size 1024x768 -depth 8 "rgb:$screen" -crop "$3x$4+$1+$2" -colorspace gray -format '%[fx:int(maxima*255)]' info:
}
# How much the box of 24 x 24 pixels around X, Y differs between two kept looks (0 to 255).
box_difference() {
  local crop="24x24+$(($3 - 12))+$(($4 - 12))"
  convert -size 1024x768 -depth 8 "rgb:$1" -crop "$crop" "$work/box_a.png"
  convert -size 1024x768 -depth 8 "rgb:$2" -crop "$crop" "$work/box_b.png"
  compare -metric MAE "$work/box_a.png" "$work/box_b.png" null: 2>&1 | sed 's/.*(\(.*\)).*/\1/' |
    awk '{ print int($1 * 255) }'
  rm -f "$work/box_a.png" "$work/box_b.png"
}

# The main menu slides in after it is shown, and a click before it stands still is lost: waits
# until the rows of its entries are drawn (not all black) and stay the same between two looks.
menu_rows() {
  grab
  dd if="$screen" bs=3072 skip=540 count=170 2>/dev/null | md5sum
}
blank_rows=$(head -c $((3072 * 170)) /dev/zero | md5sum)
last_menu=
menu_still() {
  local now
  now=$(menu_rows)
  [ "$now" = "$last_menu" ] && [ "$now" != "$blank_rows" ] && return 0
  last_menu=$now
  return 1
}
wait_menu_still() {
  last_menu=
  waiting menu_still || stop_with "the main menu never stood still"
}

# Waits until the box of W x H pixels at X, Y stays the same between two looks: the quick menu
# slides in, and a click on it before it stands is lost (a box of its entry, over still ground).
region_sum() { import -window root -crop "$3x$4+$1+$2" -depth 8 rgb:- | md5sum; }
last_region=
region_still() {
  local now
  now=$(region_sum "$@")
  [ "$now" = "$last_region" ] && return 0
  last_region=$now
  return 1
}
wait_region_still() {
  last_region=
  waiting region_still "$@" || stop_with "the screen at $1, $2 never stood still"
}

# The COUNT-th showing of tip ID, answered with KEY; the answer the game took is checked when given.
answer_tip() {
  wait_for_line "tip $1 shown" "$3"
  keys "$2"
  waiting more_starting "tip $1 answered " $(($3 - 1)) || stop_with "tip $1 was never answered"
  [ -z "${4:-}" ] || [ "$(last_starting "tip $1 answered ")" = "tip $1 answered $4" ] ||
    stop_with "tip $1: $(last_starting "tip $1 answered "), not $4"
}

# The camera the game logged last, as it stood still; waits for a new one after COUNT lines.
camera=
wait_for_camera() {
  waiting more_starting 'camera still: ' "$1" || stop_with "the camera never stood still"
  camera=$(last_starting 'camera still: ')
  camera=${camera#camera still: }
}
# The pixel of a hex for the last camera ("X Y").
pixel_of() {
  local at
  at=$(cd "$scratch" && "$hex_pixel" sample_planet.map "$camera" "$1" "$2") || stop_with "no pixel for hex $1 $2"
  [ "$at" != off ] || stop_with "hex $1 $2 is out of view"
  echo "$at"
}
# Points at the hex and waits until the game says it is the hovered one.
hovered_is() { [ "$(last_starting 'hovered hex ')" = "hovered hex $1 $2" ]; }
point_at_hex() {
  local at
  at=$(pixel_of "$1" "$2")
  point ${at% *} ${at#* }
  waiting hovered_is "$1" "$2" || stop_with "pointing at ${at} hovers '$(last_starting 'hovered hex ')', not hex $1 $2"
}

(cd "$scratch" && exec ./quorvath) 2>"$work/stderr" &
pid=$!
waiting first_frame_window || stop_with "the game's window never showed"

# ---- 1. From the main menu to the hot-seat game -------------------------------------------------
keys Escape
wait_for_line 'main menu shown'
wait_menu_still
click 908 594
wait_for_line 'name dialog shown'
keys T e s t e r Return
wait_for_line 'single-player screen shown (kind 32)'
# The first of the listed scenarios is the duel; Enter starts it.
keys Return
wait_for_line 'GAME TYPE: HOT-SEAT GAME'
cameras=$(count_starting 'camera still: ')
wait_for_line 'tip 1 shown'
wait_for_camera 0
shot turn_start_side1
answer_tip 1 Return 1 0

# ---- 2. Side 1's first turn: select the artillery and move it ------------------------------------
answer_tip 24 space 1 0
wait_for_line 'phase 2 of side 1 begins'
# The undo button with nothing moved: its arrow on the right panel is grey, once a unit has moved
# it is white.
grab
undo_disabled=$(brightest 955 682 30 18)
[ "$undo_disabled" -lt 160 ] || stop_with "the undo button looks enabled with nothing moved ($undo_disabled)"
# The minimap's jump brings the camera over Vardun's units.
cameras=$(count_starting 'camera still: ')
click 785 95
wait_for_camera "$cameras"
point_at_hex 6 10
xdotool click --window "$window" 1
shot unit_selected
cp "$screen" "$work/before_move.rgb"
point_at_hex 6 12
xdotool click --window "$window" 1
wait_for_line 'command applied: type 1, unit 4, target 0, phase 2'
old_at=$(pixel_of 6 10)
new_at=$(pixel_of 6 12)
# The artillery drives over: its old hex and its new one change on the screen.
old_changed=0
new_changed=0
moved_over() {
  grab
  old_changed=$(box_difference "$work/before_move.rgb" "$screen" ${old_at% *} ${old_at#* })
  new_changed=$(box_difference "$work/before_move.rgb" "$screen" ${new_at% *} ${new_at#* })
  [ "$old_changed" -ge 8 ] && [ "$new_changed" -ge 8 ]
}
waiting moved_over ||
  stop_with "the artillery was not seen leaving hex 6 10 ($old_changed) for hex 6 12 ($new_changed)"
shot unit_moved
undo_enabled=$(brightest 955 682 30 18)
[ "$undo_enabled" -ge 200 ] ||
  stop_with "the undo button does not look enabled after the move ($undo_disabled, then $undo_enabled)"
rm -f "$work/before_move.rgb"

# End of the combat phase with Enter (the pointer over the battlefield gives the screen the
# keyboard): the idle-attacker warning and the forgotten-unit warning end the phase by key.
point 400 300
keys Return
wait_for_line 'OnEndCombat'
answer_tip 5 Return 1 3
answer_tip 43 Return 1 3
wait_for_line 'phase 5 of side 1 begins'
answer_tip 26 Escape 1
# The right panel shows the deployment phase once the tip has gone.
wait_region_still 845 430 170 330
shot deployment

# Deployment: a click on a marked hex of Vardun chooses the country, the new-unit chooser slides
# in, its first type (the light bot) is chosen and set up on the hex.
cameras=$(count_starting 'camera still: ')
wait_for_camera 0
point_at_hex 7 13
xdotool click --window "$window" 1
wait_for_line 'new-unit chooser: its items stand'
click 50 90
wait_for_line 'new-unit chooser: type 13 chosen'
grab
cp "$screen" "$work/before_setup.rgb"
point_at_hex 7 13
xdotool click --window "$window" 1
wait_for_line 'command applied: type 3, unit 5, target 0, phase 5'
setup_at=$(pixel_of 7 13)
setup_changed=0
set_up_there() {
  grab
  setup_changed=$(box_difference "$work/before_setup.rgb" "$screen" ${setup_at% *} ${setup_at#* })
  [ "$setup_changed" -ge 8 ]
}
waiting set_up_there || stop_with "the light bot was not seen at hex 7 13 ($setup_changed)"
shot unit_bought
rm -f "$work/before_setup.rgb"

# The deployment phase ends with Enter; in the disclose phase its tip is skipped by key, a click on
# a hex of Kell Marsh, Vardun's secret ally, asks whether to disclose it (Enter: yes), and its
# money buys two light bots on its marked hexes; the tip that the money is spent ends the phase by
# key, and the turn ends.
point 400 300
keys Return
wait_for_line 'phase 4 of side 1 begins'
answer_tip 21 Escape 1
point_at_hex 7 15
xdotool click --window "$window" 1
answer_tip 23 Return 1 17
wait_for_line 'command applied: type 32, unit 0, target 0, phase 4'
wait_for_line 'new-unit chooser: its items stand' 2
click 50 90
wait_for_line 'new-unit chooser: type 13 chosen' 2
point_at_hex 7 15
xdotool click --window "$window" 1
wait_for_line 'command applied: type 3, unit 6, target 0, phase 4'
point_at_hex 7 17
xdotool click --window "$window" 1
wait_for_line 'command applied: type 3, unit 7, target 0, phase 4'
shot disclosed
answer_tip 17 Return 1 3
wait_for_line 'command applied: type 64, unit 0, target 0, phase 6'
wait_for_line 'tip 1 shown' 2
shot turn_start_side2
answer_tip 1 Return 2 0
wait_for_line 'Show Movement'

# ---- 3. Side 2 watches side 1's turn: every move is shown, each notice answered by key ---------
wait_for_line 'command applied: type 1, unit 4, target 0, phase 7'
shot side1_moves_shown
# The notices of what side 1 did to a country (taken over, disclosed) come as tips during the
# display; each is answered as it shows, until side 2's combat phase begins.
watch_display() {
  logged 'phase 2 of side 2 begins' && return 0
  local answered
  answered=$(count_starting 'tip [0-9]* answered ')
  if [ "$(count_starting 'tip [0-9]* shown')" -gt "$answered" ]; then
    keys Return
    waiting more_starting 'tip [0-9]* answered ' "$answered" || return 1
  fi
  return 1
}
waiting watch_display || stop_with "side 1's turn was never shown to its end"
[ "$(count_starting 'tip 20 shown')" -eq 1 ] || stop_with "side 2 was not told of Kell Marsh's disclosure"
answer_tip 24 space 2 0
shot side2_combat

# ---- Leaving: the quick menu's "Exit to menu", confirmed by key; the main menu's "Exit" -----------
point 400 300
keys Escape
# Eight entries now that the turn's autosave can be loaded; "Exit to menu" is the seventh.
wait_for_line 'quick menu shown (8 entries)'
wait_region_still 418 457 180 24
click 506 469
wait_for_line 'message box made'
# Its OK is clicked once the box stands: keys typed while the quick menu still slides off are lost.
wait_region_still 430 455 64 28
click 462 469
wait_for_line 'single-player screen shown (kind 32)' 2
keys Escape
wait_for_line 'single-player screen left'
wait_for_line 'main menu shown' 2
wait_menu_still
click 908 690
rc=0
wait "$pid" || rc=$?
[ "$rc" -eq 0 ] || { cat "$work/stderr" "$log" >&2; fail "quorvath exited with $rc"; }
grep -q '^GetStringTime = [0-9]*$' "$log" || { cat "$log" >&2; fail "no closing line, no orderly shutdown"; }
if grep -q 'ERROR' "$log"; then cat "$log" >&2; fail "the run logged an error"; fi
rm -rf "$scratch" "$home" "$screen"
