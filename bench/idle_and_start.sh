#!/usr/bin/env bash
# The program's cost when nobody plays: run by hand on the release preset's game folder under a
# virtual display, it prints
#  - the first start's time to the first frame (a fresh user folder, the game folder as built),
#    as the game logs it and as seen from outside (launch to that log line), then a second start's;
#  - the still main menu (its background replay off, as the gameplay options switch it): the
#    processor time the whole program takes per second of wall time, and the main thread's alone,
#    over SECONDS (15 unless given);
#  - the main menu over its background replay: the same, with the frames drawn per second as
#    Mesa's own counter reports them (GALLIUM_HUD's dump).
# Usage: xvfb-run -a -s "-screen 0 1024x768x24" bench/idle_and_start.sh GAME_DIR [SECONDS]
set -euo pipefail
game_dir=$(cd "$1" && pwd)
seconds=${2:-15}
source "$(dirname "$0")/../app/tests/scratch_game.sh"
work=$(mktemp -d /tmp/qrv_idle_XXXXXX)
# Only the game is stopped: a kill of an empty pid (0) would end the whole process group, the
# script that runs this one included.
trap '[ -z "${pid:-}" ] || kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
home=$work/home
# A scratch copy of the game folder (files linked, the unit sounds as built), whose settings give
# the debug lines the script reads.
game=$work/game
cp -rs "$game_dir" "$game"
rm -f "$game/settings.ini"
sed 's/^log_level=.*/log_level=2/' "$game_dir/settings.ini" >"$game/settings.ini"
grep -q '^log_level=2' "$game/settings.ini" || fail "the game's settings.ini has no log_level"

# Processor ticks (user + system) of a process or of one of its threads.
ticks() { awk '{ print $14 + $15 }' "$1"; }
hertz=$(getconf CLK_TCK)

# Starts the game with a fresh user folder (windowed, 1024 x 768, no quality
# detection) whose misc ShowIntro is the argument; waits for its first frame.
start_game() {
  make_user_folder "$home"
  printf '[Graphix]\nAutoDetectSettings=0\nFullScreen=0\nWidth=1024\nHeight=768\n[Misc]\nShowIntro=%s\n' "$1" \
    >"$home/Quorvath/settings.ini"
  export XDG_DATA_HOME=$home
  log=$home/Quorvath/qrv2.log
  launched=$(date +%s%N)
  (cd "$game" && exec ./quorvath) >"$work/stderr" 2>&1 &
  pid=$!
  until grep -q '^Start-up to the first frame: [0-9]* ms$' "$log" 2>/dev/null; do
    kill -0 "$pid" 2>/dev/null || { cat "$work/stderr" >&2; fail "the game ended before its first frame"; }
    sleep 0.01
  done
  seen=$(date +%s%N)
  # The processor time spent until then: the main thread's is what a loaded machine stretches
  # least (the whole program's adds the driver's and the loaders' threads).
  local main all
  main=$(ticks /proc/$pid/task/$pid/stat)
  all=$(ticks /proc/$pid/stat)
  logged_ms=$(sed -n 's/^Start-up to the first frame: \([0-9]*\) ms$/\1/p' "$log" | tail -1)
  echo "  first frame: ${logged_ms} ms logged, $(((seen - launched) / 1000000)) ms from launch;" \
    "processor until then: main thread $((main * 1000 / hertz)) ms, all threads $((all * 1000 / hertz)) ms"
}

stop_game() {
  kill -TERM "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=
}

# CPU seconds per wall second of the whole program and of its main thread over the measuring time.
measure_cpu() {
  local all0 main0 all1 main1 t0 t1
  all0=$(ticks /proc/$pid/stat); main0=$(ticks /proc/$pid/task/$pid/stat); t0=$(date +%s%N)
  sleep "$seconds"
  all1=$(ticks /proc/$pid/stat); main1=$(ticks /proc/$pid/task/$pid/stat); t1=$(date +%s%N)
  awk -v a="$((all1 - all0))" -v m="$((main1 - main0))" -v ns="$((t1 - t0))" -v hz="$hertz" \
    'BEGIN { s = ns / 1e9; printf "  processor: %.3f s per s (main thread %.3f)\n", a / hz / s, m / hz / s }'
}

# Waits for the main menu with a timeout of a minute.
wait_menu() {
  local deadline=$((SECONDS + 60))
  until grep -q '^main menu shown$' "$log" 2>/dev/null; do
    [ $SECONDS -lt $deadline ] || fail "the main menu never showed"
    sleep 0.05
  done
  # The menu's slide-in is over well within two seconds.
  sleep 2
}

echo "first start (fresh user folder):"
start_game 0
stop_game
echo "second start:"
start_game 0
wait_menu
echo "still main menu, no replay behind it (${seconds} s):"
measure_cpu
stop_game

echo "main menu over its replay (${seconds} s):"
hud=$work/hud
mkdir -p "$hud"
export GALLIUM_HUD=fps GALLIUM_HUD_DUMP_DIR=$hud GALLIUM_HUD_PERIOD=1
start_game 1
window=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -1 || true)
[ -n "$window" ] && xdotool key --window "$window" Escape
wait_menu
counted=$(cat "$hud/fps" 2>/dev/null | wc -l)
measure_cpu
tail -n +$((counted + 1)) "$hud/fps" 2>/dev/null |
  awk '{ s += $NF; n++ } END { if (n) printf "  frames: %.1f per s (Mesa'"'"'s count, %d samples)\n", s / n, n;
                              else print "  frames: Mesa wrote no count" }'
stop_game
