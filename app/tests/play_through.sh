#!/usr/bin/env bash
# A hot-seat game on the sample planet played through the real window (a virtual display of
# 1024 x 768, a scratch game folder and user folder, sound on OpenAL's null driver) to its end, the
# way a player walks it: the intro skipped by a key, the main menu's hot-seat entry, the name typed,
# the Ridavezu duel started with Enter (the test's copy of the scenario, fixtures/ridavezu.scl,
# which ends the game in a victory of side 2's player once side 2 has ended its second turn).
#  - Side 1 jumps the camera through the minimap, moves its artillery, ends the combat phase with
#    Enter (its warnings answered by key), buys a light bot and a land transport in Vardun in the
#    deployment phase, discloses Kell Marsh and spends its money, and ends the turn.
#  - Side 2 watches that turn and skips the rest with the playback bar; its artillery moves and
#    fires at the alien heavy bot; its light bot moves and the undo button takes the move back.
#  - In the deployment phase Ctrl+S saves the game as e2e through the file browser; the phase is
#    played on, Ctrl+L loads e2e, and the battlefield must look as it did when it was saved; a
#    bomber is bought in Osterlin's capital.
#  - Side 2 discloses Tavira and buys three light bots; side 1 watches that turn three times as
#    fast ("x 3" of the bar), told of the disclosure; its tank drives next to the artillery
#    and fires; the light bot boards the land transport, the transport drives a hex, the bot is
#    unloaded and the undo button takes the unload back (the bot aboard, the battlefield as
#    before); side 2's bomber, chosen in its capital's panel, has the tank marked as its target
#    (its debug line) and bombs it; side 2 saves the end state as "end" and ends its turn: the victory screen shows,
#    its statistics show the game as it ended, its Exit leads to the single-player screen, Esc to
#    the main menu, whose "Exit" ends the program: exit code 0, no ERROR line.
#  - The end save is read with the game's own reader (saved_game_facts): the units' hexes and hit
#    points, the disclosed countries, both histories' moves, fires, set-ups and ends of turn, the
#    undone move absent.
#
# Every step waits on the debug line the game writes (a phase begins, a command is applied, a tip
# shows, the camera stands still), never on a fixed pause. Hexes are found, not guessed: hex_pixel
# projects them with the scene's own camera from the camera the game logged, and the hovered hex's
# debug line is checked before a click. Pixel checks: the undo button looks disabled with nothing
# moved and enabled after the move; the artillery's old and new hexes and the bought unit's hex
# changed on the screen; the bought light bot and side 2's moved artillery in their sides' skins; after the undo the light bot's hexes look as before its move; the loaded
# battlefield looks as the saved one.
# The screenshots stay in WORK_DIR/play_through/ to be looked at, one a step and one at every
# turn's start.
# Usage: play_through.sh GAME_DIR WORK_DIR HEX_PIXEL SAVED_GAME_FACTS
set -euo pipefail
game_dir=$1
work=$2/play_through
hex_pixel=$3
saved_game_facts=$4
fixtures=$(cd "$(dirname "$0")/fixtures" && pwd)
source "$(dirname "$0")/scratch_game.sh"
scratch=$work/game
home=$work/home
make_scratch_game "$game_dir" "$scratch"
make_user_folder "$home"
# The test's copy of the duel replaces the sample one in the scratch folder.
rm -f "$scratch/scenarios/net/ridavezu.scl"
cp "$fixtures/ridavezu.scl" "$scratch/scenarios/net/ridavezu.scl"
# No replay behind the menus, no quality detection (it would choose full screen), no intro.
rm -f "$work"/*.png "$work"/*.rgb
prepare_walk "$scratch" "$home" 'Width=1024\nHeight=768\n'
screen=$work/screen.rgb

source "$(dirname "$0")/walk_helpers.sh"

(cd "$scratch" && exec ./quorvath) 2>"$work/stderr" &
pid=$!
waiting first_frame_window || stop_with "the game's window never showed"

# ---- 1. From the main menu to the hot-seat game -------------------------------------------------
start_hot_seat_duel
cameras=$(count_starting 'camera still: ')
wait_for_line 'tip 1 shown'
wait_for_camera 0
shot turn_start_side1
answer_tip 1 Return 1 0

# ---- 2. Side 1's first turn: select the artillery and move it ------------------------------------
answer_tip 24 space 1 0
wait_for_line 'phase 2 of side 1 begins'
# The undo button with nothing moved: its arrow on the right panel is grey, once a unit has moved
# it is white.
grab
undo_disabled=$(brightest 955 682 30 18)
[ "$undo_disabled" -lt 160 ] || stop_with "the undo button looks enabled with nothing moved ($undo_disabled)"
# The minimap's jump brings the camera over Vardun's units.
cameras=$(count_starting 'camera still: ')
click 785 95
wait_for_camera "$cameras"
select_at 6 10 4
shot unit_selected
cp "$screen" "$work/before_move.rgb"
point_at_hex 6 12
xdotool click --window "$window" 1
wait_for_line 'command applied: type 1, unit 4, target 0, phase 2'
old_at=$(pixel_of 6 10)
new_at=$(pixel_of 6 12)
# The artillery drives over: its old hex and its new one change on the screen.
old_changed=0
new_changed=0
moved_over() {
  grab
  old_changed=$(box_difference "$work/before_move.rgb" "$screen" ${old_at% *} ${old_at#* })
  new_changed=$(box_difference "$work/before_move.rgb" "$screen" ${new_at% *} ${new_at#* })
  [ "$old_changed" -ge 8 ] && [ "$new_changed" -ge 8 ]
}
waiting moved_over ||
  stop_with "the artillery was not seen leaving hex 6 10 ($old_changed) for hex 6 12 ($new_changed)"
shot unit_moved
undo_enabled=$(brightest 955 682 30 18)
[ "$undo_enabled" -ge 200 ] ||
  stop_with "the undo button does not look enabled after the move ($undo_disabled, then $undo_enabled)"
rm -f "$work/before_move.rgb"

# End of the combat phase with Enter (the pointer over the battlefield gives the screen the
# keyboard): the idle-attacker warning's "End phase", by key, ends the phase with no further
# question, though other units did nothing.
point 400 300
keys Return
wait_for_line 'OnEndCombat'
answer_tip 5 Return 1 3
wait_for_line 'phase 5 of side 1 begins'
if logged 'tip 43 shown' || logged 'tip 42 shown'; then stop_with "the phase ended with one answer, yet asked again"; fi

answer_tip 26 Escape 1
# The right panel shows the deployment phase once the tip has gone (its title: the set-up rings
# pulse behind the panel's see-through parts).
wait_region_still 850 620 160 20
shot deployment

# Deployment: a click on a marked hex of Vardun chooses the country, the new-unit chooser slides
# in, its first type (the light bot) is chosen and set up on the hex.
cameras=$(count_starting 'camera still: ')
wait_for_camera 0
point_at_hex 7 13
xdotool click --window "$window" 1
wait_for_line 'new-unit chooser: its items stand'
click 50 90
wait_for_line 'new-unit chooser: type 13 chosen'
grab
cp "$screen" "$work/before_setup.rgb"
point_at_hex 7 13
xdotool click --window "$window" 1
wait_for_line 'command applied: type 3, unit 5, target 0, phase 5'
setup_at=$(pixel_of 7 13)
setup_changed=0
set_up_there() {
  grab
  setup_changed=$(box_difference "$work/before_setup.rgb" "$screen" ${setup_at% *} ${setup_at#* })
  [ "$setup_changed" -ge 8 ]
}
waiting set_up_there || stop_with "the light bot was not seen at hex 7 13 ($setup_changed)"
in_side_skin ${setup_at% *} ${setup_at#* } 1 ||
  stop_with "the light bot at hex 7 13 is not in side 1's skin ($(skin_pixels ${setup_at% *} ${setup_at#* }))"
shot unit_bought
rm -f "$work/before_setup.rgb"
# The land transport: the first item of the chooser's misc tab, set up next to the light bot.
choosers=$(count_starting 'new-unit chooser: its items stand')
click 94 25
waiting more_starting 'new-unit chooser: its items stand' "$choosers" || stop_with "the misc tab never stood"
click 50 90
wait_for_line 'new-unit chooser: type 19 chosen'
point_at_hex 8 12
xdotool click --window "$window" 1
wait_for_line 'command applied: type 3, unit 6, target 0, phase 5'
shot transport_bought
# The chooser keeps its tab: the ground tab comes back for the light bots of Kell Marsh.
ground_tab() {
  local choosers
  choosers=$(count_starting 'new-unit chooser: its items stand')
  click 20 25
  waiting more_starting 'new-unit chooser: its items stand' "$choosers" || stop_with "the ground tab never stood"
}
# The type the chooser chose last (by a click, or by itself for a new country or tab).
chosen_type_is() { [ "$(last_starting 'new-unit chooser: type ')" = "new-unit chooser: type $1 chosen" ]; }
ground_tab

# The deployment phase ends with Enter; in the disclose phase its tip is skipped by key, a click on
# a hex of Kell Marsh, Vardun's secret ally, asks whether to disclose it (Enter: yes), and its
# money buys two light bots on its marked hexes; the tip that the money is spent ends the phase by
# key, and the turn ends.
point 400 300
keys Return
wait_for_line 'phase 4 of side 1 begins'
answer_tip 21 Escape 1
# The minimap's jump brings the camera over Kell Marsh.
cameras=$(count_starting 'camera still: ')
click 784 138
wait_for_camera "$cameras"
point_at_hex 7 15
xdotool click --window "$window" 1
choosers=$(count_starting 'new-unit chooser: its items stand')
answer_tip 23 Return 1 17
wait_for_line 'command applied: type 32, unit 0, target 0, phase 4'
waiting more_starting 'new-unit chooser: its items stand' "$choosers" || stop_with "Kell Marsh's chooser never stood"
click 50 90
waiting chosen_type_is 13 || stop_with "no light bot chosen for Kell Marsh"
point_at_hex 7 15
xdotool click --window "$window" 1
wait_for_line 'command applied: type 3, unit 7, target 0, phase 4'
point_at_hex 7 17
xdotool click --window "$window" 1
wait_for_line 'command applied: type 3, unit 8, target 0, phase 4'
shot disclosed
answer_tip 17 Return 1 3
wait_for_line 'command applied: type 64, unit 0, target 0, phase 6'
wait_for_line 'tip 1 shown' 2
shot turn_start_side2
answer_tip 1 Return 2 0
wait_for_line 'Show Movement'

# ---- 3. Side 2 watches side 1's turn, skips the rest with the bar, fights and takes a move back --
wait_for_line 'command applied: type 1, unit 4, target 0, phase 7'
shot side1_moves_shown
# The playback bar of the display (bottom left): "Skip" skips the rest of the move being shown and
# of those after it.
use_bar 314 'onSkipMovement begin' 'phase 2 of side 2 begins' 1 1
shot display_skipped
# The rest of the turn is applied at once, without its notices; side 2's combat phase begins.
wait_for_line 'onSkipMovement end'
play_until 'phase 2 of side 2 begins'
answer_tip 24 space 2 0
# Side 2's first turn opens over its own capital, Osterlin's (14, 6), not over side 1's army nor
# where the display of side 1's moves left the camera.
waiting view_shows_hex 14 6 || stop_with "side 2's first turn opened away from Osterlin's capital (camera $camera)"
shot side2_turn_opened
# The minimap's jump brings the camera over the front.
cameras=$(count_starting 'camera still: ')
click 805 82
wait_for_camera "$cameras"
shot side2_front
# The artillery drives one hex west and fires at the alien heavy bot: it loses hit points.
select_at 12 8 4100
point_at_hex 11 9
xdotool click --window "$window" 1
wait_for_line 'command applied: type 1, unit 4100, target 0, phase 2'
artillery_at=$(pixel_of 11 9)
artillery_there() { grab; in_side_skin ${artillery_at% *} ${artillery_at#* } 2; }
waiting artillery_there ||
  stop_with "the artillery at hex 11 9 is not in side 2's skin ($(skin_pixels ${artillery_at% *} ${artillery_at#* }))"
point_at_hex 8 10
xdotool click --window "$window" 1
wait_for_line 'command applied: type 2, unit 4100, target 3, phase 2'
grep -q '^FIRE: Human Artillery (4100) -> Alien Heavy Bot (3) (10 rest)$' "$log" ||
  stop_with "the heavy bot did not lose 6 of its 16 hit points"
shot side2_fired
# The light bot moves and the undo button takes the move back: the battlefield looks as it did
# with the bot selected before its move (the bot on its hex, its reach shown). The minimap's jump
# centres the bot first: an undo brings a unit near the screen's edge into view, which would move
# the camera.
cameras=$(count_starting 'camera still: ')
click 817 54
wait_for_camera "$cameras"
select_at 13 5 4097
point 400 300
hovers_elsewhere() { [ "$(last_starting 'hovered hex ')" != "hovered hex 13 5" ]; }
waiting hovers_elsewhere || stop_with "the pointer still hovers the light bot's hex"
grab
cp "$screen" "$work/before_undo_move.rgb"
point_at_hex 12 6
xdotool click --window "$window" 1
wait_for_line 'command applied: type 1, unit 4097, target 0, phase 2'
shot side2_moved
click 970 691
wait_for_line 'Undo (Rollback) for unit 4097'
point 400 300
expect_battlefield_as "$work/before_undo_move.rgb" "after the undo the battlefield differs from before the move"
shot side2_move_undone
rm -f "$work/before_undo_move.rgb"
# The combat phase ends; the deployment phase begins.
play_until 'phase 5 of side 2 begins'

# ---- 4. Save with Ctrl+S, play on a phase, load with Ctrl+L: the game as it was saved ----------
answer_tip 26 Escape 2
save_as e2e
threat_view_off
let_frames_pass
grab
cp "$screen" "$work/saved.rgb"
shot saved
play_until 'phase 4 of side 2 begins'
answer_tip 21 Escape 2
point 400 300
keys Control_R+l
wait_for_line 'file browser shown (mode 0x25, 2 rows)'
shot load_browser
# The newest save comes first and is chosen; Enter loads it, and the seat is handed over again.
keys Return
answer_tip 1 Return 3 0
wait_for_line 'Saved game loaded: ./scenarios/net/ridavezu.scl, phase 5'
threat_view_off
point 400 300
expect_battlefield_as "$work/saved.rgb" "the loaded battlefield differs from the saved one"
shot loaded
rm -f "$work/saved.rgb"
# A bomber for Osterlin: a click on its marked hex brings the chooser; the misc tab's bomber is
# set up in the capital at once, after the question. The minimap's jump gives the camera a place
# the walk knows (the load put back the saved one).
cameras=$(count_starting 'camera still: ')
click 805 82
wait_for_camera "$cameras"
choosers=$(count_starting 'new-unit chooser: its items stand')
point_at_hex 13 9
xdotool click --window "$window" 1
waiting more_starting 'new-unit chooser: its items stand' "$choosers" || stop_with "Osterlin's chooser never stood"
choosers=$(count_starting 'new-unit chooser: its items stand')
click 94 25
waiting more_starting 'new-unit chooser: its items stand' "$choosers" || stop_with "the misc tab never stood"
click 50 168
answer_tip 36 Return 1
wait_for_line 'command applied: type 3, unit 4101, target 0, phase 5'
shot bomber_bought
ground_tab

# ---- 5. Further turns: side 2 discloses Tavira and buys with its money, side 1 fights, side 2 ----
# ---- saves the end state and ends its last turn: the victory screen ----------------------------
play_until 'phase 4 of side 2 begins' 2
answer_tip 21 Escape 3
cameras=$(count_starting 'camera still: ')
click 816 138
wait_for_camera "$cameras"
point_at_hex 11 15
xdotool click --window "$window" 1
choosers=$(count_starting 'new-unit chooser: its items stand')
answer_tip 23 Return 2 17
wait_for_line 'command applied: type 32, unit 0, target 0, phase 4' 2
waiting more_starting 'new-unit chooser: its items stand' "$choosers" || stop_with "Tavira's chooser never stood"
click 50 90
waiting chosen_type_is 0 || stop_with "no light bot chosen for Tavira"
point_at_hex 11 15
xdotool click --window "$window" 1
wait_for_line 'command applied: type 3, unit 4102, target 0, phase 4'
point_at_hex 13 15
xdotool click --window "$window" 1
wait_for_line 'command applied: type 3, unit 4103, target 0, phase 4'
point_at_hex 12 14
xdotool click --window "$window" 1
wait_for_line 'command applied: type 3, unit 4104, target 0, phase 4'
shot side2_bought
# Side 1 watches side 2's turn three times as fast: "x 3" of the playback bar.
# Counted from here: side 2 may have been told of side 1's own disclosure earlier, when its Skip
# came after that notice on a busy machine.
disclosure_tips=$(count_starting 'tip 20 shown')
use_bar 198 'combat speed 3' 'phase 2 of side 1 begins' 2 2
# The notices of what side 2 did to a country come as tips, each answered as it shows.
play_until 'phase 2 of side 1 begins' 2
[ "$(count_starting 'tip 20 shown')" -eq $((disclosure_tips + 1)) ] ||
  stop_with "side 1 was not told of Tavira's disclosure, or was told twice"
answer_tip 24 space 3
cameras=$(count_starting 'camera still: ')
click 805 82
wait_for_camera "$cameras"
shot turn_start_side1_again
# The alien tank drives next to the artillery and fires: the artillery has 3 hit points left.
select_at 7 9 2
point_at_hex 9 9
xdotool click --window "$window" 1
wait_for_line 'command applied: type 1, unit 2, target 0, phase 2'
point_at_hex 10 10
xdotool click --window "$window" 1
wait_for_line 'command applied: type 1, unit 2, target 0, phase 2' 2
point_at_hex 11 9
xdotool click --window "$window" 1
wait_for_line 'command applied: type 2, unit 2, target 4100, phase 2'
shot side1_fired
# The transport road: the minimap's jump brings Vardun's south into view; the light bot boards
# the land transport, whose reach is no longer shown once it is aboard.
cameras=$(count_starting 'camera still: ')
click 785 95
wait_for_camera "$cameras"
select_at 7 13 5
shot bot_selected_to_board
# A click on the hex at COLUMN, ROW that must apply a command of TYPE (its line is shown), else
# the walk stops saying that WHAT never happened.
#   click_for COLUMN ROW TYPE WHAT
click_for() {
  local applied
  applied=$(count_starting "command applied: type $3, ")
  point_at_hex "$1" "$2"
  xdotool click --window "$window" 1
  waiting more_starting "command applied: type $3, " "$applied" || stop_with "$4 never happened"
  last_starting "command applied: type $3, "
}
click_for 8 12 16 "the light bot's boarding"
point 400 300
let_frames_pass
shot bot_boarded
# The transport, chosen in its passengers panel (the first slot), drives a hex north-west.
open_passengers() {
  local panels
  panels=$(count_starting 'passengers panel at ')
  point_at_hex "$1" "$2"
  xdotool click --window "$window" 1
  waiting more_starting 'passengers panel at ' "$panels" || stop_with "no passengers panel on hex $1 $2"
  panel_at=$(last_starting 'passengers panel at ')
  panel_at=${panel_at#passengers panel at }
  panel_at=${panel_at%%:*}
}
# The slot I of the passengers panel: 70 pixels apart from 17, 11, each 60 pixels square.
passenger_slot() {
  local x=${panel_at% *} y=${panel_at#* } before
  before=$(count_starting "unit $2 selected")
  shot "$3"
  click $((x + 17 + 70 * $1 + 30)) $((y + 11 + 30))
  waiting more_starting "unit $2 selected" "$before" || stop_with "slot $1 of the passengers panel did not select unit $2"
}
open_passengers 8 12
passenger_slot 0 6 transport_passengers
point_at_hex 7 11
xdotool click --window "$window" 1
wait_for_line 'command applied: type 1, unit 6, target 0, phase 2'
# The bot, chosen in the panel (the second slot), is unloaded next to it; the undo button takes
# the unload back: the battlefield looks as it did before (no model left standing on the hex).
open_passengers 7 11
passenger_slot 1 5 transport_moved
point 400 300
away_from() { [ "$(last_starting 'hovered hex ')" != "hovered hex $1 $2" ]; }
waiting away_from 7 11 || stop_with "the pointer still hovers the transport's hex"
let_frames_pass
grab
cp "$screen" "$work/before_unload.rgb"
click_for 6 10 17 "the light bot's unload"
point 400 300
let_frames_pass
shot bot_unloaded
click 970 691
wait_for_line 'Undo (Rollback) for unit 5'
point 400 300
expect_battlefield_as "$work/before_unload.rgb" "after the undo of the unload the battlefield differs from before it"
shot unload_undone
rm -f "$work/before_unload.rgb"
play_until 'phase 2 of side 2 begins' 2
answer_tip 24 space 4
# Side 2's bomber: chosen in the capital's panel, it marks the tank it can bomb, and bombs it.
cameras=$(count_starting 'camera still: ')
click 805 82
wait_for_camera "$cameras"
open_passengers 14 6
passenger_slot 0 4101 capital_passengers
wait_for_line 'bomb targets of unit 4101 marked: 1'
point 400 300
let_frames_pass
shot bomber_targets
click_for 10 10 14 "the bomb on the tank"
point 400 300
let_frames_pass
shot bombed
save_as end
play_until 'victory dialog made (victory)'
# Both players sit at a hot seat's screen: it names the player it speaks for, side 2's, whose end
# of turn won the game.
grep -qx "victory screen: the player is 'Rival'" "$log" ||
  stop_with "the victory screen names nobody: $(last_starting 'victory screen: the player is')"
# Made is not yet shown: the screen comes up after the last frames of the battlefield.
wait_for_line 'victory screen shown'
wait_region_still 330 520 370 50
shot victory
# The statistics are those of the game as it ended, though it is replayed from its start behind
# the screen: the sixteen units of both sides alive, not the eight of the opening.
grep -q '^statistics made: 16 units alive' "$log" ||
  stop_with "the victory screen's statistics: $(last_starting 'statistics made: ')"
click 512 546
wait_for_line 'victory screen: statistics shown'
# Inside the dialog: the rows above its border show the animated sea.
wait_region_still 120 100 780 180
shot victory_statistics
keys Return
wait_for_line 'victory screen: statistics closed'
click 652 546
wait_for_line 'single-player screen shown (kind 32)' 2

# ---- The end state, read from the last save with the game's own reader ------------------------
facts=$work/end_facts.txt
(cd "$scratch" && "$saved_game_facts" "$home/Quorvath/savegame/end.svg") >"$facts" || stop_with "the end save does not read"
expect_fact() { grep -qxF "$1" "$facts" || stop_with "the end save lacks: $1"; }
expect_none() { ! grep -qx "$1" "$facts" || stop_with "the end save holds: $1"; }
expect_fact 'phase 2'
expect_fact 'unit 3 type 14 side 1 at 8 10 hp 10'
expect_fact 'unit 4 type 16 side 1 at 6 12 hp 8'
expect_fact 'unit 2 type 15 side 1 at 10 10 hp 7'
# The light bot is back aboard the transport (its unload undone), on the transport's hex.
expect_fact 'unit 5 type 13 side 1 at 7 11 hp 10'
expect_fact 'unit 6 type 19 side 1 at 7 11 hp 10'
expect_fact 'unit 4097 type 0 side 2 at 13 5 hp 10'
expect_fact 'unit 4100 type 3 side 2 at 11 9 hp 3'
expect_fact 'unit 4101 type 11 side 2 at 14 6 hp 10'
expect_fact 'unit 4102 type 0 side 2 at 11 15 hp 10'
expect_fact 'current 14 unit 4101 target 2'
expect_fact 'country 3 ally 1 disclosed 1 capital-owner 1'
expect_fact 'country 4 ally 2 disclosed 1 capital-owner 2'
for command in '1 unit 4 target 0' '3 unit 5 target 0' '3 unit 6 target 0' '32 unit 0 target 0' \
  '1 unit 4100 target 0' '2 unit 4100 target 3' '3 unit 4101 target 0' '3 unit 4102 target 0' \
  '2 unit 2 target 4100' '16 unit 5 target 6' '1 unit 6 target 0'; do
  grep -qxF "previous $command" "$facts" || stop_with "the end save's history lacks: $command"
done
expect_none 'previous 1 unit 4097 .*'
expect_none 'previous 17 .*'
[ "$(grep -c '^previous 64 ' "$facts")" -eq 3 ] || stop_with "the end save does not hold three ends of turn"

# ---- Leaving: the single-player screen's Esc; the main menu's "Exit" -----------------------------
keys Escape
wait_for_line 'single-player screen left'
wait_for_line 'main menu shown' 2
wait_menu_still
click 908 690
rc=0
wait "$pid" || rc=$?
[ "$rc" -eq 0 ] || { cat "$work/stderr" "$log" >&2; fail "quorvath exited with $rc"; }
grep -q '^GetStringTime = [0-9]*$' "$log" || { cat "$log" >&2; fail "no closing line, no orderly shutdown"; }
if grep -q 'ERROR' "$log"; then cat "$log" >&2; fail "the run logged an error"; fi
rm -rf "$scratch" "$home" "$screen"
