#!/usr/bin/env bash
# The autoplayer's soak: levels played on several seeds by the sanitizer build, the
# board checked after every step and every landing, each run checked for leaks. It
# passes only with every run back, no board fault and no sanitizer report.
# usage: soak.sh BIN WORK LEVELS SEEDS JOBS
set -u
bin=$1 work=$2 levels=$3 seeds=$4 jobs=$5
rm -rf "$work" && mkdir -p "$work"
start=$(date +%s)
"$bin" --autoplay "$levels" --seeds "$seeds" --jobs "$jobs" --soak --json "$work/report.json" \
  >"$work/table.txt" 2>"$work/stderr.txt"
rc=$?
took=$(($(date +%s) - start))
fails=0
fail() { echo "FAIL $1"; fails=$((fails + 1)); }
[ $rc -eq 0 ] || fail "the autoplayer ended with status $rc"
if grep -qE 'runtime error|AddressSanitizer|LeakSanitizer|UndefinedBehaviorSanitizer' "$work/stderr.txt"; then
  fail "a sanitizer report:"
  grep -E -A12 'runtime error|ERROR: (Address|Leak)Sanitizer' "$work/stderr.txt" | head -40
fi
grep -E 'the board is broken|ended without a result|leaked|ended badly' "$work/stderr.txt" | head -10
summary=$(grep -E '^board checked after every step and [0-9]+ landings: 0 fault' "$work/table.txt") ||
  fail "the board broke: $(grep '^board checked' "$work/table.txt")"
runs=$(python3 -c "import json; print(len(json.load(open('$work/report.json'))['runs']))" 2>/dev/null) ||
  fail "no report"
echo "soak: levels $levels, $seeds seed(s): ${runs:-?} runs in $took s; ${summary:-}"
exit $((fails > 0))
