#!/usr/bin/env bash
# A whole online game between two real programs on one machine: the test game server and the test
# chat server on free loopback ports, and two quorvath programs, Anna's and Bert's, each with its
# own scratch game folder, user folder and virtual display (WIDTH x HEIGHT), driven through their
# windows with keys and clicks, on the test's copy of the sample planet's duel
# (fixtures/online_ridavezu.scl). Each turn: the player to move starts the program, enters the
# lobby through the main menu's profile entry (both servers log in), opens game 1, sees the
# opponent's last turn, ends every phase with the end-of-phase button, and the lobby sends the turn
# to the server ("Turn accepted.") before the program is ended in order; the next player's program
# then fetches that turn. Anna and Bert play two turns each; Bert's second decides the game (the
# fixture's rule) and his victory screen shows. Screenshots of both windows at each turn's start
# and after each sent turn stay in WORK_DIR/online_game_WIDTH/ to be looked at.
# Usage: online_game.sh GAME_DIR WORK_DIR LOBBY_PROFILE GAME_SERVER CHAT_SERVER CHAT_OPEN_GAME WIDTH HEIGHT
set -euo pipefail
game_dir=$1
lobby_profile=$3
game_server=$4
chat_server=$5
chat_open_game=$6
width=$7
height=$8
work=$2/online_game_$width
fixtures=$(cd "$(dirname "$0")/fixtures" && pwd)
source "$(dirname "$0")/scratch_game.sh"
rm -rf "$work"
mkdir -p "$work/opener"
source "$(dirname "$0")/walk_helpers.sh"
source "$(dirname "$0")/online_helpers.sh"

start_servers
make_player anna Anna secret
make_player bert Bert pw

# Turn by turn: the player to move starts the program, enters the lobby and opens the game, sees
# the opponent's turn, plays the own one to its end and ends the program once the server has the
# turn; the other player's program then does the same.
play_turn anna Bert pw 1
play_turn bert Anna secret 1
play_turn anna Bert pw 2

# Bert's second turn decides the game (the fixture's rule): his end of turn shows the victory
# screen, and the server has the turn and the result.
start_program bert
enter_lobby bert
open_game bert Anna secret
wait_for_line 'tip 24 shown'
shot turn2
play_until 'victory dialog made (victory)'
wait_for_line 'victory screen shown'
wait_region_still 330 520 370 50
shot victory
# The victory screen's exit leaves for the lobby, which sends the deciding turn.
click $((width / 2 + 140)) $((height / 2 + 162))
wait_for_line 'Turn accepted.'
sleep_until_still
shot after_victory
end_program bert
