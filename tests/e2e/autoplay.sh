#!/usr/bin/env bash
# The autoplayer, quickly: levels 1 to 10 on a few fixed seeds must all be won,
# the JSON report must agree with the table, and its options must be checked.
# The full tuning run over all levels is scripts/tune-levels.
. "$(dirname "$0")/lib/common.sh" "$@"
py() { python3 -c "
import json,sys
d = json.load(open('$1'))
sys.exit(0 if ($2) else 1)"; }

for bad in "--autoplay" "--autoplay x" "--autoplay 3-1" "--autoplay 0" "--autoplay 1 --seeds 0" \
           "--autoplay 1 --jobs 0" "--autoplay 1 --json" "--autoplay 1 --aim-time" "--autoplay 1 --aim-time x" \
           "--autoplay 1 --aim-time -1" "--autoplay 1 --aim-time 61" "--autoplay 1 --aim-time nan" \
           "--autoplay 1 --aim-time 2s"; do
  # shellcheck disable=SC2086
  check "bad autoplay option '$bad' exits 2" status_is 2 "$bin" $bad
done

"$bin" --autoplay 1-10 --seeds 3 --seed 1 --jobs 4 --json "$work/report.json" >"$work/table.txt" 2>"$work/progress.txt"
rc=$?
check "autoplay exits 0" test $rc -eq 0
check "the table has a line per level" test "$(grep -cE '^ +[0-9]+ ' "$work/table.txt")" -eq 10
check "plain progress lines off a terminal, one per run" test "$(grep -c '^autoplay: ' "$work/progress.txt")" -eq 30
check "the report lists ten levels and thirty runs" py "$work/report.json" \
  "len(d['levels']) == 10 and len(d['runs']) == 30 and d['seeds'] == 3"
check "levels 1 to 10 are won on every seed" py "$work/report.json" \
  "all(l['wins'] == l['runs'] == 3 for l in d['levels'])"
check "every win earns stars and counts its shots" py "$work/report.json" \
  "all(r['won'] and 1 <= r['stars'] <= 3 and r['shots'] >= 1 for r in d['runs'])"
check "the table's win rates are the report's" bash -c \
  "grep -cE '^ +[0-9]+ .* 100% ' '$work/table.txt' | grep -qx 10"
check "the speed is measured" py "$work/report.json" "d['speedPerCore'] > 0"
check "the autoplayer aims 1.5 s a shot unless told otherwise" py "$work/report.json" "d['aimSeconds'] == 1.5"

# A person's pace: the first shot of every run waits the aiming time asked for.
"$bin" --autoplay 4 --seeds 2 --seed 1 --jobs 2 --aim-time 3 --json "$work/slow.json" >"$work/slow.txt" 2>/dev/null
check "--aim-time 3 waits 1.5 s longer for each run's first shot" python3 -c "
import json, sys
first = lambda f: {r['seed']: r['secondsBeforeShot'][0] for r in json.load(open(f))['runs'] if r['level'] == 4}
quick, slow = first('$work/report.json'), first('$work/slow.json')
sys.exit(0 if json.load(open('$work/slow.json'))['aimSeconds'] == 3 and sorted(slow) == [1, 2] and
         all(abs(slow[s] - quick[s] - 1.5) < 0.01 for s in slow) else 1)"
check "the table says the aiming time" grep -q '^aiming: 3.00 s' "$work/slow.txt"

# The same seeds play the same runs.
"$bin" --autoplay 4 --seeds 2 --seed 1 --jobs 2 --json "$work/again.json" >/dev/null 2>&1
check "a run is replayed exactly by its seed" python3 -c "
import json
a = [r for r in json.load(open('$work/report.json'))['runs'] if r['level'] == 4 and r['seed'] in (1, 2)]
b = json.load(open('$work/again.json'))['runs']
key = lambda r: (r['seed'], r['won'], r['shots'], r['score'], r['gameSeconds'])
import sys; sys.exit(0 if sorted(map(key, a)) == sorted(map(key, b)) else 1)"

# Nor by the levels played before it: each run starts from the same state, whichever
# level the runner warmed up on (the first of the list).
"$bin" --autoplay 1,65 --seeds 2 --seed 1 --jobs 2 --json "$work/after.json" >/dev/null 2>&1
"$bin" --autoplay 65 --seeds 2 --seed 1 --jobs 2 --json "$work/alone.json" >/dev/null 2>&1
check "a run does not depend on the levels before it in the list" python3 -c "
import json, sys
runs = lambda f: sorted((r['seed'], r['won'], r['shots'], r['score'], r['gameSeconds'])
                        for r in json.load(open(f))['runs'] if r['level'] == 65)
a, b = runs('$work/after.json'), runs('$work/alone.json')
sys.exit(0 if len(a) == 2 and a == b else 1)"

finish
