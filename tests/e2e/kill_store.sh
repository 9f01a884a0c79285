#!/usr/bin/env bash
# A short kill test (scripts/killtest runs the long one): the store stays whole and
# keeps every flushed value when the game is killed at its system calls or at random
# moments of play, and a shop purchase or a pet upgrade is never found with the coins
# spent and nothing given.
set -u
kill=$(dirname "$0")/../kill/killtest.py
python3 "$kill" "$1" "$2" --scenario play --length 1 --random 8 --syscalls 2 || exit 1
exec python3 "$kill" "$1" "$2" --scenario shop --scenario upgrade --length 2 --random 6 --syscalls 2
