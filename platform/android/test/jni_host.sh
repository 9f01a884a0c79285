#!/usr/bin/env bash
# The game library inside a real JVM: a host with "bb" receives the title's quit
# notice; a host without it leaves the game running and gets the "jni:Erro" line.
# usage: jni_host.sh JAVAC JAVA LIBRARY ASSETS WORKDIR
set -u
javac=$1 java=$2 lib=$3 assets=$4 work=$5
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work" && mkdir -p "$work"
fails=0
check() {  # check NAME CONDITION...
  local name=$1; shift
  if "$@"; then echo "ok   $name"; else echo "FAIL $name"; fails=$((fails + 1)); fi
}

# A library built with AddressSanitizer needs its runtime loaded first; the JVM's own
# allocations and signal use are none of its business.
env_run=()
if asan=$(ldd "$lib" | awk '/libasan/ {print $3}') && [[ -n "$asan" ]]; then
  env_run=(env LD_PRELOAD="$asan" ASAN_OPTIONS=detect_leaks=0:handle_segv=0:allow_user_segv_handler=1)
fi

run_host() {  # run_host VARIANT
  local v=$1
  mkdir -p "$work/$v/classes" "$work/$v/data"
  "$javac" -d "$work/$v/classes" "$here/HostDriver.java" "$here/$v/Coralune.java" || return 1
  "${env_run[@]}" "$java" -Xss4m -cp "$work/$v/classes" com.vexora.Coralune.HostDriver \
    "$lib" "$assets" "$work/$v/data" >"$work/$v/out.txt" 2>"$work/$v/err.txt"
}

# Every save of this host fails (the temporary file's name is taken by a folder): the
# library says so once, and how often when the game ends.
mkdir -p "$work/with_bb/data/settings.txt.tmp"
run_host with_bb
rc=$?
out=$work/with_bb/out.txt
err=$work/with_bb/err.txt
check "host with bb runs" test $rc -eq 0
check "the loading scene hands over to the title" grep -qx "scene HelloWorld" "$out"
check "a later renderer initialisation changes nothing" grep -qx "reinit HelloWorld 0" "$out"
check "no frames pass in the background" grep -qx "paused 0" "$out"
check "the back key sends the quit notice once" test "$(grep -c '^notice' "$out")" -eq 1
check "the quit notice is code 8 with 0, 0 and comes before the end" \
  bash -c "grep -v '^scene\|^reinit\|^paused' '$out' | head -3 | tr '\n' '|' | grep -qx 'back|notice 8 0 0|ended true after 30|'"
check "a failing save is logged once" test "$(grep -v 'times in this run' "$err" | grep -c 'Settings: cannot create')" -eq 1
check "when the game ends the library counts the problems it said once" \
  grep -qE '^[0-9]+ times in this run: Settings: cannot create' "$err"

run_host without_bb
rc=$?
out=$work/without_bb/out.txt
check "host without bb runs" test $rc -eq 0
check "without bb the game goes on and ends after the back key" grep -qx "ended true after 30" "$out"
check "without bb nothing is received" bash -c "! grep -q '^notice' '$out'"
check "without bb the library logs jni:Erro" grep -qx "jni:Erro" "$work/without_bb/err.txt"

if ((fails)); then
  for v in with_bb without_bb; do echo "--- $v"; cat "$work/$v/out.txt" "$work/$v/err.txt" 2>/dev/null | tail -20; done
fi
exit $((fails > 0))
