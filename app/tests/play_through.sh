#!/usr/bin/env bash
# A hot-seat game on the sample planet played through the real window (a virtual display of
# 1024 x 768, a scratch game folder and user folder, sound on OpenAL's null driver) to its end, the
# way a player walks it: the intro skipped by a key, the main menu's hot-seat entry, the name typed,
# the Ridavezu duel started with Enter (the test's copy of the scenario, fixtures/ridavezu.scl,
# which gives side 1 the win once side 2 has ended its second turn).
#  - Side 1 jumps the camera through the minimap, moves its artillery, ends the combat phase with
#    Enter (its warnings answered by key), buys a light bot in Vardun in the deployment phase,
#    discloses Kell Marsh and spends its money, and ends the turn.
#  - Side 2 watches that turn and skips the rest with the playback bar; its artillery moves and
#    fires at the alien heavy bot; its light bot moves and the undo button takes the move back.
#  - In the deployment phase Ctrl+S saves the game as e2e through the file browser; the phase is
#    played on, Ctrl+L loads e2e, and the battlefield must look as it did when it was saved.
#  - Side 2 discloses Tavira and buys three light bots; side 1 watches that turn three times as
#    fast ("x 3" of the bar), told of the disclosure; its tank drives next to the artillery
#    and fires; side 2 saves the end state as "end" and ends its turn: the victory screen shows,
#    its Exit leads to the single-player screen, Esc to the main menu, whose "Exit" ends the
#    program: exit code 0, no ERROR line.
#  - The end save is read with the game's own reader (saved_game_facts): the units' hexes and hit
#    points, the disclosed countries, both histories' moves, fires, set-ups and ends of turn, the
#    undone move absent.
#
# Every step waits on the debug line the game writes (a phase begins, a command is applied, a tip
# shows, the camera stands still), never on a fixed pause. Hexes are found, not guessed: hex_pixel
# projects them with the scene's own camera from the camera the game logged, and the hovered hex's
# debug line is checked before a click. Pixel checks: the undo button looks disabled with nothing
# moved and enabled after the move; the artillery's old and new hexes and the bought unit's hex
# changed on the screen; the bought light bot and side 2's moved artillery in their sides' skins; after the undo the light bot's hexes look as before its move; the loaded
# battlefield looks as the saved one.
# The screenshots stay in WORK_DIR/play_through/ to be looked at, one a step and one at every
# turn's start.
# Usage: play_through.sh GAME_DIR WORK_DIR HEX_PIXEL SAVED_GAME_FACTS
set -euo pipefail
game_dir=$1
work=$2/play_through
hex_pixel=$3
saved_game_facts=$4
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
  convert -size 1024x768 -depth 8 "rgb:$1" -crop "$crop" +repage "$work/box_a.png"
  convert -size 1024x768 -depth 8 "rgb:$2" -crop "$crop" +repage "$work/box_b.png"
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

# Selects the unit ID on the hex at COLUMN, ROW with a click: a click while a shot or a move is
# still shown is not taken, and is made again.
selected_at() {
  point_at_hex "$1" "$2"
  xdotool click --window "$window" 1
  waiting_briefly more_starting "unit $3 selected" "$4"
}
select_at() {
  local before
  before=$(count_starting "unit $3 selected")
  waiting selected_at "$1" "$2" "$3" "$before" || stop_with "unit $3 on hex $1 $2 was never selected"
}

# The COUNT-th showing of tip ID, answered with KEY; the answer the game took is checked when given.
answer_tip() {
  local answered
  waiting tip_up "$1" "$3" || stop_with "never logged: tip $1 shown"
  if tip_pending_is "$1"; then
    answered=$(count_starting "tip $1 answered ")
    keys "$2"
    waiting more_starting "tip $1 answered " "$answered" || stop_with "tip $1 was never answered"
  fi
  [ -z "${4:-}" ] || [ "$(last_starting "tip $1 answered ")" = "tip $1 answered $4" ] ||
    stop_with "tip $1: $(last_starting "tip $1 answered "), not $4"
}
# Tip ID waits for its answer.
tip_pending_is() { pending_tip && [ "$(last_tip)" = "$1" ]; }
# Tip ID came up COUNT times, the last perhaps still waiting: a key the walk pressed just as a tip
# came may have answered it before its second frame, when it is logged as shown, so showings are
# counted by their answers.
tip_up() {
  local n
  n=$(count_starting "tip $1 answered ")
  tip_pending_is "$1" && n=$((n + 1))
  [ "$n" -ge "$2" ]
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

# How many pixels of the box of W x H pixels at X, Y differ clearly (by a quarter of their range)
# between two kept looks; the shimmer of the water alone changes a few thousand.
region_difference() {
  local crop="$5x$6+$3+$4"
  convert -size 1024x768 -depth 8 "rgb:$1" -crop "$crop" +repage "$work/region_a.png"
  convert -size 1024x768 -depth 8 "rgb:$2" -crop "$crop" +repage "$work/region_b.png"
  compare -metric AE -fuzz 25% "$work/region_a.png" "$work/region_b.png" null: 2>&1 | sed 's/[^0-9].*//'
  rm -f "$work/region_a.png" "$work/region_b.png"
}
# The skins' pixels in the box where a unit stands on the hex at X, Y of the last look: "ALIEN
# HUMAN", the aliens' red-orange (red far above green and blue) and the humans' blue (blue above
# green above red); no ground's colour has red that far above its green (the land's greens have
# less blue than red).
skin_pixels() {
  convert -size 1024x768 -depth 8 "rgb:$screen" -crop "49x59+$(($1 - 24))+$(($2 - 50))" rgb:- |
    od -An -v -tu1 -w3 |
    awk '{ if ($1 > $2 + 40 && $1 > $3 + 40) a++; if ($3 > $1 + 20 && $3 > $2 + 8) h++ } END { print a + 0, h + 0 }'
}
# The unit on the hex at X, Y shows in its side's skin: SIDE 1 the aliens', 2 the humans'.
in_side_skin() {
  local counts own other
  counts=$(skin_pixels "$1" "$2")
  if [ "$3" = 1 ]; then own=${counts% *} other=${counts#* }; else own=${counts#* } other=${counts% *}; fi
  [ "$own" -ge 20 ] && [ "$own" -gt $((3 * other)) ]
}

# Pixels that may differ between two looks at the same battlefield.
same_picture_limit=9000
# Waits until the battlefield (left of the right panel, below the quick tools) looks as in the
# kept look REFERENCE; fails with MESSAGE and the count of differing pixels.
#   expect_battlefield_as REFERENCE MESSAGE
battlefield_difference=0
battlefield_as() {
  grab
  battlefield_difference=$(region_difference "$1" "$screen" 0 40 830 680)
  [ "$battlefield_difference" -le "$same_picture_limit" ]
}
expect_battlefield_as() {
  waiting battlefield_as "$1" || stop_with "$2 ($battlefield_difference pixels)"
}

# The quick tools' threat view comes and goes with Left Ctrl, which the X server may also report
# held for a Ctrl shortcut of the right one: it is switched off, as a player would, before the
# battlefield is compared.
threat_view_off() {
  [ "$(last_starting 'threat view ')" = 'threat view on' ] || return 0
  local offs
  offs=$(count_starting 'threat view off')
  point 400 300
  keys Control_L
  waiting more_starting 'threat view off' "$offs" || stop_with "the threat view never went off"
}

# A tip is shown and not answered yet; the number of the last one shown.
pending_tip() {
  # Tips are modal, one at a time: the last tip line tells. (A key may answer a tip before its
  # second frame, when it is logged as shown, so the counts of both lines need not match.)
  grep -E '^tip [0-9]+ (shown|answered )' "$log" 2>/dev/null | tail -1 | grep -q ' shown$'
}
last_tip() { last_starting 'tip [0-9]* shown' | cut -d' ' -f2; }
# What the game has done so far, by its debug lines: a change means a key or click was taken.
progress() {
  grep -c -e '^tip [0-9]* shown' -e '^tip [0-9]* answered ' -e '^command applied: ' -e '^phase [0-9] of side' \
    -e '^victory dialog made' "$log" 2>/dev/null || true
}
progressed() { [ "$(progress)" -gt "$1" ]; }
# A check given a few seconds only (a click that a notice shown meanwhile may have taken).
waiting_briefly() {
  local deadline=$((SECONDS + 3))
  until "$@"; do
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.05
  done
}
# The key, then the wait until the game did something.
press_and_wait() {
  local before
  before=$(progress)
  keys "$1"
  waiting progressed "$before" || stop_with "the game took no step after $1"
}
# The answer a player gives to a tip: the phase tips are put away, the rest are confirmed.
tip_key() {
  case $(last_tip) in
    21 | 26) echo Escape ;;
    24) echo space ;;
    *) echo Return ;;
  esac
}
# Plays on as a player who has nothing more to do in the phases: every tip answered, every phase
# ended with Enter (the pointer over the battlefield), until the game logs LINE (its COUNT-th time).
play_until() {
  local before
  until logged "$1" "${2:-1}"; do
    point 400 300
    if pending_tip; then
      press_and_wait "$(tip_key)"
    elif showing_display; then
      # The display runs by itself; a key now could meet the tip that its end brings.
      before=$(progress)
      waiting display_moved "$before" || stop_with "the display stood still"
    else
      press_and_wait Return
    fi
  done
}
# The display applied a command, or a tip waits for its answer.
display_moved() { progressed "$1" || pending_tip; }
# The other side's turn is being shown: its display began after the last phase did.
showing_display() {
  [ "$(grep -E '^(Show Movement|phase [0-9] of side [0-9] begins)$' "$log" | tail -1)" = 'Show Movement' ]
}
# Lets the screen draw a few frames (a closed dialog leaves the picture a frame later than its log
# line): the pointer moves over other hexes and the game reports each, then comes back to 400, 300.
let_frames_pass() {
  local before at
  for at in "300 300" "520 420" "400 300"; do
    before=$(count_starting 'hovered hex ')
    point ${at% *} ${at#* }
    waiting more_starting 'hovered hex ' "$before" || stop_with "the screen reported no frame's hover"
  done
}

# Clicks the playback bar's button at X (its row on the bottom edge) during the COUNT-th display
# until the game logs DONE: a notice shown meanwhile holds the screen and is answered first, and
# the phases before the display are ended. Fails when END (its END_COUNT-th time) comes first:
# the display was over before the bar was used.
#   use_bar X DONE END END_COUNT COUNT
bar_used() {
  logged "$2" && return 0
  logged "$3" "$4" && stop_with "the display ended before the bar's button at $1 was used"
  if pending_tip; then
    press_and_wait "$(tip_key)"
  elif logged 'Show Movement' "$5"; then
    click "$1" 740
    waiting_briefly logged "$2" || true
  else
    point 400 300
    press_and_wait Return
  fi
  return 1
}
use_bar() { waiting bar_used "$@" || stop_with "the playback bar's button at $1 was never taken"; }

# Saves the game as NAME with Ctrl+S (the right one: Left Ctrl alone is the quick tools' threat
# key): the file browser proposes the newest save's name, which is deleted key by key, NAME typed
# and Enter pressed.
save_as() {
  local shown
  shown=$(count_starting 'file browser shown (mode 0x26,')
  point 400 300
  keys Control_R+s
  waiting more_starting 'file browser shown (mode 0x26,' "$shown" || stop_with "Ctrl+S showed no file browser"
  # The field takes one key a frame.
  xdotool key --window "$window" --delay 150 End $(printf 'BackSpace %.0s' $(seq 24))
  xdotool key --window "$window" --delay 150 $(echo "$1" | sed 's/./& /g') Return
  wait_for_line "Game saved in $home/Quorvath/savegame/$1.svg"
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
# A hot seat asks the second player's name as well.
wait_for_line 'name dialog shown' 2
keys R i v a l Return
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
select_at 6 10 4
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
# The right panel shows the deployment phase once the tip has gone (its title: the set-up rings
# pulse behind the panel's see-through parts).
wait_region_still 850 620 160 20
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
in_side_skin ${setup_at% *} ${setup_at#* } 1 ||
  stop_with "the light bot at hex 7 13 is not in side 1's skin ($(skin_pixels ${setup_at% *} ${setup_at#* }))"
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
# The minimap's jump brings the camera over Kell Marsh.
cameras=$(count_starting 'camera still: ')
click 784 138
wait_for_camera "$cameras"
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

# ---- 3. Side 2 watches side 1's turn, skips the rest with the bar, fights and takes a move back --
wait_for_line 'command applied: type 1, unit 4, target 0, phase 7'
shot side1_moves_shown
# The playback bar of the display (bottom left): "Skip" skips the rest of the move being shown and
# of those after it.
use_bar 314 'onSkipMovement begin' 'phase 2 of side 2 begins' 1 1
shot display_skipped
# The rest of the turn is applied at once, without its notices; side 2's combat phase begins.
wait_for_line 'onSkipMovement end'
play_until 'phase 2 of side 2 begins'
answer_tip 24 space 2 0
# The minimap's jump brings the camera over the front.
cameras=$(count_starting 'camera still: ')
click 805 82
wait_for_camera "$cameras"
shot turn_start_side2
# The artillery drives one hex west and fires at the alien heavy bot: it loses hit points.
select_at 12 8 4100
point_at_hex 11 9
xdotool click --window "$window" 1
wait_for_line 'command applied: type 1, unit 4100, target 0, phase 2'
artillery_at=$(pixel_of 11 9)
artillery_there() { grab; in_side_skin ${artillery_at% *} ${artillery_at#* } 2; }
waiting artillery_there ||
  stop_with "the artillery at hex 11 9 is not in side 2's skin ($(skin_pixels ${artillery_at% *} ${artillery_at#* }))"
point_at_hex 8 10
xdotool click --window "$window" 1
wait_for_line 'command applied: type 2, unit 4100, target 3, phase 2'
grep -q '^FIRE: Human Artillery (4100) -> Alien Heavy Bot (3) (10 rest)$' "$log" ||
  stop_with "the heavy bot did not lose 6 of its 16 hit points"
shot side2_fired
# The light bot moves and the undo button takes the move back: the battlefield looks as it did
# with the bot selected before its move (the bot on its hex, its reach shown).
select_at 13 5 4097
point 400 300
hovers_elsewhere() { [ "$(last_starting 'hovered hex ')" != "hovered hex 13 5" ]; }
waiting hovers_elsewhere || stop_with "the pointer still hovers the light bot's hex"
grab
cp "$screen" "$work/before_undo_move.rgb"
point_at_hex 12 6
xdotool click --window "$window" 1
wait_for_line 'command applied: type 1, unit 4097, target 0, phase 2'
shot side2_moved
click 970 691
wait_for_line 'Undo (Rollback) for unit 4097'
point 400 300
expect_battlefield_as "$work/before_undo_move.rgb" "after the undo the battlefield differs from before the move"
shot side2_move_undone
rm -f "$work/before_undo_move.rgb"
# The combat phase ends; the deployment phase begins.
play_until 'phase 5 of side 2 begins'

# ---- 4. Save with Ctrl+S, play on a phase, load with Ctrl+L: the game as it was saved ----------
answer_tip 26 Escape 2
save_as e2e
threat_view_off
let_frames_pass
grab
cp "$screen" "$work/saved.rgb"
shot saved
play_until 'phase 4 of side 2 begins'
answer_tip 21 Escape 2
point 400 300
keys Control_R+l
wait_for_line 'file browser shown (mode 0x25, 2 rows)'
shot load_browser
# The newest save comes first and is chosen; Enter loads it, and the seat is handed over again.
keys Return
answer_tip 1 Return 3 0
wait_for_line 'Saved game loaded: ./scenarios/net/ridavezu.scl, phase 5'
threat_view_off
point 400 300
expect_battlefield_as "$work/saved.rgb" "the loaded battlefield differs from the saved one"
shot loaded
rm -f "$work/saved.rgb"

# ---- 5. Further turns: side 2 discloses Tavira and buys with its money, side 1 fights, side 2 ----
# ---- saves the end state and ends its last turn: the victory screen ----------------------------
play_until 'phase 4 of side 2 begins' 2
answer_tip 21 Escape 3
cameras=$(count_starting 'camera still: ')
click 816 138
wait_for_camera "$cameras"
point_at_hex 11 15
xdotool click --window "$window" 1
answer_tip 23 Return 2 17
wait_for_line 'command applied: type 32, unit 0, target 0, phase 4' 2
wait_for_line 'new-unit chooser: its items stand' 3
click 50 90
wait_for_line 'new-unit chooser: type 0 chosen'
point_at_hex 11 15
xdotool click --window "$window" 1
wait_for_line 'command applied: type 3, unit 4101, target 0, phase 4'
point_at_hex 13 15
xdotool click --window "$window" 1
wait_for_line 'command applied: type 3, unit 4102, target 0, phase 4'
point_at_hex 12 14
xdotool click --window "$window" 1
wait_for_line 'command applied: type 3, unit 4103, target 0, phase 4'
shot side2_bought
# Side 1 watches side 2's turn three times as fast: "x 3" of the playback bar.
use_bar 198 'combat speed 3' 'phase 2 of side 1 begins' 2 2
# The notices of what side 2 did to a country come as tips, each answered as it shows.
play_until 'phase 2 of side 1 begins' 2
[ "$(count_starting 'tip 20 shown')" -eq 1 ] || stop_with "side 1 was not told of Tavira's disclosure"
answer_tip 24 space 3
cameras=$(count_starting 'camera still: ')
click 805 82
wait_for_camera "$cameras"
shot turn_start_side1_again
# The alien tank drives next to the artillery and fires: the artillery has 3 hit points left.
select_at 7 9 2
point_at_hex 9 9
xdotool click --window "$window" 1
wait_for_line 'command applied: type 1, unit 2, target 0, phase 2'
point_at_hex 10 10
xdotool click --window "$window" 1
wait_for_line 'command applied: type 1, unit 2, target 0, phase 2' 2
point_at_hex 11 9
xdotool click --window "$window" 1
wait_for_line 'command applied: type 2, unit 2, target 4100, phase 2'
shot side1_fired
play_until 'phase 2 of side 2 begins' 2
answer_tip 24 space 4
save_as end
play_until 'victory dialog made (victory)'
wait_region_still 330 520 370 50
shot victory
click 652 546
wait_for_line 'single-player screen shown (kind 32)' 2

# ---- The end state, read from the last save with the game's own reader ------------------------
facts=$work/end_facts.txt
(cd "$scratch" && "$saved_game_facts" "$home/Quorvath/savegame/end.svg") >"$facts" || stop_with "the end save does not read"
expect_fact() { grep -qxF "$1" "$facts" || stop_with "the end save lacks: $1"; }
expect_none() { ! grep -qx "$1" "$facts" || stop_with "the end save holds: $1"; }
expect_fact 'phase 2'
expect_fact 'unit 3 type 14 side 1 at 8 10 hp 10'
expect_fact 'unit 4 type 16 side 1 at 6 12 hp 8'
expect_fact 'unit 2 type 15 side 1 at 10 10 hp 14'
expect_fact 'unit 5 type 13 side 1 at 7 13 hp 10'
expect_fact 'unit 4097 type 0 side 2 at 13 5 hp 10'
expect_fact 'unit 4100 type 3 side 2 at 11 9 hp 3'
expect_fact 'unit 4101 type 0 side 2 at 11 15 hp 10'
expect_fact 'country 3 ally 1 disclosed 1 capital-owner 1'
expect_fact 'country 4 ally 2 disclosed 1 capital-owner 2'
for command in '1 unit 4 target 0' '3 unit 5 target 0' '32 unit 0 target 0' '1 unit 4100 target 0' \
  '2 unit 4100 target 3' '3 unit 4101 target 0' '2 unit 2 target 4100'; do
  grep -qxF "previous $command" "$facts" || stop_with "the end save's history lacks: $command"
done
expect_none 'previous 1 unit 4097 .*'
[ "$(grep -c '^previous 64 ' "$facts")" -eq 3 ] || stop_with "the end save does not hold three ends of turn"

# ---- Leaving: the single-player screen's Esc; the main menu's "Exit" -----------------------------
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
