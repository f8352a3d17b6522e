#!/usr/bin/env bash
# A turn ended while the game server is gone: two real programs, Anna's and Bert's, at the table of
# a game the test game server was started with (Bert moves first), the server keeping its world in
# a file of the walk.
#   1. Bert opens the game from his lobby's games tab; Anna's lobby offers her to join him at the
#      table, and she joins: her program posts the game's start text in her conversation with
#      him, and his chat receives it. Bert plays his turn; in its deployment phase the server is
#      killed.
#   2. Bert ends the turn. His screen never says it is sent: it says the turn is kept and being
#      sent, and over that the program asks whether to reconnect or go off line (the shot
#      reconnect_box).
#   3. The server is started again on the same file and port. Nobody answers the question: when its
#      time is up (Bert's reconnect time limit, 15 seconds) the program reconnects by itself, the
#      kept turn goes to the server, and only then does Bert's screen say it is sent.
#   4. Anna's program, told through the chat, fetches the turn once: her record counts it, and the
#      turn waiting in her packet.in is Bert's history to the byte.
# Screenshots of both windows stay in WORK_DIR/online_reconnect_WIDTH/ to be looked at.
# Usage: online_reconnect.sh GAME_DIR WORK_DIR LOBBY_PROFILE GAME_SERVER CHAT_SERVER WIDTH HEIGHT
set -euo pipefail
source "$(dirname "$0")/online_helpers.sh" online_reconnect "$@"

world=$work/world.bin
start_servers --world "$world" --game Bert:Anna:ridavezu
make_player anna Anna secret
# Bert's program reconnects after 15 seconds, the shortest limit the chat keeps.
make_player bert Bert pw '' ReconnectTimeLimit=15000

# --- 1. Both at the table; the server killed in the middle of Bert's turn ---
start_program bert
enter_lobby bert
start_program anna
enter_lobby anna
as anna
offers=$(count_of 'message box made')
open_game bert
wait_for_line 'phase 2 of side 1 begins'
# Anna's lobby offers her to join Bert at the table; she joins, and her program tells him in the
# chat that the game begins.
as anna
waiting more_starting 'message box made' "$offers" || stop_with "Anna was never offered to join Bert"
sleep_until_still
keys Return
wait_for_line 'join offer of game 1 answered 0'
wait_for_line 'start text of game 1 posted to the chat'
wait_for_line 'StartNetworkGame: game 1 opened'
as bert
wait_for_line 'Opponent joined game # 1 (Anna)'
waiting more_starting 'automatic line from Anna: Anna and Bert begin a game of ' 0 ||
  stop_with "the game's start text never reached Bert's chat"
play_on bert 'phase 5 of side 1 begins'
kill -KILL "$server"
wait "$server" 2>/dev/null || true
[ -s "$world" ] || fail "the server kept no world in $world"

# --- 2. The turn ended without a server ---
as bert
sent_before=$(count_of 'Turn accepted.')
play_on bert 'SendTurn from onBeginEndTurn; player = Bert, opponent = Anna'
wait_for_line 'reconnect question asked'
logged 'turn of game 1: waiting for the server' || fail "Bert's screen never said the turn is being sent"
! logged 'turn of game 1 sent' || fail "the turn was said to be sent without a server"
[ -s "$(game_folder bert)/packet.out" ] || fail "the turn is not kept in packet.out"
# The question, in the middle of the screen, drawn. Only the inside of the box is watched: the
# units around it stir, and a look at them would wait for a stillness that never comes.
box_still() { wait_region_still $((width / 2 - 190)) $((height / 2 - 94)) 380 110; }
box_still
shot reconnect_box

# --- 3. The server back on the same file and port; Bert reconnects ---
rm -f "$work/port"
"$game_server" --world "$world" --port "$port" --port-file "$work/port" >"$work/server_again.out" 2>&1 &
server=$!
waiting test -s "$work/port" || fail "the game server never started again"
[ "$(cat "$work/port")" = "$port" ] || fail "the game server came back on another port"
# Nobody answers the question: the program reconnects by itself when its time is up (15 seconds
# here), and asks again should the server not be back yet.
as bert
wait_for_line 'reconnect question answered 0'
logged 'choice box answered 0 by itself after 15000 ms' || fail "the question did not keep Bert's reconnect time limit"
wait_for_line 'Turn accepted.' $((sent_before + 1))
wait_for_line 'turn of game 1 sent'
waiting tip_pending_is 1 || stop_with "Bert's screen never said the turn is sent"
box_still
shot sent
[ ! -e "$(game_folder bert)/packet.out" ] || fail "the sent turn is still kept"
[ "$(count_of 'Turn accepted.')" = $((sent_before + 1)) ] || fail "the turn was sent more than once"

# --- 4. Anna fetches the turn once ---
as anna
wait_for_line 'games download: a turn of game 1 taken'
waiting test "$(record_turns anna)" = "1 0" || fail "Anna's record counts the turns $(record_turns anna)"
shot her_turn
# The turn waits in her packet.in (a packet whose one raw item is the turn: item count, type,
# length, then its bytes), Bert's history to the byte, unless her screen took it in already.
anna_game=$(game_folder anna)
if [ -s "$anna_game/packet.in" ]; then
  turn_bytes=$(od -An -tu4 -j8 -N4 "$anna_game/packet.in" | tr -d ' ')
  tail -c +13 "$anna_game/packet.in" | head -c "$turn_bytes" | cmp - "$(game_folder bert)/history.bin" ||
    fail "the turn waiting at Anna's is not Bert's history"
else
  cmp "$anna_game/history.bin" "$(game_folder bert)/history.bin" || fail "Anna's history is not Bert's"
fi
[ "$(grep -c '^games download: a turn of game 1' "$log")" = 1 ] || fail "the turn came to Anna more than once"

# Bert's log has the lost server as its errors.
allowed_error='^ERROR: \(XTransparentConnection\|XSocket\|Connect\).*$'
end_program anna
end_program bert
