#!/usr/bin/env bash
# Every figure of the program's speed goals in one run, each beside its goal: run by hand on the
# release preset's build folder under a virtual display,
#   xvfb-run -a -s "-screen 0 1024x768x24" bench/goals.sh build/release [SECONDS]
# it prints
#  - the sample battlefield's frames per second on OpenGL (8 and 42 units) and its draws a frame;
#  - the in-game frame with one unit of each of the 42 unit types: frames per second, draws a
#    frame, the main thread's processor time a frame on OpenGL (the GL driver's work on that
#    thread included) and on the null drawing device (the program's own work alone: that device
#    draws nothing);
#  - from idle_and_start.sh: the first and a second start's time to the first frame, the
#    processor time of the still main menu (a player's with a profile, its replay off) over
#    SECONDS (15), and the highest frame rate of the menu over its replay and of an idle game
#    against the frame cap.
# The benchmarks' own lines go to bench_goals.log in the working folder.
set -euo pipefail
build=$(cd "$1" && pwd)
seconds=${2:-15}
here=$(cd "$(dirname "$0")" && pwd)
log=$PWD/bench_goals.log
: >"$log"
export QRV_SOURCE_DIR=${QRV_SOURCE_DIR:-$(dirname "$here")}
export QRV_GAME_DIR=$build/game

# Runs a benchmark binary with CSV output; prints "name,real_ms,cpu_ms,draws,fps" lines.
bench_rows() {
  "$build/bench/$1" --benchmark_format=csv "${@:2}" 2>>"$log" | tee -a "$log" | awk -F, '
    /^name,/ { for (i = 1; i <= NF; i++) col[$i] = i; next }
    col["name"] && NF > 4 {
      gsub(/"/, "", $col["name"])
      printf "%s,%s,%s,%s,%s\n", $col["name"], $col["real_time"], $col["cpu_time"],
             $col["\"draws\""] != "" ? $col["\"draws\""] : $col["draws"],
             $col["\"fps\""] != "" ? $col["\"fps\""] : $col["fps"]
    }'
}

# One goal line: what, the figure, the goal, and whether it holds (cmp: ge or le).
verdict() {
  awk -v what="$1" -v v="$2" -v goal="$3" -v cmp="$4" -v unit="$5" 'BEGIN {
    ok = (cmp == "ge") ? (v + 0 >= goal + 0) : (v + 0 <= goal + 0)
    printf "  %-52s %9.2f %-6s goal %s %s %s: %s\n", what, v, unit, (cmp == "ge" ? ">=" : "<="), goal, unit,
           ok ? "met" : "NOT met"
  }'
}

field() { echo "$1" | cut -d, -f"$2"; }

echo "frames (release build, 1024 x 768):"
battle=$(bench_rows bench_battlefield_frame --benchmark_filter='BM_BattlefieldFrame')
while IFS= read -r row; do
  [ -n "$row" ] || continue
  case $(field "$row" 1) in
    *OpenGl/8*) verdict "sample battlefield, 8 units: frames per s" "$(field "$row" 5)" 60 ge fps ;;
    *OpenGl/42*) verdict "sample battlefield, 42 units: frames per s" "$(field "$row" 5)" 60 ge fps
                 verdict "sample battlefield, 42 units: draws per frame" "$(field "$row" 4)" 338 le draws ;;
  esac
done <<<"$battle"
ingame=$(bench_rows bench_ingame_frame)
gl=$(grep OpenGl <<<"$ingame" || true)
null=$(grep NullDevice <<<"$ingame" || true)
[ -n "$gl" ] && [ -n "$null" ] || { echo "the in-game frame benchmark gave no figures (see $log)" >&2; exit 1; }
verdict "in-game frame, 42 units: frames per s" "$(field "$gl" 5)" 45 ge fps
verdict "in-game frame: draws per frame (half of 677: 338)" "$(field "$gl" 4)" 338 le draws
verdict "in-game frame: main thread's own ms (null device)" "$(field "$null" 3)" 2 le ms
verdict "in-game frame: main thread ms with the GL driver's" "$(field "$gl" 3)" 2 le ms

echo "idling and starting (${seconds} s each):"
idle=$("$here/idle_and_start.sh" "$build/game" "$seconds" "$build/app/lobby_profile" | tee -a "$log")
echo "$idle" | sed 's/^/  /'
first=$(echo "$idle" | sed -n 's/.*first frame: [0-9]* ms logged, \([0-9]*\) ms from launch.*/\1/p' | head -1)
second=$(echo "$idle" | sed -n 's/.*first frame: [0-9]* ms logged, \([0-9]*\) ms from launch.*/\1/p' | sed -n 2p)
still=$(echo "$idle" | sed -n 's/.*processor: \([0-9.]*\) s per s.*/\1/p' | head -1)
[ -n "$first" ] && verdict "first start: launch to first frame" "$first" 1000 le ms
[ -n "$second" ] && verdict "second start: launch to first frame" "$second" 1000 le ms
[ -n "$still" ] && verdict "still main menu: processor s per wall s" "$still" 0.25 le cores
tops=$(echo "$idle" | sed -n 's/.*frames: [0-9.]* per s, at most \([0-9.]*\) .*/\1/p')
top_menu=$(echo "$tops" | sed -n 1p)
top_game=$(echo "$tops" | sed -n 2p)
[ -n "$top_menu" ] && verdict "menu over its replay: highest frames per s (cap)" "$top_menu" 60 le fps
[ -n "$top_game" ] && verdict "idle game: highest frames per s (cap)" "$top_game" 60 le fps
exit 0
