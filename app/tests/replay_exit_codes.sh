#!/usr/bin/env bash
# A replay named on the command line is played and then ends the program (under a virtual
# display, in a scratch copy of the game folder): exit code 0 once it has been shown to its end,
# 2 when one of its commands cannot be made. Both replays are made from a built intro replay by
# replay_variant. Nothing reaches the terminal.
# Usage: replay_exit_codes.sh GAME_DIR WORK_DIR REPLAY_VARIANT
set -euo pipefail
game_dir=$1
work=$2/replay_exit_codes
variant=$3
source "$(dirname "$0")/scratch_game.sh"
scratch=$work/game
home=$work/home
make_scratch_game "$game_dir" "$scratch"
make_user_folder "$home"
export XDG_DATA_HOME=$home
log=$home/Quorvath/qrv2.log
source_replay=$(ls "$scratch"/replays/intro/*.rep | head -n 1)
[ -n "$source_replay" ] || fail "the game folder has no intro replay"
mkdir -p "$scratch/replays/test"
"$variant" "$source_replay" "$scratch/replays/test/ended.rep" empty || fail "replay_variant empty"
"$variant" "$source_replay" "$scratch/replays/test/broken.rep" broken || fail "replay_variant broken"

# Runs the program with the replay; its exit code must be the expected one within two minutes.
run_replay() {
  local name=$1 expected=$2
  local rc=0
  (cd "$scratch" && exec timeout -s KILL 120 ./quorvath "replays/test/$name.rep") 2>"$work/stderr.$name" || rc=$?
  if [ "$rc" -ne "$expected" ]; then
    cat "$work/stderr.$name" "$log" >&2 || true
    fail "$name.rep: quorvath exited with $rc, not $expected"
  fi
  [ ! -s "$work/stderr.$name" ] || { cat "$work/stderr.$name" >&2; fail "$name.rep: the terminal got messages"; }
  cp "$log" "$work/$name.log"
}

run_replay ended 0
run_replay broken 2
grep -q 'FAILURE: !pCmd->CanBeMade()' "$work/broken.log" || { cat "$work/broken.log" >&2; fail "broken.rep: no FAILURE line"; }
if grep -q 'FAILURE' "$work/ended.log"; then cat "$work/ended.log" >&2; fail "ended.rep: a command failed"; fi
rm -rf "$work"
