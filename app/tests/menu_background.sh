#!/usr/bin/env bash
# The replay behind the main menu, played through the real window (a virtual display of 1024 x 768,
# a scratch game folder and user folder) with the intro replay on, as a player's settings have it:
# the intro skipped with a key, one of the game folder's intro replays is loaded to watch and the
# main menu shows over it; the replay plays on (its commands are applied and the picture around
# the menu changes from one look to the next); SIGTERM closes the program in order: exit code 0,
# no ERROR line. The screenshot stays in WORK_DIR/menu_background/main_menu_replay.png to be
# looked at.
# Usage: menu_background.sh GAME_DIR WORK_DIR
set -euo pipefail
game_dir=$1
work=$2/menu_background
source "$(dirname "$0")/scratch_game.sh"
scratch=$work/game
home=$work/home
make_scratch_game "$game_dir" "$scratch"
make_user_folder "$home"
rm -f "$work"/*.png
prepare_walk "$scratch" "$home"
# The walks' settings switch the replay off; this walk wants it.
sed -i 's/^ShowIntro=0$/ShowIntro=1/' "$home/Quorvath/settings.ini"
grep -q '^ShowIntro=1$' "$home/Quorvath/settings.ini" || fail "the intro replay was not switched on"

logged() { grep -Eq "$1" "$log" 2>/dev/null; }
# The lines after the main menu showed that match the pattern.
count_after_menu() { sed -n '/^main menu shown$/,$p' "$log" 2>/dev/null | grep -Ec "$1" || true; }
commands_after_menu() { [ "$(count_after_menu '^command applied: ')" -ge "$1" ]; }
# The screen's rows left of the main menu's panel, whose picture is the replay's alone.
left_of_menu() {
  screen_rgb "$work/screen.rgb"
  local row sum=
  for row in $(seq 40 16 730); do
    sum+=$(dd if="$work/screen.rgb" bs=1 skip=$((row * 3072)) count=2100 2>/dev/null | md5sum)
  done
  echo "$sum" | md5sum
}
first_look=
picture_moved() { [ "$(left_of_menu)" != "$first_look" ]; }
(cd "$scratch" && exec ./quorvath) 2>"$work/stderr" &
pid=$!
waiting first_frame_window || fail "the game's window never showed"
# The intro gives way to the main menu on a key.
xdotool key --window "$window" Escape
waiting logged '^main menu shown$' || { cat "$log" >&2; fail "the main menu never showed"; }
logged '^Replay replays/intro/[A-Za-z0-9_]+\.rep loaded to watch$' || { cat "$log" >&2; fail "no intro replay behind the main menu"; }
# The replay plays on behind the menu.
waiting commands_after_menu 2 || { cat "$log" >&2; fail "the replay behind the menu applied no commands"; }
first_look=$(left_of_menu)
waiting picture_moved || fail "the picture behind the menu stood still"
# By now the menu has slid in and stands over the replay.
waiting commands_after_menu 4 || { cat "$log" >&2; fail "the replay behind the menu stopped"; }
import -window root "$work/main_menu_replay.png"

kill -TERM "$pid"
rc=0
wait "$pid" || rc=$?
[ "$rc" -eq 0 ] || { cat "$work/stderr" "$log" >&2; fail "quorvath exited with $rc"; }
if grep -q 'ERROR' "$log"; then cat "$log" >&2; fail "the game logged an error"; fi
rm -rf "$scratch" "$home" "$work/screen.rgb"
