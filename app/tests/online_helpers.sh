# Sourced by the walks of two programs playing each other online (online_game.sh) after
# walk_helpers.sh: the test servers, the players' folders, displays and programs, and `as`, which
# points the walk helpers (log, pid, window, screen, the display) at one player's program.
# The walk sets work, game_dir, fixtures, game_server, chat_server, lobby_profile, width and height.

# Stops everything this walk started, each by its own id.
programs=()
displays=()
stop_all() {
  local p
  for p in "${programs[@]}"; do kill -KILL "$p" 2>/dev/null || true; done
  for p in ${server:-} ${chat:-}; do kill -TERM "$p" 2>/dev/null || true; done
  for p in "${displays[@]}"; do kill -TERM "$p" 2>/dev/null || true; done
}
trap stop_all EXIT

# The game server (with the country table of the sample planet for its new games and a game
# between Anna and Bert on the duel) and the chat server, their ports read from their files.
start_servers() {
  "$game_server" --port 0 --port-file "$work/port" --account Anna:secret --account Bert:pw \
    --map "$game_dir/maps/sample_planet.map" --game Anna:Bert:ridavezu "$@" >"$work/server.out" 2>&1 &
  server=$!
  "$chat_server" --port 0 --port-file "$work/chat_port" --account Anna:secret --account Bert:pw \
    --channel General >"$work/chat_server.out" 2>&1 &
  chat=$!
  pid=$server
  waiting test -s "$work/port" || fail "the test game server never told its port"
  pid=$chat
  waiting test -s "$work/chat_port" || fail "the test chat server never told its port"
}

# A virtual display of its own for player NAME's program (display_NAME): its number, read from
# the X server itself.
start_display() {
  local fd_file=$work/$1.display
  Xvfb -displayfd 3 -screen 0 "${width}x${height}x24" -nolisten tcp 3>"$fd_file" 2>"$work/$1.xvfb.log" &
  displays+=($!)
  pid=$!
  waiting test -s "$fd_file" || fail "the virtual display of $1 never started"
  eval "display_$1=:$(cat "$fd_file")"
}

# A player NAME (the walk's short name) with ALIAS and PASSWORD: a scratch game folder, a user
# folder with the servers' addresses and a local profile, and a display.
make_player() {
  local scratch=$work/$1/game home=$work/$1/home
  make_scratch_game "$game_dir" "$scratch"
  # The test's copy of the duel, which ends after side 2's second turn.
  rm -f "$scratch/scenarios/net/ridavezu.scl"
  cp "$fixtures/online_ridavezu.scl" "$scratch/scenarios/net/ridavezu.scl"
  make_user_folder "$home"
  prepare_walk "$scratch" "$home" "Width=$width\nHeight=$height\n"
  printf '[network]\nbattlenet=127.0.0.1\nbattlenet_port=%s\nchat=127.0.0.1\nchat_port=%s\n' \
    "$(cat "$work/port")" "$(cat "$work/chat_port")" >>"$home/Quorvath/settings.ini"
  XDG_DATA_HOME=$home "$lobby_profile" "$2" "$3" || fail "the profile $2 was not made"
  start_display "$1"
}

# Starts the program of player NAME (again after a kill: the same folders).
start_program() {
  local display_var=display_$1
  export DISPLAY=${!display_var}
  export XDG_DATA_HOME=$work/$1/home
  (cd "$work/$1/game" && exec ./quorvath) 2>>"$work/$1/stderr" &
  programs+=($!)
  eval "pid_$1=$!"
  as "$1"
  waiting first_frame_window || stop_with "the window of $1 never showed"
  eval "window_$1=$window"
}

# The walk helpers act on player NAME's program from here on.
as() {
  local v
  v=display_$1; export DISPLAY=${!v}
  export XDG_DATA_HOME=$work/$1/home
  log=$work/$1/home/Quorvath/qrv2.log
  v=pid_$1; pid=${!v:-}
  v=window_$1; window=${!v:-}
  screen=$work/$1/screen.rgb
  player=$1
}

shot() { import -window root "$work/${player}_$1.png"; }
sleep_until_still() { last_region=; waiting region_still 0 0 "$width" "$height" || stop_with "the screen of $player never stood still"; }

# Player NAME's program goes from the intro through the main menu's profile entry to the lobby,
# whose requests are done and whose chat has logged in.
enter_lobby() {
  as "$1"
  keys Escape
  wait_for_line 'main menu shown'
  sleep_until_still
  keys Return
  wait_for_line "lobby shown ($width x $height)"
  wait_for_line 'lobby requests done (1)'
  wait_for_line 'Chat Initialization finished.'
  sleep_until_still
  shot lobby
}

# The phases end with the end-of-phase button, the arrow at the bottom right of the right panel
# (Enter asks for a message to the opponent in a network game).
end_phase() {
  click $((width - 94)) $((height - 30))
  waiting progressed "$1" || stop_with "$player's game took no step after the end-of-phase button"
}

# Player NAME's program opens game 1: until the lobby's games page can open it, the opponent's
# side (ALIAS, PASSWORD) sits at the game's table in the chat and sends the open-game notice, as
# the program of a player who has just accepted a challenge does.
open_game() {
  XDG_DATA_HOME=$work/opener "$chat_open_game" "$(cat "$work/chat_port")" "$2" "$3" General "$(alias_of "$1")" 1 \
    >"$work/opener.out" 2>&1 || { cat "$work/opener.out" >&2; stop_with "the open-game notice was not sent"; }
  as "$1"
  wait_for_line 'StartNetworkGame: game 1 opened'
}
alias_of() { case $1 in anna) echo Anna ;; bert) echo Bert ;; esac; }

# Player NAME's turn N: the program started, the game opened (the opponent's side ALIAS, PASSWORD
# stands in for it), the phases ended until the server has accepted the turn, and the program
# ended by a stop signal, in order.
play_turn() {
  start_program "$1"
  enter_lobby "$1"
  open_game "$1" "$2" "$3"
  # The combat phase's tip stands over the battlefield (whose water never stands still).
  wait_for_line "phase 2 of side $(side_of "$1") begins"
  wait_for_line 'tip 24 shown'
  shot "turn$4"
  play_until "SendTurn from onBeginEndTurn; player = $(alias_of "$1"), opponent = $2"
  # The game screen leaves for the lobby (the opponent is not at the table), which sends the turn.
  wait_for_line 'Turn accepted.'
  sleep_until_still
  shot "turn${4}_sent"
  end_program "$1"
}
side_of() { case $1 in anna) echo 1 ;; bert) echo 2 ;; esac; }

# A stop signal ends player NAME's program in order: exit code 0 and no errors in its log.
end_program() {
  as "$1"
  game=$pid program_stderr=$work/$1/stderr end_lobby_in_order
}
