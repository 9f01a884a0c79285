#!/usr/bin/env bash
# A short monkey (scripts/monkey runs the long one): random input over every screen,
# and the way back to the map after each segment.
set -u
exec python3 "$(dirname "$0")/../monkey/monkey.py" "$1" "$2" --events 1000 --segment 250 --seed 7
