#!/usr/bin/env bash
# The lobby through the real window against the test game server (started here on a free loopback
# port with the accounts Anna and Bert and one game between them): a profile "Anna" is made in a
# scratch user folder, the main menu lists it, its entry opens the lobby, whose first refresh
# logs in (a new account on this machine: it connects at once, with the connection panel up),
# brings the game and the account's date; the panel is closed, the tabs are clicked through, the game's row on the games tab is chosen and a draw offered, the
# refresh button makes a second refresh, and the options menu's exit leaves the lobby for the main
# menu after its question. At the size given (WIDTH x HEIGHT, the virtual display's), the
# screenshots stay in WORK_DIR/lobby_through_window_WIDTH/ to be looked at: main_menu.png,
# lobby_panel.png, lobby.png, tab_N.png, game_chosen.png, draw_question.png, refreshing.png, refreshed.png, leave_question.png,
# main_menu_again.png.
# Usage: lobby_through_window.sh GAME_DIR WORK_DIR LOBBY_PROFILE GAME_SERVER WIDTH HEIGHT
set -euo pipefail
game_dir=$1
width=$5
height=$6
work=$2/lobby_through_window_$width
lobby_profile=$3
game_server=$4
source "$(dirname "$0")/scratch_game.sh"
scratch=$work/game
home=$work/home
make_scratch_game "$game_dir" "$scratch"
make_user_folder "$home"
rm -f "$work"/*.png "$work/port"
prepare_walk "$scratch" "$home" "Width=$width\nHeight=$height\n"

"$game_server" --port 0 --port-file "$work/port" --account Anna:secret --account Bert:pw \
  --game Anna:Bert:ridavezu --login-delay 4000 >"$work/server.out" 2>&1 &
server=$!
pid=$server
trap 'kill -TERM $server 2>/dev/null || true; kill -KILL ${game:-0} 2>/dev/null || true' EXIT
waiting test -s "$work/port" || fail "the test game server never told its port"
port=$(cat "$work/port")
# The profile copies the base settings: the server's address, no player list of its own asking.
# No chat server in this walk: the chat retries without end instead of asking after its time limit.
printf '[network]\nbattlenet=127.0.0.1\nbattlenet_port=%s\nchat=127.0.0.1\nReconnectTimeLimit=10000000\n' "$port" \
  >>"$home/Quorvath/settings.ini"
"$lobby_profile" Anna secret || fail "the profile was not made"

(cd "$scratch" && exec ./quorvath) 2>"$work/stderr" &
game=$!
pid=$game
source "$(dirname "$0")/walk_helpers.sh"
shot() { import -window root "$work/$1.png"; }
waiting first_frame_window || fail "the game's window never showed"

keys Escape
wait_for_line 'main menu shown'
# The profile menu has the focus: its first entry is the profile.
waiting logged 'main menu shown' || true
sleep_until_still() { last_region=; waiting region_still 0 0 "$width" "$height" || stop_with "the screen never stood still"; }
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
  read -r x y < <(lobby_tab_centre $tab)
  chosen=$(count_of "lobby tab $tab chosen")
  click "$x" "$y"
  waiting more_starting "lobby tab $tab chosen" "$chosen" || stop_with "tab $tab was never chosen"
  sleep_until_still
  shot tab_$tab
done

# The games tab lists the server's game (Anna's move): its row, clicked, shows the game's details
# and its buttons, the play button enabled (games_through_window.sh plays it).
read -r x y < <(lobby_tab_centre 1)
chosen=$(count_of "lobby tab 1 chosen")
click "$x" "$y"
waiting more_starting "lobby tab 1 chosen" "$chosen" || stop_with "the games tab was never chosen"
click_game_row AG 1
wait_game_button AG play >/dev/null
sleep_until_still
shot game_chosen
# Its draw button asks first; Yes (Return) sends the offer to the server in a new session.
read -r x y < <(wait_game_button AG draw)
boxes=$(count_of 'message box made')
click "$x" "$y"
waiting more_starting 'message box made' "$boxes" || stop_with "the draw offer was never asked"
sleep_until_still
shot draw_question
done_before=$(count_of 'lobby requests done (1)')
keys Return
wait_for_line 'game list: draw offered in game 1'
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
boxes=$(count_of 'message box made')
click $((width / 2 - 4)) $((height / 2 + 207))
waiting more_starting 'message box made' "$boxes" || stop_with "the lobby never asked before leaving"
sleep_until_still
shot leave_question
menus=$(count_of 'main menu shown')
keys Return
wait_for_line 'main menu shown' $((menus + 1))
sleep_until_still
shot main_menu_again

# The lobby's network side is down: a stop signal ends the program in order.
end_lobby_in_order

