#!/usr/bin/env bash
# The menus played through the real window (a virtual display of 1024 x 768, a scratch game folder
# and user folder): the intro is skipped with a key, the main menu shows, the hot-seat entry asks
# for the player's name, the name is typed, the single-player screen shows its scenarios, Esc goes
# back to a new main menu, and its "Exit" entry ends the program: exit code 0, no ERROR line.
# Every step waits on the debug line its screen writes, never on a fixed pause, and keys are used
# where the screens take them as typed characters. The screenshots of the steps stay in WORK_DIR/menus_through_window/ to be
# looked at: main_menu.png, name_dialog.png, hot_seat_screen.png, main_menu_again.png.
# Usage: menus_through_window.sh GAME_DIR WORK_DIR
set -euo pipefail
game_dir=$1
work=$2/menus_through_window
source "$(dirname "$0")/scratch_game.sh"
scratch=$work/game
home=$work/home
make_scratch_game "$game_dir" "$scratch"
make_user_folder "$home"
# No replay plays behind the menus: a menu's entries are clicked once it has slid in, and a 3D
# battle under a sanitizer and software drawing would slow every frame of the walk
# (the first start's quality detection would choose it again, so it is skipped too).
printf '[Graphix]\nAutoDetectSettings=0\nFullScreen=0\n[Misc]\nShowIntro=0\n' >"$home/Quorvath/settings.ini"
rm -f "$work"/*.png
sed -i 's/^log_level=.*/log_level=2/' "$scratch/settings.ini"
grep -q '^log_level=2' "$scratch/settings.ini" || fail "the game's settings.ini has no log_level"
export XDG_DATA_HOME=$home
log=$home/Quorvath/qrv2.log

# Waits until the log holds the line COUNT times (at most a minute on a slow machine).
wait_for_line() {
  local line=$1 count=${2:-1}
  for _ in $(seq 1200); do
    [ "$(grep -cxF "$line" "$log" 2>/dev/null || true)" -ge "$count" ] && return 0
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  kill -KILL "$pid" 2>/dev/null || true
  cat "$work/stderr" "$log" >&2 || true
  fail "never logged: $line"
}

# Keys to the game's window; the screenshot of the whole display after them. The menus take
# typed characters from the window's queue but read the arrow keys from the keyboard's state in
# a frame, which a tapped key may never show: a menu entry other than the first is clicked.
keys() { xdotool key --window "$window" "$@"; }
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; }
# The entries of the main menu at 1024 x 768, without a profile list, from the top: single
# player, hot seat, options, community, exit, 32 pixels apart, the last at 690.
entry_x=908
entry_y() { echo $((562 + 32 * $1)); }
shot() { import -window root "$work/$1.png"; }
# The main menu slides in after it is shown, and a click before it stands still is lost: waits
# until the rows of its entries are drawn (not all black) and stay the same between two looks.
menu_rows() {
  import -window root -depth 8 "rgb:$work/screen.rgb"
  dd if="$work/screen.rgb" bs=3072 skip=540 count=170 2>/dev/null | md5sum
}
blank_rows=$(head -c $((3072 * 170)) /dev/zero | md5sum)
wait_menu_still() {
  local last= now
  for _ in $(seq 600); do
    now=$(menu_rows)
    [ "$now" = "$last" ] && [ "$now" != "$blank_rows" ] && return 0
    last=$now
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  fail "the main menu never stood still"
}

(cd "$scratch" && exec ./quorvath) 2>"$work/stderr" &
pid=$!
for _ in $(seq 1200); do
  window=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -1 || true)
  [ -n "$window" ] && break
  kill -0 "$pid" 2>/dev/null || fail "the game ended before its window showed"
  sleep 0.05
done
[ -n "$window" ] || fail "the game's window never showed"

# The intro gives way to the main menu on a key.
keys Escape
wait_for_line 'main menu shown'
wait_menu_still
shot main_menu
# The second entry is hot seat (no profile entry is offered without the online screens).
click $entry_x "$(entry_y 1)"
wait_for_line 'name dialog shown'
shot name_dialog
keys T e s t e r Return
wait_for_line 'name dialog: the name is kept'
wait_for_line 'single-player screen shown (kind 32)'
shot hot_seat_screen
grep -q '^local_alias=Tester$' "$home/Quorvath/settings.ini" || fail "the name was not kept"
keys Escape
wait_for_line 'single-player screen left'
wait_for_line 'main menu shown' 2
wait_menu_still
shot main_menu_again
click $entry_x "$(entry_y 4)"
rc=0
wait "$pid" || rc=$?
[ "$rc" -eq 0 ] || { cat "$work/stderr" "$log" >&2; fail "quorvath exited with $rc"; }
grep -q '^GetStringTime = [0-9]*$' "$log" || { cat "$log" >&2; fail "no closing line, no orderly shutdown"; }
if grep -q 'ERROR' "$log"; then cat "$log" >&2; fail "the run logged an error"; fi
rm -rf "$scratch" "$home"
