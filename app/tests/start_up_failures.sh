#!/usr/bin/env bash
# Start-up failures of the real program, each in a scratch copy of its game folder: the program
# exits with code 1, and the message names what is missing and where, on standard error and in
# the log. No display: there is no message box to wait on. A display that no server answers does
# not leave the game running in a window nobody sees: it ends with the reason in the log.
# Usage: start_up_failures.sh GAME_DIR WORK_DIR
set -euo pipefail
game_dir=$1
work=$2/start_up_failures
source "$(dirname "$0")/scratch_game.sh"
unset DISPLAY WAYLAND_DISPLAY
rm -rf "$work"
mkdir -p "$work"

# case name | what is taken away | where the program starts | what the message says | display
cases=(
  "missing sound|data/unit_sounds/air_bomb_directhit.ogg|game|Problems during decoding OGG files. Failed to open ./data/unit_sounds/air_bomb_directhit.ogg for decode or one is empty (game folder GAME)"
  "missing archive|data/base.dat|game|No archive (data/*.dat) in the game folder GAME."
  "missing text table|local/misc.txt|game|The text table local/misc.txt is missing from the game folder GAME."
  "wrong working folder||elsewhere|Quorvath must be started from its game folder, the folder that holds \"data\" and \"local\": there is no \"data\" folder in ELSEWHERE."
  "unreachable display||game|The main window could not be opened; the log USERDATA/Quorvath/qrv2.log says why.|:4711"
)

# One scratch folder serves every case: each takes its file away and puts it back.
game=$work/game
elsewhere=$work/elsewhere
make_scratch_game "$game_dir" "$game" first_start
mkdir -p "$elsewhere" "$work/bin"
# Started elsewhere, the program looks for its game folder beside itself: this copy has none.
real=$(readlink -f "$game/quorvath")
ln "$real" "$work/bin/quorvath" 2>/dev/null || cp "$real" "$work/bin/quorvath"

n=0
for entry in "${cases[@]}"; do
  IFS='|' read -r name removed from message display <<<"$entry"
  n=$((n + 1))
  home=$work/home$n
  make_user_folder "$home"
  [ -z "$removed" ] || mv "$game/$removed" "$work/aside"
  if [ "$from" = game ]; then cwd=$game; program=./quorvath; else cwd=$elsewhere; program=$work/bin/quorvath; fi
  expected=${message//GAME/$game}
  expected=${expected//ELSEWHERE/$elsewhere}
  expected=${expected//USERDATA/$home}
  rc=0
  # A program that does not end (one running in a window nobody sees) is stopped at the wait limit.
  # The window library also asks for a Wayland compositor; an empty runtime folder keeps the
  # Wayland library from saying on the terminal that it has none.
  mkdir -p "$work/runtime"
  chmod 700 "$work/runtime"
  (cd "$cwd" && DISPLAY=$display XDG_RUNTIME_DIR=$work/runtime XDG_DATA_HOME=$home exec timeout -s KILL "$wait_limit" "$program") \
    >"$work/stdout" 2>"$work/stderr" || rc=$?
  [ -z "$removed" ] || mv "$work/aside" "$game/$removed"
  [ "$rc" -eq 1 ] || { cat "$work/stderr" >&2; fail "$name: exit code $rc"; }
  [ "$(cat "$work/stderr")" = "$expected" ] ||
    { echo "got:      $(cat "$work/stderr")" >&2; echo "expected: $expected" >&2; fail "$name: standard error"; }
  grep -qxF "ERROR: $expected" "$home/Quorvath/qrv2.log" || { cat "$home/Quorvath/qrv2.log" >&2; fail "$name: the log"; }
  if [ -n "$display" ]; then
    grep -qF "the display \"$display\" cannot be reached" "$home/Quorvath/qrv2.log" ||
      { cat "$home/Quorvath/qrv2.log" >&2; fail "$name: the log does not name the display"; }
  fi
  echo "$name: ok"
done
rm -rf "$work"
