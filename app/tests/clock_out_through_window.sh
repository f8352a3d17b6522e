#!/usr/bin/env bash
# A chess-clock game whose clock runs out on the game screen, through the real window: the test
# game server (started here on a free loopback port with the accounts Anna and Bert and one
# chess-clock game between them, with the sample planet's country table) gives each side 30
# seconds, Anna's running from the moment her lobby fetches the game. A profile "Anna" enters the
# lobby from the main menu, chooses the game on the games tab at once and plays it; while her turn
# stands on the game screen her clock runs out, and the screen tells her so in its box (once), in
# front of the phase's tip; its OK button closes it, and the tip is answered. At the size given (WIDTH x HEIGHT, the virtual display's), the screenshots
# stay in WORK_DIR/clock_out_through_window_WIDTH/ to be looked at: game_chosen.png, clock_out.png,
# after_box.png.
# Usage: clock_out_through_window.sh GAME_DIR WORK_DIR LOBBY_PROFILE GAME_SERVER WIDTH HEIGHT
set -euo pipefail
game_dir=$1
width=$5
height=$6
work=$2/clock_out_through_window_$width
lobby_profile=$3
game_server=$4
source "$(dirname "$0")/scratch_game.sh"
source "$(dirname "$0")/walk_helpers.sh"
look_at_whole_screen
make_walk_folders

start_game_server --account Anna:secret --account Bert:pw --map "$game_dir/maps/sample_planet.map" \
  --game Anna:Bert:ridavezu:30
# No chat server in this walk: the chat retries without end instead of asking after its time limit.
point_at_servers ReconnectTimeLimit=10000000
"$lobby_profile" Anna secret || fail "the profile was not made"
start_quorvath
lobby_from_menu

# The game is Anna's move with time on her clock: the play button opens it.
play_from_games_tab 1

# Her clock runs out on the game screen: its box says so, in front of the combat phase's tip, over
# the battlefield (whose water never stands still: the box's middle is what is waited on).
wait_for_line 'The chess clock of the local side ran out in game 1'
wait_region_still $((width / 2 - 150)) $((height / 2 - 30)) 300 60
shot clock_out
# Its OK button, under the box in the middle of the screen, puts it away; the tip stands again and
# Return answers it.
click $((width / 2)) $((height / 2 + 85))
wait_region_still $((width / 2 - 150)) $((height / 2 - 30)) 300 60
shot after_box
answered=$(count_starting 'tip 24 answered')
keys Return
waiting more_starting 'tip 24 answered' "$answered" || stop_with "the tip was never answered"
# Told once: the clock stays out, and no second box follows.
[ "$(count_of 'The chess clock of the local side ran out in game 1')" -eq 1 ] || stop_with "the clock was told out twice"

end_lobby_in_order
