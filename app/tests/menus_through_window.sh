#!/usr/bin/env bash
# The menus played through the real window (a virtual display of 1024 x 768, a scratch game folder
# and user folder): the intro is skipped with a key, the main menu shows, the hot-seat entry asks
# for the player's name, the name is typed, the single-player screen shows its scenarios, Esc goes
# back to a new main menu. Then the hot-seat game: started at once (while the main menu may still
# slide away), its first messages answered; the quick tools' Alt+M opens the quick menu, which
# saves the game as "e2e" through the file browser, loads it back, saves a replay and leaves to the
# menus; the main menu now lists the replays, the replay chosen in the browser plays, and the
# quick menu of the replay ends the program: exit code 0, no ERROR line.
# Every step waits on the debug line its screen writes, never on a fixed pause, and keys are used
# where the screens take them as typed characters. The screenshots of the steps stay in
# WORK_DIR/menus_through_window/ to be looked at: main_menu.png, name_dialog.png,
# hot_seat_screen.png, main_menu_again.png, hot_seat_turn.png, quick_menu.png, save_browser.png,
# load_browser.png, loaded_game.png, replay_browser.png, leave_question.png, main_menu_replays.png,
# replay_list.png, replay_playing.png, replay_quick_menu.png.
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
rm -f "$work"/*.png
plain_drawing=1
prepare_walk "$scratch" "$home"

# Waits until the log holds the line COUNT times (at most the wait limit).
wait_for_line() {
  local line=$1 count=${2:-1} deadline=$((SECONDS + wait_limit))
  while [ $SECONDS -lt $deadline ]; do
    [ "$(grep -cxF "$line" "$log" 2>/dev/null || true)" -ge "$count" ] && return 0
    kill -0 "$pid" 2>/dev/null || break
    nap 0.05
  done
  kill -KILL "$pid" 2>/dev/null || true
  cat "$work/stderr" "$log" >&2 || true
  fail "never logged: $line"
}

# Keys to the game's window; the screenshot of the whole display after them. The menus take
# typed characters from the window's queue but read the arrow keys from the keyboard's state in
# a frame, which a tapped key may never show: a menu entry other than the first is clicked.
keys() { xdotool key --window "$window" "$@"; }
# The quick tools read Alt+M from the keyboard's state in a frame: both keys are held until the
# quick menu of COUNT entries shows (its Nth showing of that size), then its slide-in is waited for.
quick_menu() {
  local count=$1
  quick_menus=$((${quick_menus:-0} + 1))
  shown["$count"]=$((${shown["$count"]:-0} + 1))
  xdotool keydown --window "$window" alt keydown --window "$window" m
  wait_for_line "quick menu shown ($count entries)" "${shown[$count]}"
  xdotool keyup --window "$window" m keyup --window "$window" alt
  wait_for_line 'quick menu in place' "$quick_menus"
}
declare -A shown
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; }
# The entries of the main menu at 1024 x 768, without a profile list, from the top: single
# player, create profile, hot seat, restore profile, options, credits, community, exit, 32 pixels
# apart, the last at 690.
entry_x=908
entry_y() { echo $((466 + 32 * $1)); }
# With a replay in the user folder the replays entry comes after restore profile: nine entries,
# the last at 690.
entry_y6() { echo $((434 + 32 * $1)); }
# The start button of the single-player screen and OK of a file browser listing one file.
start_x=680 start_y=441
browser_ok_x=415 browser_ok_y=473
# OK of the hot-seat turn's message and of the combat phase's (beside "More"). They are clicked:
# a message shown while the main menu still slides away gets no typed characters until it stands.
tip_ok_x=513 tip_ok_y=469
phase_tip_ok_x=467 phase_tip_ok_y=491
# The quick menu's entries at 1024 x 768: a column of COUNT entries 32 pixels apart, centred on
# the screen (seven entries: the first at 293).
quick_x=508
quick_y() { echo $((293 + 16 * (7 - $1) + 32 * $2)); }
shot() { import -window root "$work/$1.png"; }
# The main menu in place (a click before it meets the background), and for the shots the rows of
# its entries drawn (not all black) and the same between two looks.
menu_rows() {
  screen_rgb "$work/screen.rgb"
  dd if="$work/screen.rgb" bs=3072 skip=540 count=170 2>/dev/null | md5sum
}
blank_rows=$(head -c $((3072 * 170)) /dev/zero | md5sum)
wait_menu_still() {
  waiting main_menu_in_place || fail "the main menu never came in place"
  local last= now deadline=$((SECONDS + wait_limit))
  while [ $SECONDS -lt $deadline ]; do
    now=$(menu_rows)
    [ "$now" = "$last" ] && [ "$now" != "$blank_rows" ] && return 0
    last=$now
    kill -0 "$pid" 2>/dev/null || break
    nap 0.1
  done
  fail "the main menu never stood still"
}

(cd "$scratch" && exec ./quorvath) 2>"$work/stderr" &
pid=$!
waiting first_frame_window || fail "the game's window never showed"

# The intro gives way to the main menu on a key.
keys Escape
wait_for_line 'main menu shown'
wait_menu_still
shot main_menu
# The third entry is hot seat, after the profile creation.
click $entry_x "$(entry_y 2)"
wait_for_line 'name dialog shown'
shot name_dialog
keys T e s t e r Return
wait_for_line 'name dialog: the name is kept'
# A hot seat asks the second player's name as well.
wait_for_line 'name dialog shown' 2
shot second_name_dialog
# The typed name shows light on the dialog's dark blue, in the input that stands inside the
# dialog (the middle of the screen: the dialog's 300 x 100, its input of 120 at 80, 70).
keys R i v a l
typed_name_shows() { [ "$(screen_brightest 446 406 110 20)" -gt 200 ]; }
waiting typed_name_shows || stop_with "the typed name does not show light in the name dialog's input"
shot second_name_typed
keys Return
wait_for_line 'name dialog: the name is kept' 2
wait_for_line 'single-player screen shown (kind 32)'
shot hot_seat_screen
grep -q '^local_alias=Tester$' "$home/Quorvath/settings.ini" || fail "the name was not kept"
grep -q '^second_alias=Rival$' "$home/Quorvath/settings.ini" || fail "the second name was not kept"
keys Escape
wait_for_line 'single-player screen left'
wait_for_line 'main menu shown' 2
wait_menu_still
shot main_menu_again
# The hot-seat game, started as soon as its screen shows: the name is kept, none is asked.
click $entry_x "$(entry_y 2)"
wait_for_line 'single-player screen shown (kind 32)' 2
click $start_x $start_y
wait_for_line 'tip 1 shown'
shot hot_seat_turn
click $tip_ok_x $tip_ok_y
wait_for_line 'tip 1 answered 0'
wait_for_line 'tip 24 shown'
click $phase_tip_ok_x $phase_tip_ok_y
wait_for_line 'tip 24 answered 0'
# The main menu has gone, whatever ran inside its leave.
wait_for_line 'main menu left' 2

# Save as "e2e": the quick menu's entry, the name typed into the browser, Enter for OK.
quick_menu 7
shot quick_menu
click $quick_x "$(quick_y 7 2)"
wait_for_line 'file browser shown (mode 0x26, 0 rows)'
shot save_browser
keys e 2 e Return
wait_for_line "Game saved in $home/Quorvath/savegame/e2e.svg"
wait_for_line 'quick menu closed (result 0)'
[ -s "$home/Quorvath/savegame/e2e.svg" ] || fail "no saved game e2e.svg"

# Load it: the quick menu now offers "Load game"; the browser lists e2e.svg and OK loads it.
quick_menu 8
click $quick_x "$(quick_y 8 3)"
wait_for_line 'file browser shown (mode 0x25, 1 rows)'
shot load_browser
click $browser_ok_x $browser_ok_y
# The loaded hot-seat game hands the seat over again.
wait_for_line 'tip 1 shown' 2
click $tip_ok_x $tip_ok_y
wait_for_line 'Saved game loaded: ./scenarios/net/ridavezu.scl, phase 2'
wait_for_line 'quick menu closed (result 0)' 2
shot loaded_game

# Save the replay as "e2e".
quick_menu 8
click $quick_x "$(quick_y 8 4)"
wait_for_line 'file browser shown (mode 0x16, 0 rows)'
shot replay_browser
keys e 2 e Return
replay=$home/Quorvath/replays/e2e.rep
wait_for_line "Replay saved in $replay"
wait_for_line 'quick menu closed (result 0)' 3
[ -s "$replay" ] || fail "no replay e2e.rep"

# Leave the game (OK to the question): the hot-seat screen again, then Esc to the main menu.
quick_menu 8
click $quick_x "$(quick_y 8 6)"
wait_for_line 'quick menu: menu_exittomenu'
shot leave_question
keys Return
wait_for_line 'quick menu closed (result 1)'
wait_for_line 'single-player screen shown (kind 32)' 3
keys Escape
wait_for_line 'single-player screen left' 2
wait_for_line 'main menu shown' 3
wait_menu_still
shot main_menu_replays

# The main menu lists the replays between restore profile and options; the browser lists e2e.rep.
click $entry_x "$(entry_y6 4)"
wait_for_line 'file browser shown (mode 0x15, 1 rows)'
shot replay_list
click $browser_ok_x $browser_ok_y
wait_for_line "Replay $replay loaded"
wait_for_line 'main menu left' 3
shot replay_playing

# The replay's quick menu quits the program (OK to the question).
quick_menu 5
shot replay_quick_menu
click $quick_x "$(quick_y 5 2)"
wait_for_line 'quick menu: menu_exitwindows'
keys Return
rc=0
wait "$pid" || rc=$?
[ "$rc" -eq 0 ] || { cat "$work/stderr" "$log" >&2; fail "quorvath exited with $rc"; }
grep -q '^GetStringTime = [0-9]*$' "$log" || { cat "$log" >&2; fail "no closing line, no orderly shutdown"; }
if grep -q 'ERROR' "$log"; then cat "$log" >&2; fail "the run logged an error"; fi
rm -rf "$scratch" "$home"
