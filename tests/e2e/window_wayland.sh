#!/usr/bin/env bash
# The desktop game on Wayland (Weston, nested in Xvfb). No program places its own
# window there, so the game neither asks for the remembered position nor reads one
# back: it opens and plays, logs nothing, and keeps the place an X11 session left.
. "$(dirname "$0")/lib/common.sh" "$@"
need weston
start_xvfb 1280x1100x24
export ASAN_OPTIONS=${ASAN_OPTIONS:-}:detect_leaks=0
export XDG_CONFIG_HOME=$work/config
export XDG_RUNTIME_DIR=$work/runtime
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
placement=$work/config/coralune/window.txt

# 1. On X11 the window's place is remembered.
"$bin" --window 500x700 --mute --data-dir "$work/data" --frames 60 >/dev/null 2>"$work/x11.log"
check "an X11 session remembers its window's place" grep -q '^i x ' "$placement"
cp "$placement" "$work/x11-placement.txt"

# 2. The same player on Wayland.
weston --backend=x11-backend.so --socket=coralune-wl --width=1000 --height=1000 --idle-time=0 \
  >"$work/weston.log" 2>&1 &
weston=$!
trap 'kill $weston 2>/dev/null; wait $weston 2>/dev/null; kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null' EXIT
for _ in $(seq 300); do [[ -S "$XDG_RUNTIME_DIR/coralune-wl" ]] && break; sleep 0.1; done
check "weston is up" test -S "$XDG_RUNTIME_DIR/coralune-wl"
printf 'wait 1\ndump\n' >"$work/wl.txt"
WAYLAND_DISPLAY=coralune-wl SDL_VIDEODRIVER=wayland DISPLAY='' \
  "$bin" --mute --data-dir "$work/data" --script "$work/wl.txt" --frames 90 >"$work/wl.json" 2>"$work/wl.log"
check "the Wayland session exits cleanly" test $? -eq 0
check "and plays" python3 -c "import json, sys; sys.exit(json.loads(open('$work/wl.json').readline())['frame'] != 60)"
check "logging nothing" test ! -s "$work/wl.log"
check "the place the X11 session left is kept" cmp -s "$placement" "$work/x11-placement.txt"
finish
