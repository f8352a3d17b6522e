#!/usr/bin/env bash
# The lobby's chat page through the real window against the test game server and the test chat
# server (both started here on free loopback ports with the accounts Anna and Bert): a profile
# "Anna" is made in a scratch user folder, the main menu's profile entry opens the lobby, whose
# chat connects, logs in and joins the default channel; the chat tab is chosen, and a second chat
# client (chat_peer, as Bert) joins the channel and greets Anna; Anna's answer is typed into the
# page's input line and sent with Return, and the peer hears it. At the size given (WIDTH x
# HEIGHT, the virtual display's), the screenshots stay in WORK_DIR/chat_through_window_WIDTH/ to
# be looked at: chat_joined.png, chat_greeted.png, chat_answered.png.
# Usage: chat_through_window.sh GAME_DIR WORK_DIR LOBBY_PROFILE GAME_SERVER CHAT_SERVER CHAT_PEER WIDTH HEIGHT
set -euo pipefail
game_dir=$1
lobby_profile=$3
game_server=$4
chat_server=$5
chat_peer=$6
width=$7
height=$8
work=$2/chat_through_window_$width
source "$(dirname "$0")/scratch_game.sh"
source "$(dirname "$0")/walk_helpers.sh"
look_at_whole_screen
make_walk_folders
rm -rf "$work/peer_home"
mkdir -p "$work/peer_home"

start_game_server --account Anna:secret --account Bert:pw --game Anna:Bert:ridavezu
start_chat_server --account Anna:secret --account Bert:pw --channel General --channel Tactics
point_at_servers "chat_port=$chat_port"
"$lobby_profile" Anna secret || fail "the profile was not made"

start_quorvath
lobby_from_menu
# The chat logs in and joins the default channel by itself, while the lobby shows another tab.
wait_for_line 'Chat Initialization finished.'

choose_lobby_tab 3
sleep_until_still
shot chat_joined

# Bert joins the channel and greets Anna; the line shows on Anna's page.
XDG_DATA_HOME=$work/peer_home "$chat_peer" "$chat_port" Bert pw General Anna \
  "Hello Anna, ready for a game?" "ready when you are" >"$work/peer.out" 2>&1 &
peer=$!
peer_said() { grep -q '^said ' "$work/peer.out"; }
waiting peer_said || stop_with "the second chat client never spoke"
sleep 1
sleep_until_still
shot chat_greeted

# Anna answers in the page's input line.
input=$(last_starting 'chat input at ')
set -- $input
# Characters reach the window that has the focus when their frame begins: typed before the click's
# frame, they go elsewhere (a loaded machine lost all but the last two). The input has the focus
# once its blinking caret shows.
input_box=("$4" "$5" $(($6 - $4)) $(($7 - $5)))
unfocused=$(region_sum "${input_box[@]}")
click $(( ($4 + $6) / 2 )) $(( ($5 + $7) / 2 ))
caret_shown() { [ "$(region_sum "${input_box[@]}")" != "$unfocused" ]; }
waiting caret_shown || stop_with "the chat input never showed its caret"
xdotool type --window "$window" --delay 30 "Bert, ready when you are"
keys Return
peer_heard() { ! kill -0 "$peer" 2>/dev/null; }
waiting peer_heard || stop_with "the second chat client never heard Anna"
wait "$peer" || { cat "$work/peer.out" >&2; stop_with "the second chat client failed"; }
peer=
grep -q '^heard ready when you are$' "$work/peer.out" || stop_with "the second chat client heard something else"
sleep_until_still
shot chat_answered

# With the chat still connected, a stop signal ends the program in order.
end_lobby_in_order
