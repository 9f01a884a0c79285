#!/usr/bin/env python3
"""Searches the numbers of the tuned levels among variants of the numbers
they have now, played by the autoplayer, and keeps for each level the
variant that comes closest to its marks.

    python3 tools/levelgen/search.py BINARY [--seeds N] [--seed S] [--jobs J] [--spread K]

Every level after the hand-set ones is written in several variants: its
colours as they are and one fewer, its score target and its limit scaled
up and down. Variant k of every level goes into one overlay folder and is
played in one autoplayer run, so a search costs as many runs as the level
with the most variants has. A level's cost adds up how far its figures
are from its marks (win rate and median shots on the planned curves, three
stars on half to four fifths of the wins, the final score within three
times the target, and every level won); the cheapest variant is kept, and
its basic score fitted so that the stars come out as planned
(tune.fit_basic). Feedback rounds smaller than this (tune.py --round)
drift with the noise of a few seeds; a search compares variants on the
same seeds.
"""

import argparse
import itertools
import os
import statistics
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import fit  # noqa: E402
import levelgen  # noqa: E402
import tune  # noqa: E402

# Scales tried around the numbers a level has; the widest spread first
# finds the region, a narrower one then settles in it.
SPREADS = {
    'wide': {'target': (0.8, 1.0, 1.25, 1.55, 1.9), 'limit': (0.85, 1.0, 1.2, 1.45)},
    'narrow': {'target': (0.9, 1.0, 1.1, 1.22), 'limit': (0.92, 1.0, 1.1)},
}
FEWEST_COLOURS = 3


def limit_kind(entry):
    return {'none': 0, 'time': 1, 'shots': 2}[entry[6]]


def variants(entry, numbers, spread):
    """The numbers [amount, target, basic, colours] to try on one level."""
    amount, target, basic, colours = numbers
    goal, ltype = entry[5], limit_kind(entry)
    tried = SPREADS[spread]
    colour_counts = [colours] + ([colours - 1] if colours > FEWEST_COLOURS else [])
    targets = [max(1000, int(target * f) // 100 * 100) for f in tried['target']] if goal == 'score' else [0]
    if ltype == 2:
        amounts = [max(3, int(round(amount * f))) for f in tried['limit']]
    elif ltype == 1:
        amounts = [max(10, int(round(amount * f / 5.0)) * 5) for f in tried['limit']]
    else:
        amounts = [0]
    out = []
    for c, t, a in itertools.product(colour_counts, targets, amounts):
        v = [a, t, basic, c]
        if v not in out:
            out.append(v)
    return out


def figures(level, target, runs):
    won = [r for r in runs if r.won]
    f = {'win': len(won) / len(runs) if runs else 0, 'wins': len(won)}
    f['shots'] = statistics.median(r.shots for r in won) if won else 0
    f['stars'] = sum(r.stars == 3 for r in won) / len(won) if won else 0
    f['ratio'] = statistics.median(r.score for r in won) / target if won and target > 0 else 0
    return f


def cost(level, goal, ltype, f):
    """How far a variant's figures are from the level's marks (0: on them)."""
    if not f['wins']:
        return 1000.0
    w, p = tune.planned_win_rate(level), tune.planned_shots(level)
    c = 0.0
    gap = f['win'] - w
    c += (gap / 0.06) ** 2 if gap < 0 else (gap / 0.2) ** 2
    if f['win'] < w - 0.25:
        c += 20  # a wall among its neighbours
    short = p - f['shots']
    c += (short / (0.12 * p)) ** 2 if short > 0 else (short / (0.35 * p)) ** 2
    if f['shots'] < 6:
        c += 50
    if goal == 'score':
        if f['ratio'] > 2.7:
            c += ((f['ratio'] - 2.7) / 0.15) ** 2
        if ltype:
            # with a limit the stars come from the score, which the search sets
            if f['stars'] > tune.MAX_THREE_STAR_SHARE:
                c += ((f['stars'] - tune.MAX_THREE_STAR_SHARE) / 0.06) ** 2
            if f['stars'] < 0.55:
                c += ((0.55 - f['stars']) / 0.06) ** 2
    return c


def play(binary, levels, tables, seeds, first_seed, jobs, work, k):
    """Plays variant k of each level in `levels` (tables: level -> numbers)."""
    folder = os.path.join(work, 'v%d' % k)
    os.makedirs(os.path.join(folder, 'csv'), exist_ok=True)
    by_level = {e[0]: e for e in levelgen.LEVELS}
    for n in levels:
        with open(os.path.join(folder, 'csv', 'level_%d.csv' % n), 'w', newline='\n') as f:
            f.write(levelgen.level_text(by_level[n], {n: tables[n]}))
    report = tune.autoplay(binary, ','.join(map(str, levels)), seeds, first_seed, jobs, folder,
                           os.path.join(folder, 'report.json'))
    return tune.runs_by_level(report)


def level_list(text):
    """The levels of a list such as "23,35,40-45"."""
    out = set()
    for part in text.split(','):
        a, _, b = part.partition('-')
        out.update(range(int(a), int(b or a) + 1))
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument('binary', help='the coralune binary (a release build)')
    ap.add_argument('--seeds', type=int, default=12)
    ap.add_argument('--seed', type=int, default=tune.TUNING_SEED, help='first seed of the runs')
    ap.add_argument('--jobs', type=int, default=6)
    ap.add_argument('--spread', choices=sorted(SPREADS), default='wide')
    ap.add_argument('--levels', help='only these levels (e.g. 71-110 or 23,35,40-45); default: every tuned level')
    ap.add_argument('--played-only', action='store_true',
                    help='only the levels fit.py cannot fit from one run of the board (clocks, bosses)')
    args = ap.parse_args()
    tuned = levelgen.tuned_numbers()
    entries = {e[0]: e for e in levelgen.LEVELS}
    levels = list(range(tune.FIRST_TUNED, tune.LAST_LEVEL + 1))
    if args.levels:
        levels = [n for n in levels if n in level_list(args.levels)]
    levels = [n for n in levels if n in tuned and not (args.played_only and fit.fitted_here(entries[n]))]
    tried = {n: variants(entries[n], tuned[n], args.spread) for n in levels}
    best = {}
    with tempfile.TemporaryDirectory() as work:
        for k in range(max(len(v) for v in tried.values())):
            playing = [n for n in levels if k < len(tried[n])]
            runs = play(args.binary, playing, {n: tried[n][k] for n in playing}, args.seeds, args.seed,
                        args.jobs, work, k)
            for n in playing:
                entry = entries[n]
                v = tried[n][k]
                f = figures(n, v[1], runs.get(n, []))
                c = cost(n, entry[5], limit_kind(entry), f)
                if n not in best or c < best[n][0]:
                    best[n] = (c, v, runs.get(n, []), f)
            print('variant %d: %d levels played' % (k + 1, len(playing)), file=sys.stderr)
    for n in levels:
        c, v, runs, f = best[n]
        entry = entries[n]
        v = list(v)
        v[2] = tune.fit_basic(n, entry[5], limit_kind(entry), v[1], v[2], runs)
        tuned[n] = v
        print('%3d cost %6.2f win %3.0f%% shots %4.1f 3* %3.0f%% ratio %.2f -> %s'
              % (n, c, 100 * f['win'], f['shots'], 100 * f['stars'], f['ratio'], v))
    tune.write_tuned(tuned)
    return 0


if __name__ == '__main__':
    sys.exit(main())
