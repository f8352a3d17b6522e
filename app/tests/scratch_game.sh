# Sourced by the program's tests: a scratch game folder that mirrors the built one (real folders,
# files linked), so that a test may remove or add files and the game may write into it (decoded
# unit sounds) without touching the build's game folder.
#   make_scratch_game BUILT_GAME_DIR SCRATCH_DIR
make_scratch_game() {
  rm -rf "$2"
  mkdir -p "$(dirname "$2")"
  cp -rs "$1" "$2"
  # A first start decodes the unit sounds itself.
  find "$2/data/unit_sounds" -name '*.wav' -delete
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
