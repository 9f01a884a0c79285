#!/usr/bin/env bash
# Start-up as a player sees it, headless: screen fitting, first and second start,
# the switches remembered between runs, and the title's back key ending the run.
# field FILE LINE KEY: one field of the LINE-th dump (1-based) as JSON text.
. "$(dirname "$0")/lib/common.sh" "$@"
field() {
  python3 -c "import json,sys; print(json.dumps(json.loads(open(sys.argv[1]).read().splitlines()[int(sys.argv[2])-1])[sys.argv[3]], separators=(',', ':')))" "$@"
}
# set_int FILE KEY VALUE: edits one integer entry of a settings file, as a player
# with a text editor would, and seals it again (64-bit FNV-1a of what precedes "end").
set_int() {
  python3 - "$@" <<'PY'
import sys
path, key, value = sys.argv[1:4]
lines = [l for l in open(path).read().splitlines() if not l.startswith("end ")]
lines = [f"i {key} {value}" if l.startswith(f"i {key} ") else l for l in lines]
body = "\n".join(lines) + "\n"
h = 0xcbf29ce484222325
for c in body.encode():
    h = ((h ^ c) * 0x100000001b3) & 0xffffffffffffffff
open(path, "w").write(body + f"end {h:016x}\n")
PY
}
run() {  # run DATADIR SCRIPT OUT [options...]
  local data=$1 script=$2 out=$3; shift 3
  "$bin" --headless --seed 3 --data-dir "$data" --script "$script" "$@" >"$out" 2>"$out.err"
}

# Screen fitting: design size, play-area offsets and the visible size.
printf 'wait 0.1\ndump\n' >"$work/one.txt"
while read -r win design ox oy ww wh; do
  run "$work/fit-$win" "$work/one.txt" "$work/fit-$win.json" --window "$win"
  got="$(field "$work/fit-$win.json" 1 design) $(field "$work/fit-$win.json" 1 OFFSET_X) $(field "$work/fit-$win.json" 1 OFFSET_Y)"
  got="$got $(field "$work/fit-$win.json" 1 winSize_Width) $(field "$work/fit-$win.json" 1 winSize_Height)"
  check "screen $win fits as $design, offsets $ox,$oy" test "$got" = "$design $ox $oy $ww $wh"
done <<'T'
720x1280 [480,852] 0 66 480 852
768x1024 [540,720] 30 0 540 720
640x960 [480,720] 0 0 480 720
1000x1000 [567,720] 43 0 567 720
540x960 [480,852] 0 66 480 852
T

# First run: the logo for half a second, then the title; the first-run values are stored.
cat >"$work/first.txt" <<'S'
wait 0.1
dump
wait 0.5
dump
S
run "$work/d1" "$work/first.txt" "$work/first.json"
check "first run starts on the loading scene" test "$(field "$work/first.json" 1 scene)" = '"GameLoading"'
check "first run: bFirstLoad until the title" test "$(field "$work/first.json" 1 bFirstLoad)" = true
check "the title follows half a second later" test "$(field "$work/first.json" 2 scene)" = '"HelloWorld"'
check "then bFirstLoad is false and currScene 0" \
  test "$(field "$work/first.json" 2 bFirstLoad) $(field "$work/first.json" 2 currScene)" = "false 0"
check "language is 4 and the player starts with 5 lives" \
  test "$(field "$work/first.json" 2 curLanguage) $(field "$work/first.json" 2 currLife)" = "4 5"
settings=$work/d1/settings.txt
check "the first-run marker is stored" grep -q '^i 16879 ' "$settings"
check "so is the lives snapshot" grep -q '^s 63221 ' "$settings"

# Second start: stored progress stays. The coins get the stored form of the wave
# count (1), which a reset would turn back into the stored form of 0.
one=$(awk '$2 == "12369" {print $3}' "$settings")
set_int "$settings" 31354 "$one"
run "$work/d1" "$work/first.txt" "$work/second.json"
check "second start still shows the title" test "$(field "$work/second.json" 2 scene)" = '"HelloWorld"'
check "second start keeps the stored coins" grep -qx "i 31354 $one" "$settings"
check "the edited store was read, not set aside" bash -c "! ls '$work/d1' | grep -q damaged"

# Music switched off in an earlier run stays off; sound stays on. The music switch
# sits at (140, 170) of 640 x 960, on a 480 x 852 design screen.
cat >"$work/music.txt" <<'S'
wait 1.5
touch 105 151
wait 0.1
dump
S
run "$work/d2" "$work/music.txt" "$work/music1.json"
check "tapping the music switch turns music off and shows its off picture" \
  test "$(field "$work/music1.json" 1 musicState) $(field "$work/music1.json" 1 musicSwitch)" = "false 1"
check "music off is stored" grep -qx "b 17892 0" "$work/d2/settings.txt"
run "$work/d2" "$work/first.txt" "$work/music2.json"
check "the next run starts with music off and sound on" \
  test "$(field "$work/music2.json" 2 musicState) $(field "$work/music2.json" 2 soundState)" = "false true"
check "its title shows music off and sound on" \
  test "$(field "$work/music2.json" 2 musicSwitch) $(field "$work/music2.json" 2 soundSwitch)" = "1 0"

# The back key on the title: the code 8 notice at once, the end half a second later.
cat >"$work/back.txt" <<'S'
wait 1.5
back
dump
wait 0.45
dump
wait 0.1
dump
S
run "$work/d3" "$work/back.txt" "$work/back.json"
rc=$?
check "the run ends by itself with status 0" test $rc -eq 0
check "the notice comes with the key" test "$(field "$work/back.json" 1 notifications)" = "[[8,0,0]]"
check "nothing more is sent" test "$(field "$work/back.json" 2 notifications)" = "[]"
check "the game ends between 0.45 and 0.55 s later" test "$(wc -l <"$work/back.json")" -eq 2
check "the end is logged" grep -q "==== GAME END====" "$work/back.json.err"
check "the desktop host logs the notice as one line" grep -qx "host: notify 8 0 0" "$work/back.json.err"

# Play on the title goes through the loading scene to the level map.
cat >"$work/play.txt" <<'S'
wait 1.5
touch 240 355
wait 2
dump
S
run "$work/d4" "$work/play.txt" "$work/play.json"
check "play leads through the loading scene to the level map" \
  test "$(field "$work/play.json" 1 scene) $(field "$work/play.json" 1 currScene)" = '"LevelSelect" 3'

finish
