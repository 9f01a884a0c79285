#!/usr/bin/env python3
"""Writes docs/levels.md and docs/levels.png from the level tables and an
autoplayer report (coralune --autoplay 1-110 --seeds N --json FILE).

    python3 tools/levelgen/report.py REPORT.json [--csv assets/csv] [--out docs]

The picture is drawn here, pixel by pixel, and written as PNG with zlib:
win rate, median shots to a win and the share of wins with three stars,
level by level.
"""

import argparse
import json
import os
import statistics
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import tune  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, '..', '..'))
BOSS_LEVELS = {3} | set(range(10, 111, 5))
AREAS = ((1, 10), (11, 30), (31, 50), (51, 70), (71, 90), (91, 110))

KIND_NAMES = {
    (0, 8): 'mystery', (0, 9): 'rainbow', 2: 'split', 3: 'dye', 4: 'dual', 5: 'nest',
    (6, 1): 'wood', (6, 2): 'stone', (6, 3): 'iron', (6, 4): 'diamond',
    (7, 1): 'rise sign', (7, 2): 'fall sign', (7, 3): 'death sign',
    (8, 1): 'air', (8, 2): 'coin', (8, 3): 'box', (8, 4): 'key',
    (9, 1): 'left laser', (9, 2): 'right laser', (9, 3): 'rotating laser',
    (11, 1): 'swap', (11, 2): 'multiple swap', (11, 3): 'black hole',
    15: 'virus', 16: 'timer',
}


def read_table(path):
    with open(path) as f:
        lines = f.read().split('\n')
    head = [int(x) for x in lines[2].split(',')[:5]]
    kinds, colours = [], set()
    for line in lines[5:]:
        if not line.strip():
            continue
        for cell in line.split(',')[1:10]:
            v = [int(x) for x in cell.split('|')]
            if v[1] == 0:
                continue
            name = KIND_NAMES.get((v[0], v[1])) or KIND_NAMES.get(v[0])
            if v[0] == 0 and v[1] <= 7:
                colours.add(v[1])
            if name and name not in kinds:
                kinds.append(name)
    return {'limit': head[0], 'limitType': head[1], 'target': head[2], 'rows': head[3], 'basic': head[4],
            'kinds': kinds, 'colours': len(colours)}


# ------------------------------------------------------------------ picture

FONT = {  # 3 x 5 pixels
    '0': '111101101101111', '1': '010110010010111', '2': '111001111100111', '3': '111001111001111',
    '4': '101101111001001', '5': '111100111001111', '6': '111100111101111', '7': '111001001001001',
    '8': '111101111101111', '9': '111101111001111', '%': '101001010100101', ' ': '000000000000000',
    'A': '010101111101101', 'B': '110101110101110', 'D': '110101101101110', 'E': '111100110100111',
    'H': '101101111101101', 'I': '111010010010111', 'L': '100100100100111', 'M': '101111111101101',
    'N': '110101101101101', 'O': '111101101101111', 'R': '110101110101101', 'S': '111100111001111',
    'T': '111010010010010', 'V': '101101101101010', 'W': '101101111111101', 'Y': '101101010010010',
    '3': '111001111001111', '*': '000101010101000', 'U': '101101101101111', 'G': '111100101101111',
    'C': '111100100100111', 'P': '111101111100100', 'F': '111100110100100', 'K': '101110100110101',
}


class Canvas:
    def __init__(self, w, h, bg=(255, 255, 255)):
        self.w, self.h = w, h
        self.px = [bytearray(bytes(bg) * w) for _ in range(h)]

    def dot(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][3 * x:3 * x + 3] = bytes(c)

    def rect(self, x0, y0, x1, y1, c):
        for y in range(max(0, min(y0, y1)), min(self.h, max(y0, y1) + 1)):
            for x in range(max(0, min(x0, x1)), min(self.w, max(x0, x1) + 1)):
                self.px[y][3 * x:3 * x + 3] = bytes(c)

    def line(self, x0, y0, x1, y1, c, width=2):
        n = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(n + 1):
            x = x0 + (x1 - x0) * i // n
            y = y0 + (y1 - y0) * i // n
            self.rect(x, y, x + width - 1, y + width - 1, c)

    def text(self, x, y, s, c, scale=2):
        for ch in s.upper():
            g = FONT.get(ch, FONT[' '])
            for i, bit in enumerate(g):
                if bit == '1':
                    self.rect(x + (i % 3) * scale, y + (i // 3) * scale, x + (i % 3) * scale + scale - 1,
                              y + (i // 3) * scale + scale - 1, c)
            x += 4 * scale

    def png(self, path):
        raw = b''.join(b'\x00' + bytes(row) for row in self.px)

        def chunk(kind, data):
            return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)

        with open(path, 'wb') as f:
            f.write(b'\x89PNG\r\n\x1a\n')
            f.write(chunk(b'IHDR', struct.pack('>IIBBBBB', self.w, self.h, 8, 2, 0, 0, 0)))
            f.write(chunk(b'IDAT', zlib.compress(raw, 9)))
            f.write(chunk(b'IEND', b''))


def plot(levels, path):
    """Three panels over levels 1..110: win rate (with the planned curve),
    median shots to a win, and the share of wins with three stars."""
    w, panel_h, left, top = 1000, 170, 60, 24
    c = Canvas(w, top + 3 * (panel_h + 40) + 20)
    plot_w = w - left - 20
    grey, dark, blue, red, gold, green = (215, 215, 215), (60, 60, 60), (40, 110, 200), (210, 60, 60), \
        (220, 160, 20), (60, 160, 90)
    xs = lambda lv: left + (lv - 1) * plot_w // 109  # noqa: E731
    panels = [
        ('WIN RATE %', 100, [(l['level'], 100 * l['winRate']) for l in levels],
         [(n, 100 * tune.planned_win_rate(n)) for n in range(1, 111)], blue),
        ('MEDIAN SHOTS TO WIN', 40, [(l['level'], l['medianShots']) for l in levels if l['wins']],
         [(n, tune.planned_shots(n)) for n in range(1, 111)], red),
        ('3 STAR SHARE OF WINS %', 100, [(l['level'], 100 * l['threeStarShare']) for l in levels if l['wins']],
         [(n, 50) for n in range(1, 111)], gold),
    ]
    for i, (title, top_value, values, planned, colour) in enumerate(panels):
        y0 = top + i * (panel_h + 40)
        y1 = y0 + panel_h
        ys = lambda v: y1 - int(min(v, top_value) * panel_h / top_value)  # noqa: E731
        c.text(left, y0 - 16, title, dark)
        for k in range(5):
            v = top_value * k // 4
            c.rect(left, ys(v), left + plot_w, ys(v), grey)
            c.text(8, ys(v) - 5, str(v), dark)
        for first, last in AREAS:
            c.rect(xs(first) - 1, y0, xs(first) - 1, y1, grey)
        for n in sorted(BOSS_LEVELS):
            c.rect(xs(n), y1 + 2, xs(n) + 1, y1 + 5, dark)
        prev = None
        for lv, v in planned:
            p = (xs(lv), ys(v))
            if prev:
                c.line(prev[0], prev[1], p[0], p[1], green, 1)
            prev = p
        bar = max(2, plot_w // 110 - 2)
        for lv, v in values:
            c.rect(xs(lv), ys(v), xs(lv) + bar, y1, colour)
        for n in (1, 10, 30, 50, 70, 90, 110):
            c.text(xs(n) - 4, y1 + 8, str(n), dark)
    c.png(path)


# ------------------------------------------------------------------ report

def limit_text(t):
    if t['limitType'] == 1:
        return '%d s' % t['limit']
    if t['limitType'] == 2:
        return '%d shots' % t['limit']
    return '-'


def losses_text(l):
    return ', '.join('%s %d' % (k, v) for k, v in sorted(l['losses'].items())) or '-'


def checks(levels, tables):
    """The marks the levels are tuned for, each with its outcome."""
    out = []
    by = {l['level']: l for l in levels}

    def mark(ok, text):
        out.append(('yes' if ok else '**no**', text))

    first = [by[n] for n in range(1, 11) if n in by]
    mark(all(l['winRate'] >= 0.95 for l in first), 'levels 1 to 10 won on at least 95 %% of seeds (lowest: %.0f %%)'
         % (100 * min(l['winRate'] for l in first)))
    for i, (a, b) in enumerate(AREAS):
        rates = [by[n]['winRate'] for n in range(a, b + 1) if n in by]
        shots = [by[n]['medianShots'] for n in range(a, b + 1) if n in by and by[n]['wins']]
        mark(True, 'area %d (levels %d-%d): mean win rate %.0f %%, lowest %.0f %%, median shots %.1f'
             % (i + 1, a, b, 100 * statistics.mean(rates), 100 * min(rates), statistics.median(shots) if shots else 0))
    walls = [l['level'] for l in levels if l['winRate'] == 0]
    mark(not walls, 'no level that no seed wins%s' % (': ' + ', '.join(map(str, walls)) if walls else ''))
    quick = [l['level'] for l in levels if l['level'] > 3 and l['wins'] and l['medianShots'] < 6]
    mark(not quick, 'no level past the first three won in a median of fewer than 6 shots%s'
         % (': ' + ', '.join(map(str, quick)) if quick else ''))
    late = [by[n]['medianShots'] for n in range(71, 111) if n in by and by[n]['wins']]
    mark(bool(late) and statistics.median(late) >= 20, 'median shots on levels 71-110: %.1f (20 or more)'
         % (statistics.median(late) if late else 0))
    big = [l['level'] for l in levels if l['target'] > 0 and l['wins'] and l['medianScore'] > 3 * l['target']]
    mark(not big, 'median final score at most 3 times the target on every score level%s'
         % (': ' + ', '.join(map(str, big)) if big else ''))
    few = [l['level'] for l in levels if l['wins'] and l['threeStarShare'] < 0.5]
    mark(not few, 'three stars on at least half of the wins%s' % (': ' + ', '.join(map(str, few)) if few else ''))
    none = [l['level'] for l in levels if l['bestStars'] < 3]
    mark(not none, 'three stars on some seed of every level%s' % (': ' + ', '.join(map(str, none)) if none else ''))
    tall = [n for n, t in tables.items() if t['rows'] > 40]
    mark(bool(tall) and min(tall) > 50, 'tall levels (more than 40 rows): %s' % ', '.join(map(str, sorted(tall))))
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument('report')
    ap.add_argument('--csv', default=os.path.join(ROOT, 'assets', 'csv'))
    ap.add_argument('--out', default=os.path.join(ROOT, 'docs'))
    args = ap.parse_args()
    with open(args.report) as f:
        report = json.load(f)
    levels = report['levels']
    tables = {n: read_table(os.path.join(args.csv, 'level_%d.csv' % n)) for n in range(1, 111)}
    os.makedirs(args.out, exist_ok=True)
    plot(levels, os.path.join(args.out, 'levels.png'))

    first_seen = {}
    for n in range(1, 111):
        for k in tables[n]['kinds']:
            first_seen.setdefault(k, n)

    md = ['# The levels', '',
          'The 110 level tables (`assets/csv/level_N.csv`) are written by `tools/levelgen/levelgen.py` from '
          'its table of boards and from the targets, limits and basic scores that `tools/levelgen/tune.py` '
          'found with the autoplayer (`tools/levelgen/tuned.json`). This page is made by one command, '
          '`scripts/levels-report` (a release build, then `coralune --autoplay 1-110 --seeds %d` and '
          '`tools/levelgen/report.py`); `scripts/tune-levels` tunes the numbers again first.' % report['seeds'],
          '',
          'The autoplayer plays the real play scene through its touches, with no pets and no items, waiting '
          '%g s of game time before each shot. Speed of this run: %.0f times real time per core.'
          % (report['aimSeconds'], report['speedPerCore']), '',
          '![win rate, median shots and three-star share by level](levels.png)', '',
          'Bars: the figures of this run; green line: the curve the tuning aims at; ticks under each panel: boss '
          'levels; grey lines: where an area begins.', '',
          'Limits are given as the tables hold them; the game scales them by level (1.2 up to level 9, 1.1 '
          'up to 29, 0.9 from 90). "shots" and "secs" are medians over the wins, from the first moment a shot '
          'could be fired; "score / target" is the median final score of the wins, limit bonus included.', '',
          '## The marks', '', '| met | mark |', '|---|---|']
    for ok, text in checks(levels, tables):
        md.append('| %s | %s |' % (ok, text))
    md += ['', '## New pieces', '', 'Where each special piece first appears (the launcher deals the bomb, steel, '
           'fireball and colour-change bubbles by level, not the tables).', '', '| level | piece |', '|---|---|']
    for k, n in sorted(first_seen.items(), key=lambda kv: kv[1]):
        md.append('| %d | %s |' % (n, k))
    md += ['', '## Level by level', '',
           '| level | area | boss | pieces | colours | target | limit | rows | win % | shots | secs | '
           'score / target | 3 stars | best | lost by |',
           '|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|']
    for l in levels:
        n = l['level']
        t = tables[n]
        area = next(i + 1 for i, (a, b) in enumerate(AREAS) if a <= n <= b)
        ratio = '%.2f' % (l['medianScore'] / t['target']) if t['target'] > 0 and l['wins'] else '-'
        md.append('| %d | %d | %s | %s | %d | %s | %s | %d | %.0f | %.1f | %.1f | %s | %.0f %% | %d | %s |' % (
            n, area, 'yes' if n in BOSS_LEVELS else '', ', '.join(t['kinds']) or 'plain', t['colours'],
            t['target'] if t['target'] > 0 else 'key', limit_text(t), t['rows'], 100 * l['winRate'],
            l['medianShots'], l['medianSeconds'], ratio, 100 * l['threeStarShare'], l['bestStars'],
            losses_text(l)))
    md.append('')
    with open(os.path.join(args.out, 'levels.md'), 'w') as f:
        f.write('\n'.join(md))
    print('wrote %s and levels.png' % os.path.relpath(os.path.join(args.out, 'levels.md')))


if __name__ == '__main__':
    sys.exit(main())
