#!/usr/bin/env bash
# The program's cost when nobody plays: run by hand on the release preset's game folder under a
# virtual display, it prints, each beside its goal,
#  - the first start's time to the first frame (a fresh user folder, the game folder as built),
#    as the game logs it and as seen from outside (launch to that log line), then STARTS more
#    starts' (5 unless QRV_STARTS says) and their medians: a single start on a loaded machine
#    varies by a second; each line carries the load at its start;
#  - beside them the floor of a start, in the same run: the build's bench_floor_start (the
#    simplest SDL and OpenGL program that draws one frame), launched before the first start and
#    before each later one and timed the same way, launch to its line; the game's starts as
#    multiples of its median;
#  - the still main menu of a player with a profile of their own (made by the program's own
#    profile code: no entry of the menu pulses then), its background replay switched off in the
#    gameplay options: the processor time the whole program takes per second of wall time, and
#    the main thread's alone, over SECONDS (15 unless given), against a quarter of a core;
#  - the still main menu of a new player (no profile: its "Create profile" entry pulses), the
#    same, against a quarter of a core, with its frames per second;
#  - the same menu over its background replay, and an idle hot-seat game (its first phase, a tip
#    waiting for its answer): the same, each against its goal of half a core, with the frames
#    drawn per second as Mesa's own counter reports them (GALLIUM_HUD's dump, one figure a
#    second), whose highest must stay at the calm rate (30 a second: nobody acts meanwhile).
# PROFILE_TOOL is the build's lobby_profile (the app folder beside the game folder unless given).
# QRV_GRAPHIX_KEYS adds Graphix keys to every start's settings, e.g. the LOW preset's that a first
# start on a software rasterizer writes: 'TexturesResolution=4\nDrawShadows=0\nShadowsLevel=4\nPSCap=0.1\n'.
# QRV_STARTS_ONLY=1 ends the run after the starts (the start-up figures alone, in half a minute).
# FLOOR_TOOL is the build's bench_floor_start (the bench folder beside the game folder unless given).
# Usage: xvfb-run -a -s "-screen 0 1024x768x24" bench/idle_and_start.sh GAME_DIR [SECONDS [PROFILE_TOOL]]
set -euo pipefail
game_dir=$(cd "$1" && pwd)
seconds=${2:-15}
profile_tool=${3:-$(dirname "$game_dir")/app/lobby_profile}
floor_tool=${FLOOR_TOOL:-$(dirname "$game_dir")/bench/bench_floor_start}
source "$(dirname "$0")/../app/tests/scratch_game.sh"
[ -x "$profile_tool" ] || fail "no profile tool at $profile_tool (build the lobby_profile target)"
[ -x "$floor_tool" ] || fail "no floor start at $floor_tool (build the bench_floor_start target)"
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
# The frame cap while nobody acts: the calm rate. Mesa counts frames over its own second, which
# may hold one more slot than a second does.
cap=30
cap_counted=31

# Prints ": met" or ": NOT met" for a figure against its goal (le: at most, ge: at least).
held() { awk -v v="$1" -v goal="$2" -v cmp="$3" 'BEGIN {
  ok = (cmp == "ge") ? (v + 0 >= goal + 0) : (v + 0 <= goal + 0); print ok ? "met" : "NOT met" }'; }

# Starts the game with a fresh user folder (windowed, 1024 x 768, no quality detection) whose
# misc ShowIntro (the gameplay options' "menu replay" box) is the first argument; with a second
# argument "profile" the folder gets a profile made by the program's own code, which copies
# these settings as its own. Waits for the first frame.
start_game() {
  make_user_folder "$home"
  printf '[Graphix]\nAutoDetectSettings=0\nFullScreen=0\nWidth=1024\nHeight=768\n%b[Misc]\nShowIntro=%s\n' \
    "${QRV_GRAPHIX_KEYS:-}" "$1" >"$home/Quorvath/settings.ini"
  export XDG_DATA_HOME=$home
  if [ "${2:-}" = profile ]; then
    (cd "$game" && "$profile_tool" Bencher bench-password) >"$work/profile.out" 2>&1 ||
      { cat "$work/profile.out" >&2; fail "the profile was not made"; }
  fi
  log=$home/Quorvath/qrv2.log
  load=$(cut -d' ' -f1 /proc/loadavg)
  launched=$(date +%s%N)
  (cd "$game" && exec ./quorvath) >"$work/stderr" 2>&1 &
  pid=$!
  wait_for_first_frame "$log" '^Start-up to the first frame: [0-9]* ms$' "$pid" "$work/stderr" \
    "the game ended before its first frame"
  seen=$(date +%s%N)
  # The processor time spent until then: the main thread's is what a loaded machine stretches
  # least (the whole program's adds the driver's and the loaders' threads).
  local main all from_launch
  main=$(ticks /proc/$pid/task/$pid/stat)
  all=$(ticks /proc/$pid/stat)
  logged_ms=$(sed -n 's/^Start-up to the first frame: \([0-9]*\) ms$/\1/p' "$log" | tail -1)
  from_launch=$(((seen - launched) / 1000000))
  main_ms=$((main * 1000 / hertz))
  echo "  first frame: ${logged_ms} ms logged, ${from_launch} ms from launch at load ${load};" \
    "processor until then: main thread ${main_ms} ms, all threads $((all * 1000 / hertz)) ms;" \
    "goal within 1000 ms of launch: $(held "$from_launch" 1000 le)"
  starts_main+=("$main_ms")
  starts_all+=("$((all * 1000 / hertz))")
  starts_wall+=("$from_launch")
  starts_load+=("$load")
}

# The floor of a start: the trivial SDL and OpenGL program from launch to its line, as the game's
# starts are timed; its wall time goes to floor_wall.
floor_starts=()
floor_start() {
  local out=$work/floor.out launched seen fpid
  : >"$out"
  launched=$(date +%s%N)
  "$floor_tool" >"$out" 2>&1 &
  fpid=$!
  wait_for_first_frame "$out" '^floor start: first frame$' "$fpid" "$out" "the floor start ended without its frame"
  seen=$(date +%s%N)
  wait "$fpid" 2>/dev/null || true
  floor_starts+=("$(((seen - launched) / 1000000))")
}

# Waits until FILE holds a line matching PATTERN while process PID lives; if it ends first, its
# output OUT goes to the error stream and the bench fails saying WHY.
wait_for_first_frame() {
  until grep -q "$2" "$1" 2>/dev/null; do
    kill -0 "$3" 2>/dev/null || { cat "$4" >&2; fail "$5"; }
    sleep 0.01
  done
}

# The median of the numbers given.
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

stop_game() {
  kill -TERM "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=
}

# CPU seconds per wall second of the whole program and of its main thread over the measuring
# time; with an argument, the whole program's against that goal.
measure_cpu() {
  local all0 main0 all1 main1 t0 t1 figure load
  all0=$(ticks /proc/$pid/stat); main0=$(ticks /proc/$pid/task/$pid/stat); t0=$(date +%s%N)
  sleep "$seconds"
  all1=$(ticks /proc/$pid/stat); main1=$(ticks /proc/$pid/task/$pid/stat); t1=$(date +%s%N)
  load=$(cut -d' ' -f1 /proc/loadavg)
  figure=$(awk -v a="$((all1 - all0))" -v ns="$((t1 - t0))" -v hz="$hertz" 'BEGIN { printf "%.3f", a / hz / (ns / 1e9) }')
  awk -v f="$figure" -v m="$((main1 - main0))" -v load="$load" -v ns="$((t1 - t0))" -v hz="$hertz" -v goal="${1:-}" \
    -v verdict="${1:+$(held "$figure" "${1:-0}" le)}" 'BEGIN {
      printf "  processor: %s s per s (main thread %.3f) at load %s", f, m / hz / (ns / 1e9), load
      if (goal != "") printf "; goal under %s: %s", goal, verdict
      printf "\n" }'
}

# Mesa's frame counts since the COUNTED-th: the mean and the highest against the cap.
frames_since() {
  local figures
  figures=$(tail -n +$(($1 + 1)) "$hud/fps" 2>/dev/null | awk '{ print $NF }')
  if [ -z "$figures" ]; then
    echo "  frames: Mesa wrote no count"
    return
  fi
  echo "$figures" | awk -v cap="$cap" -v counted_cap="$cap_counted" '{ s += $1; n++; if ($1 > top) top = $1 }
    END { printf "  frames: %.1f per s, at most %.1f (Mesa'"'"'s count, %d samples); goal never above the calm rate of %d: %s\n",
                  s / n, top, n, cap, top <= counted_cap ? "met" : "NOT met" }'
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

# A start's wall time as a multiple of the floor's median so far.
ratio() { awk -v a="$1" -v b="$(median "${floor_starts[@]}")" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }

echo "first start (fresh user folder):"
floor_start
start_game 0
stop_game
first_wall=${starts_wall[0]}
echo "  floor start (trivial SDL + GL program): ${floor_starts[0]} ms from launch;" \
  "the first start is $(ratio "$first_wall") times it"
starts=${QRV_STARTS:-5}
echo "later starts ($starts, each with a fresh user folder):"
starts_main=() starts_all=() starts_wall=() starts_load=()
for _ in $(seq "$starts"); do
  floor_start
  start_game 0
  stop_game
done
echo "  median of $starts starts: main thread $(median "${starts_main[@]}") ms, all threads" \
  "$(median "${starts_all[@]}") ms, launch to first frame $(median "${starts_wall[@]}") ms;" \
  "load $(median "${starts_load[@]}") (from $(printf '%s\n' "${starts_load[@]}" | sort -g | head -1)" \
  "to $(printf '%s\n' "${starts_load[@]}" | sort -g | tail -1))"
echo "  floor starts (trivial SDL + GL program), median of ${#floor_starts[@]}: $(median "${floor_starts[@]}") ms" \
  "from launch; the later starts' median is $(ratio "$(median "${starts_wall[@]}")") times it," \
  "the first start $(ratio "$first_wall") times it"
[ "${QRV_STARTS_ONLY:-0}" = 1 ] && exit 0

echo "still main menu of a player with a profile, no replay behind it (${seconds} s):"
start_game 0 profile
wait_menu
grep -q '^main menu shown$' "$log"
measure_cpu 0.25
stop_game

hud=$work/hud
mkdir -p "$hud"
export GALLIUM_HUD=fps GALLIUM_HUD_DUMP_DIR=$hud GALLIUM_HUD_PERIOD=1
# A new player's first look: no profile yet, so the "Create profile" entry pulses; its pulse is
# drawn at a gentle rate of its own, not at the calm rate.
echo "still main menu of a new player, its profile entry pulsing, no replay behind it (${seconds} s):"
start_game 0
wait_menu
counted=$(cat "$hud/fps" 2>/dev/null | wc -l)
measure_cpu 0.25
frames_since "$counted"
stop_game

echo "main menu of a player with a profile, over its replay (${seconds} s):"
start_game 1 profile
window=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -1 || true)
[ -n "$window" ] && xdotool key --window "$window" Escape
wait_menu
counted=$(cat "$hud/fps" 2>/dev/null | wc -l)
measure_cpu 0.5
frames_since "$counted"
stop_game

# The hot-seat game is started as a player does, through the menu of a player without a profile.
echo "idle hot-seat game, its first phase (${seconds} s):"
screen=$work/screen.rgb
source "$(dirname "$0")/../app/tests/walk_helpers.sh"
start_game 0
first_frame_window || fail "the game's window never showed"
start_hot_seat_duel
waiting pending_tip || stop_with "the game showed no tip in its first phase"
# The tip's dialog is in place well within two seconds.
sleep 2
counted=$(cat "$hud/fps" 2>/dev/null | wc -l)
measure_cpu 0.5
frames_since "$counted"

# Nobody sees a hidden window: the game draws nothing then (Mesa then writes no count).
echo "the same game, its window hidden (${seconds} s):"
xdotool windowunmap --sync "$window"
sleep 1
counted=$(cat "$hud/fps" 2>/dev/null | wc -l)
measure_cpu 0.1
frames_since "$counted"
stop_game
