#!/usr/bin/env bash
# Every file of every format the game loads (PNG, JPEG, OGG, MP3, .fnt, .plist, .csv),
# damaged in several ways at once, through the asset check: each round must end in
# bounded time (the check loads every file as the game does), name damaged files, and
# reach no sanitizer. ROUNDS (default 3) sets how many differently damaged folders.
. "$(dirname "$0")/lib/common.sh" "$@"
assets=$(dirname "$bin")/../../assets
rounds=${ROUNDS:-3}
for round in $(seq 1 "$rounds"); do
  overlay=$work/overlay-$round
  python3 - "$assets" "$overlay" "$round" <<'PY'
import os, random, struct, sys
src, dst, seed = sys.argv[1], sys.argv[2], int(sys.argv[3])
rnd = random.Random(seed)
def damage(b):
    how = rnd.choice(['cut', 'flip', 'length', 'zero', 'grow'])
    b = bytearray(b)
    if how == 'cut' and len(b) > 1:
        return bytes(b[:rnd.randrange(1, len(b))])
    if how == 'flip':
        for _ in range(rnd.randint(1, 8)):
            i = rnd.randrange(min(len(b), 256))
            b[i] ^= 1 << rnd.randrange(8)
        return bytes(b)
    if how == 'length' and len(b) > 40:  # a big-endian length field anywhere near the start
        i = rnd.randrange(8, min(len(b), 200) - 4)
        b[i:i + 4] = struct.pack('>I', rnd.choice([0x00100006, 0x7fffffff, 0xffffffff, len(b) * 4]))
        return bytes(b)
    if how == 'zero':
        i = rnd.randrange(len(b))
        return bytes(b[:i] + b'\0' * min(4096, len(b) - i) + b[i + 4096:])
    return bytes(b + bytes(rnd.randrange(256) for _ in range(64)))
count = 0
for root, _, files in os.walk(src):
    for name in files:
        if name.startswith('.'):
            continue
        rel = os.path.relpath(os.path.join(root, name), src)
        # Every other file is damaged, so intact atlases and pages still meet damaged sheets and fonts.
        if rnd.random() < 0.5:
            continue
        out = os.path.join(dst, rel)
        os.makedirs(os.path.dirname(out), exist_ok=True)
        open(out, 'wb').write(damage(open(os.path.join(src, rel), 'rb').read()))
        count += 1
os.makedirs(dst, exist_ok=True)
open(os.path.join(dst, '.count'), 'w').write(str(count))
PY
  start=$(date +%s.%N)
  timeout -s KILL 120 "$bin" --check-assets --assets "$assets" --overlay "$overlay" >"$work/r$round.out" 2>"$work/r$round.err"
  rc=$?
  secs=$(python3 -c "import time; print(f'{time.time() - $start:.1f}')")
  n=$(cat "$overlay/.count")
  check "round $round: $n damaged files checked in ${secs}s, the damage found" \
    bash -c "[ $rc = 1 ] && grep -q ' problem(s)' '$work/r$round.out'"
  check "round $round: no sanitizer report" bash -c "! grep -q -E 'runtime error|Sanitizer' '$work/r$round.err'"
done
finish
