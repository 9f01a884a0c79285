#!/usr/bin/env bash
# Damaged and hostile inputs the game must survive in bounded time, quietly: a PNG
# whose chunk length points past its end, a FIFO or /dev/zero as the progress store,
# level tables with values at the ends of the int range or with no bubble, links out of
# the overlay, a store that cannot be saved, a line of ten megabytes, no assets at all.
. "$(dirname "$0")/lib/common.sh" "$@"
assets=$(dirname "$bin")/../../assets
mkdir -p "$work/overlay/csv"
# run NAME ARGS... : headless, killed after 60 s (SIGKILL: the hang ignored SIGTERM);
# stdout in NAME.out, stderr in NAME.err, the exit status in $rc
run() {
  local name=$1; shift
  timeout -s KILL 60 "$bin" --headless "$@" >"$work/$name.out" 2>"$work/$name.err"
  rc=$?
}
# once NAME TEXT : TEXT is said once in NAME's log (not counting the summary at exit)
once() { [ "$(grep -v 'times in this run' "$work/$1.err" | grep -c -- "$2")" = 1 ]; }
no_sanitizer() { ! grep -q -E 'runtime error|AddressSanitizer|LeakSanitizer' "$work/$1.err"; }
# the progress store of a data folder, but for the wall-clock time of the lives snapshot
store() { grep -v -e '^s 63221 ' -e '^end ' "$work/$1/settings.txt"; }
printf 'wait 3\ndump\n' >"$work/dump.txt"
blue="0|2,0|2,0|2,0|2,0|2,0|2,0|2,0|2,0|2"

# A chunk length past the end of a PNG (bytes 33 to 36 of any generated PNG).
mkdir -p "$work/png"
python3 - "$assets/companylogo.png" "$work/png/companylogo.png" <<'PY'
import sys
b = bytearray(open(sys.argv[1], 'rb').read())
b[33:37] = bytes([0x00, 0x10, 0x00, 0x06])
open(sys.argv[2], 'wb').write(b)
PY
run check-png --check-assets --assets "$assets" --overlay "$work/png"
check "a PNG whose chunk runs past its end: the asset check ends and names it" \
  bash -c "[ $rc = 1 ] && grep -q '^companylogo.png: does not decode' '$work/check-png.out'"
run play-png --overlay "$work/png" --data-dir "$work/d-png" --script "$work/dump.txt"
check "... and the game starts without it" bash -c "[ $rc = 0 ] && [ -s '$work/play-png.out' ]"

# The progress store's file is a FIFO, or a link to /dev/zero.
mkdir -p "$work/d-fifo" "$work/d-zero"
mkfifo "$work/d-fifo/settings.txt"
ln -s /dev/zero "$work/d-zero/settings.txt"
for kind in fifo zero; do
  run "store-$kind" --data-dir "$work/d-$kind" --script "$work/dump.txt"
  check "store is a $kind: the game runs, in memory, with one line about it" \
    bash -c "[ $rc = 0 ] && [ \$(grep -c 'not a regular file' '$work/store-$kind.err') = 1 ]"
done
check "... the FIFO and the link are left as they were" \
  bash -c "[ -p '$work/d-fifo/settings.txt' ] && [ -L '$work/d-zero/settings.txt' ] && ! ls '$work'/d-*/*.damaged-* 2>/dev/null"

# Header values at the ends of the int range: clamped as the table loads.
level 61 "2147483647,2,10,-2147483648,2147483647" "$blue"
level 62 "-2147483648,1,2147483647,2147483647,-2147483648" "$blue"
for n in 61 62; do
  printf 'wait 2.5\ntouch 240 600\nwait 6\ndump\n' >"$work/shoot.txt"
  run "clamp-$n" --level $n --overlay "$work/overlay" --data-dir "$work/d-$n" --script "$work/shoot.txt"
  check "level $n at the int range's ends plays a shot with no sanitizer report" \
    bash -c "[ $rc = 0 ] && ! grep -q -E 'runtime error|Sanitizer' '$work/clamp-$n.err'"
  check "... and says once which file and line it clamped" \
    once "clamp-$n" "csv/level_$n.csv:3: a value outside"
done

# Tables that lay out no bubble: refused, nothing stored (no current level), and
# the player is on the level map, at level 1.
: >"$work/overlay/csv/level_71.csv"
level 72 "10,2,100,3,100"
printf 'e2e\n' >"$work/overlay/csv/level_73.csv"
level 74 "10,2,100,3,100" "0|0,0|0,0|0,0|0,0|0,0|0,0|0,0|0,0|0"
for n in 71 72 73 74; do
  run "empty-$n" --level $n --overlay "$work/overlay" --data-dir "$work/d-e$n" --script "$work/dump.txt"
  check "level $n without a bubble is refused with one line and never starts" \
    eval "[ $rc = 0 ] && once empty-$n 'level $n has no bubble' && ! grep -q 'notify 80 $n ' '$work/empty-$n.err'"
  check "... the player is where going to the map leads, storing nothing of level $n" \
    eval "diff <(store d-e71) <(store d-e$n) >/dev/null && ! grep -q '^i 35541 ' '$work/d-e$n/settings.txt' && tail -n1 '$work/empty-$n.out' | grep -q '\"scene\":\"LevelSelect\",.*\"level\":1,'"
done

# A link inside the overlay to a file outside it is not followed.
ln -s /etc/passwd "$work/overlay/csv/level_181.csv"
run link --level 181 --overlay "$work/overlay" --data-dir "$work/d-link" --script "$work/dump.txt"
check "a level that is a link out of the overlay is refused" \
  eval "[ $rc = 0 ] && grep -q 'level_181.csv: it leads out of' '$work/link.err' && once link 'level 181 has no bubble'"

# Saves that always fail (the temporary file's name is taken by a folder): said once,
# with the count at the end.
mkdir -p "$work/d-ro/settings.txt.tmp"
printf 'wait 2.5\ntouch 240 600\nwait 4\nbackground\nforeground\nwait 1\ndump\n' >"$work/save.txt"
level 91 "0,0,100,1,100" "$blue"
run ro --level 91 --overlay "$work/overlay" --data-dir "$work/d-ro" --script "$work/save.txt"
check "a store that cannot be saved says so once, and how often at the end" \
  eval "[ $rc = 0 ] && grep -q 'times in this run: Settings: cannot create' '$work/ro.err' && once ro 'Settings: cannot create'"

# A line of ten megabytes in a level table.
python3 - "$work/overlay/csv/level_92.csv" <<'PY'
import sys
row = '0|2,' * 8 + '0|2'
open(sys.argv[1], 'w').write('e2e\nh\n0,0,100,2,100\nrow\n-\n1,' + row + '\n' + 'x' * (10 << 20) + '\n2,' + row + '\n')
PY
run flood --level 92 --overlay "$work/overlay" --data-dir "$work/d-flood" --script "$work/dump.txt"
check "a ten-megabyte line is one log line and one count" \
  bash -c "[ $rc = 0 ] && [ \$(grep -c 'level_92' '$work/flood.err') = 2 ] && [ \$(wc -l <'$work/flood.err') -lt 10 ]"

# No assets at all: one message, status 1, no window.
mkdir -p "$work/no-assets"
for dir in "$work/no-assets" "$work/not-there"; do
  timeout -s KILL 60 "$bin" --assets "$dir" --data-dir "$work/d-none" >"$work/none.out" 2>"$work/none.err"
  rc=$?
  check "assets in $(basename "$dir"): status 1 and one line saying where and how to build them" \
    bash -c "[ $rc = 1 ] && [ \$(wc -l <'$work/none.err') = 1 ] && grep -q '$dir.*make build' '$work/none.err'"
done
timeout -s KILL 60 "$bin" --check-assets --assets "$work/no-assets" >"$work/none.out" 2>"$work/none.err"
check "... and the asset check says the same" bash -c "[ $? = 1 ] && [ \$(wc -l <'$work/none.err') = 1 ]"

for f in "$work"/*.err; do check "no sanitizer report in $f" no_sanitizer "$(basename "$f" .err)"; done
finish
