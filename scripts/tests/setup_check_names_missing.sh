#!/usr/bin/env bash
# setup_lists_every_need.sh fails, naming them, when packages the walks need are taken out of a
# copy of scripts/setup: xdotool (a program the walks run) and xfonts-base (the X server's core
# fonts, a folder a walk names).
# Usage: setup_check_names_missing.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
root=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sed -E 's/(^|[[:space:]])(xdotool|xfonts-base)([[:space:]]|$)/\1\3/g' "$root/scripts/setup" >"$work/setup"
! bash "$work/setup" --list | grep -qxE 'xdotool|xfonts-base' || { echo "the copy of scripts/setup still lists them" >&2; exit 1; }
rc=0
bash "$root/scripts/tests/setup_lists_every_need.sh" "$root" "$2" "$work/setup" 2>"$work/said" || rc=$?
[ "$rc" -ne 0 ] || { echo "the check passed without xdotool and xfonts-base" >&2; exit 1; }
for what in '/usr/bin/xdotool (run by app/tests/' '/usr/share/fonts/X11/misc (named by the scripts) comes from xfonts-base'; do
  grep -qF "$what" "$work/said" || { cat "$work/said" >&2; echo "the check did not name: $what" >&2; exit 1; }
done
# Nothing else: what the copy keeps still counts.
[ "$(wc -l <"$work/said")" -eq 2 ] || { cat "$work/said" >&2; echo "the check named more than the two" >&2; exit 1; }
echo "the check names what the copy of scripts/setup lacks:"
cat "$work/said"
