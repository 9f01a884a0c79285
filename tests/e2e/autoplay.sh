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
           "--autoplay 1 --jobs 0" "--autoplay 1 --json"; do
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

# The same seeds play the same runs.
"$bin" --autoplay 4 --seeds 2 --seed 1 --jobs 2 --json "$work/again.json" >/dev/null 2>&1
check "a run is replayed exactly by its seed" python3 -c "
import json
a = [r for r in json.load(open('$work/report.json'))['runs'] if r['level'] == 4 and r['seed'] in (1, 2)]
b = json.load(open('$work/again.json'))['runs']
key = lambda r: (r['seed'], r['won'], r['shots'], r['score'], r['gameSeconds'])
import sys; sys.exit(0 if sorted(map(key, a)) == sorted(map(key, b)) else 1)"

finish
