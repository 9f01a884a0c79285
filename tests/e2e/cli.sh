#!/usr/bin/env bash
# The binary's command line and scripted driver, headless.
. "$(dirname "$0")/lib/common.sh" "$@"

check "help exits 0" status_is 0 "$bin" --help
check "version exits 0" status_is 0 "$bin" --version
for bad in "--bogus" "--window 12" "--window axb" "--frames -3" "--seed x" "--frames"; do
  # shellcheck disable=SC2086
  check "bad option '$bad' exits 2" status_is 2 "$bin" $bad
done
msg=$("$bin" --window 1x 2>&1 >/dev/null | wc -l)
check "a bad option gets a one-line error" test "$msg" -eq 1

cat >"$work/unknown.txt" <<'S'
# comment
wait 0.1
jump 1 2
S
out=$("$bin" --headless --data-dir "$work/d0" --script "$work/unknown.txt" 2>&1)
rc=$?
check "unknown script command exits 2" test $rc -eq 2
check "unknown script command names its line" grep -q ':3:' <<<"$out"

"$bin" --headless --data-dir "$work/d1" --frames 120 --screenshot "$work/out.png"
check "headless screenshot is a PNG" bash -c "head -c 8 '$work/out.png' | od -An -c | grep -q 'P   N   G'"

cat >"$work/dump.txt" <<'S'
wait 0.5
touch 240 400
drag 100 100 300 300 0.25
back
dump
S
"$bin" --headless --seed 7 --data-dir "$work/d2" --script "$work/dump.txt" >"$work/a.json" 2>/dev/null
"$bin" --headless --seed 7 --data-dir "$work/d3" --script "$work/dump.txt" >"$work/b.json" 2>/dev/null
check "dump prints one JSON line" test "$(wc -l <"$work/a.json")" -eq 1
check "dump has frame, time, scene and design size" \
  python3 -c "import json,sys; d=json.load(open('$work/a.json')); sys.exit(0 if d['frame']==46 and abs(d['time']-46/60)<1e-3 and d['scene'] and d['design']==[480,852] else 1)"
check "the same script and seed give the same run" cmp -s "$work/a.json" "$work/b.json"

for bad in "--pets" "--pets 1,1" "--pets 7" "--pets 1,2,3,4" "--pets 2:6" "--pets x"; do
  # shellcheck disable=SC2086
  check "bad option '$bad' exits 2" status_is 2 "$bin" $bad
done
printf 'wait 0.2\ndump\n' >"$work/pets.txt"
"$bin" --headless --seed 3 --data-dir "$work/d4" --level 1 --pets 6,1:5,2 --script "$work/pets.txt" >"$work/pets.json" 2>/dev/null
check "--pets takes the pets into the level, in slots in the order given" \
  python3 -c "import json,sys; p=json.load(open('$work/pets.json'))['pets']; sys.exit(0 if [(x['id'],x['slot'],x['limit']) for x in p]==[(6,0,2),(1,1,-1),(2,2,8)] and abs(p[1]['odds']-0.08)<1e-6 else 1)"

finish
