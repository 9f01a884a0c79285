#!/usr/bin/env bash
# A boss level won with both items, and a level played with three pets,
# headless through custom level files; checked through the dump.
. "$(dirname "$0")/lib/common.sh" "$@"
mkdir -p "$work/overlay/csv"
run() {  # run LEVEL SEED SCRIPT OUT [OPTION...] : a fresh progress store each time
  local n=$1 s=$2 script=$3 out=$4; shift 4
  rm -rf "$work/data"
  "$bin" --headless --seed "$s" --level "$n" --overlay "$work/overlay" --data-dir "$work/data" --script "$script" "$@" \
    >"$out" 2>"$work/stderr.txt"
}
# py OUT EXPR : EXPR over d[0], d[1], ... (the dumps of OUT, in order)
py() { python3 -c "
import json,sys
d = [json.loads(l) for l in open('$1') if l.startswith('{')]
sys.exit(0 if ($2) else 1)"; }

blue="0|2,0|2,0|2,0|2,0|2,0|2,0|2,0|2,0|2"
keyrow="0|1,0|3,0|5,0|6,8|4,0|6,0|1,0|3,0|5"
up="touch 240 600"      # straight up from the launcher
wave="touch 70 109"     # the item buttons at (93, 58) and (425, 50) of the reference screen
fire="touch 318 103"

# Level 10 has a boss. A key level: two blue rows under a row with the key.
level 10 "0,0,0,3,10000" "$keyrow" "$blue" "$blue"
# Seed 11 deals blue first: the shot clears both blue rows, past half the
# progress, and the boss comes in. The wave, the boss's throws, then the
# fireball, aimed (from a first run) at the cell below the key.
steps="wait 2\n$up\nwait 1\ndump\n$wave\nwait 0.3\ndump\nwait 2\ndump\n$fire\nwait 0.5\ndump\n"
printf "$steps" >"$work/probe.txt"
run 10 11 "$work/probe.txt" "$work/probe.json"
# Centre of cell (1, 4) as the board stands at the tap.
tapAt=$(python3 -c "
import json
d = [json.loads(l) for l in open('$work/probe.json') if l.startswith('{')][-1]
top = 800 * 0.75 + d['OFFSET_Y'] + d['fRise']
print(int(8 * 24 + 24 + 24 + 12 + d['OFFSET_X']), int(top - (2 * 24 * 0.86575985 + 24)))")
printf "${steps}touch $tapAt\nwait 0.3\ndump\nscreenshot %s\nwait 3\ndump\n" "$work/boss_fire.png" >"$work/a.txt"
run 10 11 "$work/a.txt" "$work/a.json"
check "boss: it comes in past half the progress with five hits" py "$work/a.json" \
  "d[0]['currProgress'] >= 50 and d[0]['boss']['hitsLeft'] == 5 and d[0]['boss']['state'] == 'swimming'"
check "wave: the board rises, no wave left" py "$work/a.json" \
  "d[1]['fRise'] > d[0]['fRise'] + 50 and d[1]['items']['wave'] == 0"
check "boss: its throws join the board" py "$work/a.json" \
  "d[2]['boss']['lastThrow'][1] >= 1 and len(d[2]['grid']) > len(d[1]['grid']) and d[2]['boardOk']"
check "fireball: in the launcher, none left" py "$work/a.json" \
  "d[3]['gameState'] == 4 and d[3]['current'][0] == 13 and d[3]['items']['fireball'] == 0"
check "fireball: it flies the path from the tapped cell to the launcher's" py "$work/a.json" \
  "d[4]['firePath'][0] == [1, 4] and len(d[4]['firePath']) >= 3"
check "boss level: the blast takes the key and wins; the boss is gone" py "$work/a.json" \
  "d[5]['outcome'] == 'won' and d[5]['boss'] is None and d[5]['grid'] == []"

# Three pets on a level without a boss: one may act after each landing.
mixed="0|1,0|3,0|5,0|6,0|1,0|3,0|5,0|6,0|1"
mixed2="0|3,0|5,0|6,0|1,0|3,0|5,0|6,0|1,0|3"
level 12 "0,0,90000,6,1000" "$mixed" "$mixed2" "$mixed" "$mixed2" "$mixed" "$mixed2"
{ printf 'wait 2\ndump\n'; for i in $(seq 1 10); do printf 'touch %d 600\nwait 1.2\ndump\n' $((150 + (i % 5) * 40)); done
  printf 'screenshot %s\n' "$work/pets.png"; } >"$work/b.txt"
run 12 11 "$work/b.txt" "$work/b.json" --pets 1:4,4:4,6:4
check "pets: bomb, rise and mark in slots 0 to 2 with 18 uses each" py "$work/b.json" \
  "[(p['id'], p['slot'], p['usesLeft']) for p in d[0]['pets']] == [(1, 0, 18), (4, 1, 18), (6, 2, 18)]"
check "pets: they act during the run, one use at a time" py "$work/b.json" \
  "all(0 <= 54 - sum(p['usesLeft'] for p in d[i + 1]['pets']) - (54 - sum(p['usesLeft'] for p in d[i]['pets'])) <= 1 for i in range(len(d) - 1)) and sum(p['usesLeft'] for p in d[-1]['pets']) < 54"
check "pets: the board stays consistent and the run goes on" py "$work/b.json" \
  "all(x['boardOk'] for x in d) and d[-1]['gameState'] in (2, 3)"

finish
