#!/usr/bin/env bash
# A challenge through the real windows against the test game server (started here on a free
# loopback port with the accounts Anna and Bert and nothing else): two programs one after the
# other, each with its own user folder. Anna opens the lobby, chooses the send-challenge tab, its
# personal tab, Bert in the player table and the send button, types a message and sends it; she
# leaves. Bert opens the lobby (its first refresh brings the challenge), chooses the play-now tab,
# its personal-challenges tab and the accept button: the server makes the game and Bert's program
# opens it. The walk finds every control through the pages' debug lines of where they are:
#   "lobby tab N at L T R B", "send challenge  tab 0 at X Y | tab 1 at X Y",
#   "challenge dialog mode 1 send X Y enabled E | ALIAS X Y | ...",
#   "play now  tab 0 at X Y | ... | tab 3 at X Y",
#   "challenge list PersChall accept X Y enabled E reject X Y discard X Y | ALIAS SCENARIO X Y | ..."
# and on "challenge sent to Bert on ridavezu", "challenge of Anna on ridavezu accepted" and a line
# starting "StartNetworkGame: game 1 " (opened, or why not). At the size given (WIDTH x HEIGHT, the virtual display's),
# the screenshots stay in WORK_DIR/challenge_through_window_WIDTH/ to be looked at:
# anna_public.png, anna_personal.png, anna_bert_chosen.png, anna_message.png, anna_sent.png,
# bert_play_now.png,
# bert_personal.png, bert_game.png.
# Usage: challenge_through_window.sh GAME_DIR WORK_DIR LOBBY_PROFILE GAME_SERVER WIDTH HEIGHT
set -euo pipefail
game_dir=$1
width=$5
height=$6
work=$2/challenge_through_window_$width
lobby_profile=$3
game_server=$4
source "$(dirname "$0")/scratch_game.sh"
source "$(dirname "$0")/walk_helpers.sh"
look_at_whole_screen
make_walk_game

start_game_server --account Anna:secret --account Bert:pw

# The x y after NAME in the last line starting with PREFIX.
position_of() {
  last_starting "$1" | tr '|' '\n' | grep -E "(^| )$2 " | head -1 | awk -v name="$2" '{
    for (i = 1; i < NF; i++) if ($i == name) { print $(i + 1), $(i + 2); exit } }'
}
row_of() {
  last_starting "$1" | tr '|' '\n' | grep -E "^ $2 " | head -1 | awk '{ print $(NF - 1), $NF }'
}
line_has() { last_starting "$1" | grep -q -- "$2"; }

# One program with its own user folder and profile, in the lobby after its first refresh.
open_lobby() {
  local alias=$1 password=$2
  make_walk_home "$work/home_$alias"
  # No chat server: every player counts as away, so the player table must not hide them.
  point_at_servers ReconnectTimeLimit=10000000
  sed -i 's/^\[Misc\]$/[Misc]\nOfflineFilter=0/' "$home/Quorvath/settings.ini"
  "$lobby_profile" "$alias" "$password" || fail "the profile $alias was not made"
  start_quorvath
  lobby_from_menu
  wait_for_line 'Session finished.'
  sleep_until_still
}

# The options menu's exit leaves the lobby (after its question) for the main menu; then a stop
# signal ends the program in order.
leave_lobby() {
  click $((width / 2)) 10
  wait_for_line 'options menu shown'
  sleep_until_still
  local boxes menus
  boxes=$(count_of 'message box made')
  click $((width / 2 - 4)) $((height / 2 + 207))
  waiting more_starting 'message box made' "$boxes" || stop_with "the lobby never asked before leaving"
  menus=$(count_of 'main menu shown')
  keys Return
  wait_for_line 'main menu shown' $((menus + 1))
  end_lobby_in_order
}

# --- Anna challenges Bert ---
open_lobby Anna secret
choose_lobby_tab 2
waiting more_starting 'send challenge ' 0 || stop_with "the send-challenge page never told where its tabs are"
sleep_until_still
shot anna_public
set -- $(last_starting 'send challenge ' | tr '|' '\n' | grep ' tab 1 at ')
click "$4" "$5"
waiting line_has 'challenge dialog mode 1' ' Bert [0-9]' || stop_with "Bert never showed in the player table"
sleep_until_still
shot anna_personal
read -r x y < <(row_of 'challenge dialog mode 1' Bert)
click "$x" "$y"
waiting line_has 'challenge dialog mode 1' 'enabled 1' || stop_with "the send button never became usable for Bert"
sleep_until_still
shot anna_bert_chosen
read -r x y < <(position_of 'challenge dialog mode 1' send)
boxes=$(count_of 'challenge input box shown')
click "$x" "$y"
wait_for_line 'challenge input box shown' $((boxes + 1))
sleep_until_still
shot anna_message
xdotool type --window "$window" --delay 100 'Good luck'
done_before=$(count_of 'lobby requests done (1)')
keys ctrl+Return
wait_for_line 'challenge sent to Bert on ridavezu'
wait_for_line 'lobby requests done (1)' $((done_before + 1))
# The sent/finished tab lists it among the sent personal challenges.
choose_lobby_tab 5
waiting more_starting 'sent finished ' 0 || stop_with "the sent/finished page never told where its tabs are"
set -- $(last_starting 'sent finished ' | tr '|' '\n' | grep ' tab 2 at ')
click "$4" "$5"
waiting line_has 'challenge list SentPers' ' Bert ridavezu ' || stop_with "the sent list never showed the challenge"
sleep_until_still
shot anna_sent
leave_lobby

# --- Bert accepts it ---
open_lobby Bert pw
choose_lobby_tab 0
waiting more_starting 'play now ' 0 || stop_with "the play-now page never told where its tabs are"
set -- $(last_starting 'play now ' | tr '|' '\n' | grep ' tab 2 at ')
sleep_until_still
shot bert_play_now
click "$4" "$5"
waiting line_has 'challenge list PersChall' ' Anna ridavezu ' || stop_with "the personal list never showed Anna's challenge"
waiting line_has 'challenge list PersChall' 'enabled 1' || stop_with "the accept button never became usable"
sleep_until_still
shot bert_personal
read -r x y < <(position_of 'challenge list PersChall' accept)
click "$x" "$y"
wait_for_line 'challenge of Anna on ridavezu accepted'
# The game made of the challenge reaches the game start (which needs the server's country list of
# the scenario to open it).
waiting more_starting 'StartNetworkGame: game 1 ' 0 || stop_with "the accepted game never reached the game start"
sleep_until_still
shot bert_game
kill -TERM "$game"
wait "$game" || true
