#!/usr/bin/env bash
# A game against a built-in opponent through the real window: the test game server (with the two
# opponents' accounts) and the test chat server on free loopback ports, and Anna's program on a
# virtual display of WIDTH x HEIGHT. Anna enters the lobby, chooses the play-now tab, whose first
# page offers the games against the built-in opponents, chooses the game against the first
# opponent on the duel's border variant (the test's copy: no disclosure obliged in the first turn)
# and plays it: the server makes the game and the program opens it. Anna moves first and ends her
# turn; the opponent's turn is played by the program's computer player on its own thread, sent to
# the server under the opponent's account, and shown on Anna's screen, after which her second turn
# begins. The walk finds the page's rows and play button through its debug line
#   "ai games play X Y enabled E ready R | OPPONENT SCENARIO X Y | ..."
# and waits on the log lines of each step, never on fixed pauses. The screenshots stay in
# WORK_DIR/ai_game_through_window_WIDTH/ to be looked at: anna_lobby.png, anna_ai_games.png,
# anna_ai_chosen.png, anna_turn1.png, anna_persona_turn.png, anna_turn2.png.
# Usage: ai_game_through_window.sh GAME_DIR WORK_DIR LOBBY_PROFILE GAME_SERVER CHAT_SERVER WIDTH HEIGHT
set -euo pipefail
source "$(dirname "$0")/online_helpers.sh" ai_game_through_window "$@"

opponent=Oren_AI
scenario=ridavezu_border
start_servers --account Oren_AI:opponents --account Tavi_AI:opponents
make_player anna Anna secret
# The border variant as the test's duel (the page offers it among the size-2 scenarios), and the
# opponents' password the program logs in with when it sends their turns.
# The scratch folder's scenario is a link into the built game folder: written through, it would
# change the shipped scenario for every later run.
rm -f "$work/anna/game/scenarios/net/$scenario.scl"
sed 's/^p.MapSize = 1$/p.MapSize = 2/' "$fixtures/online_ridavezu.scl" >"$work/anna/game/scenarios/net/$scenario.scl"
# It goes in a second "[network]" section at the end of the profile's settings, as a player adds it.
for settings in "$work"/anna/home/Quorvath/save/*/net/settings.ini; do
  grep -q '^\[network\]' "$settings" || fail "the profile's settings have no [network] section"
  printf '\n[network]\nai_account_password=opponents\n' >>"$settings"
done

start_program anna
enter_lobby anna

# The play-now tab opens on the games against the built-in opponents.
choose_lobby_tab 0
see_line 'ai games play ' " $opponent $scenario [0-9]" "the page never offered $opponent on $scenario" ai_games
# The game chosen when the page opens is one this machine can start (the starter scenario that
# leads the list is not installed here).
see_line 'ai games play ' 'enabled 1 ready 1' "the game first chosen could not be started" ai_first_choice
read -r x y < <(row_of 'ai games play ' "$opponent $scenario")
click "$x" "$y"
# The play button is usable once the row is chosen (the chat is connected, the scenario here).
see_line 'ai games play ' 'enabled 1 ready 1' "the play button never became usable" ai_chosen
set -- $(last_starting 'ai games play ')
click "$4" "$5"
wait_for_line "ai games: play $opponent on $scenario"
# The server's first game.
wait_for_line 'StartNetworkGame: game 1 opened'
wait_for_line 'phase 2 of side 1 begins'
wait_for_line 'tip 24 shown'
shot turn1

# Anna ends her turn; the opponent plays on the persona's thread and its turn comes back.
play_until "SendTurn from onBeginEndTurn; player = Anna, opponent = $opponent"
wait_for_line 'The persona plays its turn in game 1'
wait_for_line "XGameMain::AIProc: AI turn of game 1 handed to the server"
wait_for_line 'Show Movement'
shot persona_turn
# The opponent's turn reaches the server under its account, and Anna's second turn begins; it is
# called sent only then.
wait_for_line 'Turn accepted.' 2
wait_for_line "XGameMain::AIProc: AI sent turn in game 1"
# Once the tip of the sent turn is answered the opponent's turn plays on Anna's screen: its moves
# and purchases (its units are numbered from 4096) are applied while her game shows it (phase 7).
play_until 'phase 2 of side 1 begins' 2
grep -qE '^command applied: type (1|3), unit 4[0-9]{3}, target [0-9]+, phase 7$' "$log" ||
  stop_with "the opponent's moves were never shown"
wait_for_line 'tip 24 shown' 2
shot turn2
end_program anna
