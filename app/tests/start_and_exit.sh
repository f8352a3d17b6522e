#!/usr/bin/env bash
# The game as a player starts it, in a scratch copy of its folder with a fresh user data folder
# (under a virtual display): a first start decodes the unit sounds, logs no error and, drawn by
# the software rasteriser, takes and writes the LOW preset; the graphics keys a player then sets
# survive the second start; a second copy started meanwhile is refused and leaves the running
# copy's log alone, and SIGTERM (a logout, kill) closes the game in order: exit code 0 and the
# log's closing line. The second start finds the first start's log as the backup. Nothing reaches
# the terminal. A user folder whose log cannot be written is said on the terminal and in a warning
# the player sees, with the X server's core fonts (the window library's box) and without them
# (the game's own window).
# Usage: start_and_exit.sh GAME_DIR WORK_DIR
set -euo pipefail
game_dir=$1
work=$2/start_and_exit
source "$(dirname "$0")/scratch_game.sh"
scratch=$work/game
home=$work/home
make_scratch_game "$game_dir" "$scratch" first_start
make_user_folder "$home"
# Debug lines too: the closing line is one.
sed -i 's/^log_level=.*/log_level=2/' "$scratch/settings.ini"
grep -q '^log_level=2' "$scratch/settings.ini" || fail "the game's settings.ini has no log_level"
export XDG_DATA_HOME=$home
log=$home/Quorvath/qrv2.log

# Starts the game; returns once its main loop is about to run: the settings' video mode is written
# back at the end of the engine's start-up (at most the wait limit).
start_game() {
  (cd "$scratch" && exec ./quorvath) 2>"$work/stderr.$1" &
  pid=$!
  local deadline=$((SECONDS + wait_limit))
  while [ $SECONDS -lt $deadline ]; do
    grep -q '^Width=' "$home/Quorvath/settings.ini" && return 0
    kill -0 "$pid" 2>/dev/null || break
    nap 0.05
  done
  kill -KILL "$pid" 2>/dev/null || true
  cat "$work/stderr.$1" "$log" >&2 || true
  fail "run $1: the game never finished its start-up"
}

stop_game() {
  kill -TERM "$pid"
  rc=0
  wait "$pid" || rc=$?
  [ "$rc" -eq 0 ] || { cat "$work/stderr.$1" "$log" >&2; fail "run $1: quorvath exited with $rc"; }
  [ ! -s "$work/stderr.$1" ] || { cat "$work/stderr.$1" >&2; fail "run $1: the terminal got messages"; }
  grep -q '^GetStringTime = [0-9]*$' "$log" || { cat "$log" >&2; fail "run $1: no closing line, no orderly shutdown"; }
  sed -i '/^Width=/d' "$home/Quorvath/settings.ini"
}

# The first start: the signal arrives while the intro shows.
start_game 1
stop_game 1
head -c 200 "$log" | grep -Eq '^Brakmoor v\.2\.0\.271\.$' || { cat "$log" >&2; fail "unexpected log header"; }
for line in 'Timer initialized' 'Script engine initialized' 'Decoded 124 unit sounds from OGG into WAV files in ./data/unit_sounds'; do
  grep -qxF "$line" "$log" || { cat "$log" >&2; fail "the first start did not log: $line"; }
done
if grep -q 'ERROR' "$log"; then cat "$log" >&2; fail "the first start logged an error"; fi
for folder in save replays; do
  [ -d "$home/Quorvath/$folder" ] || fail "user data folder lacks $folder"
done
cp "$log" "$work/first.log"
# The first start measured the machine and, drawn by Mesa's software rasteriser, took the preset
# that keeps the battlefield fluid there, and wrote it as the player's settings.
settings=$home/Quorvath/settings.ini
grep -q '^LOW performance profile selected for the software rasterizer "\(llvmpipe\|softpipe\)' "$log" ||
  { cat "$log" >&2; fail "the first start did not fit its preset to the software rasterizer"; }
for key in AutoDetectSettings=0 TexturesResolution=4 DrawShadows=0 ShadowsLevel=4 ShowIntro=0; do
  grep -qx "$key" "$settings" || { cat "$settings" >&2; fail "the first start did not write $key"; }
done
# The player then chooses more in the graphics options (the keys their Apply writes): the second
# start reads and keeps them instead of measuring again.
sed -i 's/^TexturesResolution=.*/TexturesResolution=1/; s/^DrawShadows=.*/DrawShadows=1/; s/^ShadowsLevel=.*/ShadowsLevel=1/' "$settings"

# The second start, without the intro's pictures: the signal arrives in the main loop. A second
# copy started meanwhile (no display: no box to wait on) is refused.
rm -f "$scratch/data/feldcrest.jpg" "$scratch/data/intro.jpg"
start_game 2
# The running copy's last start-up line comes with its first frame; its log stays still after it.
deadline=$((SECONDS + wait_limit))
while [ $SECONDS -lt $deadline ]; do
  grep -q '^Start-up to the first frame: [0-9]* ms$' "$log" && break
  nap 0.05
done
grep -q '^Start-up to the first frame: [0-9]* ms$' "$log" || { cat "$log" >&2; fail "run 2: no first frame logged"; }
# The menu's background replay keeps logging: what the refused copy could have touched is the
# backup, the start-up part of the log and its one header.
start_part() { sed -n '1,/^Start-up to the first frame: [0-9]* ms$/p' "$log"; }
before=$( (start_part; cat "$log.bak") | md5sum)
rc=0
(cd "$scratch" && DISPLAY= WAYLAND_DISPLAY= exec ./quorvath) 2>"$work/stderr.refused" || rc=$?
[ "$rc" -eq 1 ] || fail "the second copy exited with $rc"
[ "$(cat "$work/stderr.refused")" = "Quorvath is already running." ] || { cat "$work/stderr.refused" >&2; fail "the second copy's refusal"; }
[ "$( (start_part; cat "$log.bak") | md5sum)" = "$before" ] || fail "the refused copy touched the running copy's log"
[ "$(grep -c '^Brakmoor v' "$log")" -eq 1 ] || fail "the refused copy wrote to the running copy's log"
stop_game 2
cmp -s "$work/first.log" "$log.bak" || fail "the backup is not the first start's log"
if grep -q 'Decoded' "$log"; then fail "the second start decoded the unit sounds again"; fi
if grep -q 'performance profile selected' "$log"; then fail "the second start measured the machine again"; fi
for key in TexturesResolution=1 DrawShadows=1 ShadowsLevel=1; do
  grep -qx "$key" "$settings" || { cat "$settings" >&2; fail "the player's $key did not survive the restart"; }
done
if grep -q 'ERROR' "$log"; then cat "$log" >&2; fail "the second start logged an error"; fi

# The third and fourth starts, with a user folder whose log cannot be written (a folder in its
# place: the tests may run as root, whom a read-only folder does not stop). The third runs on a
# virtual display of its own whose X server has no core fonts (only its built-in ones, as on a
# machine without xfonts-base), so the window library's box cannot draw: the game says the same
# words in its own window, over its first screen, and OK closes it there. The fourth runs on the
# test's display again, whose server has the core fonts: the window library's own warning box
# stands whole on the screen before the game's window, and OK lets the start-up go on. Both say
# it on the terminal too.
rm -f "$log.bak"
rm -f "$log"
mkdir "$log"
test_display=$DISPLAY
xvfbs=()
trap 'kill -TERM ${xvfbs[*]:-} 2>/dev/null || true' EXIT
# Starts an X server of 1024 x 768 with the font path given and points DISPLAY at it.
#   own_display NAME FONT_PATH
own_display() {
  local fd_file=$work/$1.display
  rm -f "$fd_file"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -fp "$2" -ardelay 60000 -nolisten tcp 3>"$fd_file" 2>"$work/$1.xvfb.log" &
  pid=$!
  xvfbs+=("$pid")
  waiting test -s "$fd_file" || { cat "$work/$1.xvfb.log" >&2; fail "the virtual display $1 never started"; }
  export DISPLAY=:$(cat "$fd_file")
}
settings_written() { grep -q '^Width=' "$home/Quorvath/settings.ini"; }
# Ends run N in order: exit code 0 and the warning on the terminal.
end_warned_run() {
  kill -TERM "$pid"
  rc=0
  wait "$pid" || rc=$?
  [ "$rc" -eq 0 ] || { cat "$work/stderr.$1" >&2; fail "run $1: quorvath exited with $rc"; }
  grep -q 'qrv2.log cannot be written: it is not a file' "$work/stderr.$1" ||
    { cat "$work/stderr.$1" >&2; fail "run $1: no warning on the terminal"; }
  sed -i '/^Width=/d' "$home/Quorvath/settings.ini"
}

own_display bare built-ins
(cd "$scratch" && exec ./quorvath) 2>"$work/stderr.3" &
pid=$!
# No log here to wait on: the game's window, then the middle of its screen, where the box stands
# (420 pixels wide, at least 197 high, centred): its text brighter than the screen's dark ground,
# and still between two looks.
game_window() { window=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -1) && [ -n "$window" ]; }
waiting game_window || { kill -KILL "$pid" 2>/dev/null; cat "$work/stderr.3" >&2; fail "run 3: the game's window never showed"; }
eval "$(xdotool getwindowgeometry --shell "$window")"
box_area="$((X + 320)) $((Y + 300)) 384 120"
box_look=
box_standing() {
  local now
  now=$(screen_rgb - $box_area | md5sum)
  [ "$now" = "$box_look" ] && [ "$(screen_brightest $box_area)" -gt 60 ] && return 0
  box_look=$now
  return 1
}
waiting box_standing || { kill -KILL "$pid" 2>/dev/null; cat "$work/stderr.3" >&2; fail "run 3: no warning showed in the game's window"; }
import -window root "$work/../start_warning_in_window.png" 2>/dev/null || true
xdotool key --window "$window" Return
box_gone() { [ "$(screen_rgb - $box_area | md5sum)" != "$box_look" ]; }
waiting box_gone || { kill -KILL "$pid" 2>/dev/null; fail "run 3: OK did not close the warning in the game's window"; }
waiting settings_written || { kill -KILL "$pid" 2>/dev/null; fail "run 3: the start-up did not finish"; }
end_warned_run 3

# The core fonts of the X server come from xfonts-base (scripts/setup); the server finds them on
# its default font path.
core_fonts=/usr/share/fonts/X11/misc
[ -f "$core_fonts/fonts.dir" ] || fail "run 4: no X core fonts in $core_fonts (the package xfonts-base)"
export DISPLAY=$test_display
[ -n "$(xlsfonts -display "$DISPLAY" -fn -misc-fixed-* 2>/dev/null | head -1)" ] ||
  fail "run 4: the test's X server $DISPLAY has no core fonts"
(cd "$scratch" && exec ./quorvath) 2>"$work/stderr.4" &
pid=$!
# The box's window as the display lists it: "ID WIDTHxHEIGHT+X+Y" (xdotool's search passes over
# a window without a class, as the toolkit's box is).
warning_box() {
  box=$(xwininfo -root -tree 2>/dev/null | awk '$2 == "\"Warning\":" { print $1, $4; exit }')
  [ -n "$box" ]
}
# A start-up that went on without the box had no box to show: no need to wait for one.
box_or_start_went_on() { warning_box || settings_written; }
waiting box_or_start_went_on && warning_box ||
  { kill -KILL "$pid" 2>/dev/null; cat "$work/stderr.4" >&2; fail "run 4: no warning box showed"; }
read -r box_id box_geometry <<<"$box"
read -r box_w box_h box_x box_y < <(echo "$box_geometry" | tr 'x+' '  ')
read -r screen_w screen_h < <(xdotool getdisplaygeometry)
[ "$box_x" -ge 0 ] && [ "$box_y" -ge 0 ] && [ $((box_x + box_w)) -le "$screen_w" ] &&
  [ $((box_y + box_h)) -le "$screen_h" ] ||
  { kill -KILL "$pid" 2>/dev/null; fail "run 4: the warning box stands at $box, off the ${screen_w} x ${screen_h} screen"; }
box=$box_id
import -window root "$work/../start_warning_box.png" 2>/dev/null || true
xdotool key --window "$box" Return
waiting settings_written || { kill -KILL "$pid" 2>/dev/null; fail "run 4: the start-up did not go on after the box"; }
end_warned_run 4
rm -rf "$work"
