#!/usr/bin/env bash
# Whole levels played headless through custom level files: won on score, won
# by the key, lost on shots, lost on time, and a pause by the back key; each
# checked through the dump.
. "$(dirname "$0")/lib/common.sh" "$@"
mkdir -p "$work/overlay/csv"
run() {  # run LEVEL SEED SCRIPT OUT : a fresh progress store each time
  rm -rf "$work/data"
  "$bin" --headless --seed "$2" --level "$1" --overlay "$work/overlay" --data-dir "$work/data" --script "$3" \
    >"$4" 2>"$work/stderr.txt"
}
# py OUT EXPR : EXPR over d[0], d[1], ... (the dumps of OUT, in order)
py() { python3 -c "
import json,sys
d = [json.loads(l) for l in open('$1')]
sys.exit(0 if ($2) else 1)"; }
# seed LEVEL EXPR : the first seed whose first launcher bubble [kind, colour, extra] = b satisfies EXPR
seed() {
  printf 'wait 2\ndump\n' >"$work/probe.txt"
  for s in $(seq 1 40); do
    run "$1" "$s" "$work/probe.txt" "$work/probe.json"
    if py "$work/probe.json" "(lambda b: $2)(d[0]['current'])"; then echo "$s"; return; fi
  done
}

blue="0|2,0|2,0|2,0|2,0|2,0|2,0|2,0|2,0|2"
mixed="0|1,0|3,0|5,0|6,0|1,0|3,0|5,0|6,0|1"
up="touch 240 600"  # straight up from the launcher

# Won on score: a blue shot into an all-blue board clears it, far above the target of 1500.
level 41 "0,0,1500,3,1000" "$blue" "$blue" "$blue"
s=$(seed 41 "b[0] == 0 and b[1] == 2")
check "score level: a seed deals blue first" test -n "$s"
printf 'wait 2\n%s\nwait 0.3\ndump\nwait 0.5\ndump\nscreenshot %s\nwait 3\ndump\n' "$up" "$work/won_score.png" >"$work/a.txt"
run 41 "${s:-1}" "$work/a.txt" "$work/a.json"
check "score level: past the target while counting, not yet won" py "$work/a.json" \
  "d[0]['gameState'] == 3 and 1500 <= d[0]['score'] < d[1]['score']"
check "score level: won at the end of the count-up" py "$work/a.json" \
  "d[1]['gameState'] == 0 and d[1]['score'] >= 1500 and d[1]['grid'] == [] and d[1]['currProgress'] == 100"
check "score level: the outcome is a win with stars" py "$work/a.json" \
  "d[2]['outcome'] == 'won' and 1 <= d[2]['currStar'] <= 3 and d[2]['bestStars'] == d[2]['currStar']"
check "score level: the score is stored and the next level opens" py "$work/a.json" \
  "d[2]['storedScore'] == d[2]['score'] and d[2]['unlockLevel'] == 42 and d[2]['bIsPause'] is False"

# Won by the key, with 10 shots of limit: the board falls and the shots left are a bonus.
level 42 "10,2,0,2,10000" "0|1,0|3,0|5,0|6,8|4,8|4,0|1,0|3,0|5" "0|0,0|0,0|0,0|0,0|0,0|0,0|0,0|0,0|0"
s=$(seed 42 "b[0] == 0")
check "key level: a seed deals a plain bubble first" test -n "$s"
printf 'wait 2\ndump\n%s\nwait 1\ndump\nscreenshot %s\nwait 3\ndump\n' "$up" "$work/won_key.png" >"$work/b.txt"
run 42 "${s:-1}" "$work/b.txt" "$work/b.json"
check "key level: the limit shows all 10 shots" py "$work/b.json" "d[0]['limitLeft'] == 10 and d[0]['outcome'] is None"
check "key level: won, the board fallen" py "$work/b.json" "d[1]['gameState'] == 0 and d[1]['grid'] == []"
check "key level: fallen bubbles and 10 shots squared x 100 counted" py "$work/b.json" \
  "d[1]['score'] >= 10000 + 100 and d[1]['currProgress'] == 100"
check "key level: the outcome is a win, the next level opens" py "$work/b.json" \
  "d[2]['outcome'] == 'won' and d[2]['unlockLevel'] == 43 and d[2]['bestStars'] >= 1 and d[2]['storedScore'] == d[2]['score']"

# Lost on shots: three shots and an unreachable target.
level 43 "3,2,90000,1,1000" "$mixed"
printf 'wait 2\ndump\n%s\nwait 1\n%s\nwait 1\n%s\nwait 1\ndump\n%s\nwait 0.2\ndump\nwait 3\ndump\n' \
  "$up" "$up" "$up" "$up" >"$work/c.txt"
run 43 1 "$work/c.txt" "$work/c.json"
check "shot level: three shots to start with" py "$work/c.json" "d[0]['limitLeft'] == 3 and d[0]['gameState'] == 3"
check "shot level: failed after the third" py "$work/c.json" "d[1]['limitLeft'] == 0 and d[1]['gameState'] == 1"
check "shot level: no fourth shot" py "$work/c.json" "d[2]['gameState'] == 1 and d[2]['bubblesInPlay'] == d[1]['bubblesInPlay']"
check "shot level: the outcome is a loss, nothing stored" py "$work/c.json" \
  "d[3]['outcome'] == 'failed' and d[3]['grid'] == [] and d[3]['unlockLevel'] == 1 and d[3]['bestStars'] == 0 and d[3]['storedScore'] == 0"

# Lost on time: three seconds, counted from "Go".
level 44 "3,1,90000,2,1000" "$blue" "$blue"
printf 'wait 1\ndump\nwait 2.5\ndump\nwait 3\ndump\nwait 3\ndump\n' >"$work/d.txt"
run 44 1 "$work/d.txt" "$work/d.json"
check "time level: the clock waits for Go" py "$work/d.json" "d[0]['limitLeft'] == 3"
check "time level: the clock runs" py "$work/d.json" "0 < d[1]['limitLeft'] < 3 and d[1]['gameState'] == 3"
check "time level: failed at 0" py "$work/d.json" "d[2]['limitLeft'] == 0 and d[2]['gameState'] == 1"
check "time level: the outcome is a loss" py "$work/d.json" "d[3]['outcome'] == 'failed' and d[3]['grid'] == []"

# The back key pauses the same level: the clock stands still.
printf 'wait 3.5\nback\ndump\nwait 4\ndump\nscreenshot %s\n' "$work/paused.png" >"$work/e.txt"
run 44 1 "$work/e.txt" "$work/e.json"
check "pause: the back key pauses" py "$work/e.json" "d[0]['bIsPause'] is True and d[1]['bIsPause'] is True"
check "pause: the clock and the run stand still" py "$work/e.json" \
  "0 < d[1]['limitLeft'] == d[0]['limitLeft'] < 3 and d[1]['gameState'] == 3 and d[1]['outcome'] is None"

finish
