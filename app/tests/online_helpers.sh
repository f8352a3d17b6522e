# Sourced first by the walks of two programs playing each other online (online_game.sh,
# online_reconnect.sh) as `source online_helpers.sh NAME "$@"`, with the walk's own arguments
# GAME_DIR WORK_DIR LOBBY_PROFILE GAME_SERVER CHAT_SERVER WIDTH HEIGHT: it sets game_dir,
# lobby_profile, game_server, chat_server, width, height, fixtures, hex_pixel and screen_size, makes the
# walk's empty folder work (WORK_DIR/NAME_WIDTH), sources the walk helpers, and gives the test
# servers, the players' folders, displays and programs, and `as`, which points the walk helpers
# (folders, log, pid, window, screen, the display) at one player's program.
game_dir=$2
lobby_profile=$4
game_server=$5
chat_server=$6
width=$7
height=$8
work=$3/$1_$width
fixtures=$(cd "$(dirname "${BASH_SOURCE[0]}")/fixtures" && pwd)
# The tool that tells where a hex shows for a camera is built beside the profile maker.
hex_pixel=$(dirname "$lobby_profile")/hex_pixel
screen_size=${width}x$height
source "$(dirname "${BASH_SOURCE[0]}")/scratch_game.sh"
rm -rf "$work"
mkdir -p "$work"
source "$(dirname "${BASH_SOURCE[0]}")/walk_helpers.sh"

trap stop_walk EXIT

# The game server (with the country table of the sample planet for the games it makes, and the
# options given: accounts, faults) and the chat server, both with Anna's and Bert's accounts.
start_servers() {
  start_game_server --account Anna:secret --account Bert:pw --map "$game_dir/maps/sample_planet.map" "$@"
  start_chat_server --account Anna:secret --account Bert:pw --channel General
}

# A virtual display of its own for player NAME's program (display_NAME): its number, read from
# the X server itself. No key repeat: a press whose release reaches the server late on a loaded
# machine must stay one key.
start_display() {
  local fd_file=$work/$1.display
  Xvfb -displayfd 3 -screen 0 "${width}x${height}x24" -ardelay 60000 -nolisten tcp 3>"$fd_file" 2>"$work/$1.xvfb.log" &
  displays+=($!)
  pid=$!
  waiting test -s "$fd_file" || fail "the virtual display of $1 never started"
  eval "display_$1=:$(cat "$fd_file")"
}

# A player NAME (the walk's short name) with ALIAS and PASSWORD: a scratch game folder, a user
# folder with the servers' addresses (and the [Misc] line and the [network] line given, if any)
# and a local profile, and a display.
make_player() {
  scratch=$work/$1/game
  make_scratch_game "$game_dir" "$scratch"
  # The test's copy of the duel, which ends after side 2's second turn (the scratch folder's file
  # is a link into the build's game folder: it goes first).
  rm -f "$scratch/scenarios/net/ridavezu.scl"
  cp "$fixtures/online_ridavezu.scl" "$scratch/scenarios/net/ridavezu.scl"
  make_walk_home "$work/$1/home"
  point_at_servers "chat_port=$chat_port" ${5:+"$5"}
  [ -z "${4:-}" ] || sed -i "s/^\[Misc\]\$/[Misc]\n$4/" "$home/Quorvath/settings.ini"
  "$lobby_profile" "$2" "$3" || fail "the profile $2 was not made"
  start_display "$1"
}

# Starts the program of player NAME (again after a kill: the same folders). The player whose
# name is in small_disk_player runs with the saved-games folder of the user folder on a small file
# system of its own (on_small_disk.sh), which the walk fills and empties (fill_disk, free_disk).
start_program() {
  as "$1"
  local launcher=()
  [ "${small_disk_player:-}" != "$1" ] ||
    launcher=(bash "$(dirname "${BASH_SOURCE[0]}")/on_small_disk.sh" "$home/Quorvath/save" "$small_disk_kb")
  start_quorvath
  eval "pid_$1=$game window_$1=$window"
}

# Whether this machine lets a walk make a small file system (an unprivileged mount namespace with
# a tmpfs); small_disk_player is set to NAME when it does, and the walk says once when it does not.
offer_small_disk() {
  mkdir -p "$work/probe"
  if bash "$(dirname "${BASH_SOURCE[0]}")/on_small_disk.sh" --probe "$work/probe"; then
    small_disk_player=$1
  else
    echo "the full-disk step is skipped: this machine makes no small file system without root (unshare -rm with a tmpfs)" >&2
  fi
  rmdir "$work/probe"
}
small_disk_kb=512

# What the programs of the walk see at the path given: player NAME's program sees its small file
# system there (through its own view of the files), the others the machine's files.
seen_by() {
  if [ "${small_disk_player:-}" = "$1" ]; then
    local v=pid_$1
    echo "/proc/${!v}/root$2"
  else
    echo "$2"
  fi
}

# The small file system of the current player is filled to the last byte, or emptied again.
fill_disk() {
  local filler
  filler=$(seen_by "$player" "$home/Quorvath/save/filler")
  dd if=/dev/zero of="$filler" bs=64k 2>/dev/null && fail "$player's small file system never filled"
  [ -s "$filler" ] || fail "$player's small file system could not be written through $filler"
}
free_disk() { rm -f "$(seen_by "$player" "$home/Quorvath/save/filler")"; }

# The walk helpers act on player NAME's program from here on.
as() {
  local v
  v=display_$1; export DISPLAY=${!v}
  export XDG_DATA_HOME=$work/$1/home
  scratch=$work/$1/game
  home=$work/$1/home
  log=$home/Quorvath/qrv2.log
  program_stderr=$work/$1/stderr
  v=pid_$1; pid=${!v:-}
  v=window_$1; window=${!v:-}
  screen=$work/$1/screen.rgb
  player=$1
}

look_at_whole_screen
shot() { import -window root "$work/${player}_$1.png"; }

# Player NAME's program goes from the intro through the main menu's profile entry to the lobby,
# whose requests are done and whose chat has logged in.
enter_lobby() {
  as "$1"
  lobby_from_menu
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

# Player NAME's program opens game 1 from the lobby's games tab (play_from_games_tab).
open_game() {
  as "$1"
  play_from_games_tab 1
}
alias_of() { case $1 in anna) echo Anna ;; bert) echo Bert ;; esac; }

# Player NAME's turn, ended with the opponent at the table: the server takes it, the screen says
# so (tip 1, answered) and goes on to the movement display, where the opponent's turn will show.
hand_over() {
  as "$1"
  wait_for_line 'Turn accepted.'
  waiting tip_pending_is 1 || stop_with "$1's screen never said the turn is sent"
  shot "sent_$(count_of 'Turn accepted.')"
  keys Return
  wait_for_line 'Show Movement' "$(count_of 'Turn accepted.')"
}

# The lobby's refresh button (top right): a new session, its requests done.
refresh_lobby() {
  local done_before
  done_before=$(count_of 'lobby requests done (1)')
  click $((width - 20)) 20
  wait_for_line 'lobby requests done (1)' $((done_before + 1))
}

# The game logged LINE after the last time it logged SINCE.
shown_since() {
  awk -v since="$1" -v line="$2" '$0 == since { seen = 0 } $0 == line { seen = 1 } END { exit !seen }' "$log"
}

# Player NAME's folder of game 1 (the profile's folder is the alias with a suffix that encodes it
# as a file name).
game_folder() { echo "$(seen_by "$1" "$work/$1/home/Quorvath/save")/$(alias_of "$1")"\'*/net/000000001; }
# The turn counts of sides 1 and 2 in player NAME's stored record of game 1 ("info.bin": the two
# 32-bit counts at byte 108).
record_turns() { od -An -tu4 -j108 -N8 "$(game_folder "$1")/info.bin" | awk '{ print $1, $2 }'; }

# Player NAME plays on (tips answered, phases ended) until the game logs LINE (its COUNT-th time).
play_on() {
  as "$1"
  play_until "$2" "${3:-1}"
}

# A stop signal ends player NAME's program in order: exit code 0 and no errors in its log.
end_program() {
  as "$1"
  game=$pid end_lobby_in_order
}
