#!/usr/bin/env bash
# A short kill test (scripts/killtest runs the long one): the store stays whole and
# keeps every flushed value when the game is killed at its system calls or at random
# moments of play.
set -u
exec python3 "$(dirname "$0")/../kill/killtest.py" "$1" "$2" --length 2 --random 12 --syscalls 3
