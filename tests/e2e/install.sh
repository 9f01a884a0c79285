#!/usr/bin/env bash
# The install: `cmake --install` into a fresh prefix, and the Debian package cpack
# makes, unpacked. Each lays out the binary, the assets, the menu entry, the icons,
# the metainfo and the manual page; the distribution's validators accept the entry
# and the metainfo; the installed binary finds its assets with no option.
. "$(dirname "$0")/lib/common.sh" "$@"
build=$(cd "$(dirname "$bin")/../.." && pwd)
need desktop-file-validate appstreamcli dpkg dpkg-deb apt-get cpack
export ASAN_OPTIONS=${ASAN_OPTIONS:-}:detect_leaks=0

# Checks one installed tree: ROOT is where PREFIX's files lie.
check_tree() {
  local what=$1 root=$2 prefix=$3
  local top=$root$prefix
  check "$what: the binary" test -x "$top/bin/coralune"
  check "$what: the assets" test -f "$top/share/coralune/assets/csv/level_1.csv"
  check "$what: no build stamp among the assets" test ! -e "$top/share/coralune/assets/.assetgen.stamp"
  for size in 16 24 32 48 64 128 256 512; do
    check "$what: the ${size}px icon" test -s "$top/share/icons/hicolor/${size}x${size}/apps/coralune.png"
  done
  local entry=$top/share/applications/com.vexora.Coralune.desktop
  check "$what: the desktop entry is valid" desktop-file-validate "$entry"
  check "$what: the entry starts the binary" grep -qx 'Exec=coralune' "$entry"
  local meta=$top/share/metainfo/com.vexora.Coralune.metainfo.xml
  check "$what: the metainfo is valid" appstreamcli validate --no-net "$meta"
  check "$what: the metainfo's release is the version" \
    grep -q "<release version=\"$("$top/bin/coralune" --version | cut -d' ' -f2)\"" "$meta"
  local man=$top/share/man/man6/coralune.6
  check "$what: the manual page" test -s "$man"
  # Every option of --help is in the manual, and the manual lists no other.
  local helped manned
  helped=$("$top/bin/coralune" --help | grep -o '^  --[a-z-]*' | tr -d ' ' | sort)
  manned=$(grep -A1 '^\.TP' "$man" | grep -o '^\.BI\? "\?\\-\\-[a-z\\-]*' | sed 's/^\.BI\? "\?//; s/\\//g' | sort)
  check "$what: --help and the manual page list the same options" test "$helped" = "$manned"
  check "$what: the manual page's version" grep -q "coralune $("$top/bin/coralune" --version | cut -d' ' -f2)" "$man"
  # Headless, from somewhere else, with no asset option: it finds its own assets.
  printf 'wait 3\ndump\n' >"$work/script.txt"
  (cd / && "$top/bin/coralune" --headless --seed 1 --data-dir "$work/data-$what" --script "$work/script.txt") \
    >"$work/$what.json" 2>"$work/$what.log"
  check "$what: the installed binary runs headless" python3 -c "import json,sys; d=json.load(open('$work/$what.json')); sys.exit(0 if d['scene'] else 1)"
  check "$what: it checks its assets clean" "$top/bin/coralune" --check-assets
}

cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" 2>&1
check "cmake --install succeeds" test $? -eq 0
check_tree install "$work/prefix" ""

(cd "$work" && cpack -G DEB -B "$work/deb" --config "$build/CPackConfig.cmake") >"$work/cpack.log" 2>&1
check "cpack makes a Debian package" test $? -eq 0
deb=$(ls "$work"/deb/coralune_*.deb 2>/dev/null | head -n 1)
check "the package is there" test -n "$deb"
if [[ -n "$deb" ]]; then
  check "the package is a games package for /usr" bash -c "dpkg-deb -f '$deb' Section | grep -qx games"
  check "the package depends on SDL" bash -c "dpkg-deb -f '$deb' Depends | grep -q libsdl2"
  # dpkg itself installs it (unpacked and configured) into a root of its own, with
  # the dependencies left to the check below; apt finds them all on this system.
  mkdir -p "$work/root/var/lib/dpkg/info" "$work/root/var/lib/dpkg/updates"
  touch "$work/root/var/lib/dpkg/status"
  dpkg --root="$work/root" --force-not-root --force-depends --log=/dev/null -i "$deb" >"$work/dpkg.log" 2>&1
  check "dpkg installs the package" bash -c "dpkg --root='$work/root' -s coralune | grep -qx 'Status: install ok installed'"
  check "its dependencies are met here" bash -c "apt-get -s install '$deb' 2>/dev/null | grep -q '^Inst coralune'"
  check_tree package "$work/root" /usr
fi
finish
