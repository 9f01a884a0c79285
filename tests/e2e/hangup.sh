#!/usr/bin/env bash
# A hang-up (the terminal that started the game closed) ends the session as closing
# the window does: a clean exit, one line in the log, and a recording that replays.
. "$(dirname "$0")/lib/common.sh" "$@"
need xdotool
start_xvfb 720x1100x24
export ASAN_OPTIONS=${ASAN_OPTIONS:-}:detect_leaks=0

# hang_up NAME ARGS... : starts the game, hangs up on it once its recording has begun
hang_up() {
  local name=$1; shift
  "$bin" --mute --data-dir "$work/$name" --record "$work/$name.txt" "$@" >/dev/null 2>"$work/$name.log" &
  local game=$!
  for _ in $(seq 600); do [[ -s "$work/$name.txt" ]] && break; sleep 0.1; done
  sleep 1  # a few frames into the session
  kill -HUP $game
  wait $game
  echo $? >"$work/$name.status"
}

for way in headless window; do
  if [[ $way == headless ]]; then hang_up $way --headless --frames 100000000
  else hang_up $way --window 540x960 --level 1; fi
  check "$way: a hang-up ends the game cleanly" test "$(cat "$work/$way.status")" -eq 0
  check "$way: the log says so in one line" test "$(grep -c 'hung up' "$work/$way.log")" -eq 1
  check "$way: the recording is closed as a whole session" grep -q '^# the session ended here' "$work/$way.txt"
  check "$way: the recording replays" \
    status_is 0 "$bin" --headless --data-dir "$work/$way-replay" --script "$work/$way.txt"
done

finish
