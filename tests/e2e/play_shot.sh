#!/usr/bin/env bash
# A shot in the play scene, headless: a custom level through --overlay, a group
# completed by the launcher's bubble, a bubble cut loose, and the dump after it.
. "$(dirname "$0")/lib/common.sh" "$@"
mkdir -p "$work/overlay/csv"
shot_level() { level 6 "0,0,90000,$#,1000" "$@"; }  # shot_level ROW... : writes level 6
run() {  # run SEED SCRIPT OUT
  "$bin" --headless --seed "$1" --level 6 --overlay "$work/overlay" --data-dir "$work/data" --script "$2" >"$3" 2>"$work/stderr.txt"
}

for bad in "--level 0" "--level x" "--level"; do
  # shellcheck disable=SC2086
  "$bin" $bad >/dev/null 2>&1
  check "bad option '$bad' exits 2" test $? -eq 2
done

# The first launcher bubble depends on the seed only: find a seed that deals a plain colour.
shot_level "0|1,0|1,0|0,0|0,0|0,0|0,0|0,0|0,0|0"
printf 'wait 2\ndump\n' >"$work/probe.txt"
seed="" colour=""
for s in 1 2 3 4 5 6 7 8 9; do
  run "$s" "$work/probe.txt" "$work/probe.json"
  c=$(python3 -c "import json; d=json.load(open('$work/probe.json')); k,c,e=d['current']; print(c if k==0 and 1<=c<=7 else '')")
  if [[ -n $c ]]; then seed=$s colour=$c; break; fi
done
check "a seed deals a plain bubble first" test -n "$seed"
[[ -n $seed ]] || exit 1
other=$((colour % 7 + 1))

# A pair of the launcher's colour on the ceiling, a bubble of another colour
# hanging only from the pair, and one more on the ceiling far to the right.
shot_level "0|$colour,0|$colour,0|0,0|0,0|0,0|0,0|0,0|0,0|$other" "0|$other,0|0,0|0,0|0,0|0,0|0,0|0,0|0,0|0"
run "$seed" "$work/probe.txt" "$work/before.json"
read -r x y < <(python3 -c "
import json; d=json.load(open('$work/before.json'))
# the centre of cell (1, 1): odd rows are shifted right by one radius
print(2*24 + 24 + 24 + 12 + d['OFFSET_X'], 600 + d['OFFSET_Y'] + d['fRise'] - (2*24*0.86575985 + 24))")
printf 'wait 2\ndump\ntouch %s %s\nwait 1.5\ndump\nscreenshot %s\n' "$x" "$y" "$work/after.png" >"$work/shot.txt"
run "$seed" "$work/shot.txt" "$work/shot.json"
check "two dumps" test "$(wc -l <"$work/shot.json")" -eq 2

py() { python3 -c "
import json,sys
before, after = [json.loads(l) for l in open('$work/shot.json')]
cells = {(r, c): (k, col) for r, c, k, col, e in after['grid']}
sys.exit(0 if ($1) else 1)"; }
check "the scene is the play scene" py "after['scene'] == 'GameMain'"
check "the group of three is gone" py "(0, 0) not in cells and (0, 1) not in cells and len(after['grid']) == 1"
check "the cut-off bubble fell, the ceiling bubble stays" py "(1, 0) not in cells and cells.get((0, 8)) == (0, $other)"
check "three cleared, four removed" py "after['clearCount'] == 3 and after['removedCount'] == 4"
check "scores 100 x 3 cleared + 100 fallen" py "after['score'] == 400 and after['comboCount'] == 1"
check "one more bubble in play" py "after['bubblesInPlay'] == before['bubblesInPlay'] + 1"
check "the launcher is loaded again" py "after['gameState'] == 3 and after['current'] is not None and after['next'] is not None"
check "the launcher turned left" py "after['launcherRotation'] < 0"
check "the screenshot is a PNG" bash -c "head -c 8 '$work/after.png' | od -An -c | grep -q 'P   N   G'"
finish
