#!/usr/bin/env bash
# Dense levels of every special kind, played headless through an overlay with
# shots at random aims: the board's bookkeeping holds in every dump, the dump
# carries the scroll, sign and timer fields, and a tall level is laid out as
# it comes down.
. "$(dirname "$0")/lib/common.sh" "$@"
mkdir -p "$work/overlay/csv"

python3 - "$work" <<'PY'
import math, random, sys
work = sys.argv[1]
specials = ['1|{c}', '2|{c}', '3|{c}', '4|{c}|{o}', '5|1', '6|1', '6|2', '6|3', '6|4', '7|1', '7|2', '8|1',
            '8|2', '8|3', '9|1', '9|2', '9|3', '11|1', '11|2', '11|3', '15|{c}', '16|{c}', '0|8', '0|9']
def level(n, rows, colours, seed):
    rnd = random.Random(seed)
    with open(f'{work}/overlay/csv/level_{n}.csv', 'w') as f:
        f.write(f'e2e special level\nlimit,limit type,target,rows,basic score\n0,0,900000,{rows},1000\nrow\n-\n')
        for r in range(rows):
            cells = []
            for _ in range(9):
                c = rnd.randint(1, colours)
                cell = f'0|{c}' if rnd.random() < 0.75 else rnd.choice(specials)
                cells.append(cell.format(c=c, o=c % colours + 1))
            f.write(f'{r + 1},' + ','.join(cells) + '\n')
level(7, 14, 4, 1)
level(9, 60, 3, 2)
rnd = random.Random(3)
lines = ['wait 2.5', 'dump']
for _ in range(40):
    a = math.radians(rnd.uniform(-58, 58))
    lines += [f'touch {240 + 200 * math.sin(a):.1f} {52.5 + 200 * math.cos(a):.1f}', 'wait 1.2', 'dump']
lines.append(f'screenshot {work}/last.png')
open(f'{work}/shots.txt', 'w').write('\n'.join(lines) + '\n')
PY

for lv in 7 9; do
  for seed in 1 2; do
    out="$work/l$lv-s$seed.json"
    "$bin" --headless --window 480x720 --seed "$seed" --level "$lv" --overlay "$work/overlay" \
      --data-dir "$work/data-$lv-$seed" --script "$work/shots.txt" >"$out" 2>"$work/stderr.txt"
    check "level $lv seed $seed: a dump per shot" test "$(wc -l <"$out")" -eq 41
    check "level $lv seed $seed: the board's bookkeeping holds in every dump" python3 -c "
import json, sys
dumps = [json.loads(l) for l in open('$out')]
# A run that ends opens the result dialog, which the random shots may press on to
# the map: the board is checked for as long as the play scene runs.
played = [d for d in dumps if d['scene'] == 'GameMain']
keys = {'dropMode', 'riseMode', 'deadLineWarning', 'colorList', 'touchedSign', 'timers', 'boardOk'}
ok = len(played) >= 5 and all(d['scene'] == 'GameMain' for d in dumps[:len(played)])
sys.exit(0 if ok and all(keys <= d.keys() and d['boardOk'] for d in played) else 1)"
    check "level $lv seed $seed: timers in the dump are on the board" python3 -c "
import json, sys
for l in open('$out'):
    d = json.loads(l)
    if d['scene'] != 'GameMain': continue
    cells = {(r, c): k for r, c, k, col, e in d['grid']}
    if any(cells.get((r, c)) != 16 or not 0 <= t <= 18 for r, c, t in d['timers']): sys.exit(1)"
  done
done
check "the tall level starts with rows 20 to 59" python3 -c "
import json, sys
d = json.loads(open('$work/l9-s1.json').readline())
rows = {r for r, c, k, col, e in d['grid']}
sys.exit(0 if d['topRow'] == 20 and min(rows) == 20 and max(rows) == 59 else 1)"
check "the screenshot is a PNG" bash -c "head -c 8 '$work/last.png' | od -An -c | grep -q 'P   N   G'"
finish
