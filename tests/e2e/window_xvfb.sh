#!/usr/bin/env bash
# A real window under Xvfb: the game draws into it, a click by xdotool reaches the
# game as a touch, and the window's own screenshot shows the title screen.
. "$(dirname "$0")/lib/common.sh" "$@"
need xdotool
start_xvfb 720x1100x24

# Mesa's rendering threads are still alive when the process exits, which the leak
# checker cannot walk; the unit tests check for leaks.
export ASAN_OPTIONS=${ASAN_OPTIONS:-}:detect_leaks=0

# The title screen is up and slid in after about 2 s of game time.
cat >"$work/script.txt" <<'S'
wait 2.5
screenshot WORK/title.png
dump
wait 3
dump
screenshot WORK/after.png
S
sed -i "s|WORK|$work|g" "$work/script.txt"
"$bin" --window 540x960 --mute --seed 3 --data-dir "$work/data" --script "$work/script.txt" --frames 420 \
  >"$work/dump.txt" 2>"$work/game.log" &
game=$!

# The play button sits at design point (240, 355) of the 480 x 852 design area: in the
# 540 x 960 window (scale 1.125) that is pixel (270, 560).
win=""
for _ in $(seq 600); do
  win=$(xdotool search --name '^Coralune$' 2>/dev/null | head -n 1)
  [[ -n "$win" ]] && break
  kill -0 $game 2>/dev/null || break  # gone before its window was seen
  sleep 0.1
done
check "the window opened" test -n "$win"
if [[ -z "$win" ]]; then  # what there was instead, for whoever reads the failure
  echo "windows on $DISPLAY:"; xdotool search --name . getwindowname %@ 2>&1 | head -n 5
  echo "the game's log:"; tail -n 20 "$work/game.log"
fi
# Click once the first dump is out: the title has slid in by then, whatever the
# machine's load does to the pace of the game. The game is held still while xdotool
# starts and sends the click, which a loaded machine can take seconds over: the game's
# clock runs on real time, and the click must land before the second dump.
for _ in $(seq 1200); do
  [[ -s "$work/dump.txt" ]] && break
  sleep 0.05
done
if [[ -n "$win" ]]; then
  kill -STOP $game
  xdotool mousemove --window "$win" 270 560 click 1
  kill -CONT $game
fi
wait $game
rc=$?
check "the game exits cleanly" test $rc -eq 0
check "two dumps" test "$(wc -l <"$work/dump.txt")" -eq 2
check "the title screen was up before the click" \
  python3 -c "import json,sys; d=json.loads(open('$work/dump.txt').readline()); sys.exit(0 if d['scene']=='HelloWorld' else 1)"
check "the click left the title screen" \
  python3 -c "import json,sys; d=json.loads(open('$work/dump.txt').readlines()[1]); sys.exit(0 if d['scene']!='HelloWorld' else 1)"
check "the window's screenshot shows the title" python3 - "$work/title.png" <<'PY'
import struct, sys, zlib
data = open(sys.argv[1], 'rb').read()
w, h = struct.unpack('>II', data[16:24])
pos, raw = 8, b''
while pos < len(data):
    n = struct.unpack('>I', data[pos:pos + 4])[0]
    if data[pos + 4:pos + 8] == b'IDAT':
        raw += data[pos + 8:pos + 8 + n]
    pos += 12 + n
raw = zlib.decompress(raw)
bpp = {6: 4, 2: 3}[data[25]]
stride = w * bpp + 1
# Count distinct colours on a few rows (no unfiltering needed for a rough count of
# variety: a blank or single-colour window has almost none).
colours = set()
for y in range(0, h, h // 12):
    row = raw[y * stride + 1:(y + 1) * stride]
    for x in range(0, len(row) - bpp, bpp * 7):
        colours.add(row[x:x + 3])
sys.exit(0 if w == 540 and h == 960 and len(colours) > 50 else 1)
PY
finish
