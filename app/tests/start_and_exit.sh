#!/usr/bin/env bash
# Starts the game twice from its folder (under a virtual display) with a scratch user data
# folder, waits until its main loop runs, closes it the way the desktop does (SIGTERM arrives as
# a quit request) and checks that it went down cleanly: exit code 0, a log that begins with its
# header, the previous run's log as the backup, and the user folders made.
# Usage: start_and_exit.sh GAME GAME_DIR WORK_DIR
set -euo pipefail
game=$1
game_dir=$2
home=$3/home
rm -rf "$home"
mkdir -p "$home/Quorvath"
printf '[Graphix]\nFullScreen=0\n' > "$home/Quorvath/settings.ini"
export XDG_DATA_HOME=$home

for run in 1 2; do
  (cd "$game_dir" && exec "$game") &
  pid=$!
  # The settings' video mode is written back at the end of the engine's start-up; from then on
  # the main loop runs. Wait for it (at most a minute on a slow machine).
  for _ in $(seq 600); do
    grep -q '^Width=' "$home/Quorvath/settings.ini" && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if ! grep -q '^Width=' "$home/Quorvath/settings.ini"; then
    kill -KILL "$pid" 2>/dev/null || true
    echo "run $run: the game never finished its start-up" >&2
    cat "$home/Quorvath/qrv2.log" >&2 || true
    exit 1
  fi
  sleep 0.5  # a few frames of the loop
  kill -TERM "$pid"
  rc=0
  wait "$pid" || rc=$?
  if [ "$rc" -ne 0 ]; then
    echo "run $run: quorvath exited with $rc" >&2
    cat "$home/Quorvath/qrv2.log" >&2 || true
    exit 1
  fi
  sed -i '/^Width=/d' "$home/Quorvath/settings.ini"
done

log=$home/Quorvath/qrv2.log
[ -f "$log" ] && [ -f "$log.bak" ] || { echo "no log or no backup in $home/Quorvath" >&2; exit 1; }
head -c 200 "$log" | grep -Eq '^Brakmoor v\.2\.0\.271\.$' || { echo "unexpected log header" >&2; cat "$log" >&2; exit 1; }
grep -q '^Timer initialized$' "$log" || { echo "the engine did not start" >&2; cat "$log" >&2; exit 1; }
grep -q '^Script engine initialized$' "$log" || { echo "the engine's script host did not start" >&2; cat "$log" >&2; exit 1; }
if grep -q 'ERROR IN SCRIPT' "$log"; then echo "a start-up script failed" >&2; cat "$log" >&2; exit 1; fi
if grep -Eq 'Main window|Wrong Resolution|Problems during decoding' "$log"; then
  echo "start-up failed" >&2; cat "$log" >&2; exit 1
fi
for folder in save replays; do
  [ -d "$home/Quorvath/$folder" ] || { echo "user data folder lacks $folder" >&2; exit 1; }
done
rm -rf "$home"
