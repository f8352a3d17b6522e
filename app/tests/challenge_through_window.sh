#!/usr/bin/env bash
# A challenge through the real windows against the test game server (started here on a free
# loopback port with the accounts Anna and Bert and the sample planet's country table): two
# programs one after the other, each with its own user folder. Anna opens the lobby, chooses the
# send-challenge tab, its personal tab, Bert in the player table and the send button, types a
# message and sends it; she leaves. Bert opens the lobby (its first refresh brings the challenge),
# chooses the play-now tab, its personal-challenges tab and the accept button: the server makes the
# game and Bert's program opens it, drawn over his own capital. The walk finds every control
# through the pages' debug lines of where they are:
#   "lobby tab N at L T R B", "send challenge  tab 0 at X Y | tab 1 at X Y",
#   "challenge dialog mode 1 send X Y enabled E | ALIAS X Y | ...",
#   "play now  tab 0 at X Y | ... | tab 3 at X Y",
#   "challenge list PersChall accept X Y enabled E reject X Y discard X Y | ALIAS SCENARIO X Y | ..."
# and on "challenge sent to Bert on ridavezu", "challenge of Anna on ridavezu accepted", a line
# starting "StartNetworkGame: game 1 " (opened, or why not), then "tip 24 shown" and the camera the
# game logs as still. At the size given (WIDTH x HEIGHT, the virtual display's), the screenshots
# stay in WORK_DIR/challenge_through_window_WIDTH/ to be looked at:
# anna_public.png, anna_personal.png, anna_chosen.png, anna_message.png, anna_sent.png,
# bert_play_now.png, bert_personal.png, bert_game.png.
# Usage: challenge_through_window.sh GAME_DIR WORK_DIR LOBBY_PROFILE GAME_SERVER WIDTH HEIGHT
set -euo pipefail
game_dir=$1
width=$5
height=$6
work=$2/challenge_through_window_$width
lobby_profile=$3
game_server=$4
# The game's camera is checked at this size through hex_pixel, built beside lobby_profile.
hex_pixel=$(dirname "$lobby_profile")/hex_pixel
screen_size=${width}x$height
source "$(dirname "$0")/scratch_game.sh"
source "$(dirname "$0")/walk_helpers.sh"
look_at_whole_screen
# Each player's screenshots are named after the player.
shot() { import -window root "$work/${player}_$1.png"; }
make_walk_game

# The server deals a new game the sample planet's country table, which the game screen needs to
# open the game.
start_game_server --account Anna:secret --account Bert:pw --map "$game_dir/maps/sample_planet.map"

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
player=anna
open_lobby Anna secret
send_personal_challenge Bert 'Good luck'
# The sent/finished tab lists it among the sent personal challenges.
choose_lobby_tab 5
read -r x y < <(page_tab_centre 'sent finished ' 2)
click "$x" "$y"
see_line 'challenge list SentPers' ' Bert ridavezu ' "the sent list never showed the challenge" sent
leave_lobby

# --- Bert accepts it ---
player=bert
open_lobby Bert pw
accept_personal_challenge Anna
# The game made of the challenge reaches the game start and opens.
waiting more_starting 'StartNetworkGame: game 1 ' 0 || stop_with "the accepted game never reached the game start"
opened=$(last_starting 'StartNetworkGame: game 1 ')
[ "$opened" = 'StartNetworkGame: game 1 opened' ] || stop_with "the accepted game did not open: $opened"
# The game's screen is drawn once the combat phase's tip is logged as shown (on the second frame
# that draws it); the battlefield's water never stands still, so the screen is not waited on. The
# shot is taken once the camera rests over Bert's own capital, Vardun's (6, 8), where the shipped
# duel's first turn opens.
wait_for_line 'phase 2 of side 1 begins'
wait_for_line 'tip 24 shown'
waiting view_shows_hex 6 8 || stop_with "Bert's first turn opened away from Vardun's capital (camera $camera)"
shot game
kill -TERM "$game"
wait "$game" || true
