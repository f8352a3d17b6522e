#!/usr/bin/env bash
# Runs COMMAND with FOLDER on a small file system of its own: a tmpfs of KB kilobytes, holding what
# FOLDER held, mounted in a mount namespace that only COMMAND sees (an unprivileged user namespace
# maps the caller to root there, so no root is needed). COMMAND replaces this script: its process
# id is the caller's. Others reach the small file system through /proc/PID/root: a walk fills it
# and empties it there while COMMAND runs. It goes, with what it holds, when COMMAND ends.
#   on_small_disk.sh FOLDER KB COMMAND [ARGUMENT]...
#   on_small_disk.sh --probe FOLDER: exit code 0 when such a file system can be made here.
set -euo pipefail
if [ "$1" = --probe ]; then
  exec unshare -rm -- sh -c 'mount -t tmpfs -o size=64k tmpfs "$1"' probe "$2" 2>/dev/null
fi
folder=$1
kb=$2
shift 2
# The folder's contents wait beside it while the file system is mounted over it.
exec unshare -rm -- bash -c '
  set -e
  folder=$1 kb=$2
  shift 2
  kept=$(mktemp -d "$folder.kept.XXXXXX")
  cp -a "$folder/." "$kept/"
  mount -t tmpfs -o "size=${kb}k,mode=0700" tmpfs "$folder"
  cp -a "$kept/." "$folder/"
  rm -rf "$kept"
  exec "$@"
' small_disk "$folder" "$kb" "$@"
