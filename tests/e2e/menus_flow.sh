#!/usr/bin/env bash
# The way through the game, headless: a new player's map, a drag that ends on a
# button, the pre-level dialog's pets and the back key, play spending lives down to
# none and the clock giving them back, winning level 10 into area 2, the last level,
# two quick buys and the shop over a failed result; checked through the dump.
. "$(dirname "$0")/lib/common.sh" "$@"
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$work/overlay/csv"
# py OUT EXPR : EXPR over d[0], d[1], ... (the dumps of OUT, in order)
py() { python3 -c "
import json,sys
d = [json.loads(l) for l in open('$1') if l.startswith('{')]
sys.exit(0 if ($2) else 1)"; }
# fresh NAME KEY=VALUE... : a new player's store with the progress given
fresh() {
  rm -rf "$work/$1" && "$bin" --headless --seed 1 --data-dir "$work/$1" --frames 60 >/dev/null 2>&1
  local name=$1; shift
  if [ $# -gt 0 ]; then python3 "$here/progress.py" "$work/$name/settings.txt" "$@"; fi
}
run() {  # run STORE SCRIPT OUT : headless from the title, with the overlay's levels
  "$bin" --headless --seed 1 --overlay "$work/overlay" --data-dir "$work/$1" --script "$2" >"$3" 2>"$work/stderr.txt"
}
# Design points: the reference (640 x 960) space of a 540 x 960 screen, and a level's
# button on the map scrolled to y.
P() { python3 -c "print('%.1f %.1f' % ($1 * 0.75, $2 * 0.75 + 66))"; }
# A corner button's point: the same fraction of the whole screen.
C() { python3 -c "print('%.1f %.1f' % ($1 / 640 * 480, $2 / 960 * 852))"; }
# The map's scroll when it is centred on design height y.
centred() { python3 -c "print(max(-4908, min(0, (480 - $1) * 0.75 + 66)))"; }
B() { python3 -c "
pts = {1: (407, 343), 2: (156, 430), 10: (409, 1346), 11: (442, 1455), 12: (511, 1530), 110: (431, 7050)}
x, y = pts[$1]; print('%.1f %.1f' % (x * 0.75, y * 0.75 + $2))"; }
mixed="0|1,0|3,0|5,0|6,0|1,0|3,0|5,0|6,0|1"
# All blue: a blue first shot clears it, far past the target (seeded below).
blue="0|2,0|2,0|2,0|2,0|2,0|2,0|2,0|2,0|2"
easy() { printf 'e2e\nlimit,limit type,target,rows,basic score\n0,0,1500,3,1000\nrow\n-\n1,%s\n2,%s\n3,%s\n' \
  "$blue" "$blue" "$blue" >"$work/overlay/csv/level_$1.csv"; }
# seeded STORE SCRIPT OUT PROGRESS... : the first seed whose run wins at the first dump
# (the launcher's first bubble depends on the seed), from a fresh store each time
seeded() {
  local store=$1 script=$2 out=$3; shift 3
  for s in $(seq 1 30); do
    fresh "$store" "$@"
    "$bin" --headless --seed "$s" --overlay "$work/overlay" --data-dir "$work/$store" --script "$script" >"$out" 2>"$work/stderr.txt"
    if py "$out" "d[0]['dialogs'] and d[0]['dialogs'][0]['shows']['result'] == 'won'" 2>/dev/null; then return; fi
  done
}
lost() { printf 'e2e\nlimit,limit type,target,rows,basic score\n1,2,90000,2,1000\nrow\n-\n1,%s\n2,%s\n' \
  "$mixed" "$mixed" >"$work/overlay/csv/level_$1.csv"; }
easy 10; easy 110; lost 2
toMap="wait 4\ntouch 240 340\nwait 2.5\n"

# A new player's map; a drag out and back that ends on level 1 is no tap.
fresh new
printf "${toMap}dump\npress $(B 1 0)\nmove $(B 1 12)\nmove $(B 1 24)\nmove $(B 1 12)\nrelease $(B 1 0)\nwait 1\ndump\ntouch $(B 1 -112.5)\nwait 1\ndump\n" >"$work/a.txt"
run new "$work/a.txt" "$work/a.json"
check "new player: ten buttons, level 1 open with no stars, the rest locked" py "$work/a.json" \
  "d[0]['scene'] == 'LevelSelect' and d[0]['map']['buttons'] == [1] + [0] * 9 and d[0]['map']['avatar'] == 1"
check "new player: the marks of areas 2 to 6 and their needs" py "$work/a.json" \
  "d[0]['map']['needs'] == ['0/25', '0/75', '0/140', '0/200', '0/270'] and d[0]['map']['clock'] == '--:--'"
check "a drag that ends on a button opens nothing; the map settles off its end" py "$work/a.json" \
  "d[1]['dialogs'] == [] and d[1]['map']['scroll'][1] == -112.5"
check "a tap on the button opens its pre-level dialog" py "$work/a.json" \
  "d[2]['dialogs'][0]['name'] == 'LevelInfo' and d[2]['dialogs'][0]['shows']['level'] == 1"

# The choice of pets: a change left by the back key is not kept; one closed by the
# close button is.
fresh pets unlock=3 level=2 pet0=1 pet1=2 pet3=1 pet5=1 lives=5
centre=$(centred 430)
swap="touch $(P 170 350)\nwait 0.2\ntouch $(P 320 265)\nwait 0.2\n"  # pet 0 out, pet 5 in
printf "${toMap}touch $(B 2 $centre)\nwait 1\ndump\n${swap}dump\nback\nwait 0.5\ntouch $(B 2 $centre)\nwait 1\ndump\n${swap}touch $(P 565 765)\nwait 0.5\ntouch $(B 2 $centre)\nwait 1\ndump\n" >"$work/b.txt"
run pets "$work/b.txt" "$work/b.json"
check "pets: the first three awake pets are chosen" py "$work/b.json" \
  "d[0]['dialogs'][0]['shows']['chosen'] == '1101000'"
check "pets: one out and another in" py "$work/b.json" "d[1]['dialogs'][0]['shows']['chosen'] == '0101010'"
check "pets: after the back key the dialog opens with the choice as it was" py "$work/b.json" \
  "d[2]['dialogs'][0]['shows']['chosen'] == '1101000'"
check "pets: after close the changed choice stays" py "$work/b.json" \
  "d[3]['dialogs'][0]['shows']['chosen'] == '0101010'"

# Lives: five plays of a lost level leave none, play then does nothing, and the clock
# brings them back one a minute.
fresh lives unlock=2 level=2 lives=5
play="touch $(B 2 $centre)\nwait 1\ntouch $(P 320 430)\nwait 2.5\ntouch 240 600\nwait 6\nback\nwait 2.5\n"
{ printf "$toMap"; for i in 1 2 3 4 5; do printf "$play"; done
  printf "dump\ntouch $(B 2 $centre)\nwait 1\ntouch $(P 320 430)\nwait 1\ndump\nback\nwait 61\ndump\nwait 240\ndump\n"; } >"$work/c.txt"
run lives "$work/c.txt" "$work/c.json"
check "lives: five runs spend all five" py "$work/c.json" \
  "d[0]['scene'] == 'LevelSelect' and d[0]['map']['lives'] == 0 and d[0]['currLife'] == 0"
check "lives: play with none does nothing" py "$work/c.json" \
  "d[1]['scene'] == 'LevelSelect' and d[1]['dialogs'][0]['shows']['playing'] is False"
check "lives: a minute brings one back, four more bring them all" py "$work/c.json" \
  "d[2]['map']['lives'] == 1 and d[3]['map']['lives'] == 5 and d[3]['map']['clock'] == '--:--'"

# Winning level 10 with 27 stars already opens area 2 and hops on to level 11.
centre10=$(centred 1346)
printf "${toMap}touch $(B 10 $centre10)\nwait 1\ntouch $(P 320 430)\nwait 2.5\ntouch 240 600\nwait 8\ndump\ntouch $(P 500 240)\nwait 3\ndump\nwait 4\ndump\n" >"$work/e.txt"
seeded area "$work/e.txt" "$work/e.json" unlock=10 level=10 stars=27 lives=5
check "level 10: won" py "$work/e.json" \
  "d[0]['dialogs'][0]['name'] == 'GameOver' and d[0]['dialogs'][0]['shows']['result'] == 'won'"
check "level 10: next opens area 2 on the map" py "$work/e.json" \
  "d[1]['scene'] == 'LevelSelect' and d[1]['map']['areas'] == 2 and d[1]['map']['shown'] == 30 and d[1]['map']['needs'][0].endswith('/75')"
check "level 10: the avatar hops on to 11 and its dialog opens" py "$work/e.json" \
  "d[2]['map']['avatar'] == 11 and d[2]['dialogs'][0]['shows']['level'] == 11"

# Winning the last level: no next button, and the map stays as it was.
top=$(centred 7050)
printf "${toMap}touch $(B 110 $top)\nwait 1\ntouch $(P 320 430)\nwait 2.5\ntouch 240 600\nwait 8\ndump\nback\nwait 6\ndump\n" >"$work/f.txt"
seeded last "$work/f.txt" "$work/f.json" unlock=110 level=110 area=6 stars=300 lives=5
check "level 110: won" py "$work/f.json" "d[0]['dialogs'][0]['shows']['result'] == 'won'"
check "level 110: back on the map nothing has moved on" py "$work/f.json" \
  "d[1]['map']['avatar'] == 110 and d[1]['map']['shown'] == 110 and d[1]['map']['areas'] == 6 and d[1]['dialogs'] == []"

# Two quick buys on the map's shop; then the shop over a failed result.
fresh shop coins=199 unlock=2 level=2 lives=5
printf "${toMap}touch $(C 565 890)\nwait 0.6\ntouch $(P 440 380)\nwait 0.05\ntouch $(P 440 380)\nwait 0.1\ndump\nwait 1\ndump\nback\nwait 1\ndump\ntouch $(B 2 $centre)\nwait 1\ntouch $(P 320 430)\nwait 2.5\ntouch 240 600\nwait 6\ndump\ntouch $(P 500 280)\nwait 1.5\ndump\nback\nwait 1.5\ndump\n" >"$work/g.txt"
run shop "$work/g.txt" "$work/g.json"
check "shop: two quick buys both apply, two icons in flight" py "$work/g.json" \
  "d[0]['dialogs'][0]['shows']['coins'] == 99 and d[0]['dialogs'][0]['shows']['waves'] == 7 and d[0]['dialogs'][0]['shows']['flying'] == 2"
check "shop: the counters end on the final values" py "$work/g.json" \
  "d[1]['dialogs'][0]['shows']['flying'] == 0 and d[1]['dialogs'][0]['shows']['coins'] == 99"
check "shop: the back key closes it and the map shows the coins" py "$work/g.json" \
  "d[2]['dialogs'] == [] and d[2]['map']['coins'] == 99"
check "shop over a failed result: the result is covered and reported once" py "$work/g.json" \
  "d[3]['dialogs'][0]['shows']['result'] == 'failed' and [n for n in d[3]['notifications'] if n[2] == 2] == [[80, 2, 2]] and d[4]['dialogs'][-1]['name'] == 'Shop' and d[4]['dialogs'][0]['state'] == 'covered'"
check "shop over a failed result: closing it slides the result back, reported again" py "$work/g.json" \
  "d[5]['dialogs'][0]['state'] == 'open' and len(d[5]['dialogs']) == 1 and [80, 2, 2] in d[5]['notifications']"

finish
