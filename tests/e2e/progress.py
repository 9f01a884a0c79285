#!/usr/bin/env python3
"""Sets a player's progress in a settings file, as the game would have stored it.

  progress.py FILE key=value ...

Keys are names for the progress store's entries (below); integers are written in the
scrambled form, and the file gets its checksum again, so the game reads it as its own.
A "stars=N" sets every level from 1 to N/3 to three stars and the total to N.
"""
import sys

SCRAMBLED = {
    "coins": "31354", "lives": "98721", "countdown": "22321", "area": "22899", "level": "35541",
    "unlock": "26541", "total": "54541", "wave": "12369", "fire": "19735", "unlockPet": "85214",
}
FLAGS = {"course": "99821"}
STRINGS = {"snapshot": "63221", "pets": "96421"}
LEVEL_STARS = "54541"  # followed by the level number
PET_LEVEL = "65581"    # followed by the pet id


def scramble(v):
    x = (v * 19 + 31415) & 0xFFFFFFFF
    return x - (1 << 32) if x >= (1 << 31) else x


def escape(s):
    return "".join("\\x%02x" % c if c <= 32 or c == 0x7F or c == 0x5C else chr(c) for c in s.encode())


def fnv(text):
    h = 0xCBF29CE484222325
    for c in text.encode():
        h ^= c
        h = (h * 0x100000001B3) & 0xFFFFFFFFFFFFFFFF
    return "%016x" % h


def main():
    path, pairs = sys.argv[1], sys.argv[2:]
    lines = open(path, encoding="utf-8").read().split("\n")
    entries = {}
    for line in lines[1:]:
        if not line or line.startswith("end "):
            continue
        kind, key, value = line.split(" ", 2)
        entries[key] = (kind, value)
    for pair in pairs:
        name, value = pair.split("=", 1)
        if name in SCRAMBLED:
            entries[SCRAMBLED[name]] = ("i", str(scramble(int(value))))
        elif name in FLAGS:
            entries[FLAGS[name]] = ("b", "1" if value in ("1", "true") else "0")
        elif name in STRINGS:
            entries[STRINGS[name]] = ("s", escape(value))
        elif name == "stars":
            total = int(value)
            for lv in range(1, total // 3 + 1):
                entries[LEVEL_STARS + str(lv)] = ("i", str(scramble(3)))
            entries[SCRAMBLED["total"]] = ("i", str(scramble(total)))
        elif name.startswith("pet"):
            entries[PET_LEVEL + name[3:]] = ("i", str(scramble(int(value))))
        else:
            sys.exit("progress.py: unknown key " + name)
    body = "coralune-settings 1\n" + "".join(
        "%s %s %s\n" % (kind, key, value) for key, (kind, value) in sorted(entries.items(), key=lambda e: e[0].encode()))
    open(path, "w", encoding="utf-8").write(body + "end " + fnv(body) + "\n")


main()
