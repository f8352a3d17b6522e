#!/usr/bin/env bash
# The lobby through the real window against the test game server (started here on a free loopback
# port with the accounts Anna and Bert, two games between them and Bert's draw offer in the second):
# a profile "Anna" is made in a scratch user folder, the main menu lists it, its entry opens the
# lobby, whose first refresh logs in (a new account on this machine: it connects at once, with the
# connection panel up), brings the games, the offer and the account's date; the panel is closed,
# the tabs are clicked through, the first game's row on the games tab is chosen and a draw offered
# (its draw button stays off after the server's answer), the second game's offer is answered with
# a refusal from its three-button box, the refresh button makes another refresh, and the options
# menu's exit leaves the lobby for the main menu after its question. At the size given (WIDTH x
# HEIGHT, the virtual display's), the screenshots stay in WORK_DIR/lobby_through_window_WIDTH/ to
# be looked at: main_menu.png, lobby_panel.png, lobby.png, tab_N.png, avatar_browser.png,
# avatar_chosen.png, avatar_uploaded.png, profile_avatar.png, game_chosen.png, draw_question.png,
# draw_answer.png, refreshed.png, options_menu.png, leave_question.png, main_menu_again.png.
# Usage: lobby_through_window.sh GAME_DIR WORK_DIR LOBBY_PROFILE GAME_SERVER WIDTH HEIGHT
set -euo pipefail
game_dir=$1
width=$5
height=$6
work=$2/lobby_through_window_$width
lobby_profile=$3
game_server=$4
source "$(dirname "$0")/scratch_game.sh"
source "$(dirname "$0")/walk_helpers.sh"
look_at_whole_screen
make_walk_folders

# Game 2 is Bert's move, with his draw offer waiting for Anna's answer.
start_game_server --account Anna:secret --account Bert:pw --game Anna:Bert:ridavezu --game Bert:Anna:ridavezu \
  --draw-offer 2:Bert --login-delay 4000
# The profile copies the base settings: the server's address, no player list of its own asking.
# No chat server in this walk: the chat retries without end instead of asking after its time limit.
point_at_servers ReconnectTimeLimit=10000000
"$lobby_profile" Anna secret || fail "the profile was not made"

# The file browser of the avatar opens in the home folder: one that holds the sample avatar alone.
pictures=$work/pictures
rm -rf "$pictures"
mkdir -p "$pictures"
cp "$scratch/avatar_sample.jpg" "$pictures/" || fail "the game folder has no sample avatar"
HOME=$pictures start_quorvath

keys Escape
wait_for_line 'main menu shown'
# The profile menu has the focus: its first entry is the profile. The slide holds keys back.
wait_main_menu_in_place
sleep_until_still
shot main_menu
keys Return
wait_for_line "lobby shown ($width x $height)"
# The first log-in's reply is held back by the server: the connection panel shows its lines and
# its activity while the lobby waits (its log view is what stands still; the animation runs).
panel_left=$(((width - 400) / 2)) panel_top=$(((height - 280) / 2))
last_region=
waiting region_still $((panel_left + 30)) $((panel_top + 60)) 365 160 || stop_with "the panel never stood still"
shot lobby_panel
wait_for_line 'lobby requests done (1)'
wait_for_line 'Session finished.'

sleep_until_still
shot lobby
# Every tab caption is shown whole at this size.
if grep 'lobby tab [0-9] caption cut' "$log" >&2; then stop_with "a tab caption is cut"; fi
for tab in 0 1 2 4 5; do
  choose_lobby_tab $tab
  sleep_until_still
  shot tab_$tab
done

# The own profile page: its avatar's load button opens the game's file browser in the home folder,
# which holds only the sample avatar; Return takes it, the upload button sends it (request 85
# through the connection dialog), the server's answer is shown in a box, and the picture stands
# shaded with its "waiting for confirmation" mark and only the delete button beside it.
choose_lobby_tab 4
waiting more_starting 'avatar button load at ' 0 || stop_with "the avatar's load button was never offered"
read -r _ _ _ _ x y < <(last_starting 'avatar button load at ')
browsers=$(count_starting 'file browser shown')
click "$x" "$y"
waiting more_starting 'file browser shown' "$browsers" || stop_with "the file browser never opened"
sleep_until_still
shot avatar_browser
keys Return
wait_for_line 'avatar picture chosen'
waiting more_starting 'avatar button upload at ' 0 || stop_with "the upload button was never offered"
read -r _ _ _ _ x y < <(last_starting 'avatar button upload at ')
sleep_until_still
shot avatar_chosen
boxes=$(count_of 'message box made')
click "$x" "$y"
wait_for_line 'avatar uploaded'
waiting more_starting 'message box made' "$boxes" || stop_with "the upload's box never showed"
sleep_until_still
shot avatar_uploaded
keys Return
waiting more_starting 'avatar button delete at ' 0 || stop_with "the delete button was never offered"
sleep_until_still
shot profile_avatar
grep -q 'avatar upload refused' "$log" && stop_with "the server refused the sample avatar"

# The games tab lists the server's game (Anna's move): its row, clicked, shows the game's details
# and its buttons, the play button enabled (online_game.sh plays it).
choose_lobby_tab 1
click_game_row AG 1
wait_game_button AG play >/dev/null
sleep_until_still
shot game_chosen
# Its draw button asks first; Yes (Return) sends the offer to the server in a new session.
read -r x y < <(wait_game_button AG draw)
box_from_click "$x" "$y" "the draw offer was never asked" draw_question
done_before=$(count_of 'lobby requests done (1)')
keys Return
wait_for_line 'game list: draw offered in game 1'
wait_for_line 'lobby requests done (1)' $((done_before + 1))
# The server keeps the offer: the game's draw button stays off while it waits for Bert.
sleep_until_still
line_has 'game list AG button draw at ' disabled || stop_with "the draw button came back after the offer was sent"

# Bert's offer in game 2 holds its draw button pressed; the button asks with three answers
# (accept, refuse, let me think); Escape, the second, refuses, which a new session sends.
click_game_row AG 2
read -r x y < <(wait_game_button AG draw)
sleep_until_still
box_from_click "$x" "$y" "the draw offer's answers were never asked" draw_answer
done_before=$(count_of 'lobby requests done (1)')
keys Escape
wait_for_line 'game list: draw offer of game 2 refused'
wait_for_line 'lobby requests done (1)' $((done_before + 1))

# The refresh button at the top right: a second log-in, its requests done.
done_before=$(count_of 'lobby requests done (1)')
click $((width - 20)) 20
wait_for_line 'lobby requests done (1)' $((done_before + 1))
sleep_until_still
shot refreshed

# The quick tools' menu button (top centre) opens the options; their exit leaves the lobby.
click $((width / 2)) 10
wait_for_line 'options menu shown'
sleep_until_still
shot options_menu
# Its exit entry, below the column's centre; the lobby asks first (Yes is the first button, which
# Return answers).
box_from_click $((width / 2 - 4)) $((height / 2 + 207)) "the lobby never asked before leaving" leave_question
menus=$(count_of 'main menu shown')
keys Return
wait_for_line 'main menu shown' $((menus + 1))
sleep_until_still
shot main_menu_again

# The lobby's network side is down: a stop signal ends the program in order. The games check
# meets the second game too before it is fetched.
allowed_error='^ERROR: Syncgames found a discrepancy: game \[2\]$' end_lobby_in_order

