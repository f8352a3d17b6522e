#!/usr/bin/env bash
# A saved game that is no file, chosen in the load browser of a hot-seat game (a virtual display
# of 1024 x 768, a scratch game folder and user folder whose savegame folder holds only a FIFO
# named like a save): OK neither freezes the game nor closes the browser silently; a message box
# tells the player the file cannot be loaded, and once it is closed the browser still stands.
# Escape closes it and the game goes on: no ERROR line. The screenshots stay in
# WORK_DIR/hostile_game_file/ to be looked at: load_browser.png, not_loadable.png.
# Usage: hostile_game_file.sh GAME_DIR WORK_DIR
set -euo pipefail
game_dir=$1
width=1024
height=768
work=$2/hostile_game_file
source "$(dirname "$0")/scratch_game.sh"
source "$(dirname "$0")/walk_helpers.sh"
screen=$work/screen.rgb
make_walk_folders
mkdir -p "$home/Quorvath/savegame"
mkfifo "$home/Quorvath/savegame/pipe.svg"
start_quorvath

# The main menu's third entry is hot seat; the single-player screen's start button; OK of the
# hot-seat turn's message and of the combat phase's; the quick menu's column of entries 32 pixels
# apart, centred on the screen; OK of a browser listing one file.
entry_x=908 hot_seat_y=530
start_x=680 start_y=441
tip_ok_x=513 tip_ok_y=469
phase_tip_ok_x=467 phase_tip_ok_y=491
quick_x=508
quick_y() { echo $((293 + 16 * (7 - $1) + 32 * $2)); }
browser_ok_x=415 browser_ok_y=473
keys Escape
wait_for_line 'main menu shown'
wait_main_menu_standing
click $entry_x $hot_seat_y
wait_for_line 'name dialog shown'
keys T e s t e r Return
wait_for_line 'name dialog shown' 2
keys R i v a l Return
wait_for_line 'single-player screen shown (kind 32)'
click $start_x $start_y
wait_for_line 'tip 1 shown'
click $tip_ok_x $tip_ok_y
wait_for_line 'tip 24 shown'
click $phase_tip_ok_x $phase_tip_ok_y
wait_for_line 'tip 24 answered 0'
wait_for_line 'main menu left'

# The quick menu offers "Load game" (a save is listed); its browser lists the FIFO.
xdotool keydown --window "$window" alt keydown --window "$window" m
wait_for_line 'quick menu shown (8 entries)'
xdotool keyup --window "$window" m keyup --window "$window" alt
wait_for_line 'quick menu in place'
click $quick_x "$(quick_y 8 3)"
wait_for_line 'file browser shown (mode 0x25, 1 rows)'
shot load_browser
boxes=$(count_starting 'message box made')
shown=$(count_of 'message box shown')
click $browser_ok_x $browser_ok_y
waiting more_starting 'message box made' "$boxes" || stop_with "OK on a FIFO told the player nothing"
wait_for_line 'message box shown' "$((shown + 1))"
shot not_loadable
[ "$(count_starting 'WARNING: the file .*pipe.svg cannot be loaded: not a regular file')" -eq 1 ] ||
  stop_with "not one log line for the refused file"
closed=$(count_starting 'message box closed')
keys Return
waiting more_starting 'message box closed' "$closed" || stop_with "Return left the message open"
if grep -q 'file browser closed' "$log"; then stop_with "the browser closed with the message"; fi
keys Escape
wait_for_line 'file browser closed (result 1)'
kill -0 "$pid" || stop_with "the game ended"
grep -q 'ERROR: AddressSanitizer\|runtime error' "$work/stderr" && stop_with "the sanitizer reported a fault"
kill -TERM "$pid" 2>/dev/null || true
wait "$pid" || true
! grep -q '^ERROR' "$log" || { grep '^ERROR' "$log" >&2; fail "the log has errors"; }
