#!/usr/bin/env bash
# Help from the title and back, the level-1 veil, and a first-show explanation
# given once in a player's life (stored across processes), headless.
. "$(dirname "$0")/lib/common.sh" "$@"
mkdir -p "$work/overlay/csv"
py() {  # py FILE EXPR : EXPR over d, the list of dump lines of FILE
  python3 -c "import json,sys; d=[json.loads(l) for l in open('$1') if l.startswith('{')]; sys.exit(0 if ($2) else 1)"
}
help() {  # the help dialog of dump line i
  echo "[x for x in d[$1].get('dialogs', []) if x['name'] == 'GameHelp']"
}

# Title -> help -> the bubbles tab, dragged and flicked -> back -> a fresh title.
cat >"$work/help.txt" <<'S'
wait 2.5
touch 372 148
wait 1.5
dump
touch 240 682
wait 1
drag 240 300 240 600 0.5
wait 2
dump
back
wait 1.5
dump
S
"$bin" --headless --seed 1 --data-dir "$work/data1" --script "$work/help.txt" >"$work/help.json" 2>"$work/stderr.txt"
check "help opens from the title on its first tab at the top" py "$work/help.json" \
  "$(help 0) and $(help 0)[0]['shows']['tab'] == 0 and $(help 0)[0]['shows']['scroll'] == $(help 0)[0]['shows']['top']"
check "the bubbles tab lists 25 entries and scrolls within its limits" py "$work/help.json" \
  "(lambda s: s['tab'] == 1 and s['entries'] == 25 and s['top'] < s['scroll'] < s['bottom'])($(help 1)[0]['shows'])"
check "leaving the help brings a fresh title" py "$work/help.json" \
  "not $(help 2) and d[2]['scene'] == 'HelloWorld' and d[2]['titleAction'] == 0"

# Level 1: the veil on every run; the board waits for the start button.
cat >"$work/veil.txt" <<'S'
wait 2
dump
touch 307 291
wait 3
dump
S
"$bin" --headless --seed 1 --level 1 --data-dir "$work/data2" --script "$work/veil.txt" >"$work/veil.json" 2>>"$work/stderr.txt"
check "level 1 opens under the veil with no board" py "$work/veil.json" \
  "d[0]['tutorial']['veil'] and d[0]['grid'] == []"
check "the start button lifts the veil and lays the board out" py "$work/veil.json" \
  "not d[1]['tutorial']['veil'] and d[1]['grid'] != []"

# A timer bubble is explained the first time only, across processes.
{ printf 'e2e level\nlimit,limit type,target,rows,basic score\n0,0,90000,2,1000\nrow\n-\n'
  echo "1,16|2,0|2,0|2,0|1,0|1,0|3,0|3,0|4,0|4"
  echo "2,0|2,0|2,0|1,0|1,0|3,0|3,0|4,0|4,0|4"; } >"$work/overlay/csv/level_6.csv"
printf 'wait 4\ndump\nback\nwait 0.5\ndump\n' >"$work/hint.txt"
for n in 1 2; do
  "$bin" --headless --seed 1 --level 6 --overlay "$work/overlay" --data-dir "$work/data3" --script "$work/hint.txt" \
    >"$work/hint$n.json" 2>>"$work/stderr.txt"
done
check "the first timer of a player's life holds the run for its explanation" py "$work/hint1.json" \
  "d[0]['tutorial']['hint'] and d[0]['tutorial']['hintKind'] == 16 and d[0]['dialogs'][0]['name'] == 'Course'"
check "the back key closes it and the run goes on" py "$work/hint1.json" \
  "not d[1]['tutorial']['hint'] and not d[1]['dialogs']"
check "the next run shows no explanation" py "$work/hint2.json" "not d[0]['tutorial']['hint']"

finish
