#!/usr/bin/env bash
# The lobby's chat page through the real window against the test game server and the test chat
# server (both started here on free loopback ports with the accounts Anna, Bert and Carl): a
# profile "Anna" is made in a scratch user folder, the main menu's profile entry opens the lobby,
# whose chat connects, logs in and joins the default channel; the chat tab is chosen, and a second
# chat client (chat_peer, as Bert) joins the channel and greets Anna; Anna's answer is typed into
# the page's input line and sent with Return, and the peer hears it. At 1024 x 768 a third client
# (Carl) sits in the channel too; Anna's "Private" button offers Bert and Carl, she picks Bert and
# tells him a secret, which he hears privately; his goodbye in the channel, which comes after it,
# ends Carl's client, which never saw the secret. At the size given (WIDTH x HEIGHT, the virtual
# display's), the screenshots stay in WORK_DIR/chat_through_window_WIDTH/ to be looked at:
# chat_joined.png, chat_greeted.png, chat_answered.png, and at 1024 x 768 chat_private_ready.png,
# chat_private_dialog.png, chat_private_sent.png, chat_private_alone.png (and, when the private button
# is still offered then, chat_private_nobody_new.png).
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
rm -rf "$work/peer_home" "$work/carl_home"
mkdir -p "$work/peer_home" "$work/carl_home"

start_game_server --account Anna:secret --account Bert:pw --game Anna:Bert:ridavezu
start_chat_server --account Anna:secret --account Bert:pw --account Carl:pc --channel General --channel Tactics
point_at_servers "chat_port=$chat_port"
"$lobby_profile" Anna secret || fail "the profile was not made"

start_quorvath
lobby_from_menu
# The chat logs in and joins the default channel by itself, while the lobby shows another tab.
wait_for_line 'Chat Initialization finished.'

choose_lobby_tab 3
sleep_until_still
shot chat_joined

# Bert joins and greets Anna, then waits for her answer. At 1024 x 768 Carl sits in the channel
# until Bert says goodbye there, and Bert waits for a private word of Anna's too, after which he
# says goodbye. The greetings show on Anna's page.
private_talk=
[ "$width" != 1024 ] || private_talk=1
if [ -n "$private_talk" ]; then
  XDG_DATA_HOME=$work/carl_home "$chat_peer" "$chat_port" Carl pc General Bert \
    "Hi all, Carl here" "bye everyone" >"$work/carl.out" 2>&1 &
  carl=$!
  XDG_DATA_HOME=$work/peer_home "$chat_peer" "$chat_port" Bert pw General Anna \
    "Hello Anna, ready for a game?" "ready when you are" "secret hello Bert" "bye everyone" >"$work/peer.out" 2>&1 &
  peer=$!
  carl_said() { grep -q '^said ' "$work/carl.out"; }
  waiting carl_said || stop_with "the third chat client never spoke"
else
  XDG_DATA_HOME=$work/peer_home "$chat_peer" "$chat_port" Bert pw General Anna \
    "Hello Anna, ready for a game?" "ready when you are" >"$work/peer.out" 2>&1 &
  peer=$!
fi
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
peer_heard() { grep -q '^heard ready when you are$' "$work/peer.out"; }
waiting peer_heard || stop_with "the second chat client never heard Anna"
sleep_until_still
shot chat_answered

if [ -n "$private_talk" ]; then
  # Private: the button offers the users of the chat but Anna (and the built-in opponents); the first,
  # Bert, is chosen, and what Anna types then goes to him alone.
  see_line 'chat private button at ' 'enabled 1' "the private button was never usable" chat_private_ready
  set -- $(last_starting 'chat private button at ')
  click "$5" "$6"
  see_line 'chat dialog ' '2 entries | Bert [0-9]* [0-9]* | Carl ' "the private dialog never listed Bert and Carl" \
    chat_private_dialog
  set -- $(last_starting 'chat dialog ' | tr '|' '\n' | grep '^ button ')
  click "$2" "$3"
  wait_for_line 'private conversation with Bert opened'
  click $(( ${input_box[0]} + ${input_box[2]} / 2 )) $(( ${input_box[1]} + ${input_box[3]} / 2 ))
  waiting caret_shown || stop_with "the chat input never took the focus back"
  xdotool type --window "$window" --delay 30 "secret hello Bert"
  keys Return
  peer_heard_privately() { ! kill -0 "$peer" 2>/dev/null; }
  waiting peer_heard_privately || stop_with "the second chat client never heard Anna privately"
  wait "$peer" || { cat "$work/peer.out" >&2; stop_with "the second chat client failed"; }
  peer=
  grep -q '^private <Anna> secret hello Bert$' "$work/peer.out" || stop_with "Bert heard the secret some other way"
  sleep_until_still
  shot chat_private_sent

  # Bert's goodbye in the channel comes after Anna's secret: Carl, who heard the goodbye, never saw it.
  carl_done() { ! kill -0 "$carl" 2>/dev/null; }
  waiting carl_done || stop_with "the third chat client never heard the goodbye"
  wait "$carl" || { cat "$work/carl.out" >&2; stop_with "the third chat client failed"; }
  carl=
  ! grep -q 'secret' "$work/carl.out" || { cat "$work/carl.out" >&2; stop_with "Carl saw the private line"; }

  # Both have left: Bert's conversation is open and nobody else is there. The private button, when
  # it is offered, says so in the text view instead of doing nothing.
  sleep 1
  sleep_until_still
  shot chat_private_alone
  if line_has 'chat private button at ' 'enabled 1'; then
    set -- $(last_starting 'chat private button at ')
    click "$5" "$6"
    wait_for_line 'chat private: nobody new to talk to'
    sleep_until_still
    shot chat_private_nobody_new
  fi
else
  wait "$peer" || { cat "$work/peer.out" >&2; stop_with "the second chat client failed"; }
  peer=
fi

# With the chat still connected, a stop signal ends the program in order.
end_lobby_in_order
