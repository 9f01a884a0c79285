#!/usr/bin/env python3
"""Writes the 110 level tables of Coralune (assets/csv/level_N.csv).

Every level is one line of the LEVELS table below: its height, a board
shape, a colouring scheme, how many colours, the target (score or key),
the kind of limit and a list of overlays that place special bubbles.
Targets, limits and basic scores are worked out from the board itself,
so a change to a shape keeps the numbers fair.

The output is deterministic: no randomness is involved anywhere.

    python3 tools/levelgen/levelgen.py            # write assets/csv/
    python3 tools/levelgen/levelgen.py --show 12  # print level 12 as a picture
    python3 tools/levelgen/levelgen.py --calibrate --out DIR  # boards for tools/levelgen/tune.py
"""

import argparse
import json
import math
import os
import sys

COLS = 9

# Cell codes used by the overlays. Each maps to (kind, variant) or to a
# function of the colour the scheme gives the cell.
EMPTY = (0, 0)
FIXED = {
    'A': (8, 1),   # air bubble
    'C': (8, 2),   # coin bubble
    'B': (8, 3),   # treasure box
    'K': (8, 4),   # key
    'R': (0, 9),   # rainbow
    'M': (0, 8),   # mystery
    'W1': (6, 1),  # wood
    'W2': (6, 2),  # stone
    'W3': (6, 3),  # iron
    'W4': (6, 4),  # diamond
    'G+': (7, 1),  # rise sign
    'G-': (7, 2),  # fall sign
    'GX': (7, 3),  # death sign
    'LL': (9, 1),  # laser firing left
    'LR': (9, 2),  # laser firing right
    'LX': (9, 3),  # rotating laser
    'X1': (11, 1),  # swap device
    'X2': (11, 2),  # multiple swap device
    'H': (11, 3),  # black hole
    '.': EMPTY,
}
# Codes that keep the colour of the cell they replace.
COLOURED = {'S': 2, 'D': 3, 'N': 5, 'V': 15, 'T': 16, 'P': 0}
# 'U' is a dual bubble: the cell's colour plus the next colour of the palette.

# Order in which colours join a palette. Cyan comes last: it is the
# hardest to tell from blue on a small phone.
COLOUR_ORDER = [1, 2, 7, 4, 5, 6, 3]


# ---------------------------------------------------------------- geometry

def xpos(r, c):
    """Horizontal centre of a cell in half-cell units (1..18)."""
    return 2 * c + 1 + (r % 2)


def dxof(r, c):
    """Distance from the board's middle line in half-cell units.

    Even rows have cells at 0, 2, 4, 6, 8; odd rows at 1, 3, 5, 7 and the
    ninth odd cell at 9, which the symmetric shapes leave empty."""
    return abs(xpos(r, c) - 9)


def around(r, c):
    d = c + 1 if r % 2 else c - 1
    out = []
    for rr, cc in ((r, c - 1), (r, c + 1), (r - 1, c), (r + 1, c), (r - 1, d), (r + 1, d)):
        if 0 <= rr < 160 and 0 <= cc < COLS:
            out.append((rr, cc))
    return out


# ------------------------------------------------------------------ shapes
# A shape says whether cell (r, dx) is filled on a board of h rows.

def sh_full(r, dx, h):
    return True


def sh_vee(r, dx, h):
    # wide at the ceiling, narrowing to a point
    lim = 8 - (7.0 * r / max(1, h - 1))
    return dx <= max(1.0, lim) + 0.01


def sh_heart(r, dx, h):
    u = dx / 8.0 * 1.15
    v = 1.2 - 2.05 * r / max(1, h - 1)
    f = (u * u + v * v - 1) ** 3 - u * u * v ** 3
    return f <= 0.0 or (r == 0 and dx >= 2)


def sh_diamond(r, dx, h):
    mid = (h - 1) / 2.0
    lim = 8.0 * (1 - abs(r - mid) / (mid + 1))
    return r == 0 or dx <= max(1.0, lim) + 0.01


def sh_cup(r, dx, h):
    if r < 2 or r >= h - 2:
        return True
    return dx >= 5


def sh_hourglass(r, dx, h):
    mid = (h - 1) / 2.0
    lim = 8.0 * abs(r - mid) / mid
    return dx <= max(1.0, lim) + 0.01


def sh_towers(r, dx, h):
    if r < 3:
        return True
    if dx <= 1:
        return True
    if 5 <= dx <= 8:
        return r < h - 2
    return r < h // 2


def sh_waves(r, dx, h):
    # the lower edge rises and falls like a swell
    edge = h - 0.2 - 2.5 * (1 + math.cos(dx * math.pi / 4))
    return r <= edge


def sh_arch(r, dx, h):
    # full roof with a rounded opening underneath
    if r < 3:
        return True
    cy = h + 1
    return ((dx / 8.0) ** 2 + ((r - cy) / (h - 2.0)) ** 2) > 0.75


def sh_pyramid(r, dx, h):
    # hangs from a short stretch of ceiling and widens to the full board
    return dx <= 2 + 6.0 * r / max(1, h - 1) + 0.01


SHAPES = {
    'full': sh_full, 'vee': sh_vee, 'heart': sh_heart, 'diamond': sh_diamond,
    'cup': sh_cup, 'hourglass': sh_hourglass, 'towers': sh_towers,
    'waves': sh_waves, 'arch': sh_arch, 'pyramid': sh_pyramid,
}


# ----------------------------------------------------------------- colours
# A scheme gives the palette index of cell (r, c) for n colours.

def sc_bands(r, c, n):
    # two-row bands, the middle of each band set off from its two ends;
    # with four colours or more the ends never match a neighbouring band
    side = 1 if dxof(r, c) >= 5 else 0
    return (r // 2 + side * (2 if n >= 4 else 1)) % n


def sc_vstripes(r, c, n):
    # three stripes from the middle out, shifting colour every four rows
    return (dxof(r, c) // 3 + r // 4) % n


def sc_chevron(r, c, n):
    return ((r + dxof(r, c) // 2) // 2) % n


def sc_rings(r, c, n):
    x = xpos(r, c) - 9
    y = (r - 3) * 1.73
    return int(math.hypot(x, y) / 3.2) % n


def sc_blocks(r, c, n):
    return (r // 2 + dxof(r, c) // 3) % n


def sc_sides(r, c, n):
    x = xpos(r, c)
    side = 0 if x < 8 else (2 if x > 10 else 1)
    return (r // 3 + side) % n


SCHEMES = {
    'bands': sc_bands, 'vstripes': sc_vstripes, 'chevron': sc_chevron,
    'rings': sc_rings, 'blocks': sc_blocks, 'sides': sc_sides,
}


# ------------------------------------------------------------------ levels
# How the levels grow harder:
# - colours: 3 on levels 1-5, 4 on 6-20, 5 on 21-35, 6 on 36-44 and the
#   short boards up to 62, 7 on every board deeper than 20 rows (below row
#   20 the launcher deals all seven colours, so the board carries all seven)
# - height: 9-20 rows up to level 44, then score boards grow to 70 rows;
#   key boards stay within 28 rows and clock boards within 36, so that both
#   can be finished before the creeping board reaches the dead line
# - new pieces, one every few levels: air 4, key 5, coin 6, wood 7,
#   rainbow 8, mystery 9, treasure box 10, split 12, dye 14, dual 16,
#   left and right lasers 18, stone 22, rise and fall signs 24, death
#   sign 27, rotating laser 31, timer 33, nest 36, iron 38, virus 41 (the
#   order of the first-show hints),
#   black hole 44, swap devices 47, diamond 51; later levels mix them
# - boss levels (3, 10, 15, ..., 110) always have a score target, so the
#   boss swims in at half the target, and never a clock
# - key levels keep the key in the middle of the top row inside a fort of
#   walls (plain bubbles on level 5) with a channel of bubbles to dig up
# - the cup and the arch hang their legs from the roof alone: a shot into
#   the hollow drops a whole leg, which on a short score board is the win
#   (so levels 23, 25, 34, 35 and 43 have open shapes instead), and the
#   diamond hangs from a neck of two bubbles that a rotating laser's beam
#   can cut (so level 31 is a full board)
# (level, rows, shape, scheme, colours, target, limit, overlays)
# target: 'score' or 'key'; limit: 'none', 'shots' or 'time'.
# Overlays, applied in order:
#   ('fort', wall)            key in the middle of the ceiling, guarded by two
#                             walls of the given code down to row 2 + depth
#   ('fort', wall, depth)
#   (code, rows, dxs)         put code at every filled cell of those rows whose
#                             distance from the middle line (in half cells,
#                             read as whole steps: 0-1 middle, 2-3 next,
#                             ... 8 the edge) is in dxs; rows may be
#                             negative, counted from the bottom
#   ('joints',)               on a tall board, fill the two rows above each
#                             repeat of the shape, so the board below hangs
#                             from a whole row and not from a few bubbles
# Boards taller than 24 rows repeat their shape every `seg` rows and keep a
# spine down the middle, so every row still hangs from the one above it.

E = [0, 2, 4, 6, 8]      # all distances of an even row
O = [1, 3, 5, 7]         # all distances of an odd row


def every(start, stop, step):
    return list(range(start, stop, step))


LEVELS = [
    # --- area 1: the shallows -------------------------------------------
    (1, 9, 'full', 'bands', 3, 'score', 'none', []),
    (2, 10, 'full', 'blocks', 3, 'score', 'shots', []),
    (3, 10, 'full', 'bands', 3, 'score', 'none', []),
    (4, 9, 'heart', 'rings', 3, 'score', 'shots', [('A', [5, 7], [1, 3])]),
    (5, 11, 'full', 'bands', 3, 'key', 'none', [('fort', 'P', 4)]),
    (6, 12, 'full', 'rings', 3, 'score', 'shots', [('C', [-3], [4])]),
    (7, 12, 'arch', 'bands', 4, 'key', 'shots', [('fort', 'W1', 5)]),
    (8, 10, 'full', 'rings', 4, 'score', 'shots', [('R', [6], [2]), ('R', [9], [1])]),
    (9, 10, 'hourglass', 'chevron', 4, 'score', 'shots', [('M', [3, 8], [4])]),
    (10, 13, 'full', 'blocks', 4, 'score', 'shots', [('B', [7], [0]), ('C', [9], [5])]),
    # --- area 2: the reef ----------------------------------------------
    (11, 11, 'vee', 'chevron', 4, 'key', 'none', [('fort', 'W1', 3), ('A', [8], [1])]),
    (12, 13, 'full', 'bands', 4, 'score', 'shots', [('S', [7, 9], [3, 7]), ('S', [10], [0])]),
    (13, 13, 'heart', 'rings', 4, 'score', 'shots', [('R', [5], [4]), ('C', [8], [1, 3])]),
    (14, 14, 'diamond', 'blocks', 4, 'key', 'shots', [('fort', 'W1', 6), ('D', [9], [0, 2])]),
    (15, 12, 'full', 'vstripes', 4, 'score', 'shots', [('S', [8, 10], [1, 5])]),
    (16, 14, 'full', 'chevron', 4, 'score', 'none', [('U', [4, 6], [5, 7]), ('U', [9], [6])]),
    (17, 11, 'towers', 'bands', 4, 'key', 'time', [('fort', 'W1', 6), ('M', [9], [6])]),
    (18, 15, 'hourglass', 'rings', 4, 'score', 'shots', [('LR', [4, 10], [8]), ('LL', [6], [7])]),
    (19, 13, 'waves', 'blocks', 4, 'score', 'time', [('D', [5], [3]), ('S', [8], [0, 6])]),
    (20, 13, 'full', 'bands', 4, 'score', 'shots', [('U', [7], [2, 6]), ('R', [10], [1])]),
    # from here on score boards keep their lasers near the middle, firing
    # outwards: a beam from the edge empties its whole row, and all of the
    # board below that row falls with the shot that fired it
    (21, 15, 'heart', 'chevron', 5, 'key', 'shots', [('fort', 'W1', 6), ('LR', [8], [7])]),
    (22, 15, 'full', 'rings', 5, 'score', 'none', [('W2', [5], [6, 8]), ('W2', [10], [4])]),
    (23, 16, 'towers', 'bands', 5, 'score', 'time', [('C', [6], [3, 7]), ('B', [9], [0])]),
    (24, 16, 'diamond', 'vstripes', 5, 'key', 'shots', [('fort', 'W2', 6), ('G+', [11], [2]), ('G-', [13], [1])]),
    (25, 16, 'waves', 'blocks', 5, 'score', 'shots', [('S', [9], [1, 5]), ('D', [12], [4])]),
    (26, 16, 'towers', 'rings', 5, 'score', 'time', [('A', [4], [1, 7]), ('G+', [10], [0]), ('G-', [6], [6])]),
    (27, 16, 'arch', 'chevron', 5, 'score', 'shots', [('GX', [9], [6])]),
    (28, 17, 'hourglass', 'bands', 5, 'key', 'none', [('fort', 'W2', 6), ('U', [12], [2, 6])]),
    (29, 17, 'waves', 'vstripes', 5, 'score', 'time', [('LR', [6], [0]), ('LL', [9], [0]), ('M', [4], [4])]),
    (30, 17, 'full', 'rings', 5, 'score', 'none', [('S', [12], [4]), ('W2', [6], [8])]),
    # --- area 3: the kelp forest -----------------------------------------
    (31, 17, 'full', 'blocks', 5, 'score', 'shots', [('LX', [8], [0]), ('LX', [12], [3])]),
    (32, 18, 'heart', 'bands', 5, 'key', 'shots', [('fort', 'W2', 7), ('LX', [10], [7])]),
    (33, 18, 'full', 'chevron', 5, 'score', 'time', [('T', [8], [4]), ('G+', [13], [1])]),
    (34, 18, 'waves', 'rings', 5, 'score', 'shots', [('G+', [7], [3]), ('G-', [5], [6]), ('C', [9], [0, 2])]),
    (35, 18, 'full', 'vstripes', 5, 'score', 'shots', [('D', [5], [6]), ('D', [12], [7]), ('W2', [3], [0])]),
    (36, 18, 'towers', 'blocks', 6, 'score', 'shots', [('N', [14], [6]), ('S', [11], [1])]),
    (37, 19, 'waves', 'bands', 6, 'key', 'time', [('fort', 'W2', 7), ('N', [12], [6])]),
    (38, 19, 'full', 'rings', 6, 'score', 'shots', [('W3', [6], [5, 7]), ('W3', [12], [0]), ('LR', [9], [0])]),
    (39, 19, 'hourglass', 'chevron', 6, 'key', 'shots', [('fort', 'W3', 7), ('LL', [13], [7]), ('LR', [13], [5])]),
    (40, 19, 'heart', 'blocks', 6, 'score', 'shots', [('T', [12], [2]), ('R', [8], [4])]),
    (41, 20, 'diamond', 'vstripes', 6, 'score', 'shots', [('V', [14], [1])]),
    (42, 20, 'vee', 'bands', 6, 'key', 'none', [('fort', 'W3', 8), ('GX', [14], [2])]),
    (43, 20, 'towers', 'rings', 6, 'score', 'time', [('S', [6], [5]), ('D', [9], [2]), ('U', [4], [7])]),
    (44, 20, 'arch', 'chevron', 6, 'score', 'shots', [('H', [6], [6]), ('W2', [4], [0])]),
    (45, 24, 'full', 'blocks', 7, 'score', 'shots', [('W2', [8, 16], [6]), ('LX', [12], [0])]),
    (46, 20, 'towers', 'bands', 6, 'key', 'shots', [('fort', 'W2', 8), ('V', [15], [7])]),
    (47, 20, 'waves', 'rings', 6, 'score', 'time', [('X1', [6], [4]), ('X2', [10], [1]), ('N', [11], [6])]),
    (48, 26, 'heart', 'chevron', 7, 'score', 'shots', [('joints',), ('T', [20], [2]), ('LR', [10], [0]), ('LL', [16], [0])]),
    (49, 20, 'hourglass', 'vstripes', 6, 'key', 'time', [('fort', 'W3', 8), ('H', [13], [6])]),
    (50, 28, 'full', 'bands', 7, 'score', 'shots', [('W1', [6], [0, 8]), ('W2', [14], [3, 7]), ('W3', [21], [4])]),
    # --- area 4: the wreck -----------------------------------------------
    # the boss boards of 55, 60 and 65 stay under thirty rows: a shot that
    # lands below the twentieth row leaves the launcher dealing every colour,
    # and with the boss throwing as well a taller board was a wall
    (51, 20, 'diamond', 'rings', 6, 'key', 'shots', [('fort', 'W4', 8), ('D', [14], [1])]),
    (52, 30, 'full', 'blocks', 7, 'score', 'shots', [('W3', every(6, 30, 8), [6]), ('LR', every(9, 30, 8), [0])]),
    (53, 20, 'vee', 'chevron', 6, 'score', 'time', [('V', [12], [1]), ('D', [7], [4])]),
    (54, 24, 'diamond', 'bands', 7, 'key', 'shots', [('fort', 'W3', 9), ('G+', [16], [3]), ('G-', [20], [2])]),
    (55, 26, 'heart', 'vstripes', 7, 'score', 'shots', [('joints',), ('T', [12, 20], [2])]),
    (56, 20, 'arch', 'rings', 6, 'score', 'time', [('N', [10], [6]), ('H', [5], [0])]),
    (57, 24, 'heart', 'chevron', 7, 'key', 'none', [('fort', 'W4', 9), ('GX', [15], [2])]),
    (58, 20, 'pyramid', 'blocks', 6, 'score', 'shots', [('S', [8, 12], [1]), ('C', [16], [6]), ('B', [5], [0])]),
    (59, 36, 'waves', 'bands', 7, 'score', 'time', [('joints',), ('V', [30], [1]), ('LR', every(8, 36, 9), [0])]),
    (60, 26, 'full', 'rings', 7, 'score', 'shots', [('W1', [8], E), ('W2', [16], [2, 6]), ('W3', [24], [4])]),
    (61, 24, 'diamond', 'rings', 7, 'key', 'shots', [('fort', 'W3', 10), ('T', [-4], [1])]),
    (62, 20, 'hourglass', 'chevron', 6, 'score', 'shots', [('U', [4, 14], [5]), ('R', [9], [0]), ('M', [6], [6])]),
    (63, 34, 'full', 'blocks', 7, 'score', 'time', [('W3', every(7, 34, 10), [8]), ('LX', every(12, 34, 10), [0])]),
    (64, 26, 'heart', 'bands', 7, 'key', 'shots', [('fort', 'W4', 10), ('N', [18], [5])]),
    (65, 28, 'pyramid', 'rings', 7, 'score', 'shots', [('S', every(10, 28, 8), [1]), ('D', every(14, 28, 8), [0])]),
    (66, 36, 'full', 'chevron', 7, 'score', 'time', [('G+', [28], [1]), ('GX', [18], [4]), ('V', [-3], [6])]),
    (67, 26, 'towers', 'vstripes', 7, 'key', 'shots', [('fort', 'W2', 10), ('H', [14], [6])]),
    (68, 40, 'waves', 'blocks', 7, 'score', 'shots', [('joints',), ('T', [30], [1]), ('D', every(8, 40, 8), [5])]),
    (69, 22, 'arch', 'bands', 7, 'key', 'time', [('fort', 'W3', 10), ('LR', [6], [8]), ('LL', [6], [7])]),
    # a nest breeds from the moment it comes into view: this one waits above
    # the first screen, so the boss and the nest do not press at once
    (70, 40, 'full', 'rings', 7, 'score', 'none', [('W2', every(6, 40, 8), [8]), ('N', [22], [4])]),
    # --- area 5: the trench ----------------------------------------------
    # boss boards here keep their walls sparse: the boss's own bubbles are
    # the pressure, and a wall every few rows on top of them is a wall
    (71, 44, 'cup', 'chevron', 7, 'score', 'shots', [('S', every(10, 44, 9), [4])]),
    (72, 19, 'diamond', 'vstripes', 7, 'key', 'shots', [('fort', 'W4', 11), ('V', [-3], [1])]),
    (73, 36, 'towers', 'blocks', 7, 'score', 'time', [('D', every(9, 36, 12), [1]), ('S', every(15, 36, 12), [6]), ('U', every(12, 36, 12), [3])]),
    (74, 20, 'vee', 'bands', 7, 'key', 'shots', [('fort', 'W3', 9), ('GX', [14], [2])]),
    (75, 44, 'arch', 'rings', 7, 'score', 'shots', [('T', [34], [6]), ('W3', every(12, 44, 16), [4])]),
    (76, 36, 'towers', 'chevron', 7, 'score', 'time', [('LR', every(6, 36, 8), [0]), ('W3', every(10, 36, 8), [7])]),
    (77, 19, 'hourglass', 'vstripes', 7, 'key', 'none', [('fort', 'W4', 11), ('N', [16], [2])]),
    (78, 52, 'arch', 'blocks', 7, 'score', 'shots', [('H', every(12, 52, 12), [6]), ('C', every(8, 52, 12), [0])]),
    (79, 20, 'arch', 'bands', 7, 'key', 'time', [('fort', 'W3', 15), ('V', [-4], [6])]),
    (80, 48, 'towers', 'rings', 7, 'score', 'shots', [('W1', [10], [0, 8]), ('LX', [20], [4]), ('T', [40], [2])]),
    (81, 54, 'cup', 'chevron', 7, 'score', 'shots', [('G+', every(14, 54, 12), [1]), ('G-', every(20, 54, 12), [6])]),
    (82, 19, 'heart', 'vstripes', 7, 'key', 'shots', [('fort', 'W4', 11), ('T', [-4], [1])]),
    (83, 36, 'towers', 'blocks', 7, 'score', 'time', [('V', [-4], [1]), ('N', [26], [6]), ('D', every(12, 36, 10), [4])]),
    (84, 18, 'vee', 'bands', 7, 'key', 'shots', [('fort', 'W3', 10), ('LX', [16], [2])]),
    (85, 50, 'arch', 'rings', 7, 'score', 'shots', [('W2', every(8, 50, 16), [7]), ('S', every(12, 50, 8), [0])]),
    (86, 36, 'towers', 'chevron', 7, 'score', 'time', [('U', every(10, 36, 8), [5]), ('M', every(14, 36, 8), [4])]),
    (87, 20, 'towers', 'vstripes', 7, 'key', 'shots', [('fort', 'W4', 12), ('GX', [-4], [1])]),
    (88, 58, 'cup', 'blocks', 7, 'score', 'shots', [('T', [46, 52], [6]), ('LR', every(9, 58, 12), [0])]),
    (89, 18, 'arch', 'rings', 7, 'key', 'time', [('fort', 'W3', 10), ('N', [16], [6]), ('V', [-4], [1])]),
    (90, 54, 'arch', 'bands', 7, 'score', 'shots', [('W3', every(8, 54, 20), [8]), ('W1', every(18, 54, 20), [0, 8]), ('LX', [40], [3])]),
    # --- area 6: the abyss -----------------------------------------------
    (91, 60, 'diamond', 'vstripes', 7, 'score', 'shots', [('S', every(10, 60, 10), [1]), ('D', every(15, 60, 10), [6])]),
    (92, 20, 'diamond', 'chevron', 7, 'key', 'shots', [('fort', 'W4', 11), ('T', [-3], [0])]),
    (93, 36, 'arch', 'blocks', 7, 'score', 'time', [('V', [-4], [6]), ('H', every(14, 36, 14), [1])]),
    (94, 20, 'heart', 'rings', 7, 'key', 'shots', [('fort', 'W3', 12), ('GX', [16], [2]), ('N', [-6], [1])]),
    (95, 60, 'cup', 'bands', 7, 'score', 'shots', [('W2', every(10, 60, 20), [7]), ('T', [50], [0])]),
    (96, 36, 'waves', 'sides', 7, 'score', 'time', [('LR', every(7, 36, 9), [0]), ('LL', every(11, 36, 9), [0]), ('V', [-4], [4])]),
    (97, 20, 'vee', 'vstripes', 7, 'key', 'none', [('fort', 'W4', 12), ('N', [18], [2])]),
    (98, 62, 'cup', 'chevron', 7, 'score', 'shots', [('T', [54], [6]), ('S', every(10, 62, 12), [1]), ('U', every(16, 62, 12), [6])]),
    (99, 20, 'arch', 'blocks', 7, 'key', 'time', [('fort', 'W3', 15), ('V', [-4], [6]), ('LX', [16], [1])]),
    (100, 64, 'towers', 'rings', 7, 'score', 'shots', [('W1', [10, 40], [0, 8]), ('W3', [25, 55], [4]), ('T', [58], [2])]),
    (101, 64, 'cup', 'sides', 7, 'score', 'shots', [('G-', every(16, 64, 12), [6]), ('G+', every(22, 64, 12), [1]), ('D', every(12, 64, 12), [4])]),
    (102, 20, 'heart', 'bands', 7, 'key', 'shots', [('fort', 'W4', 12), ('V', [-3], [1]), ('T', [-6], [2])]),
    (103, 36, 'arch', 'chevron', 7, 'score', 'time', [('N', [22, 30], [6]), ('LX', every(14, 36, 12), [1])]),
    (104, 20, 'diamond', 'vstripes', 7, 'key', 'shots', [('fort', 'W3', 14), ('GX', [17], [2])]),
    (105, 66, 'arch', 'blocks', 7, 'score', 'shots', [('W3', every(9, 66, 20), [7]), ('V', [36], [4]), ('R', every(14, 66, 10), [0])]),
    (106, 36, 'towers', 'rings', 7, 'score', 'time', [('T', [-4], [1]), ('M', every(12, 36, 10), [4]), ('U', every(16, 36, 10), [5])]),
    (107, 20, 'hourglass', 'sides', 7, 'key', 'shots', [('fort', 'W4', 13), ('N', [18], [1])]),
    (108, 68, 'towers', 'chevron', 7, 'score', 'shots', [('H', every(14, 68, 14), [6]), ('T', [62], [1]), ('LR', every(9, 68, 14), [0])]),
    (109, 20, 'arch', 'bands', 7, 'key', 'time', [('fort', 'W4', 14), ('V', [-4], [6]), ('T', [-6], [1])]),
    (110, 70, 'towers', 'rings', 7, 'score', 'shots', [('W2', every(8, 70, 20), [8]), ('W3', every(18, 70, 20), [4]), ('T', [44], [6]), ('V', [30], [1])]),
]

BOSS_LEVELS = {3} | {n for n in range(10, 111, 5)}


# From this level on a key board keeps the height and the depth of walls
# its line gives: each was played with the autoplayer until digging to the
# key took about twenty shots without the board becoming a wall among its
# neighbours, and none is taller than twenty rows, so the launcher deals
# only the colours on the board.
OWN_KEY_DEPTH = 71


def key_board(entry):
    """Key boards are dug, not cleared: with scattered colours a deep fort
    on a tall board is out of reach before the board comes down, so their
    height and the depth of their walls grow slowly with the area."""
    level, rows, shape, scheme, ncol, goal, limit, overlays = entry
    if goal != 'key' or level >= OWN_KEY_DEPTH:
        return entry
    area = 0 if level <= 10 else 1 if level <= 30 else 2 if level <= 50 else 3 if level <= 70 else 4 if level <= 90 else 5
    # the last two areas dig deeper: a key there takes twenty shots or more
    deep = 2 if area >= 4 else 0
    rows = min(rows, 12 + area + deep)
    depth_cap = 4 + area + deep
    fitted = []
    for ov in overlays:
        if ov[0] == 'fort':
            depth = min(ov[2] if len(ov) > 2 else 6, depth_cap)
            fitted.append(('fort', ov[1], depth))
        else:
            code, rlist, dxs = ov
            # pieces given from the bottom keep their place; others must stay on the board
            kept = [r for r in rlist if r < 0 or r < rows]
            if kept:
                fitted.append((code, kept, dxs))
    return (level, rows, shape, scheme, ncol, goal, limit, fitted)


# Shapes that hang from a narrow neck drop everything below it with one shot
# near the neck; on a score level that one shot is the whole game, so there
# the open shapes stand in for them.
SCORE_SHAPES = {'heart': 'waves', 'vee': 'cup', 'hourglass': 'towers', 'pyramid': 'arch'}


def score_board(entry):
    level, rows, shape, scheme, ncol, goal, limit, overlays = entry
    if goal != 'score':
        return entry
    return (level, rows, SCORE_SHAPES.get(shape, shape), scheme, ncol, goal, limit, overlays)


LEVELS = [score_board(key_board(e)) for e in LEVELS]


# ------------------------------------------------------------- building

def palette_for(level, ncol, required):
    """The level's colours: those its special pieces need first, then the
    colours in joining order, starting a little further on each level so
    neighbouring levels do not look alike."""
    pal = [c for c in COLOUR_ORDER if c in required]
    k = (level * 2) % len(COLOUR_ORDER)
    order = COLOUR_ORDER[k:] + COLOUR_ORDER[:k] if ncol < 7 else COLOUR_ORDER
    for c in order:
        if len(pal) >= ncol:
            break
        if c not in pal:
            pal.append(c)
    return pal


def implied_colours(overlays):
    """Special pieces carry their variant where a colour would be; the
    launcher counts that variant as a colour seen on the board."""
    out = set()
    for ov in overlays:
        if ov[0] == 'fort':
            out.add(4)
            if ov[1] in FIXED:
                out.add(FIXED[ov[1]][1])
            continue
        code = ov[0]
        if code in FIXED and code not in ('R', 'M', '.'):
            out.add(FIXED[code][1])
    return out


def cell_hash(level, r, c):
    """A fixed pseudo-random number per cell: the same board on every run."""
    x = (level * 73856093) ^ (r * 19349663) ^ (c * 83492791)
    x = (x ^ (x >> 13)) * 0x5bd1e995 & 0xffffffff
    return x ^ (x >> 15)


# Percent of cells given a colour of their own on levels 4 to 20. A new
# player aims about twice as long as the autoplayer (three seconds a shot),
# and on a board of scattered cells such a player is still making small
# groups when the creep brings the board to the dead line; bigger patches of
# one colour let each shot take enough of the board to keep ahead of it.
FIRST_SCATTER = {4: 25, 5: 40, 6: 20, 7: 40, 8: 25, 9: 40, 10: 40, 11: 40, 12: 55, 15: 15, 16: 40,
                 17: 25, 19: 25, 20: 15}


def scatter_share(level):
    """Percent of cells given a colour of their own: few on the first
    levels, whose bands teach the game, more later on."""
    return 10 if level <= 3 else FIRST_SCATTER.get(level, 70)


def colour_cap(level):
    """At most this many colours by area: with the cells scattered, seven
    colours leave too few groups to make before the board comes down."""
    return 4 if level <= 30 else 5 if level <= 90 else 6


def build(entry):
    level, rows, shape, scheme, ncol, goal, limit, overlays = entry
    ncol = min(ncol, colour_cap(level))
    pal = palette_for(level, ncol, implied_colours(overlays))
    ncol = len(pal)
    shp = SHAPES[shape]
    sch = SCHEMES[scheme]
    tall = rows > 24
    seg = 0
    if tall:
        nseg = max(2, round(rows / 14.0))
        seg = int(math.ceil(rows / float(nseg)))
    grid = [[EMPTY] * COLS for _ in range(rows)]
    colour = [[pal[sch(r, c, ncol)] for c in range(COLS)] for r in range(rows)]
    # Broad bands of one colour let a single shot near the ceiling drop the
    # whole board; scattering part of the cells breaks them into patches.
    share = scatter_share(level)
    for r in range(rows):
        for c in range(COLS):
            h = cell_hash(level, r, c)
            if h % 100 < share:
                colour[r][c] = pal[(h // 100) % ncol]
    for r in range(rows):
        for c in range(COLS):
            dx = dxof(r, c)
            if dx > 8:
                continue  # ninth cell of an odd row: keeps the board symmetric
            if tall:
                filled = shp(r % seg, dx, seg) or dx <= 1 or (r % seg) < 1
            else:
                filled = shp(r, dx, rows)
            if filled:
                grid[r][c] = (0, colour[r][c])

    def put(r, c, code):
        if code in FIXED:
            grid[r][c] = FIXED[code]
        elif code == 'U':
            a = colour[r][c]
            b = pal[(pal.index(a) + 1) % ncol]
            grid[r][c] = (4, a, b)
        else:
            grid[r][c] = (COLOURED[code], colour[r][c])

    for ov in overlays:
        if ov[0] == 'joints':
            # shapes whose lower edge is ragged (waves, arches) hang the next
            # repeat from a handful of cells: one bomb there drops it all
            for start in range(seg, rows, seg) if tall else ():
                for r in range(start - 2, start):
                    for c in range(COLS):
                        if dxof(r, c) <= 8 and grid[r][c] == EMPTY:
                            grid[r][c] = (0, colour[r][c])
            continue
        if ov[0] == 'fort':
            wall = ov[1]
            depth = ov[2] if len(ov) > 2 else 6
            put(0, 4, 'K')
            for r in range(0, min(rows, depth + 1)):
                for c in range(COLS):
                    dx = dxof(r, c)
                    if (r % 2 == 0 and dx == 4) or (r % 2 == 1 and dx == 5):
                        put(r, c, wall)
                    elif dx < 4 and grid[r][c] == EMPTY and not (r == 0 and c == 4):
                        grid[r][c] = (0, colour[r][c])
            continue
        code, rlist, dxs = ov
        for r in rlist:
            rr = r if r >= 0 else rows + r
            if not 0 <= rr < rows:
                raise SystemExit('level %d: overlay row %d outside the board' % (level, r))
            hit = False
            # distances are read as steps from the middle (dx // 2), so the
            # same list works on even and odd rows
            steps = {min(d // 2, 3 if rr % 2 else 4) for d in dxs}
            filled = [c for c in range(COLS) if grid[rr][c] != EMPTY]
            for s in steps:
                # a step the shape leaves empty on this row moves to the
                # nearest filled step, so an 'edge' piece sits at the edge
                near = sorted({abs(dxof(rr, c) // 2 - s) for c in filled})
                for c in filled:
                    if near and abs(dxof(rr, c) // 2 - s) == near[0]:
                        put(rr, c, code)
                        hit = True
            if not hit:
                raise SystemExit('level %d: overlay %s on row %d matches no cell' % (level, code, rr))
    return grid, pal


# ------------------------------------------------------ targets and limits

SCORING_KINDS = {0, 2, 3, 4, 16}


def count_scoring(grid):
    n = 0
    for row in grid:
        for cell in row:
            if cell[1] != 0 and cell[0] in SCORING_KINDS and not (cell[0] == 0 and cell[1] == 8):
                n += 1
    return n


def count_key_path(grid):
    """Bubbles in the middle channel that must go before a shot can climb
    to the key; only rows laid out together with the key count."""
    n = 0
    for r, row in enumerate(grid):
        for c, cell in enumerate(row):
            if cell[1] != 0 and dxof(r, c) <= 3:
                n += 1
    return n


def count_walls(grid):
    return sum(1 for row in grid for cell in row if cell[0] == 6 and cell[1] != 0)


def round_to(v, step):
    return int(step * round(float(v) / step))


def lerp(a, b, t):
    return a + (b - a) * t


def level_numbers(level, grid, goal, limit):
    """Header values: (limit amount, limit type, target, basic score)."""
    t = (level - 1) / 109.0
    scoring = count_scoring(grid)
    ltype = {'none': 0, 'time': 1, 'shots': 2}[limit]
    if goal == 'score':
        # share of the board's plain worth (100 a bubble) the target asks for;
        # falling bubbles pay far more, so this leaves a wide margin
        share = lerp(0.30, 0.62, t)
        target = max(1000, round_to(share * 100 * scoring, 100))
        # three stars when the target is met before this share of the
        # bubbles has gone (generous early on, tighter later)
        ratio = share * lerp(1.35, 1.05, t)
        basic = max(100, round_to(target / ratio, 10))
        shots_needed = target / lerp(260.0, 300.0, t) + 4
        # a limit leaves room for the bonus that lifts a win to three stars
        bonus_room = math.sqrt(0.35 * target / 100.0)
    else:
        target = 0
        path = count_key_path(grid[:40])
        shots_needed = path / 2.2 + 5
        bonus_room = 4
        walls = count_walls(grid[:40])
        f = 0.5 if level <= 2 else 0.9 if level <= 5 else 1.05 if level <= 14 else 1.15 if level <= 29 else 1.25
        left = max(6, walls + 4)  # bubbles surely left hanging when the key goes
        basic = max(500, round_to(100 * left * (left + 1) / 2 * 0.8 / f, 100))
    slack = lerp(1.55, 1.25, t)
    if ltype == 2:
        amount = int(math.ceil(shots_needed * slack + bonus_room))
    elif ltype == 1:
        per_shot = lerp(4.5, 3.6, t)
        amount = round_to(shots_needed * per_shot * slack + 2.5 * bonus_room + 10, 5)
    else:
        amount = 0
    return amount, ltype, target, basic


# ----------------------------------------------------------------- output

def cell_text(cell):
    if cell[1] == 0:
        return '0|0'
    return '|'.join(str(v) for v in cell)


# The numbers the autoplayer tuned (tools/levelgen/tune.py writes them):
# level -> [limit amount, target, basic score, colours]. A level missing
# there keeps the numbers worked out from its board; the colour count, when
# given, replaces the one in LEVELS (fewer colours where the board proved
# too hard).
TUNED_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'tuned.json')
# Calibration: score levels get a target no run reaches and no level gets a
# limit, so the autoplayer plays each board as long as it lasts.
CALIBRATION_TARGET = 99999999


def tuned_numbers():
    if not os.path.exists(TUNED_FILE):
        return {}
    with open(TUNED_FILE) as f:
        return {int(k): v for k, v in json.load(f).items()}


def with_colours(entry, tuned):
    """The entry with the tuned colour count, if there is one."""
    t = (tuned or {}).get(entry[0])
    if t and len(t) > 3 and t[3]:
        return entry[:4] + (t[3],) + entry[5:]
    return entry


def level_text(entry, tuned=None, calibrate=False):
    entry = with_colours(entry, tuned)
    level, rows, shape, scheme, ncol, goal, limit, overlays = entry
    grid, pal = build(entry)
    amount, ltype, target, basic = level_numbers(level, grid, goal, limit)
    if tuned and level in tuned and not calibrate:
        amount, target, basic = tuned[level][:3]
    if calibrate:
        amount, ltype = 0, 0
        if goal == 'score':
            target = CALIBRATION_TARGET
    lines = [
        'Coralune level %d' % level,
        'limit,limit type,target,rows,basic score',
        '%d,%d,%d,%d,%d' % (amount, ltype, target, rows, basic),
        'row,c1,c2,c3,c4,c5,c6,c7,c8,c9',
        'cell = kind|colour or kind|colour|second colour; 0|0 is empty',
    ]
    for r in range(rows):
        lines.append(','.join([str(r + 1)] + [cell_text(grid[r][c]) for c in range(COLS)]))
    return '\n'.join(lines) + '\n'


GLYPH = {(8, 1): 'a', (8, 2): '$', (8, 3): 'b', (8, 4): 'K', (0, 9): '*', (0, 8): '?',
         (6, 1): '#', (6, 2): '%', (6, 3): '=', (6, 4): '@', (7, 1): '^', (7, 2): 'v',
         (7, 3): 'x', (9, 1): '<', (9, 2): '>', (9, 3): 'o', (11, 1): 's', (11, 2): 'S',
         (11, 3): '0'}
KIND_MARK = {2: 's', 3: 'd', 4: 'u', 5: 'n', 15: 'v', 16: 't'}


def picture(entry):
    grid, pal = build(entry)
    out = []
    for r, row in enumerate(grid):
        s = ' ' if r % 2 else ''
        for cell in row:
            if cell[1] == 0:
                g = ' .'
            elif (cell[0], cell[1]) in GLYPH:
                g = ' ' + GLYPH[(cell[0], cell[1])]
            elif cell[0] == 0:
                g = ' ' + str(cell[1])
            else:
                g = KIND_MARK.get(cell[0], '?') + str(cell[1])
            s += g
        out.append('%3d %s' % (r, s))
    return '\n'.join(out)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument('--out', default=None, help='output folder (default assets/csv of the repository)')
    ap.add_argument('--show', type=int, default=0, help='print one level as a picture and stop')
    ap.add_argument('--calibrate', action='store_true',
                    help='write the boards for tuning: unreachable score targets, no limits')
    args = ap.parse_args()
    tuned = tuned_numbers()
    by_level = {e[0]: e for e in LEVELS}
    if sorted(by_level) != list(range(1, 111)):
        raise SystemExit('the table must hold levels 1 to 110 exactly once')
    if args.show:
        e = by_level[args.show]
        print(level_text(e, tuned_numbers()).split('\n')[2])
        print(picture(e))
        return
    out = args.out or os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'assets', 'csv')
    os.makedirs(out, exist_ok=True)
    for n in range(1, 111):
        with open(os.path.join(out, 'level_%d.csv' % n), 'w', newline='\n') as f:
            f.write(level_text(by_level[n], tuned, args.calibrate))
    print('wrote 110 levels to %s' % os.path.normpath(out))


if __name__ == '__main__':
    sys.exit(main())
