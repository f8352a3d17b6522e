#!/usr/bin/env bash
# A game against the computer played through the real window at the size given (WIDTH x HEIGHT, the
# virtual display's; a scratch game folder and user folder), from the main menu through the
# computer's first turn, the way a player who does nothing but what the game obliges him to walks it:
#  - the intro skipped by a key, the main menu's single-player entry, the name typed, "Against the
#    AI" chosen in the list and started with Enter;
#  - the person (Vardun, side 1) ends his phases with Enter and answers every tip by key; in his
#    first disclose phase, where the scenario obliges a disclosure, he discloses Kell Marsh with a
#    click on one of its hexes (found through hex_pixel from the camera the game logged) and sets
#    up the two light bots its money buys, as the game obliges;
#  - the computer (Osterlin, side 2) plays its turn on its own copy of the game, and the screen
#    shows it on the battlefield: it moves, buys and discloses Tavira, each seen in a screenshot
#    taken as the screen applies it; back in the person's turn, the light bot it bought stands on
#    its hex in the humans' skin;
#  - a stop signal ends the program in order: exit code 0, no ERROR line, no text key missing.
# Every step waits on the debug line the game writes, never on a fixed pause or a still screen (the
# water moves). The screenshots stay in WORK_DIR/versus_computer_WIDTH/ to be looked at. The whole
# game to the computer's victory is played without the window by the win-rate tests.
# Usage: versus_computer.sh GAME_DIR WORK_DIR HEX_PIXEL WIDTH HEIGHT
set -euo pipefail
game_dir=$1
hex_pixel=$3
width=$4
height=$5
work=$2/versus_computer_$width
source "$(dirname "$0")/scratch_game.sh"
scratch=$work/game
home=$work/home
make_scratch_game "$game_dir" "$scratch"
make_user_folder "$home"
rm -f "$work"/*.png "$work"/*.rgb
prepare_walk "$scratch" "$home" "Width=$width\nHeight=$height\n"
screen=$work/screen.rgb
screen_size=${width}x${height}

source "$(dirname "$0")/walk_helpers.sh"
shot() { import -window root "$work/$1.png"; }

# The main menu's lower entries stand still and are drawn (a corner still black before the
# slide-in does not count; "Create profile" above them pulses while no profile exists). Its entries
# stand in the bottom-right corner, 32 pixels apart: single player 302 pixels above the bottom,
# exit 78.
menu_standing() {
  region_still $((width - 210)) $((height - 190)) 200 130 || return 1
  [ "$(import -window root -crop "200x130+$((width - 210))+$((height - 190))" -colorspace gray \
      -format '%[fx:int(maxima*255)]' info:)" -gt 40 ]
}
wait_menu_standing() {
  last_region=
  waiting menu_standing || stop_with "the main menu never stood still"
}
entry_x=$((width - 116))

(cd "$scratch" && exec ./quorvath) 2>"$work/stderr" &
pid=$!
waiting first_frame_window || stop_with "the game's window never showed"

# ---- 1. From the main menu to the game against the computer --------------------------------------
keys Escape
wait_for_line 'main menu shown'
wait_menu_standing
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

# ---- 2. The person's first turn: phases ended, Kell Marsh disclosed as the scenario obliges -------
play_until 'phase 4 of side 1 begins'
answer_tip 21 Escape 1
# The minimap's jump (its box in the top-right corner) brings the camera over Kell Marsh.
cameras=$(count_starting 'camera still: ')
click $((width - 240)) 138
wait_for_camera "$cameras"
# The chooser of Kell Marsh's purchases comes with the disclosure: counted before the click.
choosers=$(count_starting 'new-unit chooser: its items stand')
point_at_hex 7 15
xdotool click --window "$window" 1
answer_tip 23 Return 1 17
wait_for_line 'command applied: type 32, unit 0, target 0, phase 4'
# Its money must be spent before the phase ends: two light bots (the chooser's first item) on two
# of its marked hexes; the tip that the money is spent is confirmed.
waiting more_starting 'new-unit chooser: its items stand' "$choosers" || stop_with "Kell Marsh's chooser never stood"
click 50 90
wait_for_line 'new-unit chooser: type 13 chosen'
point_at_hex 7 15
xdotool click --window "$window" 1
wait_for_line 'command applied: type 3, unit 5, target 0, phase 4'
point_at_hex 7 17
xdotool click --window "$window" 1
wait_for_line 'command applied: type 3, unit 6, target 0, phase 4'
point 400 300
shot kell_marsh_disclosed
answer_tip 17 Return 1 3

# ---- 3. The computer's first turn, shown on the battlefield ---------------------------------------
# What the screen applies of the computer's turn: "command applied: type T, unit U, ..., phase 7"
# with U an id of side 2 (4097 and above, 0 for a disclosure). Moves are type 1, set-ups 3,
# disclosures 32.
computer_did() { grep -qE "^command applied: type $1, unit (0|4[0-9]{3}), .*phase 7$" "$log" 2>/dev/null; }
seen_move=0 seen_buy=0 seen_disclosure=0
# Each kind is shot once, as the screen applies it.
look_at_the_computer() {
  if [ $seen_move = 0 ] && computer_did 1; then seen_move=1 && shot computer_moves; fi
  if [ $seen_buy = 0 ] && computer_did 3; then seen_buy=1 && shot computer_buys; fi
  if [ $seen_disclosure = 0 ] && computer_did 32; then seen_disclosure=1 && shot computer_discloses; fi
  return 0
}
# Plays on as play_until does (tips answered, phases ended), looking at the computer's commands
# between the steps, until the game logs LINE its COUNT-th time.
play_looking() {
  local before
  until logged "$1" "$2"; do
    kill -0 "$pid" 2>/dev/null || stop_with "the game ended before it logged: $1"
    look_at_the_computer
    point 400 300
    before=$(progress)
    if pending_tip; then
      press_and_wait "$(tip_key)" "$before"
    elif showing_display; then
      waiting_briefly display_moved "$before" || true
    else
      end_phase "$before"
    fi
  done
}
# The person's second turn begins once the computer's turn has been shown.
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

# ---- 4. The program ends in order on a stop signal ---------------------------------------------
kill -TERM "$pid"
rc=0
wait "$pid" || rc=$?
[ "$rc" -eq 0 ] || { cat "$work/stderr" "$log" >&2; fail "quorvath exited with $rc"; }
grep -q '^GetStringTime = [0-9]*$' "$log" || { cat "$log" >&2; fail "no closing line, no orderly shutdown"; }
if grep -q 'ERROR' "$log"; then cat "$log" >&2; fail "the run logged an error"; fi
if grep "key not found" "$log" >&2; then fail "the game looked up texts it does not have"; fi
rm -rf "$scratch" "$home" "$screen"
