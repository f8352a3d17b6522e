# Sourced by the program's tests: a scratch game folder that mirrors the built one (real folders,
# files linked), so that a test may remove or add files and the game may write into it (decoded
# unit sounds) without touching the build's game folder.
#   make_scratch_game BUILT_GAME_DIR SCRATCH_DIR [first_start]
# The unit sounds stay decoded as the build made them, as after the game's first start; with
# first_start they are taken away, and the program's first start decodes them itself (a long
# step on the sanitizer build, which only the tests of that start need).
make_scratch_game() {
  rm -rf "$2"
  mkdir -p "$(dirname "$2")"
  cp -rs "$1" "$2"
  if [ "${3:-}" = first_start ]; then
    find "$2/data/unit_sounds" -name '*.wav' -delete
  fi
  # The settings file is the game's own copy, changed by the tests.
  rm -f "$2/settings.ini"
  cp "$1/settings.ini" "$2/settings.ini"
}

# A fresh user data folder; the game's settings there are windowed.
#   make_user_folder DIR
make_user_folder() {
  rm -rf "$1"
  mkdir -p "$1/Quorvath"
  printf '[Graphix]\nFullScreen=0\n' > "$1/Quorvath/settings.ini"
}

fail() {
  echo "$*" >&2
  exit 1
}

# The virtual display's pixels, three bytes a pixel, row by row: the whole screen into FILE, or
# the box of W x H pixels at X, Y ("-" for the standard output). The tests' screen_grab reads them
# in a few milliseconds (QRV_SCREEN_GRAB); ImageMagick's import, a quarter of a second of
# processor per look, serves a walk run by hand.
#   screen_rgb FILE [X Y W H]
screen_rgb() {
  if [ -n "${QRV_SCREEN_GRAB:-}" ]; then
    "$QRV_SCREEN_GRAB" "$@"
  elif [ $# -eq 5 ]; then
    import -window root -crop "$4x$5+$2+$3" -depth 8 "rgb:$1"
  else
    import -window root -depth 8 "rgb:$1"
  fi
}
# The grey (0 to 255) of the brightest pixel in the box of W x H pixels at X, Y of the screen.
screen_brightest() {
  if [ -n "${QRV_SCREEN_GRAB:-}" ]; then
    "$QRV_SCREEN_GRAB" --brightest "$@"
  else
    import -window root -crop "$3x$4+$1+$2" -colorspace gray -format '%[fx:int(maxima*255)]' info:
  fi
}

# The settings of a walk through the window: the user folder's (windowed, no intro, no quality
# detection, which would choose full screen; GRAPHIX_LINES add to its [Graphix] section) and the
# game's debug lines, which the walk waits on; the game then uses that user folder and its log.
# A walk that sets plain_drawing=1 first draws the battlefield without the water's reflection and
# without shadows, and lets the game sleep a tenth of a second after each frame (CPUSharing): a
# fifth less processor a game on a software rasterizer, and a sixth less again, for the walks whose
# checks look at neither the picture's detail nor its pace (the play-through and the menu's
# background keep the full picture). Input is buffered, so a slower frame delays a key or a click,
# never loses it.
#   prepare_walk SCRATCH_DIR HOME_DIR [GRAPHIX_LINES]
prepare_walk() {
  local plain=
  [ "${plain_drawing:-0}" = 1 ] && plain='WaterShading=0\nDrawShadows=0\nCPUSharing=100\n'
  printf '[Graphix]\nAutoDetectSettings=0\nFullScreen=0\n%b%b[Misc]\nShowIntro=0\n' "$plain" "${3:-}" \
    >"$2/Quorvath/settings.ini"
  sed -i 's/^log_level=.*/log_level=2/' "$1/settings.ini"
  grep -q '^log_level=2' "$1/settings.ini" || fail "the game's settings.ini has no log_level"
  export XDG_DATA_HOME=$2
  log=$2/Quorvath/qrv2.log
}

# How long a walk waits for what it needs before it gives up: generous, for a loaded machine with
# two cores running sanitized builds and software drawing side by side (QRV_WAIT_SECONDS sets it).
wait_limit=${QRV_WAIT_SECONDS:-300}

# A pause of SECONDS (fractions too) that starts no process: a read with a time limit from a pipe
# that nobody writes. A walk spends most of its time polling; a sleep program started twenty times
# a second cost half a core of a two-core machine.
#   nap SECONDS
exec {nap_fd}<> <(:)
nap() { read -r -t "$1" -u "$nap_fd" _ || true; }

# Runs the check until it holds; gives up after the wait limit or when the game (pid) ended.
waiting() {
  local deadline=$((SECONDS + wait_limit))
  until "$@"; do
    [ $SECONDS -lt $deadline ] && kill -0 "$pid" 2>/dev/null || return 1
    nap 0.1
  done
}

# The main menu slides in after it is shown: a click at an entry's resting place before the slide
# has ended meets the background, and keys are held back meanwhile. The game says when the last
# menu shown is in place; the picture alone cannot tell, since a loaded machine may draw no frame
# between two looks, and a menu halfway in then looks still.
main_menu_in_place() {
  [ "$(grep -E '^main menu (shown|in place)$' "$log" 2>/dev/null | tail -1)" = 'main menu in place' ]
}

# The game's window, once its first frame is drawn: a window seen earlier may still be replaced
# while the drawing device starts, and keys sent to it would fail.
first_frame_window() {
  grep -q '^Start-up to the first frame: [0-9]* ms$' "$log" 2>/dev/null || return 1
  window=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -1 || true)
  [ -n "$window" ]
}
