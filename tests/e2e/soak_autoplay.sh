#!/usr/bin/env bash
# A short soak (scripts/soak plays every level on three seeds): a few levels, a boss
# among them, played by the autoplayer with the board checked after every step and
# landing and each run checked for leaks.
exec bash "$(dirname "$0")/../soak/soak.sh" "$1" "$2" 1-12,47,51,90,110 1 2
