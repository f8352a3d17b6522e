#!/usr/bin/env bash
# The credits through the real window at the size given (WIDTH x HEIGHT, the virtual display's,
# a scratch game folder and user folder): the intro is skipped with a key, the main menu's credits
# entry opens the credits over the sample content's picture and text, the text rises to the
# middle in yellow, a key leaves them for the main menu, whose exit ends the program: exit code 0,
# no ERROR line. The screenshots stay in WORK_DIR/credits_through_window_WIDTH/ to be looked at:
# main_menu.png, credits.png, main_menu_again.png.
# Usage: credits_through_window.sh GAME_DIR WORK_DIR WIDTH HEIGHT
set -euo pipefail
game_dir=$1
width=$3
height=$4
work=$2/credits_through_window_$width
source "$(dirname "$0")/scratch_game.sh"
source "$(dirname "$0")/walk_helpers.sh"
make_walk_folders
look_at_whole_screen
# Yellow pixels (the credits' text) in a screenshot, in the band left of the screen's centre where
# the roles stand, above the main menu and below the version label.
yellow_pixels() {
  convert "$work/$1.png" -crop "400x$((height - 360))+$((width / 2 - 300))+40" -fuzz 25% \
    -fill white -opaque yellow -fill black +opaque white -format '%[fx:int(mean*w*h)]' info:
}
start_quorvath

# The main menu's entries stand in the bottom-right corner, 32 pixels apart, the last (exit) 78
# pixels above the bottom: single player, create profile, hot seat, restore profile, options,
# credits, community, exit.
entry_x=$((width - 116))
credits_y=$((height - 142))
exit_y=$((height - 78))
keys Escape
wait_for_line 'main menu shown'
wait_main_menu_standing
shot main_menu
click $entry_x $credits_y
waiting more_starting 'credits shown (' 0 || stop_with "the credits never showed"
wait_for_line 'credits: the text has reached the middle'
shot credits
[ "$(yellow_pixels credits)" -gt 200 ] || stop_with "no yellow text on the credits"
keys space
wait_for_line 'credits closed'
wait_main_menu_standing
shot main_menu_again
[ "$(yellow_pixels main_menu_again)" -lt 50 ] || stop_with "the credits' text stayed on the screen"
click $entry_x $exit_y
rc=0
wait "$pid" || rc=$?
[ "$rc" -eq 0 ] || { cat "$work/stderr" "$log" >&2; fail "quorvath exited with $rc"; }
! grep -q '^ERROR' "$log" || { grep '^ERROR' "$log" >&2; fail "the log has errors"; }
