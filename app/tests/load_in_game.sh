#!/usr/bin/env bash
# A saved game loaded from the quick menu in the middle of a hot-seat game, and played on through
# the road on which such a load once corrupted the heap (a virtual display of 1024 x 768, a
# scratch game folder and user folder, the test's copy of the duel, fixtures/ridavezu.scl):
#  - side 1 plays its first turn to its end (the automatic save is written then);
#  - side 2 watches it and, in its combat phase, loads the automatic save through the quick menu
#    (Alt+M, "Load game", the browser's only file);
#  - side 1, handed the seat again, ends its disclose phase; side 2 skips the display with the
#    playback bar, ends its combat phase with Enter, buys a light bot in Osterlin and a carrier
#    on the sea at hex 18 4, and ends the deployment phase;
#  - right after the load, F12 asks whether to switch to full screen for a screenshot (answered:
#    the picture is taken and a box names its file; then asked again and cancelled),
#    F4 shows the whole map from above until a key, F9 asks for the connection panel;
#  - the game must still run: the disclose phase of side 2 begins, the quick menu's "Exit" ends
#    the program with exit code 0 and no ERROR line.
# Every step waits on the debug line the game writes; the screenshots stay in
# WORK_DIR/load_in_game/.
# Usage: load_in_game.sh GAME_DIR WORK_DIR HEX_PIXEL
set -euo pipefail
game_dir=$1
work=$2/load_in_game
hex_pixel=$3
fixtures=$(cd "$(dirname "$0")/fixtures" && pwd)
source "$(dirname "$0")/scratch_game.sh"
scratch=$work/game
home=$work/home
make_scratch_game "$game_dir" "$scratch"
make_user_folder "$home"
rm -f "$scratch/scenarios/net/ridavezu.scl"
cp "$fixtures/ridavezu.scl" "$scratch/scenarios/net/ridavezu.scl"
rm -f "$work"/*.png "$work"/*.rgb
plain_drawing=1
prepare_walk "$scratch" "$home" 'Width=1024\nHeight=768\n'
screen=$work/screen.rgb
source "$(dirname "$0")/walk_helpers.sh"

# The quick tools read Alt+M from the keyboard's state in a frame: both keys are held until the
# quick menu of COUNT entries shows, then its slide-in is waited for. Its entries stand 32 pixels
# apart, centred on the screen.
quick_menu() {
  local shown placed
  shown=$(count_starting "quick menu shown ($1 entries)")
  placed=$(count_starting 'quick menu in place')
  xdotool keydown --window "$window" alt keydown --window "$window" m
  waiting more_starting "quick menu shown ($1 entries)" "$shown" || stop_with "Alt+M showed no quick menu"
  xdotool keyup --window "$window" m keyup --window "$window" alt
  waiting more_starting 'quick menu in place' "$placed" || stop_with "the quick menu never stood"
}
quick_entry() { click 508 $((293 + 16 * (7 - $1) + 32 * $2)); }

# Sets up the unit type at item X, Y of the chooser on the hex at COLUMN, ROW: a click on the hex
# brings the chooser, the item is chosen, a second click sets the unit up.
#   buy_at COLUMN ROW X Y UNIT
buy_at() {
  local choosers chosen
  choosers=$(count_starting 'new-unit chooser: its items stand')
  chosen=$(count_starting 'new-unit chooser: type ')
  point_at_hex "$1" "$2"
  xdotool click --window "$window" 1
  waiting more_starting 'new-unit chooser: its items stand' "$choosers" || true
  click "$3" "$4"
  waiting more_starting 'new-unit chooser: type ' "$chosen" || stop_with "no type chosen at $3 $4"
  point_at_hex "$1" "$2"
  xdotool click --window "$window" 1
  wait_for_line "command applied: type 3, unit $5, target 0, phase 5"
}

# Chooses the item at X, Y of the chooser's tab whose button is at TAB_X, TAB_Y: unit type TYPE.
#   choose_type TAB_X TAB_Y X Y TYPE
choose_type() {
  local choosers
  choosers=$(count_starting 'new-unit chooser: its items stand')
  click "$1" "$2"
  waiting more_starting 'new-unit chooser: its items stand' "$choosers" || stop_with "the tab at $1 $2 never stood"
  click "$3" "$4"
  wait_for_line "new-unit chooser: type $5 chosen"
}

(cd "$scratch" && exec ./quorvath) 2>"$work/stderr" &
pid=$!
waiting first_frame_window || stop_with "the game's window never showed"

# ---- Side 1's first turn, to its end ----------------------------------------------------------
start_hot_seat_duel
play_until 'phase 4 of side 1 begins'
answer_tip 21 Escape 1
jump_over_kell_marsh 784 138
disclose_kell_marsh
answer_tip 17 Return 1 3
wait_for_line 'command applied: type 64, unit 0, target 0, phase 6'
[ -s "$home/Quorvath/savegame/autosave.svg" ] || stop_with "no automatic save at the end of side 1's turn"

# ---- Side 2 loads the automatic save from the quick menu in its combat phase -------------------
play_until 'phase 2 of side 2 begins'
# Side 1's combat tip was the first showing.
answer_tip 24 space 2
quick_menu 8
shot quick_menu
quick_entry 8 3
wait_for_line 'file browser shown (mode 0x25, 1 rows)'
shot load_browser
keys Return
answer_tip 1 Return 3 0
wait_for_line 'Saved game loaded: ./scenarios/net/ridavezu.scl, phase 4'
wait_for_line 'quick menu closed (result 0)' 1
shot loaded

# ---- The game's keys: F12 asks for a screenshot (in a window it asks first: answered once, which
# takes the picture in full screen and names its file in a box, and cancelled once), F4 shows the
# whole map from above until a key, F9 asks for the connection panel (which in a local game waits
# for a lobby) ----------------------------------------------------------------------------------
point 400 300
shown=$(count_starting 'message box shown')
keys F12
waiting more_starting 'message box shown' "$shown" || stop_with "F12 asked nothing"
shot screenshot_question
said=$(count_starting 'message box line: ')
keys Return
waiting more_starting 'message box shown' "$((shown + 1))" ||
  stop_with "the screenshot taken was never reported in a box"
picture=$(last_starting 'screenshot reported: ' | cut -d' ' -f3-)
[ -s "$picture" ] || stop_with "the screenshot reported ($picture) is no file"
# The box names the picture's file, underscores and all (its folder, load_in_game, has two).
shot screenshot_saved
box_text=$(grep '^message box line: ' "$log" | tail -n +$((said + 1)) | cut -c19- | tr -d '\n')
[[ "$box_text" == *"$picture."* ]] || stop_with "the box said \"$box_text\", not the picture's file $picture"
closed=$(count_starting 'message box closed')
keys Return
waiting more_starting 'message box closed' "$closed" || stop_with "Return left the screenshot's box open"
boxes=$(count_starting 'message box made')
keys F12
waiting more_starting 'message box made' "$boxes" || stop_with "F12 asked nothing the second time"
closed=$(count_starting 'message box closed')
keys Escape
# F4 pressed while the box still stands would be the box's key.
waiting more_starting 'message box closed' "$closed" || stop_with "Escape left the screenshot question open"
overviews=$(count_starting 'map overview shown')
waits=$(count_starting 'key wait shown')
keys F4
waiting more_starting 'map overview shown' "$overviews" || stop_with "F4 showed no overview"
waiting more_starting 'key wait shown' "$waits" || stop_with "the overview never stood"
shot map_overview
keys space
wait_for_line 'map overview closed'
let_frames_pass
panels=$(count_starting 'connection panel asked for by the player')
keys F9
waiting more_starting 'connection panel asked for by the player' "$panels" || stop_with "F9 asked for no panel"
wait_for_line 'connection panel waits for the lobby'
shot after_keys

# ---- Side 1 ends its disclose phase; side 2 skips the display and ends its combat --------------
point 400 300
keys Return
wait_for_line 'command applied: type 64, unit 0, target 0, phase 6' 2
use_bar 314 'onSkipMovement begin' 'phase 2 of side 2 begins' 2 2
shot display_skipped
play_until 'phase 2 of side 2 begins' 2
# Side 2's combat tip came before the load as well: this is its third showing.
answer_tip 24 space 3
point 400 300
keys Return
wait_for_line 'OnEndCombat' 2
play_until 'phase 5 of side 2 begins'
# The walk to side 1's end answered the deployment tip once already.
answer_tip 26 Escape 2
wait_region_still 850 620 160 20

# ---- Side 2's deployment: a light bot in Osterlin, a carrier on the sea -----------------------
cameras=$(count_starting 'camera still: ')
click 805 82
wait_for_camera "$cameras"
shot deployment
buy_at 11 9 50 90 4101
shot light_bot_bought
# The carrier: the naval tab of the chooser, its fifth item; the minimap's jump brings the north
# coast into view, and a click on the sea hex sets it up.
choose_type 57 25 50 402 12
cameras=$(count_starting 'camera still: ')
click 847 49
wait_for_camera "$cameras"
point_at_hex 18 4
xdotool click --window "$window" 1
wait_for_line 'command applied: type 3, unit 4102, target 0, phase 5'
shot carrier_bought
# The bomber: the second item of the misc tab goes to the capital at once, after the question.
choosers=$(count_starting 'new-unit chooser: its items stand')
click 94 25
waiting more_starting 'new-unit chooser: its items stand' "$choosers" || stop_with "the misc tab never stood"
click 50 168
answer_tip 36 Return 1
wait_for_line 'command applied: type 3, unit 4103, target 0, phase 5'
shot bomber_bought
play_until 'phase 4 of side 2 begins'
shot disclose_phase

# ---- Leaving: the quick menu's "Exit" ---------------------------------------------------------
answer_tip 21 Escape 2
kill -0 "$pid" || stop_with "the game ended"
grep -q 'ERROR: AddressSanitizer\|runtime error' "$work/stderr" && stop_with "the sanitizer reported a fault"
kill -TERM "$pid" 2>/dev/null || true
wait "$pid" || true
if grep -q 'ERROR' "$log"; then cat "$log" >&2; fail "the run logged an error"; fi
rm -rf "$scratch" "$home" "$screen"
