# What every end-to-end script starts with, sourced with the script's arguments
# (BINARY WORK): the binary, a fresh work folder, the checks and their tally, and
# the summary that ends the script.
set -u
bin=$1
work=$2
rm -rf "$work" && mkdir -p "$work"
fails=0
checks=0

check() {  # check NAME CONDITION...
  local name=$1; shift
  checks=$((checks + 1))
  if "$@"; then echo "ok   $name"; else echo "FAIL $name"; fails=$((fails + 1)); fi
}
status_is() {  # status_is STATUS COMMAND... : COMMAND exits with STATUS
  local want=$1; shift
  "$@" >/dev/null 2>&1
  [[ $? -eq $want ]]
}
level() {  # level N HEADER ROW... : writes level N of the overlay in $work/overlay
  local n=$1 header=$2; shift 2
  { printf 'e2e level\nlimit,limit type,target,rows,basic score\n%s\nrow\n-\n' "$header"
    local i=1; for r in "$@"; do echo "$i,$r"; i=$((i + 1)); done; } >"$work/overlay/csv/level_$n.csv"
}
need() {  # need TOOL... : the script cannot run without them
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "FAIL $tool is not installed"; exit 1; }
  done
}
start_xvfb() {  # start_xvfb WxHxDEPTH : a screen of its own for this script, stopped at exit
  need Xvfb
  # Xvfb takes a free display itself and names it once it is ready: a number chosen
  # here could be taken by a parallel run between the look and the start.
  Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb=$!
  trap 'kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null' EXIT
  for _ in $(seq 600); do [[ -s "$work/display" ]] && break; sleep 0.1; done
  export DISPLAY=":$(head -n 1 "$work/display")"
}
finish() {  # the summary line, and the script's status
  echo "$((checks - fails)) of $checks checks passed"
  exit $((fails > 0))
}
