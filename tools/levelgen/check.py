#!/usr/bin/env python3
"""Checks the level tables in assets/csv against the rules the game's
loader and play rules rely on.

    python3 tools/levelgen/check.py [folder]

Errors make the exit status 1; warnings are printed and do not.
The file is read the way the game reads it: lines 1, 2, 4 and 5 are not
looked at, line 3 is the header, every line from 6 on is a board row.
"""

import os
import sys

COLS = 9
ROWS = 160
BOSS_LEVELS = {3} | set(range(10, 111, 5))
LEVEL_COUNT = 110

# kind -> allowed values of the second number on the board
VARIANTS = {
    0: set(range(1, 10)),   # colours, 8 mystery, 9 rainbow
    2: set(range(1, 8)),    # split
    3: set(range(1, 8)),    # dye
    4: set(range(1, 8)),    # dual (third number: second colour)
    5: set(range(1, 8)),    # nest; the colour is not shown but counts for the launcher
    6: {1, 2, 3, 4},        # walls
    7: {1, 2, 3},           # signs
    8: {1, 2, 3, 4},        # air, coin, box, key
    9: {1, 2, 3},           # lasers
    11: {1, 2, 3},          # devices
    15: set(range(1, 8)),   # virus
    16: set(range(1, 8)),   # timer
}
# Kinds only the launcher deals (colour change, steel, fireball, bomb) and
# kind 10, which has no use, are not board pieces.
SCORING = {0, 2, 3, 4, 16}


def around(r, c):
    d = c + 1 if r % 2 else c - 1
    for rr, cc in ((r, c - 1), (r, c + 1), (r - 1, c), (r + 1, c), (r - 1, d), (r + 1, d)):
        if 0 <= rr < ROWS and 0 <= cc < COLS:
            yield rr, cc


def to_int(text):
    """Strict decimal: the game's conversion would read junk as 0, which
    is exactly what a checker must not let through."""
    t = text.strip()
    if not t or not (t.isdigit() or (t[0] == '-' and t[1:].isdigit())):
        raise ValueError(repr(text))
    return int(t)


class Level:
    def __init__(self, n, path):
        self.n = n
        self.errors = []
        self.warnings = []
        self.rows = {}
        with open(path, 'rb') as f:
            data = f.read()
        if b'\r' in data:
            self.err('carriage returns in the file (use LF line ends)')
        if not data.endswith(b'\n'):
            self.err('last line has no line feed')
        try:
            text = data.decode('ascii')
        except UnicodeDecodeError:
            self.err('the file is not plain ASCII text')
            text = data.decode('ascii', errors='replace')
        lines = text.split('\n')
        if lines and lines[-1] == '':
            lines.pop()
        if len(lines) < 6:
            self.err('only %d lines' % len(lines))
            return
        for i, line in enumerate(lines):
            if len(line.encode()) > 1023:
                self.err('line %d is longer than 1023 bytes' % (i + 1))
        head = lines[2].split(',')
        if len(head) != 5:
            self.err('header has %d fields, expected 5' % len(head))
            return
        try:
            self.limit, self.ltype, self.target, self.rowmax, self.basic = [to_int(h) for h in head]
        except ValueError as e:
            self.err('header field is not a number: %s' % e)
            return
        for i, line in enumerate(lines[5:], start=6):
            self.parse_row(i, line)

    def err(self, msg):
        self.errors.append(msg)

    def warn(self, msg):
        self.warnings.append(msg)

    def parse_row(self, lineno, line):
        if line == '':
            self.err('line %d is blank' % lineno)
            return
        fields = line.split(',')
        if len(fields) != 10:
            self.err('line %d has %d fields, expected 10' % (lineno, len(fields)))
            return
        try:
            rid = to_int(fields[0])
        except ValueError:
            self.err('line %d: row id %r is not a number' % (lineno, fields[0]))
            return
        if rid in self.rows:
            self.err('line %d: row id %d repeated' % (lineno, rid))
            return
        cells = []
        for col, f in enumerate(fields[1:]):
            parts = f.split('|')
            try:
                vals = [to_int(p) for p in parts]
            except ValueError:
                self.err('row %d column %d: %r is not kind|colour' % (rid, col, f))
                vals = [0, 0]
            if len(vals) not in (2, 3):
                self.err('row %d column %d: %r needs two or three numbers' % (rid, col, f))
                vals = [0, 0]
            cells.append(tuple(vals))
        self.rows[rid] = cells

    # ------------------------------------------------------------ checks

    def cell(self, r, c):
        """Board cell (row index from 0) or None when empty."""
        v = self.rows[r + 1][c]
        return None if v[1] == 0 else v

    def check(self):
        if self.errors:
            return
        self.check_header()
        if self.errors:
            return
        self.check_cells()
        if self.errors:
            return
        self.check_hanging()
        self.check_last_row()
        self.check_target()
        self.check_launcher_colours()
        self.check_boss()
        self.check_first_level()

    def check_header(self):
        if self.ltype not in (0, 1, 2):
            self.err('limit type %d (0 none, 1 seconds, 2 shots)' % self.ltype)
        if self.ltype == 0 and self.limit != 0:
            self.err('limit amount %d on a level without a limit' % self.limit)
        if self.ltype == 1 and not 20 <= self.limit <= 600:
            self.err('time limit %d s is out of the sane range' % self.limit)
        if self.ltype == 2 and not 5 <= self.limit <= 300:
            self.err('shot limit %d is out of the sane range' % self.limit)
        if not 1 <= self.rowmax <= ROWS:
            self.err('row count %d' % self.rowmax)
        if self.target < 0:
            self.err('negative target; use 0 for a key level')
        if self.target > 0 and self.basic <= 0:
            self.err('a score level needs a basic score above 0 (the target is divided by it)')
        if self.target == 0 and self.basic < 0:
            self.err('negative basic score')
        ids = sorted(self.rows)
        if ids != list(range(1, self.rowmax + 1)):
            self.err('row ids are %s..%s (%d rows), expected 1..%d' %
                     (ids[0] if ids else '-', ids[-1] if ids else '-', len(ids), self.rowmax))

    def check_cells(self):
        self.keys = []
        self.scoring = 0
        self.kinds = set()
        for r in range(self.rowmax):
            for c in range(COLS):
                v = self.rows[r + 1][c]
                kind, col = v[0], v[1]
                if col == 0:
                    if v != (0, 0):
                        self.err('row %d column %d: empty cell written as %r, expected 0|0' % (r + 1, c, v))
                    continue
                if kind not in VARIANTS:
                    self.err('row %d column %d: kind %d is not a board piece' % (r + 1, c, kind))
                    continue
                if col not in VARIANTS[kind]:
                    self.err('row %d column %d: %d is not a variant of kind %d' % (r + 1, c, col, kind))
                if len(v) == 3:
                    if kind != 4:
                        self.err('row %d column %d: only a dual bubble takes a third number' % (r + 1, c))
                    elif not 1 <= v[2] <= 7 or v[2] == col:
                        self.err('row %d column %d: dual needs a second, different colour 1-7' % (r + 1, c))
                elif kind == 4:
                    self.err('row %d column %d: dual bubble without its second colour' % (r + 1, c))
                self.kinds.add((kind, col if kind not in (0, 2, 3, 4, 5, 15, 16) or col > 7 else 0))
                if kind == 8 and col == 4:
                    self.keys.append((r, c))
                if kind in SCORING and not (kind == 0 and col == 8):
                    self.scoring += 1

    def occupied(self, r, c):
        return r < self.rowmax and self.rows[r + 1][c][1] != 0

    def check_last_row(self):
        if not any(self.occupied(self.rowmax - 1, c) for c in range(COLS)):
            self.warn('the last row is empty; the row count could be smaller')

    def check_hanging(self):
        """At the start the ceiling is the top built row; on a tall board it
        moves up one row at a time as rows come into view. Whatever row is
        the ceiling, every bubble at or below it must hang from it, or the
        first shot drops part of the designed board."""
        top0 = max(0, self.rowmax - 40)
        for t in range(top0, -1, -1):
            seen = set((t, c) for c in range(COLS) if self.occupied(t, c))
            if not seen:
                self.err('row %d is empty: with it as the ceiling the whole board would fall' % (t + 1))
                return
            todo = list(seen)
            while todo:
                r, c = todo.pop()
                for rr, cc in around(r, c):
                    if rr >= t and (rr, cc) not in seen and self.occupied(rr, cc):
                        seen.add((rr, cc))
                        todo.append((rr, cc))
            for r in range(t, self.rowmax):
                for c in range(COLS):
                    if self.occupied(r, c) and (r, c) not in seen:
                        self.err('row %d column %d does not hang from row %d' % (r + 1, c, t + 1))
                        return

    def check_target(self):
        if self.target > 0:
            if self.keys:
                self.warn('a key on a score level wins it at once when hit')
            # A fall of n bubbles pays 100 + 200 + ... + 100 n, so the most a
            # board can pay is all of it falling at once; the autoplayer shows
            # what play reaches, this only catches a target no play can.
            n = self.scoring
            cap = n * (n + 1) // 2 * 100
            if self.target > cap:
                self.err('target %d is above the most the board can pay, %d' % (self.target, cap))
            return
        if not self.keys:
            self.err('key level without a key')
            return
        for r, c in self.keys:
            if r != 0:
                # the key falls with the bubbles around it when they go; a
                # fallen key does not win
                self.err('key at row %d: keys belong in the top row, where nothing can cut them off' % (r + 1))
        # a shot must be able to climb to a key: a way up from below the
        # board through empty cells and bubbles that can be cleared
        blocking = lambda v: v is not None and (v[0] == 6 or (v[0] == 11 and v[1] == 3))
        start = [(self.rowmax, c) for c in range(COLS)]
        seen = set(start)
        todo = list(start)
        reached = False
        while todo:
            r, c = todo.pop()
            for rr, cc in around(r, c):
                if (rr, cc) in seen or rr > self.rowmax:
                    continue
                v = self.cell(rr, cc) if rr < self.rowmax else None
                if (rr, cc) in self.keys:
                    reached = True
                if blocking(v) or (v is not None and v[0] == 8 and v[1] == 4):
                    continue
                seen.add((rr, cc))
                todo.append((rr, cc))
        if not reached:
            self.err('no way up to the key that avoids walls and black holes')

    def check_launcher_colours(self):
        """The launcher deals colours it sees on the lower board, reading a
        special piece's variant as a colour. Colours that no bubble of the
        board can match are wasted shots; say so."""
        plain = set()
        implied = set()
        lowest = 0
        for r in range(self.rowmax):
            for c in range(COLS):
                v = self.cell(r, c)
                if v is None:
                    continue
                lowest = r
                if v[0] in (0, 2, 3, 4, 16) and v[1] <= 7:
                    plain.add(v[1])
                    if v[0] == 4:
                        plain.add(v[2])
                elif v[1] <= 7 and v[0] not in (15,):
                    implied.add(v[1])
        extra = implied - plain
        if extra:
            self.warn('special pieces make the launcher deal colours %s that no bubble has' % sorted(extra))
        if lowest >= 20 and len(plain) < 7:
            self.warn('bubbles below row 20: the launcher deals all seven colours, the board has %d' % len(plain))

    def check_boss(self):
        if self.n not in BOSS_LEVELS:
            return
        # the boss swims in at half the target; on a key level it might
        # never come, and against a clock its throws are unfair
        if self.target <= 0:
            self.err('boss level with a key target')
        if self.ltype == 1:
            self.err('boss level with a time limit')

    def check_first_level(self):
        if self.n != 1:
            return
        if any(k[0] != 0 or k[1] > 7 for k in self.kinds):
            self.err('the first level is plain bubbles only')
        if self.target <= 0 or self.ltype != 0:
            self.err('the first level is a score level without a limit')


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, '..', '..', 'assets', 'csv')
    bad = 0
    warned = 0
    for n in range(1, LEVEL_COUNT + 1):
        path = os.path.join(folder, 'level_%d.csv' % n)
        if not os.path.isfile(path):
            print('level %d: missing %s' % (n, path))
            bad += 1
            continue
        lv = Level(n, path)
        lv.check()
        for e in lv.errors:
            print('level %d: error: %s' % (n, e))
        for w in lv.warnings:
            print('level %d: warning: %s' % (n, w))
        bad += 1 if lv.errors else 0
        warned += 1 if lv.warnings else 0
    extra = sorted(f for f in os.listdir(folder) if f.endswith('.csv')
                   and f not in {'level_%d.csv' % n for n in range(1, LEVEL_COUNT + 1)})
    for f in extra:
        print('unexpected file %s' % f)
    print('%d levels checked: %d with errors, %d with warnings' % (LEVEL_COUNT, bad, warned))
    return 1 if bad or extra else 0


if __name__ == '__main__':
    sys.exit(main())
