#!/usr/bin/env bash
# A game against the computer played through the real window at the size given (WIDTH x HEIGHT, the
# virtual display's; a scratch game folder and user folder), from the main menu to the computer's
# victory, the way a player who does nothing but what the game obliges him to walks it:
#  - the intro skipped by a key, the main menu's single-player entry, the name typed, "Against the
#    AI" chosen in the list and started with Enter;
#  - the person (Vardun, side 1) ends his phases with Enter and answers every tip by key; in his
#    first disclose phase, where the scenario obliges a disclosure, he discloses Kell Marsh with a
#    click on one of its hexes (found through hex_pixel from the camera the game logged) and sets
#    up the two light bots its money buys, as the game obliges;
#  - the computer (Osterlin, side 2) plays its turns on its own copy of the game, and the screen
#    shows them on the battlefield: it moves, buys and discloses Tavira in its first turn, each seen
#    in a screenshot taken as the screen applies it; back in the person's turn, the light bot it
#    bought stands on its hex in the humans' skin;
#  - once the computer has invaded a country of the person's, the game obliges him to set up
#    guerillas on its free hexes with all its guerilla money, turn after turn: he does;
#  - the computer's first shot whose target stands in the open battlefield is shot as it starts and
#    after its effect; the computer takes the person's capital and the defeat screen names him;
#  - a stop signal ends the program in order: exit code 0, no ERROR line, no text key missing, no
#    flight of the camera dropped for want of its script.
# Every step waits on the debug line the game writes, never on a fixed pause or a still screen (the
# water moves). The screenshots stay in WORK_DIR/versus_computer_WIDTH/ to be looked at, with the
# game's log (game.log). With "fast" the computer's turns after its first are watched at three
# times the speed.
# Usage: versus_computer.sh GAME_DIR WORK_DIR HEX_PIXEL WIDTH HEIGHT [fast]
set -euo pipefail
game_dir=$1
hex_pixel=$3
width=$4
height=$5
speed=${6:-}
work=$2/versus_computer_$width
screen=$work/screen.rgb
screen_size=${width}x${height}
source "$(dirname "$0")/scratch_game.sh"
source "$(dirname "$0")/walk_helpers.sh"
make_walk_folders
rm -f "$work"/*.rgb
look_at_whole_screen
entry_x=$((width - 116))
start_quorvath

# ---- 1. From the main menu to the game against the computer --------------------------------------
keys Escape
wait_for_line 'main menu shown'
wait_main_menu_standing
click $entry_x $((height - 302))
wait_for_line 'name dialog shown'
keys T e s t e r Return
wait_for_line 'single-player screen shown (kind 1)'
# The list of the single-player screen stands in its top-left corner: the second row is "Against
# the AI". A click while the screen still comes in is lost, and is made again.
chosen() {
  click 97 103
  waiting_briefly logged 'scenario chosen: versus_ai.scl'
}
waiting chosen || stop_with "Against the AI was never chosen"
shot scenario_chosen
keys Return
wait_for_line 'CURRENT MAP: sample_planet.map'
wait_for_line 'phase 2 of side 1 begins'
wait_for_camera 0
shot first_turn
# The game opens over the person's own capital, Vardun's (6, 8), not over the map's open sea.
waiting view_shows_hex 6 8 || stop_with "the game opened away from Vardun's capital (camera $camera)"

# ---- How the person plays, turn after turn ---------------------------------------------------
# What the screen applies of the computer's turn: "command applied: type T, unit U, ..., phase 7"
# with U an id of side 2 (4097 and above, 0 for a disclosure). Moves are type 1, set-ups 3,
# disclosures 32.
computer_did() { grep -qE "^command applied: type ($1), unit (0|4[0-9]{3}), .*phase 7$" "$log" 2>/dev/null; }
applied() { count_starting 'command applied: '; }
# A shot of the computer's as the view starts it: "-------------FIRE :MODEL(SHOOTER)(From:(X,Y))
# Target:MODEL(TARGET)(To:(X,Y))", the shooter of side 2; echoes the target's hex.
computer_fire_target() {
  grep -E '^-------------FIRE :[^(]*\(4[0-9]{3}\)\(From:' "$log" 2>/dev/null | tail -1 |
    sed -E 's/.*\(To:\(([0-9]+),([0-9]+)\)\)$/\1 \2/'
}
computer_fires() { grep -cE '^-------------FIRE :[^(]*\(4[0-9]{3}\)\(From:' "$log" 2>/dev/null || true; }
in_the_open() { in_open_battlefield "$@"; }
seen_move=0 seen_buy=0 seen_disclosure=0 seen_fire=0 fired_at= fires_looked=0 asked_combat=0
# Each kind is shot once, as the screen applies it. A shot is looked at when its target stands in
# the open part of the battlefield the person looks at: as the screen applies it and again once
# the screen has applied the next command, when its effect has played.
look_at_the_computer() {
  if [ $seen_move = 0 ] && computer_did 1; then seen_move=1 && shot computer_moves; fi
  if [ $seen_buy = 0 ] && computer_did 3; then seen_buy=1 && shot computer_buys; fi
  if [ $seen_disclosure = 0 ] && computer_did 32; then seen_disclosure=1 && shot computer_discloses; fi
  if [ $seen_fire = 0 ] && [ "$(computer_fires)" -gt "$fires_looked" ]; then
    fires_looked=$(computer_fires)
    local target at
    target=$(computer_fire_target)
    camera=$(last_starting 'camera still: ')
    camera=${camera#camera still: }
    at=$(hex_pixels "$camera" $target) || at=off
    if [ "$at" != off ] && in_the_open $at; then
      seen_fire=1 fired_at=$(applied)
      shot computer_fires
      echo "the computer's shot at hex $target, pixel $at, shot"
    fi
  fi
  if [ -n "$fired_at" ] && [ "$(applied)" -gt $((fired_at + 1)) ]; then fired_at= && shot computer_fire_result; fi
  return 0
}

# Wherever an invaded country of the person's has a free hex, the game obliges him to set up
# guerillas with all its guerilla money: it names the country, its money and the hex ("guerillas
# wanted: country C, money M, free hex X Y"), brings the camera over the country and asks with tip
# 48. The tip is confirmed; unless the new-unit chooser already offers that country's guerillas, a
# click on the hex points it there. A light bot ($4) is chosen while the money left could still be
# spent, else an engineer ($3) (the chooser's first and ninth items on its ground tab, 78 pixels
# apart): money that buys nothing would be left, and the game would ask for ever. The game marks
# the hexes where the chosen unit may stand ("setup hexes of country C for type T: X Y, X Y, ...");
# one of them in the open part of the battlefield gets the guerilla. The game asks again at the next
# end of the phase while money and free hexes are left.
guerillas=0 asked= asked_setups=
guerilla_setups() { count_starting 'command applied: type 3, unit [0-9]*, target 0, phase 1$'; }
# The chooser offers COUNTRY's units: its hexes were marked in this guerilla phase.
offering() {
  grep -E '^(phase 1 of side 1 begins|setup hexes of country [0-9]+ )' "$log" | tail -1 |
    grep -q "^setup hexes of country $1 "
}
# Money that light bots and engineers can spend to the last dollar.
spendable() { [ "$1" -eq 0 ] || { [ "$1" -ge 3 ] && [ "$1" -ne 5 ]; }; }
# The guerilla for MONEY: its type and the height of its item in the chooser.
guerilla_for() {
  if spendable $(($1 - 4)); then type=13 item=90
  elif spendable $(($1 - 3)); then type=34 item=714
  else stop_with "guerilla money $1 cannot be spent"
  fi
}
# The first marked hex of COUNTRY in the open part of the battlefield, for the last camera.
open_marked_hex() {
  local hexes at i
  hexes=$(last_starting "setup hexes of country $1 for type ")
  hexes=$(echo "${hexes#*: }" | tr -d ',')
  local -a list=($hexes) pixels
  mapfile -t pixels < <(hex_pixels "$camera" "${list[@]}")
  [ ${#pixels[@]} -eq $((${#list[@]} / 2)) ] || return 1
  for ((i = 0; i < ${#pixels[@]}; i++)); do
    at=${pixels[i]}
    if [ "$at" != off ] && in_the_open $at; then
      echo "${list[2 * i]} ${list[2 * i + 1]}"
      return 0
    fi
  done
  return 1
}
place_guerilla() {
  local wanted country money hex setups choosers chosen marks type item
  wanted=$(last_starting 'guerillas wanted: ')
  country=$(echo "$wanted" | sed -E 's/.*country ([0-9]+),.*/\1/')
  money=$(echo "$wanted" | sed -E 's/.*money ([0-9]+),.*/\1/')
  hex=${wanted##* hex }
  setups=$(guerilla_setups)
  [ "$wanted" != "$asked" ] || [ "$setups" != "$asked_setups" ] ||
    stop_with "no guerilla was set up after: $wanted"
  asked=$wanted asked_setups=$setups
  answer_tip 48 Return "$(($(count_starting 'tip 48 answered ') + 1))"
  camera=$(last_starting 'camera still: ')
  camera=${camera#camera still: }
  guerilla_for "$money"
  if ! offering "$country"; then
    choosers=$(count_starting 'new-unit chooser: its items stand')
    point_at_hex $hex
    xdotool click --window "$window" 1
    waiting more_starting 'new-unit chooser: its items stand' "$choosers" ||
      stop_with "a click on hex $hex brought no chooser"
  fi
  if ! offering "$country" || [ "$(last_starting 'new-unit chooser: type ')" != "new-unit chooser: type $type chosen" ]; then
    chosen=$(count_starting 'new-unit chooser: type ')
    marks=$(count_starting "setup hexes of country $country for type $type: ")
    click 50 "$item"
    waiting more_starting 'new-unit chooser: type ' "$chosen" || stop_with "the guerillas' chooser took no click"
    [ "$(last_starting 'new-unit chooser: type ')" = "new-unit chooser: type $type chosen" ] ||
      stop_with "the chooser's item at 50 $item is not type $type: $(last_starting 'new-unit chooser: type ')"
    waiting more_starting "setup hexes of country $country for type $type: " "$marks" ||
      stop_with "no hex marked for guerillas of type $type"
  fi
  hex=$(open_marked_hex "$country") || stop_with "no marked hex in view: $(last_starting 'setup hexes of country')"
  point_at_hex $hex
  xdotool click --window "$window" 1
  waiting more_starting 'command applied: type 3, unit [0-9]*, target 0, phase 1$' "$setups" ||
    stop_with "no guerilla set up on hex $hex"
  guerillas=$((guerillas + 1))
  if [ $guerillas = 1 ]; then
    point 400 300
    let_frames_pass
    shot guerilla_placed
  fi
}

# Once guerillas stand, the person keeps the camera over them: the deployment tips are put away
# without the tour of the countries (whose flights would take the camera elsewhere), so that the
# computer's turn is watched where it fights them.
person_tip_key() {
  case $guerillas/$(last_tip) in
    0/*) tip_key ;;
    */25 | */26) echo Escape ;;
    *) tip_key ;;
  esac
}
# From the computer's second turn on, a walk given "fast" watches its turns at three times the
# speed: the playback bar's x3 (its speeds stand at the bottom-left corner, 72 pixels apart).
speed_up() {
  [ "$speed" = fast ] && logged 'Show Movement' 2 && ! logged 'combat speed 3' || return 0
  click 199 $((height - 28))
  waiting_briefly logged 'combat speed 3' || true
}

# The walk's time at each display of the computer's turn and each turn of the person's, in the
# test's output: where a long walk spends it.
told=0
tell_time() {
  local now
  now=$(grep -cE '^(Show Movement|phase 2 of side 1 begins)$' "$log" 2>/dev/null || true)
  [ "$now" != "$told" ] || return 0
  told=$now
  echo "${SECONDS} s: $(grep -E '^(Show Movement|phase 2 of side 1 begins)$' "$log" | tail -1)"
}

# Plays on as play_until does (tips answered, phases ended, guerillas set up where the game asks),
# looking at the computer's commands between the steps, until the game logs LINE its COUNT-th time.
play_looking() {
  local before answers
  until logged "$1" "$2"; do
    kill -0 "$pid" 2>/dev/null || stop_with "the game ended before it logged: $1"
    tell_time
    look_at_the_computer
    point 400 300
    before=$(progress)
    # Every tip's answers so far, counted before the look (see below).
    answers=$(count_starting 'tip [0-9]* answered ')
    # As in play_until: the line may have come since the loop's check.
    logged "$1" "$2" && break
    if quick_menu_open; then
      close_quick_menu
    elif tip_pending_is 48; then
      place_guerilla
    elif pending_tip; then
      # The first question at the end of a combat phase, as it stands in the bottom-left corner.
      case $asked_combat/$(last_tip) in
        0/5 | 0/6 | 0/42 | 0/43) asked_combat=1 && shot combat_question ;;
      esac
      # Waits for a tip's answer, not for any step since the look: the tip's own "shown" line may
      # have come after the count, and a second key would then reach the game behind it. The
      # answers are counted before the look: a key pressed earlier may answer this tip between
      # the look and the walk's own key, which then reaches the battlefield (Escape there opens
      # the quick menu, which the loop closes).
      keys "$(person_tip_key)"
      waiting more_starting 'tip [0-9]* answered ' "$answers" || stop_with "tip $(last_tip) was never answered"
    elif showing_display; then
      speed_up
      waiting_briefly display_moved "$before" || true
    else
      end_phase "$before"
    fi
  done
}
# ---- 2. The person's first turn: phases ended, Kell Marsh disclosed as the scenario obliges -------
play_looking 'phase 4 of side 1 begins' 1
# The first disclose phase's introduction says that the scenario obliges the disclosure.
# The Return that ended the phase before may answer it before its second frame (13), on a slow
# machine: then it was never shown long enough to be looked at.
waiting tip_up 21 1 || stop_with "never logged: tip 21 shown"
! tip_pending_is 21 || shot disclose_tip
answer_tip 21 Escape 1
jump_over_kell_marsh $((width - 240)) 138
disclose_kell_marsh
point 400 300
shot kell_marsh_disclosed
answer_tip 17 Return 1 3

# ---- 3. The computer's turns shown on the battlefield, the person's played as the game obliges ---
# The person's second turn begins once the computer's first turn has been shown.
play_looking 'phase 2 of side 1 begins' 2
look_at_the_computer
[ $seen_move = 1 ] || stop_with "the computer moved nothing on the screen"
[ $seen_buy = 1 ] || stop_with "the computer bought nothing on the screen"
[ $seen_disclosure = 1 ] || stop_with "the computer disclosed nothing on the screen"
# The computer's units stand where its turn left them, in the humans' skin: the light bot it
# bought in Osterlin (its set-up line names the hex), seen from the camera the game logged last.
bought=$(grep -m1 -E '^SETUP Human .* \(4[0-9]{3}\) at \([0-9]+, [0-9]+\) Osterlin$' "$log") ||
  stop_with "no unit bought in Osterlin"
hex=$(echo "$bought" | sed -E 's/.* at \(([0-9]+), ([0-9]+)\).*/\1 \2/')
answer_tip 24 space 2
# The minimap's jump brings the camera over the front before Osterlin.
cameras=$(count_starting 'camera still: ')
click $((width - 219)) 82
wait_for_camera "$cameras"
point 400 300
let_frames_pass
grab
shot second_turn
at=$(pixel_of $hex)
in_side_skin ${at% *} ${at#* } 2 ||
  stop_with "the computer's light bot on hex $hex is not seen in the humans' skin ($(skin_pixels ${at% *} ${at#* }))"

# ---- 4. On to the computer's victory --------------------------------------------------------------
play_looking 'victory dialog made (defeat)' 1
[ $seen_fire = 1 ] || stop_with "the computer fired nowhere on the screen"
grep -qx "victory screen: the player is 'Tester'" "$log" ||
  stop_with "the defeat screen names nobody: $(last_starting 'victory screen: the player is')"
wait_for_line 'victory screen shown'
# The screen's buttons stand still (behind the screen the game is replayed from its start for the
# statistics, and its units move).
wait_region_still $((width / 2 - 182)) $((height / 2 + 136)) 370 50
shot defeat
echo "${SECONDS} s: the defeat screen"
[ $guerillas -gt 0 ] || stop_with "the game never asked for guerillas"

# ---- 5. The program ends in order on a stop signal ---------------------------------------------
kill -TERM "$pid"
rc=0
wait "$pid" || rc=$?
[ "$rc" -eq 0 ] || { cat "$work/stderr" "$log" >&2; fail "quorvath exited with $rc"; }
grep -q '^GetStringTime = [0-9]*$' "$log" || { cat "$log" >&2; fail "no closing line, no orderly shutdown"; }
if grep -q 'ERROR' "$log"; then cat "$log" >&2; fail "the run logged an error"; fi
if grep "key not found" "$log" >&2; then fail "the game looked up texts it does not have"; fi
# Each turn opens with the camera's flight to the side's kept view (command 2 of the camera): a
# flight without its script was dropped with this line, and the turn began wherever the display
# of the other side's moves had left the camera.
if grep -x '??trying to execute internal script on 0 command = 2' "$log" >&2; then
  fail "a command 2 (the camera's flight to a kept view, a model's shot) had no script"
fi
cp "$log" "$work/game.log"
rm -rf "$scratch" "$home" "$screen"
