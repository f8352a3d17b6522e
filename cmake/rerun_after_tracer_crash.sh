#!/bin/bash
# Runs a test command; when it failed only because the leak sanitizer's own stop-the-world
# thread crashed (a known, rare fault of the sanitizer with the display and GL driver threads:
# "Tracer caught signal", more likely on a loaded machine), no leak check took place, so the
# command runs again, at most twice more, and the last run decides; the last one runs without the
# leak check, which could not run anyway, and keeps every other check of the sanitizers. A leak
# report or a failed test is never retried.
set -u
log=$(mktemp)
trap 'rm -f "$log"' EXIT
for attempt in 1 2 3; do
  "$@" 2>&1 | tee "$log"
  status=${PIPESTATUS[0]}
  [ "$status" -ne 0 ] && [ "$attempt" -lt 3 ] && grep -q "^Tracer caught signal" "$log" \
    && ! grep -q "ERROR: LeakSanitizer: detected memory leaks" "$log" \
    && ! grep -q "\[  FAILED  \]" "$log" || break
  echo "The leak sanitizer's thread scan crashed; running the test once more." >&2
  [ "$attempt" -eq 2 ] && export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
done
exit "$status"
