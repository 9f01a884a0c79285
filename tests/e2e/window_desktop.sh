#!/usr/bin/env bash
# The desktop game in a real window under Xvfb: it speaks the locale's language,
# takes the keyboard at the launcher, records the session (which then replays
# headless to the same dumps), remembers its window's size and fullscreen state, and
# goes from the title through the level map into a level with keys alone.
. "$(dirname "$0")/lib/common.sh" "$@"
need xdotool
start_xvfb 1280x1100x24
export ASAN_OPTIONS=${ASAN_OPTIONS:-}:detect_leaks=0
export XDG_CONFIG_HOME=$work/config

find_window() {
  local w=""
  for _ in $(seq 600); do
    w=$(xdotool search --name '^Coralune$' 2>/dev/null | head -n 1)
    [[ -n "$w" ]] && break
    sleep 0.1
  done
  echo "$w"
}
wait_lines() {  # wait_lines FILE N
  for _ in $(seq 1200); do
    [[ -f "$1" && $(wc -l <"$1") -ge $2 ]] && return 0
    sleep 0.05
  done
  return 1
}
field() {  # field FILE LINE KEY
  python3 -c "import json,sys; print(json.loads(open('$1').readlines()[$2 - 1])['$3'])"
}

# 1. A session in Thai, from the locale, with keys at the launcher of level 3.
printf 'wait 6\ndump\nwait 3\ndump\n' >"$work/script.txt"
LANG=th_TH.UTF-8 LC_ALL= LC_MESSAGES= LANGUAGE= \
  "$bin" --window 500x800 --mute --seed 5 --level 3 --data-dir "$work/data" --script "$work/script.txt" \
  --frames 600 --record "$work/rec.txt" >"$work/window.json" 2>"$work/window.log" &
game=$!
win=$(find_window)
check "the window opened" test -n "$win"
wait_lines "$work/window.json" 1
# The game's clock runs on real time and the keys must land before the second dump:
# the game is held still while xdotool starts and sends them (which a loaded machine
# can take seconds over), and runs only while the arrow key is down.
if [[ -n "$win" ]]; then
  kill -STOP $game
  xdotool windowfocus --sync "$win" 2>/dev/null
  xdotool keydown --window "$win" Right
  kill -CONT $game
  sleep 0.3
  kill -STOP $game
  xdotool keyup --window "$win" Right
  xdotool key --window "$win" space
  kill -CONT $game
fi
wait $game
check "the session exits cleanly" test $? -eq 0
check "two dumps" test "$(wc -l <"$work/window.json")" -eq 2
check "the locale chose Thai" test "$(field "$work/window.json" 1 curLanguage)" = 3
check "the held arrow key turned the launcher right" \
  python3 -c "import sys; sys.exit(0 if float('$(field "$work/window.json" 2 launcherRotation)') > 0 else 1)"
check "the recording has the keyed turns and the shot" bash -c "grep -q '^turn 1.5$' '$work/rec.txt' && grep -qx fire '$work/rec.txt'"
check "the last session is kept in the data folder" cmp -s "$work/rec.txt" "$work/data/last-session.txt"

"$bin" --headless --script "$work/rec.txt" >"$work/replay.json" 2>"$work/replay.log"
check "the recording replays headless" test $? -eq 0
check "to the window's dumps" cmp -s "$work/window.json" <(head -n 2 "$work/replay.json")
check "and a final one" test "$(wc -l <"$work/replay.json")" -eq 3

# 2. The window comes back as large as it was, and F11 makes it fullscreen.
check "the window's place is kept in the config folder" test -s "$work/config/coralune/window.txt"
"$bin" --mute --data-dir "$work/data2" --frames 240 >/dev/null 2>"$work/second.log" &
game=$!
win=$(find_window)
size=""
if [[ -n "$win" ]]; then
  sleep 1
  # Held still while xdotool works, so F11 lands before the frames run out.
  kill -STOP $game
  size=$(xdotool getwindowgeometry "$win" | grep -o '[0-9]*x[0-9]*$')
  xdotool windowfocus --sync "$win" 2>/dev/null
  xdotool key --window "$win" F11
  kill -CONT $game
fi
wait $game
check "the second run exits cleanly" test $? -eq 0
check "it opened at the remembered size" test "$size" = 500x800
check "it remembers fullscreen" grep -q '^b fullscreen 1$' "$work/config/coralune/window.txt"
check "and the size to come back to" bash -c "grep -q '^i width 500$' '$work/config/coralune/window.txt' && grep -q '^i height 800$' '$work/config/coralune/window.txt'"
# 3. Keys only, in the window: the title's play, the map's current level, the
# pre-level dialog's play, then the level itself; the session replays headless.
printf 'wait 3\ndump\nwait 4\ndump\nwait 3\ndump\nwait 5\ndump\n' >"$work/keys.txt"
"$bin" --window 540x960 --mute --seed 4 --data-dir "$work/data3" --script "$work/keys.txt" --frames 960 \
  --record "$work/keys-rec.txt" >"$work/keys.json" 2>"$work/keys.log" &
game=$!
win=$(find_window)
check "the keys window opened" test -n "$win"
keys() {  # keys DUMPS KEY... : once DUMPS lines are out, the keys, sent while the game holds still
  wait_lines "$work/keys.json" "$1" || return
  shift
  kill -STOP $game
  xdotool windowfocus --sync "$win" 2>/dev/null
  xdotool key --window "$win" "$@"
  kill -CONT $game
}
if [[ -n "$win" ]]; then
  keys 1 Down Return
  keys 2 Up Return
  keys 3 Down Return
fi
wait $game
check "the keys session exits cleanly" test $? -eq 0
check "keys alone went from the title to level 1 by the map and its dialog" python3 - "$work/keys.json" <<'PY'
import json, sys
title, map_, info, play = [json.loads(l) for l in open(sys.argv[1])]
ok = (title['scene'] == 'HelloWorld' and map_['scene'] == 'LevelSelect'
      and info['map']['focus'] == {'spot': 1} and info['dialogs'][0]['name'] == 'LevelInfo'
      and info['dialogs'][0]['shows']['level'] == 1
      and play['scene'] == 'GameMain' and play['unlockLevel'] == 1)
sys.exit(0 if ok else 1)
PY
check "the recording has the keys as focus moves and taps" \
  bash -c "grep -qx 'focus up' '$work/keys-rec.txt' && test \$(grep -cx select '$work/keys-rec.txt') -eq 3"
"$bin" --headless --script "$work/keys-rec.txt" >"$work/keys-replay.json" 2>/dev/null
check "and replays headless to the window's dumps" cmp -s "$work/keys.json" <(head -n 4 "$work/keys-replay.json")
finish
