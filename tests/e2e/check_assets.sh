#!/usr/bin/env bash
# The asset check passes on the generated folder and names each damaged file.
. "$(dirname "$0")/lib/common.sh" "$@"
assets=$(dirname "$bin")/../../assets

"$bin" --check-assets --assets "$assets" >"$work/good.txt" 2>&1
check "the generated folder passes" test $? -eq 0
check "the summary names no problem" grep -q ' 0 problem(s)' "$work/good.txt"

cp -r "$assets" "$work/assets"
echo "garbage" >"$work/assets/Bubble/Bubble_Red.png"
rm "$work/assets/audios/laser.ogg"
head -c 200 "$work/assets/fonts/info.fnt" >"$work/assets/fonts/info.fnt.cut" && mv "$work/assets/fonts/info.fnt.cut" "$work/assets/fonts/info.fnt"
"$bin" --check-assets --assets "$work/assets" >"$work/bad.txt" 2>/dev/null
check "a damaged folder fails" test $? -eq 1
check "the broken image is named" grep -q '^Bubble/Bubble_Red.png: does not decode' "$work/bad.txt"
check "the missing sound is named" grep -q '^audios/laser.ogg: missing' "$work/bad.txt"
check "the cut font is named" grep -q '^fonts/info.fnt:' "$work/bad.txt"
finish
