#!/usr/bin/env bash
# A whole online game between two real programs on one machine: the test game server and the test
# chat server on free loopback ports, and two quorvath programs, Anna's and Bert's, each with its
# own scratch game folder, user folder and virtual display (WIDTH x HEIGHT), driven through their
# windows with keys and clicks, on the test's copy of the sample planet's duel
# (fixtures/online_ridavezu.scl), which side 2 wins with its second turn.
#   1. Both sit in their lobbies. Anna challenges Bert on the send-challenge page; Bert's open
#      lobby lists the challenge without a refresh (her program tells his through the chat). He
#      accepts on the play-now page and his program opens the game made of it (he moves first:
#      side 1); Anna's open lobby offers her to join him at the table, and she answers later.
#   2. Anna opens the game through the games tab's row and play button while Bert sits at its
#      table: both programs are at the table, and each turn goes live through the chat to the
#      other, which shows it as it is played and begins its own turn at its end. The file system
#      of Anna's saved games (a small one of its own, where the machine lets the walk make one)
#      fills during her first turn: its end says the turn could not be stored and keeps it open;
#      with room again, the end-phase button ends it again and it is sent.
#   3. Bert's program is killed in the middle of his second turn, after some of its commands; Anna's
#      screen leaves the game. Bert starts again and opens the game: his turn begins again from
#      its start, with everything the server accepted there. Anna's lobby offers her to join him
#      at the table; she plays later.
#   4. The server drops the connection in the middle of its reply to that turn: the program says
#      the turn was not sent and asks whether to reconnect; Bert reconnects, the turn goes again
#      and the server takes it.
#   5. Anna fetches it and opens the game; Bert's lobby offers him to join her, and he does. She
#      plays her second turn to her victory screen, shown live on Bert's as his defeat; her exit
#      sends the deciding turn, and Bert's refresh fetches it. Both stored records count the same
#      turns, and Bert's history.bin with the deciding turn, which waits in his packet.in, is
#      Anna's history.bin to the byte.
# Screenshots of both windows at these steps stay in WORK_DIR/online_game_WIDTH/ to be looked at.
# Usage: online_game.sh GAME_DIR WORK_DIR LOBBY_PROFILE GAME_SERVER CHAT_SERVER WIDTH HEIGHT
set -euo pipefail
source "$(dirname "$0")/online_helpers.sh" online_game "$@"

# The third turn sent (Bert's second) loses its reply: the two before go live, and each sends once.
start_servers --drop-reply 68:20:3
# Bert is not online when Anna challenges him: her player table lists offline players too.
make_player anna Anna secret OfflineFilter=0
make_player bert Bert pw
offer_small_disk anna

# The victory screen is shown and has come in: its button bar stands still (inside the bar's
# rounded ends: the screen around them lets the battlefield's water through).
victory_screen_still() {
  wait_for_line 'victory screen shown'
  wait_region_still $((width / 2 - 167)) $((height / 2 + 146)) 340 30
}

# --- 1. The challenge, both lobbies open ---
start_program bert
enter_lobby bert
start_program anna
enter_lobby anna
send_personal_challenge Bert 'Good luck'

# Bert's lobby fetches the challenge when Anna's program tells his (no refresh here).
as bert
wait_for_line 'new challenge of Anna: lobby refreshed'
as anna
offers=$(count_of 'message box made')
as bert
accept_personal_challenge Anna
wait_for_line 'StartNetworkGame: game 1 opened'
# The combat phase's tip stands over the battlefield (whose water never stands still).
wait_for_line 'phase 2 of side 1 begins'
wait_for_line 'tip 24 shown'
shot opened
# A side's first turn opens over its own capital (the duel's script leaves the camera to the
# program): Bert's over Vardun's (6, 8), not half over the open sea.
waiting view_shows_hex 6 8 || stop_with "Bert's first turn opened away from Vardun's capital (camera $camera)"
# Anna's lobby offers her to join Bert at the table; she plays later.
as anna
waiting more_starting 'message box made' "$offers" || stop_with "Anna was never offered to join Bert"
sleep_until_still
shot accept_offer
keys Escape
wait_for_line 'join offer of game 1 answered 1'
! logged 'StartNetworkGame: game 1 opened' || stop_with "Anna's program opened the game without asking"

# --- 2. Both at the table ---
open_game anna
# Bert's program sends her what he did so far (the end of his first phase), which her screen plays.
as bert
wait_for_line 'Opponent joined game # 1 (Anna)'
as anna
wait_for_line 'command applied: type 34, unit -1, target 0, phase 7'
shot at_table
as bert
shot at_table

# Bert's first turn, shown live on Anna's screen; its end begins hers. His screen says the turn
# is sent, and shows hers as it comes.
play_on bert 'SendTurn from onBeginEndTurn; player = Bert, opponent = Anna'
hand_over bert
as anna
wait_for_line 'phase 2 of side 2 begins'
wait_for_line 'tip 24 shown'
shot turn1
# Anna's over Osterlin's (14, 6), not where the display of Bert's turn left the camera.
waiting view_shows_hex 14 6 || stop_with "Anna's first turn opened away from Osterlin's capital (camera $camera)"

# Anna's first turn, shown live on Bert's; its end begins his second. Where this machine makes a
# small file system for her saved games, it fills during the turn: its end cannot store the turn,
# her screen says so and why, and the turn stays open and unsent; once there is room, her
# end-phase button ends it again and it is sent.
as anna
boxes=$(count_starting 'message box made')
[ -z "${small_disk_player:-}" ] || fill_disk
play_on anna 'SendTurn from onBeginEndTurn; player = Anna, opponent = Bert'
full_disk_began=$SECONDS
if [ -n "${small_disk_player:-}" ]; then
  wait_for_line "ERROR: onBeginEndTurn: the turn was not sent, it could not be stored: No space left on device"
  waiting more_starting 'message box made' "$boxes" || stop_with "Anna's screen never said the turn was not stored"
  # The box, in the middle of the screen, drawn; only its inside is watched, since the units
  # around it stir.
  wait_region_still $((width / 2 - 150)) $((height / 2 - 60)) 300 90
  shot turn_not_stored
  ! logged 'Turn accepted.' || stop_with "a turn that could not be stored was sent"
  keys Return
  free_disk
  # The end-phase button, at the bottom right of the right panel, ends the turn again.
  click $((width - 94)) $((height - 30))
fi
hand_over anna
[ -z "${small_disk_player:-}" ] || echo "Anna's turn refused by her full disk and sent after: $((SECONDS - full_disk_began)) s" >&2
as bert
wait_for_line 'phase 2 of side 1 begins' 2
wait_for_line 'tip 24 shown' 2
shot turn2

# --- 3. Bert killed in the middle of his second turn ---
# The combat phase ends and the deployment phase begins (both went live to Anna), then the kill.
play_on bert 'phase 5 of side 1 begins' 2
as anna
waiting shown_since 'Show Movement' 'DEPLOYMENT PHASE' || stop_with "Bert's deployment phase never reached Anna"
as bert
shot before_kill
kill -KILL "$pid_bert"
wait "$pid_bert" 2>/dev/null || true
# Anna's screen sees the opponent gone and leaves the game for the lobby.
as anna
waiting tip_pending_is 1 || stop_with "Anna's screen never said that Bert left"
sleep_until_still
shot opponent_left
keys Return
wait_for_line "lobby shown ($width x $height)" 2

as anna
offers=$(count_of 'message box made')
start_program bert
enter_lobby bert
open_game bert
# The turn begins again from its start, Anna's last turn shown first.
wait_for_line 'phase 2 of side 1 begins'
wait_for_line 'tip 24 shown'
shot resumed
# Anna's lobby offers her to join Bert at the table; she plays later.
as anna
waiting more_starting 'message box made' "$offers" || stop_with "Anna was never offered to join Bert"
sleep_until_still
shot join_offer
keys Escape
wait_for_line 'join offer of game 1 answered 1'

# --- 4. The reply to the turn is lost; reconnecting sends it again ---
as bert
done_before=$(count_starting 'lobby requests done (')
play_on bert 'SendTurn from onBeginEndTurn; player = Bert, opponent = Anna'
wait_for_line "lobby shown ($width x $height)" 2
waiting more_starting 'lobby requests done (' "$done_before" || stop_with "the lobby never sent the turn"
! logged 'Turn accepted.' || stop_with "the server's reply to the turn was not lost"
# The program says what was not sent (the kept turn) and asks, over that, whether to reconnect;
# Bert reconnects, and the turn goes to the server again.
wait_for_line 'reconnect question asked'
sleep_until_still
shot reply_lost
keys Return
wait_for_line 'reconnect question answered 0'
wait_for_line 'Turn accepted.'
# The box that said what was not sent: its OK button, under it in the middle of the screen, puts
# it away.
closed=$(count_of 'message box closed')
click $((width / 2)) $((height / 2 + 77))
wait_for_line 'message box closed' $((closed + 1))
sleep_until_still
shot turn2_sent

# --- 5. Anna's deciding turn, with Bert at the table ---
as bert
offers=$(count_of 'message box made')
as anna
refresh_lobby
open_game anna
# Bert's lobby offers him to join Anna at the table: he joins, and her turn shows live on his screen.
as bert
waiting more_starting 'message box made' "$offers" || stop_with "Bert was never offered to join Anna"
sleep_until_still
shot join_offer
keys Return
wait_for_line 'join offer of game 1 answered 0'
wait_for_line 'StartNetworkGame: game 1 opened' 2
as anna
wait_for_line 'phase 2 of side 2 begins' 2
wait_for_line 'tip 24 shown' 2
shot turn2
play_until 'victory dialog made (victory)'
victory_screen_still
shot victory
as bert
wait_for_line 'victory dialog made (defeat)'
victory_screen_still
shot defeat
# The victory screen's exit leaves for the lobby, which sends the deciding turn.
as anna
accepted=$(count_of 'Turn accepted.')
click $((width / 2 + 140)) $((height / 2 + 162))
wait_for_line 'Turn accepted.' $((accepted + 1))
sleep_until_still
shot after_victory
as bert
click $((width / 2 + 140)) $((height / 2 + 162))
wait_for_line "lobby shown ($width x $height)" 3
refresh_lobby
sleep_until_still
shot after_defeat

# Both records count two turns of each side. Anna's history.bin holds every turn; Bert's holds all
# but her deciding one, which waits in his packet.in (a packet whose one raw item is the turn: item
# count, type, length, then its bytes) until his program takes it into the history: the two make
# Anna's history to the byte.
[ "$(record_turns anna)" = "2 2" ] || fail "Anna's record counts the turns $(record_turns anna)"
[ "$(record_turns bert)" = "2 2" ] || fail "Bert's record counts the turns $(record_turns bert)"
bert_game=$(game_folder bert)
[ -s "$bert_game/packet.in" ] || fail "Bert has no deciding turn waiting"
turn_bytes=$(od -An -tu4 -j8 -N4 "$bert_game/packet.in" | tr -d ' ')
cat "$bert_game/history.bin" <(tail -c +13 "$bert_game/packet.in" | head -c "$turn_bytes") |
  cmp - "$(game_folder anna)/history.bin" || fail "Bert's history and waiting turn are not Anna's history"

# Anna's log has the turn that her full file system could not store as its errors.
allowed_error='^ERROR: \(Could not store turn\. Packet in has been left intact\.'
allowed_error+='\|XGameData::SendTurn: the turn of game 1 could not be stored as packet\.out: No space left on device'
allowed_error+='\|onBeginEndTurn: the turn was not sent, it could not be stored: No space left on device\)$'
end_program anna
# Bert's log has the broken reply as its one error.
allowed_error='^ERROR: XPacket::Receive: stream ended before item 1$' end_program bert
