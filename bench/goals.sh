#!/usr/bin/env bash
# Every figure of the program's speed goals in one run, each beside its goal: run by hand on the
# release preset's build folder under a virtual display,
#   xvfb-run -a -s "-screen 0 1024x768x24" bench/goals.sh build/release [SECONDS]
# it prints
#  - the sample battlefield's frames per second on OpenGL (8 and 42 units) and its draws a frame,
#    and with 42 units at each quality preset against the 30 a first start's choice on a software
#    rasteriser must keep; at each preset and both sizes its processor time a frame (every
#    thread), the floor frame's (the simplest frame GL draws at that size, measured in the same
#    case) and their ratio, against at most 6 at LOW and 8 at MEDIUM, with the load beside it;
#  - the in-game frame with one unit of each of the 42 unit types: frames per second, draws a
#    frame, the main thread's processor time a frame on OpenGL (the GL driver's work on that
#    thread included) and on the null drawing device (the program's own work alone: that device
#    draws nothing);
#  - the fragments shaded per frame divided by the window's pixels, per quality preset, at
#    1024 x 768 and 1280 x 1024, for the sample battlefield (42 units) and the in-game frame, with
#    each pass's share (reflection, the shadows, terrain, water, units, interface), what passed
#    and what was shaded and then thrown away, and each pass's processor time a frame (every
#    thread, until the driver finished the pass) and the present's;
#  - from idle_and_start.sh: the first start's time to the first frame (wall time with the load
#    beside it, and the main thread's processor time) and the medians of five more starts
#    (QRV_STARTS), each also as a multiple of the trivial SDL + GL program's start timed in the
#    same run, the processor time of the
#    still main menu (a player's with a profile, its replay off), of the menu over its replay and
#    of an idle game over SECONDS (15), their highest frame rates against the calm rate, and the
#    processor time of the idle game with its window hidden.
# The benchmarks' own lines go to bench_goals.log in the working folder.
set -euo pipefail
build=$(cd "$1" && pwd)
seconds=${2:-15}
here=$(cd "$(dirname "$0")" && pwd)
log=$PWD/bench_goals.log
: >"$log"
export QRV_SOURCE_DIR=${QRV_SOURCE_DIR:-$(dirname "$here")}
export QRV_GAME_DIR=$build/game

# Runs a benchmark binary with CSV output; prints "name,real_ms,cpu_ms,draws,fps,process_cpu_ms" lines
# (the last empty where the benchmark does not count every thread's processor time).
bench_rows() {
  "$build/bench/$1" --benchmark_format=csv "${@:2}" 2>>"$log" | tee -a "$log" | awk -F, '
    /^name,/ { for (i = 1; i <= NF; i++) col[$i] = i; next }
    col["name"] && NF > 4 {
      gsub(/"/, "", $col["name"])
      printf "%s,%s,%s,%s,%s,%s\n", $col["name"], $col["real_time"], $col["cpu_time"],
             $col["\"draws\""] != "" ? $col["\"draws\""] : $col["draws"],
             $col["\"fps\""] != "" ? $col["\"fps\""] : $col["fps"],
             (("\"process_cpu_ms\"" in col) ? $col["\"process_cpu_ms\""] : (("process_cpu_ms" in col) ? $col["process_cpu_ms"] : ""))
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

# QRV_GOALS=starts gives the start-up figures alone (the frames' and idling's take minutes).
if [ "${QRV_GOALS:-all}" = starts ]; then export QRV_STARTS_ONLY=1; fi
if [ "${QRV_GOALS:-all}" != starts ]; then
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
# The preset a first start takes on a software rasteriser (LOW) must keep 30 frames a second there,
# and a calm frame must cost at most 6 times the floor's processor time at LOW, 8 times at MEDIUM:
# the simplest frame GL draws at the same size, measured in the same case (before and after).
echo "the sample battlefield, 42 units, at each preset and size against the floor frame (software rasterizer's: LOW):"
preset_rows() {
  "$build/bench/bench_battlefield_frame" --benchmark_format=csv \
    --benchmark_filter='BM_BattlefieldPresetFrame' 2>>"$log" | tee -a "$log" | awk -F, '
    /^name,/ { for (i = 1; i <= NF; i++) { n = $i; gsub(/"/, "", n); col[n] = i }; next }
    col["name"] && col["floor_ratio"] && NF > 4 {
      name = $col["name"]; gsub(/"/, "", name)
      printf "%s,%s,%s,%s,%s\n", name, $col["fps"], $col["process_cpu_ms"], $col["floor_cpu_ms"], $col["floor_ratio"]
    }'
}
while IFS= read -r row; do
  [ -n "$row" ] || continue
  name=$(field "$row" 1)
  size=$(echo "$name" | sed -n 's/.*w:\([0-9]*\)\/h:\([0-9]*\).*/\1x\2/p')
  preset=$(echo "$name" | sed -n 's/.*preset:\([0-9]\).*/\1/p')
  label=$(echo "LOW MEDIUM HIGH" | cut -d' ' -f$((preset + 1)))
  load=$(cut -d' ' -f1-3 /proc/loadavg)
  [ "$size" = 1024x768 ] && verdict "battlefield at $label: frames per s" "$(field "$row" 2)" 30 ge fps
  # Every thread's processor time a frame: what the frame costs whatever else the machine runs.
  printf '    %s %s: processor ms a frame, every thread: %.1f; floor frame %.2f; ratio %.2f (load %s)\n' \
    "$label" "$size" "$(field "$row" 3)" "$(field "$row" 4)" "$(field "$row" 5)" "$load"
  case $label in
    LOW) verdict "battlefield at LOW $size: times the floor frame" "$(field "$row" 5)" 6 le x ;;
    MEDIUM) verdict "battlefield at MEDIUM $size: times the floor frame" "$(field "$row" 5)" 8 le x ;;
  esac
done <<<"$(preset_rows)"
ingame=$(bench_rows bench_ingame_frame --benchmark_filter='BM_IngameFrame')
gl=$(grep OpenGl <<<"$ingame" || true)
null=$(grep NullDevice <<<"$ingame" || true)
[ -n "$gl" ] && [ -n "$null" ] || { echo "the in-game frame benchmark gave no figures (see $log)" >&2; exit 1; }
verdict "in-game frame, 42 units: frames per s" "$(field "$gl" 5)" 45 ge fps
verdict "in-game frame: draws per frame (half of 677: 338)" "$(field "$gl" 4)" 338 le draws
verdict "in-game frame: main thread's own ms (null device)" "$(field "$null" 3)" 2 le ms
verdict "in-game frame: main thread ms with the GL driver's" "$(field "$gl" 3)" 2 le ms

# Fragments shaded per pixel of the cases of one benchmark: "label,total,reflection,terrain,water,
# units,interface", each pass's processor ms, the share of frames that kept an earlier reflection,
# then the shadow pass's fragments and processor ms, the fragments that passed and those shaded and
# thrown away, and whether the device counted what it shaded.
fragment_rows() {
  "$build/bench/$1" --benchmark_format=csv --benchmark_filter="$2" 2>>"$log" | tee -a "$log" | awk -F, '
    /^name,/ { for (i = 1; i <= NF; i++) { n = $i; gsub(/"/, "", n); col[n] = i }; next }
    col["name"] && col["fragments_per_pixel"] && NF > 4 {
      name = $col["name"]; gsub(/"/, "", name)
      printf "%s,%s,%s,%s,%s,%s,%s,%s,%s,%s,%s,%s,%s,%s,%s,%s,%s,%s,%s\n", name, $col["fragments_per_pixel"],
             $col["fpp_reflection"], $col["fpp_terrain"], $col["fpp_water"], $col["fpp_units"], $col["fpp_interface"],
             $col["cpu_ms_reflection"], $col["cpu_ms_terrain"], $col["cpu_ms_water"], $col["cpu_ms_units"],
             $col["cpu_ms_interface"], $col["cpu_ms_present"], $col["reflections_kept"],
             $col["fpp_shadow"], $col["cpu_ms_shadow"], $col["passed_per_pixel"], $col["rejected_per_pixel"],
             $col["shaded_counted"]
    }'
}

fragments() {
  while IFS= read -r row; do
    [ -n "$row" ] || continue
    name=$(field "$row" 1)
    size=$(echo "$name" | sed -n 's/.*w:\([0-9]*\)\/h:\([0-9]*\).*/\1x\2/p')
    preset=$(echo "$name" | sed -n 's/.*preset:\([0-9]\).*/\1/p')
    label=$(echo "LOW MEDIUM HIGH" | cut -d' ' -f$((preset + 1)))
    verdict "$1 $size $label: fragments shaded per pixel" "$(field "$row" 2)" 3 le frags
    printf '    shaded: reflection %s, shadow %s, terrain %s, water %s, units %s, interface %s\n' "$(field "$row" 3)" \
      "$(field "$row" 15)" "$(field "$row" 4)" "$(field "$row" 5)" "$(field "$row" 6)" "$(field "$row" 7)"
    [ "$(field "$row" 19)" = 1 ] || echo "    (the device does not count what it shades: these are the fragments that passed)"
    printf '    passed the depth and stencil tests %.3f, shaded and then thrown away %.3f\n' "$(field "$row" 17)" \
      "$(field "$row" 18)"
    printf '    processor ms a frame: reflection %.1f, shadow %.1f, terrain %.1f, water %.1f, units %.1f, interface %.1f, present %.1f\n' \
      "$(field "$row" 8)" "$(field "$row" 16)" "$(field "$row" 9)" "$(field "$row" 10)" "$(field "$row" 11)" \
      "$(field "$row" 12)" "$(field "$row" 13)"
    printf '    share of frames that kept an earlier reflection: %.2f\n' "$(field "$row" 14)"
  done <<<"$2"
}

echo "fragments shaded per pixel, every pass (goal at the default preset, MEDIUM: at most 3):"
fragments "battlefield" "$(fragment_rows bench_battlefield_frame 'BM_BattlefieldFragments/units:42')"
fragments "in-game" "$(fragment_rows bench_ingame_frame 'BM_IngameFragments')"

fi

echo "idling and starting (${seconds} s each):"
idle=$("$here/idle_and_start.sh" "$build/game" "$seconds" "$build/app/lobby_profile" | tee -a "$log")
echo "$idle" | sed 's/^/  /'
# A figure of one section of idle_and_start.sh's report (its heading's start, then a sed script):
# a section whose figure is missing (Mesa wrote no count, say) gives nothing, never the next one's.
figure() {
  echo "$idle" | awk -v h="$1" '/^[^ ]/ { on = (index($0, h) == 1); next } on' | sed -n "$2" | head -1
}
logged_from_launch='s/.*first frame: [0-9]* ms logged, \([0-9]*\) ms from launch.*/\1/p'
processor='s/.*processor: \([0-9.]*\) s per s.*/\1/p'
highest='s/.*frames: [0-9.]* per s, at most \([0-9.]*\) .*/\1/p'
first=$(figure "first start" "$logged_from_launch")
median_cpu=$(figure "later starts" 's/.*median of [0-9]* starts: main thread \([0-9.]*\) ms.*/\1/p')
median_wall=$(figure "later starts" 's/.*median of [0-9]* starts:.* launch to first frame \([0-9.]*\) ms.*/\1/p')
first_cpu=$(figure "first start" 's/.*processor until then: main thread \([0-9]*\) ms.*/\1/p')
still=$(figure "still main menu" "$processor")
menu_cores=$(figure "main menu of a player with a profile, over its replay" "$processor")
game_cores=$(figure "idle hot-seat game" "$processor")
hidden_cores=$(figure "the same game, its window hidden" "$processor")
top_menu=$(figure "main menu of a player with a profile, over its replay" "$highest")
top_game=$(figure "idle hot-seat game" "$highest")
[ -n "$first_cpu" ] && verdict "first start: main thread's processor to first frame" "$first_cpu" 1000 le ms
[ -n "$first" ] && verdict "first start: launch to first frame (wall)" "$first" 1500 le ms
[ -n "$median_cpu" ] && verdict "later starts, median: main thread's processor" "$median_cpu" 1000 le ms
[ -n "$median_wall" ] && verdict "later starts, median: launch to first frame" "$median_wall" 1000 le ms
floor_median=$(figure "later starts" 's/.*floor starts (trivial SDL + GL program), median of [0-9]*: \([0-9.]*\) ms.*/\1/p')
later_ratio=$(figure "later starts" 's/.*the later starts.s median is \([0-9.]*\) times it.*/\1/p')
first_ratio=$(figure "later starts" 's/.*the first start \([0-9.]*\) times it.*/\1/p')
[ -n "$floor_median" ] && printf '  %-52s %9.2f ms\n' "floor start (trivial SDL + GL), median" "$floor_median"
[ -n "$first_ratio" ] && printf '  %-52s %9.2f x\n' "first start: times the floor start" "$first_ratio"
[ -n "$later_ratio" ] && printf '  %-52s %9.2f x\n' "later starts, median: times the floor start" "$later_ratio"
[ -n "$still" ] && verdict "still main menu: processor s per wall s" "$still" 0.25 le cores
[ -n "$menu_cores" ] && verdict "menu over its replay: processor s per wall s" "$menu_cores" 0.5 le cores
[ -n "$game_cores" ] && verdict "idle game: processor s per wall s" "$game_cores" 0.5 le cores
[ -n "$hidden_cores" ] && verdict "idle game, window hidden: processor s per wall s" "$hidden_cores" 0.1 le cores
[ -n "$top_menu" ] && verdict "menu over its replay: highest frames per s (calm)" "$top_menu" 31 le fps
[ -n "$top_game" ] && verdict "idle game: highest frames per s (calm)" "$top_game" 31 le fps
exit 0
