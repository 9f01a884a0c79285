#!/usr/bin/env bash
# Recorded sessions replay exactly: a run driven by a script (keys at the launcher
# among the touches) is recorded, and the recording, replayed headless, prints the
# same dumps and then the final state. A replay starts from the recorded store and
# leaves the player's data alone.
. "$(dirname "$0")/lib/common.sh" "$@"

cat >"$work/play.txt" <<'S'
wait 4
turn -20
fire
wait 1.5
swap
wait 0.5
turn 35.5
turn 1.25
dump
fire
wait 2
drag 240 300 200 500 0.3
wait 2
dump
background
wait 0.5
foreground
wait 1
touch 240 500
wait 2
dump
S
# Some progress to start from: the store of a level played.
"$bin" --headless --seed 2 --level 1 --data-dir "$work/d1" --frames 400 >/dev/null 2>&1
"$bin" --headless --seed 11 --level 3 --language th --data-dir "$work/d1" --script "$work/play.txt" \
  --record "$work/rec.txt" >"$work/a.json" 2>"$work/a.log"
check "the recorded run exits cleanly" test $? -eq 0
check "the recording names its seed, screen, language and level" \
  bash -c "grep -qx 'seed 11' '$work/rec.txt' && grep -qx 'screen 540 960' '$work/rec.txt' && grep -qx 'language th' '$work/rec.txt' && grep -qx 'level 3' '$work/rec.txt'"
check "the recording carries the store it started from" grep -q '^store coralune-settings 1$' "$work/rec.txt"
check "the recording has the launcher's keys" \
  bash -c "grep -qx 'turn -20' '$work/rec.txt' && grep -qx 'swap' '$work/rec.txt' && grep -c '^fire$' '$work/rec.txt' | grep -qx 2"

check "the keys turned the launcher, in Thai" python3 - "$work/a.json" <<'PY'
import json, sys
d = json.loads(open(sys.argv[1]).readline())
sys.exit(0 if d['scene'] == 'GameMain' and d['curLanguage'] == 3 and abs(d['launcherRotation'] - 16.75) < 0.01 else 1)
PY

cp -r "$work/d1" "$work/d1.before"
"$bin" --headless --data-dir "$work/d1" --script "$work/rec.txt" >"$work/b.json" 2>"$work/b.log"
check "the replay exits cleanly" test $? -eq 0
check "the replay prints the recorded dumps and the final one" test "$(wc -l <"$work/b.json")" -eq 4
check "the replay's dumps are the recorded run's" cmp -s "$work/a.json" <(head -n 3 "$work/b.json")
check "the replay leaves the player's store alone" diff -r "$work/d1" "$work/d1.before"

# A replay recorded again gives the same recording of input.
"$bin" --headless --script "$work/rec.txt" --record "$work/rec2.txt" >"$work/c.json" 2>/dev/null
check "a replay records the same session" cmp -s <(grep -v '^#' "$work/rec.txt") <(grep -v '^#' "$work/rec2.txt" | head -n "$(grep -vc '^#' "$work/rec.txt")")
check "and replays to the same final dump" cmp -s <(tail -n 1 "$work/b.json") <(sed -n 4p "$work/c.json")

# Keys in menus: the focus lands on the title's play button and Enter taps it; the
# recording of that replays too.
printf 'wait 2.5\nfocus down\ndump\nselect\nwait 3\ndump\n' >"$work/menu.txt"
"$bin" --headless --seed 3 --data-dir "$work/d5" --script "$work/menu.txt" --record "$work/menu-rec.txt" \
  >"$work/menu.json" 2>/dev/null
check "the focused play button leaves the title" python3 - "$work/menu.json" <<'PY'
import json, sys
a, b = [json.loads(l) for l in open(sys.argv[1])]
sys.exit(0 if a['scene'] == 'HelloWorld' and b['scene'] == 'LevelSelect' else 1)
PY
check "the recording has the focus and the tap" bash -c "grep -qx 'focus down' '$work/menu-rec.txt' && grep -qx select '$work/menu-rec.txt'"
"$bin" --headless --script "$work/menu-rec.txt" >"$work/menu-replay.json" 2>/dev/null
check "and replays to the same dumps" cmp -s "$work/menu.json" <(head -n 2 "$work/menu-replay.json")

# Keys only, from the title to a shot in level 1: the map's ring starts on the
# current level, Enter opens its pre-level dialog with the ring on play, the level-1
# veil's start button, a fired shot, the pause (back) and resume; the recording of
# it replays to the same dumps.
cat >"$work/keys.txt" <<'S'
wait 2.5
focus down
select
wait 3
focus up
dump
select
wait 1.5
focus down
dump
select
wait 4
focus down
select
wait 3
dump
fire
wait 3
dump
back
wait 1
focus up
dump
select
wait 1.5
dump
S
"$bin" --headless --seed 3 --data-dir "$work/d6" --script "$work/keys.txt" --record "$work/keys-rec.txt" \
  >"$work/keys.json" 2>/dev/null
check "keys alone choose level 1 on the map, play it and pause and resume it" python3 - "$work/keys.json" <<'PY'
import json, sys
m, info, board, shot, pause, resumed = [json.loads(l) for l in open(sys.argv[1])]
ok = (m['scene'] == 'LevelSelect' and m['map']['focus'] == {'spot': 1} and m['dialogs'] == []
      and info['dialogs'][0]['name'] == 'LevelInfo' and info['dialogs'][0]['shows']['level'] == 1
      and info['dialogs'][0]['focus'] == [-1, 240, 388.5]
      and board['scene'] == 'GameMain' and not board['tutorial']['veil'] and board['grid'] != []
      and shot['bubblesInPlay'] == board['bubblesInPlay'] + 1
      and pause['dialogs'][0]['name'] == 'Pause' and pause['dialogs'][0]['focus'][0] == 4 and pause['bIsPause']
      and resumed['dialogs'] == [] and not resumed['bIsPause'])
sys.exit(0 if ok else 1)
PY
"$bin" --headless --script "$work/keys-rec.txt" >"$work/keys-replay.json" 2>/dev/null
check "and the recording of it replays to the same dumps" cmp -s "$work/keys.json" <(head -n 6 "$work/keys-replay.json")

# Damaged recordings are refused with their line.
printf 'wait 1\nseed 3\n' >"$work/late.txt"
check "set-up after a timed command exits 2" status_is 2 "$bin" --headless --script "$work/late.txt"
sed '0,/^store i /s/^store i \([^ ]*\) \(.*\)$/store i \1 7\2/' "$work/rec.txt" >"$work/bad.txt"
check "the altered recording differs" test "$(cmp -s "$work/rec.txt" "$work/bad.txt"; echo $?)" -eq 1
check "an altered store in a recording exits 2" status_is 2 "$bin" --headless --script "$work/bad.txt"
finish
