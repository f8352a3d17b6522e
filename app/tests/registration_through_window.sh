#!/usr/bin/env bash
# Registration and restore through the real window against the test game server (started here on
# a free loopback port with the administrator's account and Bert's), at the size given (WIDTH x
# HEIGHT, the virtual display's). First run, a fresh user folder: the main menu's "Create profile"
# opens the registration screen; alias, password, name, gender, e-mail and country are entered,
# the password confirmed, the server registers Anna; the first profile leads to the mentor meeting,
# whose three texts come and whose button opens the lobby. Second run, another fresh user folder:
# "Restore profile" with Anna's alias and password logs in and opens the lobby with her profile.
# The screenshots stay in WORK_DIR/registration_through_window_WIDTH/ to be looked at:
# main_menu.png, registration.png, registration_filled.png, confirm.png, mentor.png,
# mentor_done.png, lobby.png, restore.png, restore_filled.png, lobby_restored.png.
# Usage: registration_through_window.sh GAME_DIR WORK_DIR GAME_SERVER WIDTH HEIGHT
set -euo pipefail
game_dir=$1
game_server=$3
width=$4
height=$5
work=$2/registration_through_window_$width
source "$(dirname "$0")/scratch_game.sh"
source "$(dirname "$0")/walk_helpers.sh"
look_at_whole_screen
make_walk_game
start_game_server --account admin:adminpw --account Bert:pw

# A fresh user folder pointed at the server, the program started in it.
start_in() {
  make_walk_home "$1"
  point_at_servers admin_password=adminpw
  start_quorvath
}
# Ends the program with a stop signal (the lobby's network side goes down in order): code 0, no
# ERROR line.
stop_game() {
  kill -TERM "$game"
  local rc=0
  wait "$game" || rc=$?
  [ "$rc" -eq 0 ] || { cat "$work/stderr" >&2; fail "quorvath exited with $rc"; }
  if grep '^ERROR: ' "$log" >&2; then fail "the log has errors"; fi
}

# The entries below "Create profile", which pulses while no profile exists: a box that held it
# stood still only when two looks met the same shade.
menu_standing() {
  region_still $((width - 240)) $((height - 250)) 240 250 || return 1
  [ "$(screen_brightest $((width - 240)) $((height - 250)) 240 250)" -gt 40 ]
}
# The main menu without profiles, from the top: single player, create profile, hot seat, restore
# profile, options, credits, community, exit, 32 pixels apart, the last 78 above the bottom.
entry_x=$((width - 116))
entry_y() { echo $((height - 78 - 32 * (7 - $1))); }
open_from_menu() {
  keys Escape
  wait_for_line 'main menu shown'
  wait_main_menu_in_place
  last_region=
  waiting menu_standing || stop_with "the main menu never stood still"
  shot main_menu
  click $entry_x "$(entry_y "$1")"
  wait_for_line 'main menu left'
}
# Picks the first entry of a drop-down selector whose top-left is X, Y: its arrow opens the list
# below the 29-pixel field.
pick_first() {
  click $(($1 + 168)) $(($2 + 14))
  sleep_until_still
  click $(($1 + 40)) $(($2 + 29 + 14))
  sleep_until_still
}

# ---- Registration --------------------------------------------------------------------------------
start_in "$work/home"
open_from_menu 1
wait_for_line 'registration shown'
sleep_until_still
shot registration
set -- $(last_starting 'registration selectors at ')
gender_x=$4 gender_y=$5 country_x=$6 country_y=$7
# The menu has slid away; each input is clicked before it is typed into (alias, password and
# name stand 96, 64 and 32 pixels above the gender selector).
sleep_until_still
type_at() { click $((gender_x + 50)) $((gender_y - $1 + 10)); shift; keys "$@"; }
type_at 96 A n n a
type_at 64 S e c r e t 1
type_at 32 A n n a space B e r g
pick_first "$gender_x" "$gender_y"
# The e-mail input stands 35 pixels below the gender selector.
click $((gender_x + 50)) $((gender_y + 45))
keys a n n a at e x a m p l e period o r g
pick_first "$country_x" "$country_y"
sleep_until_still
shot registration_filled
set -- $(last_starting 'registration button at ')
click "$4" "$5"
sleep_until_still
shot confirm
[ "$(count_starting 'tip [0-9]* shown')" -eq 0 ] || stop_with "a tip refused the registration"

keys S e c r e t 1 Return
wait_for_line 'registration accepted: 1 profiles'
wait_for_line 'mentor meeting shown'
wait_for_line 'mentor meeting step 1'
sleep_until_still
shot mentor
wait_for_line 'mentor meeting step 3'
sleep_until_still
shot mentor_done
click $(((width - 800) / 2 + 248 + 13 + 140)) $(((height - 505) / 2 + 415 + 7 + 15))
wait_for_line 'mentor meeting left for the lobby'
wait_for_line "lobby shown ($width x $height)"
sleep_until_still
shot lobby
profile_file() { find "$home/Quorvath/save" -path '*Anna*' -name player_info220.bin -size +0 | grep -q .; }
profile_file || stop_with "Anna's profile was not made"
stop_game

# ---- Restore -------------------------------------------------------------------------------------
start_in "$work/home_restore"
open_from_menu 3
wait_for_line 'profile restore shown'
sleep_until_still
shot restore
sleep_until_still
# The inputs: alias at 147, 38 and password at 147, 68 of the screen in the bottom-right corner.
set -- $(last_starting 'profile restore at ')
click $(($4 + 200)) $(($5 + 48))
keys A n n a
click $(($4 + 200)) $(($5 + 78))
keys S e c r e t 1
sleep_until_still
shot restore_filled
keys Return
wait_for_line 'profile restored'
wait_for_line "lobby shown ($width x $height)"
sleep_until_still
shot lobby_restored
profile_file || stop_with "Anna's profile was not restored"
stop_game
