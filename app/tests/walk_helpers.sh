# Sourced (after scratch_game.sh) by the walks through the real window: the hot-seat game's
# (play_through.sh, load_in_game.sh) and the game against the computer's (versus_computer.sh):
# waiting on the game's debug lines, keys and clicks, screenshots and pixel checks, hexes found
# through hex_pixel, tips answered, phases played on, the playback bar and the saves; and the
# lobby's (at the end): their folders, the test servers, the program's start, the lobby's tabs and
# games. The walk sets work, scratch, screen, hex_pixel, log (prepare_walk) and pid before it uses
# them; window is set by first_frame_window. A walk at another window size than 1024 x 768 sets
# screen_size ("WIDTHxHEIGHT") before it sources this: the looks and hex_pixel follow it.
stop_with() {
  import -window root "$work/failed.png" 2>/dev/null || true
  # Where the program stood when the walk gave up: every thread's stack, when a debugger is here.
  if command -v gdb >/dev/null && kill -0 "$pid" 2>/dev/null; then
    timeout 120 gdb -p "$pid" -batch -nx -ex 'thread apply all bt 30' >"$work/stacks.txt" 2>&1 || true
    echo "the program's threads when the walk stopped: $work/stacks.txt" >&2
  fi
  kill -KILL "$pid" 2>/dev/null || true
  cat "${program_stderr:-$work/stderr}" "$log" >&2 2>/dev/null || true
  fail "$*"
}

count_of() { grep -cxF "$1" "$log" 2>/dev/null || true; }
# One grep for the usual question (the line at least once), without a subshell.
logged() {
  if [ "${2:-1}" -le 1 ]; then grep -qxF -- "$1" "$log" 2>/dev/null; else [ "$(count_of "$1")" -ge "$2" ]; fi
}
wait_for_line() { waiting logged "$1" "${2:-1}" || stop_with "never logged: $1"; }
# Lines that start with a text, counted, and the last of them.
count_starting() { grep -c "^$1" "$log" 2>/dev/null || true; }
last_starting() { grep "^$1" "$log" | tail -1; }
more_starting() { [ "$(count_starting "$1")" -gt "$2" ]; }

keys() { xdotool key --window "$window" "$@"; }
point() { xdotool mousemove --window "$window" "$1" "$2"; }
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; }

screen_size=${screen_size:-1024x768}
# The screen as raw pixels (three bytes a pixel, a row of the window's width); a shot becomes a PNG
# file.
grab() { screen_rgb "$screen"; }
shot() {
  grab
  convert -size "$screen_size" -depth 8 "rgb:$screen" "$work/$1.png"
}
# The brightness (0 to 255) of the brightest pixel in the box of W x H pixels at X, Y of the last
# look.
brightest() {
  convert -size "$screen_size" -depth 8 "rgb:$screen" -crop "$3x$4+$1+$2" -colorspace gray -format '%[fx:int(maxima*255)]' info:
}
# How much the box of 24 x 24 pixels around X, Y differs between two kept looks (0 to 255).
box_difference() {
  local crop="24x24+$(($3 - 12))+$(($4 - 12))"
  convert -size "$screen_size" -depth 8 "rgb:$1" -crop "$crop" +repage "$work/box_a.png"
  convert -size "$screen_size" -depth 8 "rgb:$2" -crop "$crop" +repage "$work/box_b.png"
  compare -metric MAE "$work/box_a.png" "$work/box_b.png" null: 2>&1 | sed 's/.*(\(.*\)).*/\1/' |
    awk '{ print int($1 * 255) }'
  rm -f "$work/box_a.png" "$work/box_b.png"
}

# The main menu in place (main_menu_in_place, scratch_game.sh).
wait_main_menu_in_place() { waiting main_menu_in_place || stop_with "the main menu never came in place"; }
# Once it is in place, for the shots: the rows of its entries are drawn (not all black) and stay
# the same between two looks.
menu_rows() {
  grab
  dd if="$screen" bs=3072 skip=540 count=170 2>/dev/null | md5sum
}
blank_rows=$(head -c $((3072 * 170)) /dev/zero | md5sum)
last_menu=
menu_still() {
  local now
  now=$(menu_rows)
  [ "$now" = "$last_menu" ] && [ "$now" != "$blank_rows" ] && return 0
  last_menu=$now
  return 1
}
wait_menu_still() {
  wait_main_menu_in_place
  last_menu=
  waiting menu_still || stop_with "the main menu never stood still"
}
# The same at the walk's size (width, height): in place, and the menu's lower entries in the
# bottom-right corner drawn and still ("Create profile" above them pulses while no profile exists). Its
# entries stand there 32 pixels apart, at x = width - 116: single player 302 pixels above the
# bottom, credits 142, exit 78.
main_menu_standing() {
  region_still $((width - 210)) $((height - 190)) 200 130 || return 1
  [ "$(screen_brightest $((width - 210)) $((height - 190)) 200 130)" -gt 40 ]
}
wait_main_menu_standing() {
  wait_main_menu_in_place
  last_region=
  waiting main_menu_standing || stop_with "the main menu never stood still"
}

# Waits until the box of W x H pixels at X, Y stays the same between two looks: the quick menu
# slides in, and a click on it before it stands is lost (a box of its entry, over still ground).
region_sum() { screen_rgb - "$1" "$2" "$3" "$4" | md5sum; }
last_region=
region_still() {
  local now
  now=$(region_sum "$@")
  [ "$now" = "$last_region" ] && return 0
  last_region=$now
  return 1
}
wait_region_still() {
  last_region=
  waiting region_still "$@" || stop_with "the screen at $1, $2 never stood still"
}

# Selects the unit ID on the hex at COLUMN, ROW with a click: a click while a shot or a move is
# still shown is not taken, and is made again.
selected_at() {
  point_at_hex "$1" "$2"
  xdotool click --window "$window" 1
  waiting_briefly more_starting "unit $3 selected" "$4"
}
select_at() {
  local before
  before=$(count_starting "unit $3 selected")
  waiting selected_at "$1" "$2" "$3" "$before" || stop_with "unit $3 on hex $1 $2 was never selected"
}

# The COUNT-th showing of tip ID, answered with KEY; the answer the game took is checked when given.
answer_tip() {
  local answered
  waiting tip_up "$1" "$3" || stop_with "never logged: tip $1 shown"
  # Counted before the look: a key pressed earlier may answer the tip between the look and the
  # count, and then the walk's own key finds no tip to answer.
  answered=$(count_starting "tip $1 answered ")
  if tip_pending_is "$1"; then
    keys "$2"
    waiting more_starting "tip $1 answered " "$answered" || stop_with "tip $1 was never answered"
  fi
  [ -z "${4:-}" ] || [ "$(last_starting "tip $1 answered ")" = "tip $1 answered $4" ] ||
    stop_with "tip $1: $(last_starting "tip $1 answered "), not $4"
}
# Tip ID waits for its answer.
tip_pending_is() { pending_tip && [ "$(last_tip)" = "$1" ]; }
# Tip ID came up COUNT times, the last perhaps still waiting: a key the walk pressed just as a tip
# came may have answered it before its second frame, when it is logged as shown, so showings are
# counted by their answers.
tip_up() {
  local n
  n=$(count_starting "tip $1 answered ")
  tip_pending_is "$1" && n=$((n + 1))
  [ "$n" -ge "$2" ]
}

# The camera the game logged last, as it stood still; waits for a new one after COUNT lines.
camera=
wait_for_camera() {
  waiting more_starting 'camera still: ' "$1" || stop_with "the camera never stood still"
  camera=$(last_starting 'camera still: ')
  camera=${camera#camera still: }
}
# Where hexes show for a camera: one line a hex, "X Y" or "off", as hex_pixel answers. A sanitized
# hex_pixel takes more than a processor-second to read the map, and walks ask the same camera
# again and again while they wait: answers are kept per window size, camera and hex in the walk's
# scratch game folder, made afresh for each walk (a file, since callers run in subshells), and the
# hexes not yet known go to one run.
#   hex_pixels CAMERA COLUMN ROW [COLUMN ROW ...]
hex_pixels() {
  local camera=$1 known=$scratch/hex_pixels.known answers answer i j
  shift
  local hexes=("$@") ask=()
  touch "$known"
  for ((i = 0; i + 1 < ${#hexes[@]}; i += 2)); do
    grep -qF -- "$screen_size|$camera|${hexes[i]} ${hexes[i + 1]}"$'\t' "$known" ||
      ask+=("${hexes[i]}" "${hexes[i + 1]}")
  done
  if [ ${#ask[@]} -gt 0 ]; then
    answers=$(cd "$scratch" && "$hex_pixel" --size "$screen_size" sample_planet.map "$camera" "${ask[@]}") ||
      return 1
    j=0
    while read -r answer; do
      printf '%s\t%s\n' "$screen_size|$camera|${ask[j]} ${ask[j + 1]}" "$answer" >>"$known"
      j=$((j + 2))
    done <<<"$answers"
  fi
  for ((i = 0; i + 1 < ${#hexes[@]}; i += 2)); do
    grep -F -m1 -- "$screen_size|$camera|${hexes[i]} ${hexes[i + 1]}"$'\t' "$known" | cut -f2
  done
}
# The pixel of a hex for the last camera ("X Y").
pixel_of() {
  local at
  at=$(hex_pixels "$camera" "$1" "$2") || stop_with "no pixel for hex $1 $2"
  [ "$at" != off ] || stop_with "hex $1 $2 is out of view"
  echo "$at"
}
# The pixel X Y lies in the open part of the battlefield: not under the chooser on the left, the
# panels on the right, the quick tools or the bottom bar.
in_open_battlefield() {
  local w=${screen_size%x*} h=${screen_size#*x}
  [ "$1" -ge 130 ] && [ "$1" -le $((w - 420)) ] && [ "$2" -ge 60 ] && [ "$2" -le $((h - 220)) ]
}
# The camera that stood still last shows the hex at X, Y in the open battlefield.
view_shows_hex() {
  view_shows_hex_anywhere "$1" "$2" && in_open_battlefield $(pixel_of "$1" "$2")
}
# The camera that stood still last (kept in $camera) shows the hex at X, Y on the screen.
view_shows_hex_anywhere() {
  local still at
  still=$(last_starting 'camera still: ')
  [ -n "$still" ] || return 1
  camera=${still#camera still: }
  at=$(hex_pixels "$camera" "$1" "$2") || return 1
  [ "$at" != off ]
}
# Points at the hex and waits until the game says it is the hovered one.
hovered_is() { [ "$(last_starting 'hovered hex ')" = "hovered hex $1 $2" ]; }
point_at_hex() {
  local at
  at=$(pixel_of "$1" "$2")
  point ${at% *} ${at#* }
  waiting hovered_is "$1" "$2" || stop_with "pointing at ${at} hovers '$(last_starting 'hovered hex ')', not hex $1 $2"
}

# How many pixels of the box of W x H pixels at X, Y differ clearly (by a quarter of their range)
# between two kept looks; the shimmer of the water alone changes a few thousand.
region_difference() {
  local crop="$5x$6+$3+$4"
  convert -size "$screen_size" -depth 8 "rgb:$1" -crop "$crop" +repage "$work/region_a.png"
  convert -size "$screen_size" -depth 8 "rgb:$2" -crop "$crop" +repage "$work/region_b.png"
  compare -metric AE -fuzz 25% "$work/region_a.png" "$work/region_b.png" null: 2>&1 | sed 's/[^0-9].*//'
  rm -f "$work/region_a.png" "$work/region_b.png"
}
# The skins' pixels in the box where a unit stands on the hex at X, Y of the last look: "ALIEN
# HUMAN", the aliens' red (red far above green and blue) and the humans' cool green (green far
# above red, above blue, with more blue than red); no ground's colour has red that far above its
# green, and the land's greens (plains, forest, swamp) carry more red than blue.
skin_pixels() {
  convert -size "$screen_size" -depth 8 "rgb:$screen" -crop "49x59+$(($1 - 24))+$(($2 - 50))" rgb:- |
    od -An -v -tu1 -w3 |
    awk '{ if ($1 > $2 + 40 && $1 > $3 + 40) a++; if ($2 > $1 + 40 && $2 > $3 + 15 && $3 > $1 + 8) h++ }
         END { print a + 0, h + 0 }'
}
# The unit on the hex at X, Y shows in its side's skin: SIDE 1 the aliens', 2 the humans'. The
# territory borders are drawn in the same two colours and may cross the box: the own colour needs
# to outweigh the other's, not to stand alone.
in_side_skin() {
  local counts own other
  counts=$(skin_pixels "$1" "$2")
  if [ "$3" = 1 ]; then own=${counts% *} other=${counts#* }; else own=${counts#* } other=${counts% *}; fi
  [ "$own" -ge 20 ] && [ "$own" -gt "$other" ]
}

# Pixels that may differ between two looks at the same battlefield.
same_picture_limit=9000
# Waits until the battlefield (left of the right panel, below the quick tools) looks as in the
# kept look REFERENCE; fails with MESSAGE and the count of differing pixels.
#   expect_battlefield_as REFERENCE MESSAGE
battlefield_difference=0
battlefield_as() {
  grab
  battlefield_difference=$(region_difference "$1" "$screen" 0 40 830 680)
  [ "$battlefield_difference" -le "$same_picture_limit" ]
}
expect_battlefield_as() {
  waiting battlefield_as "$1" || stop_with "$2 ($battlefield_difference pixels)"
}

# The quick tools' threat view comes and goes with Left Ctrl, which the X server may also report
# held for a Ctrl shortcut of the right one: it is switched off, as a player would, before the
# battlefield is compared.
threat_view_off() {
  [ "$(last_starting 'threat view ')" = 'threat view on' ] || return 0
  local offs
  offs=$(count_starting 'threat view off')
  point 400 300
  keys Control_L
  waiting more_starting 'threat view off' "$offs" || stop_with "the threat view never went off"
}

# A tip is shown and not answered yet; the number of the last one shown.
pending_tip() {
  # Tips are modal, one at a time: the last tip line tells. (A key may answer a tip before its
  # second frame, when it is logged as shown, so the counts of both lines need not match.)
  grep -E '^tip [0-9]+ (shown|answered )' "$log" 2>/dev/null | tail -1 | grep -q ' shown$'
}
last_tip() { last_starting 'tip [0-9]* shown' | cut -d' ' -f2; }
# What the game has done so far, by its debug lines: a change means a key or click was taken.
progress() {
  grep -c -e '^tip [0-9]* shown' -e '^tip [0-9]* answered ' -e '^command applied: ' -e '^phase [0-9] of side' \
    -e '^victory dialog made' "$log" 2>/dev/null || true
}
progressed() { [ "$(progress)" -gt "$1" ]; }
# A check given a few seconds only (a click that a notice shown meanwhile may have taken).
waiting_briefly() {
  local deadline=$((SECONDS + 3))
  until "$@"; do
    [ $SECONDS -lt $deadline ] || return 1
    nap 0.05
  done
}
# The key, then the wait until the game did something since the count BEFORE (by default, now).
# Callers that chose the key by what they saw pass the count taken before they looked: a key
# pressed earlier may still act in between (one Return ends a phase and, a few frames later, its
# character answers the tip the new phase brings), and that step counts.
# A quick menu that comes up instead also ends the wait: on a slow machine a key chosen for a tip
# that an earlier key answered meanwhile reaches the battlefield (Escape there opens the quick
# menu), and the next key would go to that menu; the caller's loop closes it and goes on.
press_and_wait() {
  local before=${2:-$(progress)} menus
  menus=$(count_starting 'quick menu shown')
  keys "$1"
  waiting progressed_or_quick_menu "$before" "$menus" || stop_with "the game took no step after $1"
}
progressed_or_quick_menu() { progressed "$1" || [ "$(count_starting 'quick menu shown')" -gt "$2" ]; }
# The answer a player gives to a tip: the phase tips are put away, the rest are confirmed.
tip_key() {
  case $(last_tip) in
    21 | 26) echo Escape ;;
    24) echo space ;;
    *) echo Return ;;
  esac
}
# The camera comes over Kell Marsh, its marked hexes where a click reaches the battlefield. The
# disclosure tip's first answer (13: a Return meant for the phase before may still answer it) flies
# the camera there by itself: the walk lets that flight end, since a jump in the middle of it keeps
# the flight's turn but not its place, and leaves the hexes under the panels. Put away (14), the
# minimap's jump (a click at X, Y in its box in the top-right corner) brings the camera there.
jump_over_kell_marsh() {
  local cameras
  if [ "$(last_starting 'tip 21 answered ')" = 'tip 21 answered 13' ]; then
    waiting flown_over_kell_marsh || stop_with "the disclosure tip's flight left Kell Marsh out of view (camera $camera)"
    return 0
  fi
  cameras=$(count_starting 'camera still: ')
  click "$1" "$2"
  wait_for_camera "$cameras"
  waiting kell_marsh_in_view || stop_with "the minimap's jump left Kell Marsh out of view (camera $camera)"
}
kell_marsh_in_view() { view_shows_clear_hex 7 15 && view_shows_clear_hex 7 17; }
# The camera rested after the disclosure tip's answer, over Kell Marsh.
flown_over_kell_marsh() {
  local answered rested
  answered=$(grep -n '^tip 21 answered ' "$log" | tail -1 | cut -d: -f1)
  rested=$(grep -n '^camera still: ' "$log" | tail -1 | cut -d: -f1)
  [ -n "$rested" ] && [ "$rested" -gt "${answered:-0}" ] && kell_marsh_in_view
}
# The camera that stood still last shows the hex at X, Y where a click reaches the battlefield:
# beside the chooser on the left, below the quick tools, clear of the minimap and the country
# panel on the right and of the hint line at the bottom.
view_shows_clear_hex() {
  local at x y w=${screen_size%x*} h=${screen_size#*x}
  view_shows_hex_anywhere "$1" "$2" || return 1
  at=$(pixel_of "$1" "$2")
  x=${at% *} y=${at#* }
  [ "$x" -ge 100 ] && [ "$x" -le $((w - 190)) ] && [ "$y" -ge 50 ] && [ "$y" -le $((h - 50)) ] &&
    ! { [ "$x" -ge $((w - 290)) ] && [ "$y" -le 290 ]; }
}
# Side 1 discloses Kell Marsh by clicking its hex (the camera over it) and spends its money before
# the phase ends, as the scenario obliges: two light bots, the chooser's first item, on two of its
# marked hexes. The chooser comes with the disclosure: counted before the click.
disclose_kell_marsh() {
  local choosers
  choosers=$(count_starting 'new-unit chooser: its items stand')
  point_at_hex 7 15
  xdotool click --window "$window" 1
  answer_tip 23 Return 1 17
  wait_for_line 'command applied: type 32, unit 0, target 0, phase 4'
  waiting more_starting 'new-unit chooser: its items stand' "$choosers" || stop_with "Kell Marsh's chooser never stood"
  click 50 90
  wait_for_line 'new-unit chooser: type 13 chosen'
  point_at_hex 7 15
  xdotool click --window "$window" 1
  wait_for_line 'command applied: type 3, unit 5, target 0, phase 4'
  point_at_hex 7 17
  xdotool click --window "$window" 1
  wait_for_line 'command applied: type 3, unit 6, target 0, phase 4'
}

# Should a key the walk meant for a tip reach the battlefield after all (the tip had gone), Escape
# has opened the quick menu: the person closes it again with Escape.
quick_menu_open() {
  [ "$(grep -E '^quick menu (shown|closed)' "$log" 2>/dev/null | tail -1 | cut -d' ' -f3)" = shown ]
}
close_quick_menu() {
  local closed
  closed=$(count_starting 'quick menu closed')
  wait_for_line 'quick menu in place' "$(count_starting 'quick menu shown')"
  keys Escape
  waiting more_starting 'quick menu closed' "$closed" || stop_with "the quick menu never closed"
}

# Plays on as a player who has nothing more to do in the phases: every tip answered, every phase
# ended with Enter (the pointer over the battlefield), until the game logs LINE (its COUNT-th time).
play_until() {
  local before
  until logged "$1" "${2:-1}"; do
    point 400 300
    before=$(progress)
    # The line may have come since the loop's check, counted in BEFORE: a step taken now would
    # wait for a further step that never comes.
    logged "$1" "${2:-1}" && break
    if quick_menu_open; then
      close_quick_menu
    elif pending_tip; then
      press_and_wait "$(tip_key)" "$before"
    elif showing_display; then
      # The display runs by itself; a key now could meet the tip that its end brings.
      waiting display_moved "$before" || stop_with "the display stood still"
    else
      end_phase "$before"
    fi
  done
}
# How the walk ends a phase, with the count of steps taken before: Enter, over the battlefield
# (the online walks click the end-of-phase button instead).
end_phase() { press_and_wait Return "$1"; }
# The display applied a command, or a tip waits for its answer.
display_moved() { progressed "$1" || pending_tip; }
# The other side's turn is being shown: its display began after the last phase did.
showing_display() {
  [ "$(grep -E '^(Show Movement|phase [0-9] of side [0-9] begins)$' "$log" | tail -1)" = 'Show Movement' ]
}
# Lets the screen draw a few frames (a closed dialog leaves the picture a frame later than its log
# line): the pointer moves over other hexes and the game reports each, then comes back to 400, 300.
let_frames_pass() {
  local before at
  for at in "300 300" "520 420" "400 300"; do
    before=$(count_starting 'hovered hex ')
    point ${at% *} ${at#* }
    waiting more_starting 'hovered hex ' "$before" || stop_with "the screen reported no frame's hover"
  done
}

# Clicks the playback bar's button at X (its row on the bottom edge) during the COUNT-th display
# until the game logs DONE: a notice shown meanwhile holds the screen and is answered first, and
# the phases before the display are ended. Fails when END (its END_COUNT-th time) comes first:
# the display was over before the bar was used.
#   use_bar X DONE END END_COUNT COUNT
bar_used() {
  logged "$2" && return 0
  logged "$3" "$4" && stop_with "the display ended before the bar's button at $1 was used"
  local before
  before=$(progress)
  if quick_menu_open; then
    close_quick_menu
  elif pending_tip; then
    press_and_wait "$(tip_key)" "$before"
  elif logged 'Show Movement' "$5"; then
    click "$1" 740
    waiting_briefly logged "$2" || true
  else
    point 400 300
    press_and_wait Return "$before"
  fi
  return 1
}
use_bar() { waiting bar_used "$@" || stop_with "the playback bar's button at $1 was never taken"; }

# Saves the game as NAME with Ctrl+S (the right one: Left Ctrl alone is the quick tools' threat
# key): the file browser proposes the newest save's name, which is deleted key by key, NAME typed
# and Enter pressed.
save_as() {
  local shown
  shown=$(count_starting 'file browser shown (mode 0x26,')
  point 400 300
  keys Control_R+s
  waiting more_starting 'file browser shown (mode 0x26,' "$shown" || stop_with "Ctrl+S showed no file browser"
  # The field takes one key a frame.
  xdotool key --window "$window" --delay 150 End $(printf 'BackSpace %.0s' $(seq 24))
  xdotool key --window "$window" --delay 150 $(echo "$1" | sed 's/./& /g') Return
  wait_for_line "Game saved in $home/Quorvath/savegame/$1.svg"
}

# From the start to the hot-seat duel, as a player without a profile goes: the intro skipped, the
# main menu's third entry (hot seat, after the profile creation), both players' names, and Enter
# on the first of the listed scenarios (the duel); waits until the game says it began.
start_hot_seat_duel() {
  keys Escape
  wait_for_line 'main menu shown'
  wait_menu_still
  click 908 530
  wait_for_line 'name dialog shown'
  keys T e s t e r Return
  # A hot seat asks the second player's name as well.
  wait_for_line 'name dialog shown' 2
  keys R i v a l Return
  wait_for_line 'single-player screen shown (kind 32)'
  keys Return
  wait_for_line 'GAME TYPE: HOT-SEAT GAME'
}

# The centre of lobby tab N, from the lobby's debug line of where its tabs are.
lobby_tab_centre() {
  local line
  line=$(grep "^lobby tab $1 at " "$log" | tail -1)
  set -- $line
  echo "$(( ($5 + $7) / 2 )) $(( ($6 + $8) / 2 ))"
}

# The x y after NAME in the last line starting with PREFIX.
position_of() {
  last_starting "$1" | tr '|' '\n' | grep -E "(^| )$2 " | head -1 | awk -v name="$2" '{
    for (i = 1; i < NF; i++) if ($i == name) { print $(i + 1), $(i + 2); exit } }'
}
row_of() {
  last_starting "$1" | tr '|' '\n' | grep -E "^ $2 " | head -1 | awk '{ print $(NF - 1), $NF }'
}
line_has() { last_starting "$1" | grep -q -- "$2"; }
# Waits until the last line starting with PREFIX has TEXT (or fails saying MESSAGE), then takes the
# shot NAME once the screen stands still.
#   see_line PREFIX TEXT MESSAGE NAME
see_line() {
  waiting line_has "$1" "$2" || stop_with "$3"
  sleep_until_still
  shot "$4"
}

# The centre of tab N of a tabbed lobby page, from its line starting with PREFIX ("send challenge ",
# "play now ", "sent finished ").
page_tab_centre() {
  waiting more_starting "$1" 0 || stop_with "the page '$1' never told where its tabs are"
  set -- $(last_starting "$1" | tr '|' '\n' | grep " tab $2 at ")
  echo "$4 $5"
}

# The input box's prompt stands on the dark strip across the middle of the box's top edge (from 77
# to 345 pixels of its 420): the white letters never reach the edge's light line on either side
# of the strip (the screen as it stands; the box's place from "challenge input box at X Y").
prompt_clear_of_edge() {
  local left top side
  read -r left top < <(last_starting 'challenge input box at ' | awk '{ print $5, $6 }')
  [ -n "$top" ] || stop_with "the input box never told where it stands"
  for side in 14 350; do
    [ "$(screen_brightest $((left + side)) $((top - 1)) 56 14)" -lt 200 ] ||
      stop_with "the input box's prompt runs over its top edge (at x $((left + side)))"
  done
}
# From the lobby: a personal challenge to ALIAS on the duel, sent from the send-challenge tab with
# MESSAGE; the shots public, personal, chosen and message are taken on the way (the walk's `shot`
# names them).
send_personal_challenge() {
  local x y boxes done_before
  choose_lobby_tab 2
  read -r x y < <(page_tab_centre 'send challenge ' 1)
  sleep_until_still
  shot public
  click "$x" "$y"
  see_line 'challenge dialog mode 1' " $1 [0-9]" "$1 never showed in the player table" personal
  read -r x y < <(row_of 'challenge dialog mode 1' "$1")
  click "$x" "$y"
  see_line 'challenge dialog mode 1' 'enabled 1' "the send button never became usable for $1" chosen
  read -r x y < <(position_of 'challenge dialog mode 1' send)
  boxes=$(count_of 'challenge input box shown')
  click "$x" "$y"
  wait_for_line 'challenge input box shown' $((boxes + 1))
  sleep_until_still
  shot message
  prompt_clear_of_edge
  xdotool type --window "$window" --delay 100 "$2"
  done_before=$(count_of 'lobby requests done (1)')
  keys ctrl+Return
  wait_for_line "challenge sent to $1 on ridavezu"
  wait_for_line 'lobby requests done (1)' $((done_before + 1))
}
# From the lobby: the personal challenge of ALIAS on the duel, accepted from the play-now tab; the
# shots play_now and personal are taken on the way. The program opens the game made of it (or
# says why not: a line starting "StartNetworkGame: game ").
accept_personal_challenge() {
  local x y
  choose_lobby_tab 0
  read -r x y < <(page_tab_centre 'play now ' 2)
  sleep_until_still
  shot play_now
  click "$x" "$y"
  waiting line_has 'challenge list PersChall' " $1 ridavezu " || stop_with "the personal list never showed $1's challenge"
  see_line 'challenge list PersChall' 'enabled 1' "the accept button never became usable" personal
  read -r x y < <(position_of 'challenge list PersChall' accept)
  click "$x" "$y"
  wait_for_line "challenge of $1 on ridavezu accepted"
}

# Clicks the row of game (or message) ID in the game list of table TABLE (AG active, WG waiting
# and finished), from the list's debug lines of where its rows are.
click_game_row() {
  waiting more_starting "game list $1 row [0-9]* (game $2) at" 0 || stop_with "game $2 was never listed in $1"
  local line
  line=$(last_starting "game list $1 row [0-9]* (game $2) at")
  set -- $line
  click $(( ($9 + ${11}) / 2 )) $(( (${10} + ${12}) / 2 ))
}
# Waits until the game list's button NAME (play, finish, replay, draw, repair, visit, discard,
# reply) is shown and enabled, and echoes its centre.
game_button_enabled() { last_starting "game list $1 button $2 at" | grep -qv disabled; }
wait_game_button() {
  waiting game_button_enabled "$1" "$2" || stop_with "the $2 button of $1 was never enabled"
  local line
  line=$(last_starting "game list $1 button $2 at")
  set -- $line
  echo "$(( ($7 + $9) / 2 )) $(( ($8 + ${10}) / 2 ))"
}

# Clicks at X, Y, waits for the message box that the click opens and shoots it, standing still, as
# SHOT (or stops with MESSAGE).
#   box_from_click X Y MESSAGE SHOT
box_from_click() {
  local boxes
  boxes=$(count_of 'message box made')
  click "$1" "$2"
  waiting more_starting 'message box made' "$boxes" || stop_with "$3"
  sleep_until_still
  shot "$4"
}

# Opens game ID from the lobby's games tab: its row, then the play button (enabled on the
# player's move, or while the opponent sits at the game's table); the shot game_chosen shows the
# row and its details.
play_from_games_tab() {
  local x y opened
  opened=$(count_of "StartNetworkGame: game $1 opened")
  choose_lobby_tab 1
  click_game_row AG "$1"
  read -r x y < <(wait_game_button AG play)
  sleep_until_still
  shot game_chosen
  click "$x" "$y"
  wait_for_line "StartNetworkGame: game $1 opened" $((opened + 1))
}

# A stop signal ends the lobby's program in order: exit code 0 and no errors in its log but the
# one a walk allows (allowed_error, a pattern). A game new to this machine is listed by the games
# check before it is fetched: the network services log that as a discrepancy and report it, which
# is their way, not a fault of the walk.
end_lobby_in_order() {
  kill -TERM "$game"
  local rc=0
  wait "$game" || rc=$?
  [ "$rc" -eq 0 ] || { cat "${program_stderr:-$work/stderr}" >&2; fail "quorvath exited with $rc"; }
  if grep '^ERROR: ' "$log" | grep -v -e '^ERROR: Syncgames found a discrepancy: game \[1\]$' \
    ${allowed_error:+-e "$allowed_error"} >&2; then
    fail "the log has errors"
  fi
}

# ---- The lobby walks' opening -------------------------------------------------------------------
# The walks of the lobby's pages against the test servers (lobby, chat, challenge, registration)
# open alike: a scratch game folder (scratch) and a user folder (home), the servers started on free
# loopback ports, the user folder pointed at them, the program started. They set work, game_dir,
# width and height first.

# Stops what the walk started: the servers, a chat peer, virtual displays and the programs.
programs=()
displays=()
stop_walk() {
  kill -KILL ${game:-} ${programs[*]:-} 2>/dev/null || true
  kill -TERM ${server:-} ${chat:-} ${peer:-} ${displays[*]:-} 2>/dev/null || true
}

# The scratch game folder $work/game; the screenshots and port file of an earlier run go. From
# here on the walk's end stops what it started.
make_walk_game() {
  trap stop_walk EXIT
  scratch=$work/game
  make_scratch_game "$game_dir" "$scratch"
  rm -f "$work"/*.png "$work/port" "$work/stderr"
}
# The scratch game folder and a fresh user folder $work/home.
make_walk_folders() {
  make_walk_game
  make_walk_home "$work/home"
}
# A fresh user folder HOME at the walk's size (another player's, or a second run's), the current
# one from here on.
make_walk_home() {
  home=$1
  make_user_folder "$home"
  plain_drawing=1 prepare_walk "$scratch" "$home" "Width=$width\nHeight=$height\n"
}

# A test server: PROGRAM with the options given on a free loopback port, which it writes to
# $work/PORT_FILE (its output in $work/OUT_FILE); its id in pid.
#   start_test_server PORT_FILE OUT_FILE WHAT PROGRAM [OPTION]...
start_test_server() {
  local file=$work/$1 out=$work/$2 what=$3
  shift 3
  rm -f "$file"
  # Accounts go to the server in a file only this user may read, never on its command line,
  # where every local user could read the passwords.
  local accounts=$file.accounts args=() arg
  (umask 077 && : >"$accounts")
  while (($#)); do
    arg=$1
    shift
    if [[ $arg == --account && $# -gt 0 ]]; then
      printf '%s\n' "$1" >>"$accounts"
      shift
    else
      args+=("$arg")
    fi
  done
  "${args[@]}" --accounts "$accounts" --port 0 --port-file "$file" >"$out" 2>&1 &
  pid=$!
  waiting test -s "$file" || fail "the $what never told its port"
}
# The test game server ($game_server) with the options given (accounts, games, faults), its id in
# server, its port in port.
start_game_server() {
  start_test_server port server.out "test game server" "$game_server" "$@"
  server=$pid
  port=$(cat "$work/port")
}
# The test chat server ($chat_server) with the options given, its id in chat, its port in
# chat_port.
start_chat_server() {
  start_test_server chat_port chat_server.out "test chat server" "$chat_server" "$@"
  chat=$pid
  chat_port=$(cat "$work/chat_port")
}

# Points the user folder at the game server (and the chat at this machine); the lines given are
# added to the [network] section.
#   point_at_servers [LINE]...
point_at_servers() {
  printf '[network]\nbattlenet=127.0.0.1\nbattlenet_port=%s\nchat=127.0.0.1\n' "$port" >>"$home/Quorvath/settings.ini"
  local line
  for line in "$@"; do printf '%s\n' "$line" >>"$home/Quorvath/settings.ini"; done
}

# Starts the program in the scratch game folder with the current user folder (its id in game and
# pid, its errors added to program_stderr, by default $work/stderr) and waits for its first frame.
# A walk may set the array launcher to a command that runs the program (and replaces itself by
# it, keeping the id).
start_quorvath() {
  (cd "$scratch" && exec ${launcher[@]+"${launcher[@]}"} ./quorvath) 2>>"${program_stderr:-$work/stderr}" &
  game=$!
  pid=$game
  programs+=("$game")
  waiting first_frame_window || stop_with "the game's window never showed"
}

# The lobby walks look at the whole screen of their size: screenshots of it (in place of the
# battlefield walks' 1024 x 768 grabs), and the wait until it stands still.
look_at_whole_screen() {
  shot() { import -window root "$work/$1.png"; }
  sleep_until_still() {
    last_region=
    waiting region_still 0 0 "$width" "$height" || stop_with "the screen never stood still"
  }
}

# From the start: the main menu's first entry (the profile) opens the lobby, whose first refresh is
# waited for. The key goes once the menu is in place (the slide holds keys back); should it still be
# lost, it is pressed again until the menu leaves.
lobby_from_menu() {
  keys Escape
  wait_for_line 'main menu shown'
  wait_main_menu_in_place
  sleep_until_still
  local tries=0 until_time left
  left=$(count_of 'main menu left')
  until logged 'main menu left' $((left + 1)); do
    [ $tries -lt 5 ] || stop_with "the main menu never took its profile entry"
    keys Return
    tries=$((tries + 1))
    until_time=$((SECONDS + 15))
    while [ $SECONDS -lt $until_time ] && ! logged 'main menu left' $((left + 1)); do nap 0.2; done
  done
  wait_for_line "lobby shown ($width x $height)"
  wait_for_line 'lobby requests done (1)'
}

# Clicks lobby tab N and waits until the lobby chose it.
choose_lobby_tab() {
  local x y chosen
  read -r x y < <(lobby_tab_centre "$1")
  chosen=$(count_of "lobby tab $1 chosen")
  click "$x" "$y"
  waiting more_starting "lobby tab $1 chosen" "$chosen" || stop_with "lobby tab $1 was never chosen"
}
