#!/usr/bin/env bash
# A network game opened from the lobby's games tab through the real window against the test game
# server (started here on a free loopback port with the accounts Anna and Bert and one game
# between them, Anna to move): a profile "Anna" is made in a scratch user folder, its entry in the
# main menu opens the lobby, whose first refresh fetches the game; on the games tab the game's row
# is clicked (its details and buttons show), then the play button, and the game screen takes the
# lobby's place. At the size given (WIDTH x HEIGHT, the virtual display's), the screenshots stay
# in WORK_DIR/games_through_window_WIDTH/ to be looked at: games_tab.png, game_chosen.png,
# game_opened.png.
# Usage: games_through_window.sh GAME_DIR WORK_DIR LOBBY_PROFILE GAME_SERVER WIDTH HEIGHT
set -euo pipefail
game_dir=$1
width=$5
height=$6
work=$2/games_through_window_$width
lobby_profile=$3
game_server=$4
source "$(dirname "$0")/scratch_game.sh"
scratch=$work/game
home=$work/home
make_scratch_game "$game_dir" "$scratch"
make_user_folder "$home"
rm -f "$work"/*.png "$work/port"
prepare_walk "$scratch" "$home" "Width=$width\nHeight=$height\n"

# The game gets the country table of the scenario's map, as a real server deals it out.
"$game_server" --port 0 --port-file "$work/port" --account Anna:secret --account Bert:pw \
  --map "$scratch/maps/sample_planet.map" --game Anna:Bert:ridavezu >"$work/server.out" 2>&1 &
server=$!
pid=$server
trap 'kill -TERM $server 2>/dev/null || true; kill -KILL ${game:-0} 2>/dev/null || true' EXIT
waiting test -s "$work/port" || fail "the test game server never told its port"
port=$(cat "$work/port")
# No chat server in this walk: the chat retries without end instead of asking after its time limit.
printf '[network]\nbattlenet=127.0.0.1\nbattlenet_port=%s\nchat=127.0.0.1\nReconnectTimeLimit=10000000\n' "$port" \
  >>"$home/Quorvath/settings.ini"
"$lobby_profile" Anna secret || fail "the profile was not made"

(cd "$scratch" && exec ./quorvath) 2>"$work/stderr" &
game=$!
pid=$game
source "$(dirname "$0")/walk_helpers.sh"
shot() { import -window root "$work/$1.png"; }
sleep_until_still() { last_region=; waiting region_still 0 0 "$width" "$height" || stop_with "the screen never stood still"; }
waiting first_frame_window || fail "the game's window never showed"

keys Escape
wait_for_line 'main menu shown'
sleep_until_still
keys Return
wait_for_line "lobby shown ($width x $height)"
wait_for_line 'lobby requests done (1)'
wait_for_line 'Session finished.'
sleep_until_still
shot games_tab
# The games tab is chosen too (a game waits for Anna's move).
read -r x y < <(lobby_tab_centre 1)
click "$x" "$y"
click_game_row AG 1
read -r x y < <(wait_game_button AG play)
sleep_until_still
shot game_chosen
click "$x" "$y"
wait_for_line 'StartNetworkGame: game 1 opened'
sleep_until_still
shot game_opened

end_lobby_in_order
