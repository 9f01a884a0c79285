#!/usr/bin/env python3
"""Tunes the targets, limits and basic scores of the 110 levels with the
autoplayer, and writes them to tools/levelgen/tuned.json (levelgen.py reads
that file when it writes the tables).

    python3 tools/levelgen/tune.py BINARY [--seeds N] [--seed S] [--jobs J] [--fresh] [--ease]
    python3 tools/levelgen/tune.py BINARY --stars [--seeds N]

The first form gives boards their first numbers (below); search.py then
settles them among variants played as they stand. --stars plays the tables
and fits only the basic scores that set the stars of key levels and of
score levels without a limit: the basic score changes nothing in play.

Levels 1 to 20 are set by hand, played in the window; the tuner plays and
changes only the levels after them and keeps the others' numbers as they
are in tuned.json. It plays other seeds than the report (scripts/levels-
report starts at seed 1), so the report is not read off the runs the
numbers were fitted to.

1. levelgen.py --calibrate writes every board with no limit and, on score
   levels, a target no run reaches, into a scratch overlay folder;
2. the autoplayer plays each of them on N seeds, recording the score, the
   time and the share of bubbles removed before every shot;
3. from those records, for each level: the score target that the median
   run reaches after the level's planned number of shots, the limit that
   keeps the planned share of runs winning and leaves the best ones a
   bonus worth three stars, and the basic score that gives three stars to
   a little over half of the wins.

The boards themselves stay levelgen.py's. Deterministic for a given build.
"""

import argparse
import json
import math
import os
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import levelgen  # noqa: E402

THREE_STAR_SHARE = 0.7  # of the wins, planned; at least half must come out
# Three stars on more wins than this are no longer a reward for playing well.
MAX_THREE_STAR_SHARE = 0.8
MAX_FINAL_OVER_TARGET = 2.6  # median final score against the target, at most
FIRST_TUNED = 21  # levels before it are set by hand
LAST_LEVEL = 110
TUNING_SEED = 1001  # first seed of the tuning runs


def area_of(level):
    """The six areas of the map, by level."""
    for i, last in enumerate((10, 30, 50, 70, 90, 110)):
        if level <= last:
            return i
    return 5


def planned_win_rate(level):
    """All seeds on the first ten levels, then gently down to 0.6."""
    if level <= 10:
        return 1.0
    start = (0.9, 0.85, 0.78, 0.72, 0.66)[area_of(level) - 1]
    end = (0.85, 0.78, 0.72, 0.66, 0.6)[area_of(level) - 1]
    first = (11, 31, 51, 71, 91)[area_of(level) - 1]
    t = (level - first) / 19.0
    return start + (end - start) * t


def planned_shots(level):
    """The median shots to a win a level is tuned for: from 6 on level 4 up
    to 18 on level 70, then 20 on level 71 rising to 23 on the last, so the
    last two areas ask for 20 shots or more."""
    if level <= 3:
        return level + 2
    if level <= 70:
        return 6 + 12 * (level - 4) / 66.0
    return 20 + 3 * (level - 71) / 39.0


def limit_factor(level):
    """The game scales every limit by level (DataManager::getTargetLimit)."""
    return 1.2 if level <= 9 else 1.1 if level <= 29 else 1.0 if level <= 89 else 0.9


def key_star_factor(level):
    return 0.5 if level <= 2 else 0.9 if level <= 5 else 1.05 if level <= 14 else 1.15 if level <= 29 else 1.25


def quantile(values, q):
    v = sorted(values)
    if not v:
        return 0
    i = min(len(v) - 1, max(0, int(math.ceil(q * len(v))) - 1))
    return v[i]


def record_amount(level, wanted):
    """The smallest amount in the table that the game turns into at least `wanted`."""
    f = limit_factor(level)
    a = max(1, int(math.ceil(wanted / f)))
    while int(a * f) < wanted:
        a += 1
    return a


class Run:
    def __init__(self, r):
        self.won = r['won']
        self.shots = r['shots']
        self.score = r['score']
        self.stars = r['stars']
        self.seconds = r['secondsToWin']
        self.scores = r['scoreBeforeShot'] + [r['score']]
        self.times = r['secondsBeforeShot']
        self.removed = r['removedBeforeShot'] + [r['removedShare']]

    def shots_to(self, target):
        """Shots after which the score had reached the target (None: never)."""
        for k, s in enumerate(self.scores):
            if s >= target:
                return k
        return None

    def seconds_after(self, shots):
        """Game time at which the count of the shot'th shot is over."""
        if shots - 1 < len(self.times):
            return self.times[shots - 1] + 1.2
        return (self.times[-1] if self.times else 0) + 2.5


def fit_score_level(level, ltype, runs):
    w = planned_win_rate(level)
    goal = planned_shots(level)

    def reached(target):
        return [r.shots_to(target) for r in runs]

    # The target: what the median run has after the planned shots, lowered
    # until the planned share of runs reaches it at all.
    after = sorted(r.scores[min(int(round(goal)), len(r.scores) - 1)] for r in runs)
    target = max(1000, int(statistics.median(after)) // 100 * 100)
    while target > 1000:
        s = reached(target)
        if sum(x is not None for x in s) / len(s) >= min(1.0, w + 0.05):
            break
        target = max(1000, int(target * 0.93) // 100 * 100)
    s = reached(target)
    wins = [k for k in s if k is not None]
    out = {'target': target, 'medianShots': statistics.median(wins) if wins else 0}
    if ltype == 0:
        # Three stars when the share removed at the win is below 0.75 x target / basic.
        shares = [runs[i].removed[min(k, len(runs[i].removed) - 1)] for i, k in enumerate(s) if k is not None]
        threshold = max(0.02, quantile(shares, THREE_STAR_SHARE) + 0.002)
        out['basic'] = max(100, int(round(0.75 * target / threshold)))
        out['amount'] = 0
        return out
    # A limit: the least that keeps the planned share winning, raised while
    # the best runs' bonus does not yet reach three stars.
    if ltype == 2:
        used = [k for k in wins]
        bonus = lambda left: 100 * left * left  # noqa: E731
    else:
        used = [runs[i].seconds_after(k) for i, k in enumerate(s) if k is not None]
        bonus = lambda left: 50 * left * left  # noqa: E731
    at_win = [runs[i].scores[k] for i, k in enumerate(s) if k is not None]
    need = w * len(runs)
    ordered = sorted(used)
    limit = ordered[min(len(ordered) - 1, max(0, int(math.ceil(need)) - 1 - (len(runs) - len(ordered))))]
    limit = int(math.ceil(limit)) + (1 if ltype == 2 else 3)

    def stars3(lim):
        n = sum(1 for u, sc in zip(used, at_win) if u <= lim and sc + bonus(lim - u) > 1.3 * target)
        won = sum(1 for u in used if u <= lim)
        return n / won if won else 0

    def final_ratio(lim):
        f = [sc + bonus(lim - u) for u, sc in zip(used, at_win) if u <= lim]
        return statistics.median(f) / target if f else 0

    step = 1 if ltype == 2 else 2
    while stars3(limit) < THREE_STAR_SHARE and final_ratio(limit + step) <= MAX_FINAL_OVER_TARGET:
        limit += step
    out['amount'] = record_amount(level, limit)
    out['basic'] = None
    return out


def fit_key_level(level, ltype, runs):
    w = planned_win_rate(level)
    won = [r for r in runs if r.won]
    out = {'target': 0, 'medianShots': statistics.median([r.shots for r in won]) if won else 0}
    if ltype == 0:
        finals = [r.score for r in won]
        out['amount'] = 0
    else:
        used = [r.shots if ltype == 2 else r.seconds + 2 for r in won]
        ordered = sorted(used)
        need = int(math.ceil(w * len(runs)))
        lost_anyway = len(runs) - len(won)
        idx = min(len(ordered) - 1, max(0, need - 1 - lost_anyway)) if ordered else 0
        limit = int(math.ceil(ordered[idx])) + (2 if ltype == 2 else 4) if ordered else 30
        # never below the median run's need and a little room
        if ordered:
            limit = max(limit, int(math.ceil(statistics.median(ordered))) + (2 if ltype == 2 else 5))
        bonus = (lambda left: 100 * left * left) if ltype == 2 else (lambda left: 50 * left * left)
        finals = [r.score + bonus(limit - u) for r, u in zip(won, used) if u <= limit]
        out['amount'] = record_amount(level, limit)
    f = key_star_factor(level)
    threshold = quantile(finals, 1 - THREE_STAR_SHARE) if finals else 10000
    out['basic'] = max(500, int(threshold / f) // 100 * 100)
    return out


def stars_of(level, goal, ltype, target, basic, run):
    """The stars the game gives a won run (ScoreRules::starRating)."""
    if goal == 'key':
        t = basic * int(round(100 * key_star_factor(level))) // 100
        return 3 if run.score > t else 2 if run.score * 10 > t * 6 else 1
    if ltype:
        return 3 if run.score * 10 > target * 13 else 2 if run.score * 10 > target * 11 else 1
    ratio = target / basic
    return 3 if run.removed[-1] < 0.75 * ratio else 2 if run.removed[-1] < 0.9 * ratio else 1


def fit_basic(level, goal, ltype, target, basic, runs):
    """The basic score that gives three stars to THREE_STAR_SHARE of the wins,
    where the basic score is what sets them (key levels and score levels
    without a limit); the basic score as it was elsewhere and without wins.
    The basic score only moves the stars, so the runs need not be played again."""
    won = [r for r in runs if r.won]
    if not won or (goal == 'score' and ltype):
        return basic
    if goal == 'key':
        percent = int(round(100 * key_star_factor(level)))
        # just below each win's score: that win and every better one get three stars
        candidates = [max(100, (r.score - 1) * 100 // percent) for r in won]
    else:
        candidates = [max(100, int(0.75 * target / max(r.removed[-1], 0.01)) - 1) for r in won]

    def share(b):
        return sum(stars_of(level, goal, ltype, target, b, r) == 3 for r in won) / len(won)

    return min(candidates, key=lambda b: (abs(share(b) - THREE_STAR_SHARE), -b))


def write_tuned(tuned):
    with open(levelgen.TUNED_FILE, 'w') as f:
        json.dump({str(k): v for k, v in sorted(tuned.items())}, f, indent=0)
        f.write('\n')


def autoplay(binary, levels, seeds, first_seed, jobs, overlay, path):
    """Runs the autoplayer over `levels` (its LEVELS argument) with the tables of
    `overlay` and returns its JSON report, also left at `path`."""
    subprocess.run([binary, '--autoplay', levels, '--seeds', str(seeds), '--seed', str(first_seed),
                    '--jobs', str(jobs), '--overlay', overlay, '--json', path],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    with open(path) as f:
        return json.load(f)


def runs_by_level(report):
    out = {}
    for r in report['runs']:
        out.setdefault(r['level'], []).append(Run(r))
    return out


def play_tables(binary, seeds, first_seed, jobs, path):
    """Plays the tuned levels as the tables in assets/csv hold them (written
    by levelgen.py first) and returns the report."""
    subprocess.run([sys.executable, os.path.join(HERE, 'levelgen.py')], check=True, stdout=subprocess.DEVNULL)
    return autoplay(binary, tuned_range(), seeds, first_seed, jobs, os.path.join(HERE, '..', '..', 'assets'), path)


def tuned_range():
    return '%d-%d' % (FIRST_TUNED, LAST_LEVEL)


def calibrate(binary, seeds, first_seed, jobs, work):
    overlay = os.path.join(work, 'overlay')
    subprocess.run([sys.executable, os.path.join(HERE, 'levelgen.py'), '--calibrate', '--out',
                    os.path.join(overlay, 'csv')], check=True, stdout=subprocess.DEVNULL)
    return autoplay(binary, tuned_range(), seeds, first_seed, jobs, overlay, os.path.join(work, 'calibration.json'))


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument('binary', help='the coralune binary (a release build)')
    ap.add_argument('--seeds', type=int, default=10)
    ap.add_argument('--seed', type=int, default=TUNING_SEED, help='first seed of the runs')
    ap.add_argument('--jobs', type=int, default=6)
    ap.add_argument('--report', help='a calibration report already made (skips the runs)')
    ap.add_argument('--ease', action='store_true',
                    help='take a colour off boards the dead line makes too hard (then run again)')
    ap.add_argument('--fresh', action='store_true',
                    help='forget the tuned numbers of the tuned levels first: their boards start from their '
                         'own colours')
    ap.add_argument('--stars', action='store_true',
                    help='play the tables and fit only the basic scores that set the stars (no play changes)')
    args = ap.parse_args()
    if args.fresh:
        kept = {n: v for n, v in levelgen.tuned_numbers().items() if n < FIRST_TUNED}
        write_tuned(kept)
    if args.stars:
        with tempfile.TemporaryDirectory() as work:
            report = play_tables(args.binary, args.seeds, args.seed, args.jobs, os.path.join(work, 'stars.json'))
        by_level = {}
        for r in report['runs']:
            by_level.setdefault(r['level'], []).append(Run(r))
        tuned = levelgen.tuned_numbers()
        for entry in levelgen.LEVELS:
            level, goal, limit = entry[0], entry[5], entry[6]
            if level >= FIRST_TUNED and level in tuned and level in by_level:
                ltype = {'none': 0, 'time': 1, 'shots': 2}[limit]
                amount, target, basic = tuned[level][:3]
                tuned[level][2] = fit_basic(level, goal, ltype, target, basic, by_level[level])
        write_tuned(tuned)
        print('fitted the basic scores of the tuned levels')
        return 0
    if args.report:
        with open(args.report) as f:
            report = json.load(f)
    else:
        with tempfile.TemporaryDirectory() as work:
            report = calibrate(args.binary, args.seeds, args.seed, args.jobs, work)
    by_level = {}
    for r in report['runs']:
        by_level.setdefault(r['level'], []).append(Run(r))
    previous = levelgen.tuned_numbers()
    tuned = {n: v for n, v in previous.items() if n < FIRST_TUNED}
    for entry in levelgen.LEVELS:
        entry = levelgen.with_colours(entry, previous)
        level, goal, limit = entry[0], entry[5], entry[6]
        ltype = {'none': 0, 'time': 1, 'shots': 2}[limit]
        runs = by_level.get(level, [])
        if level < FIRST_TUNED or not runs:
            continue
        grid, _ = levelgen.build(entry)
        _, _, _, basic = levelgen.level_numbers(level, grid, goal, limit)
        fit = fit_score_level(level, ltype, runs) if goal == 'score' else fit_key_level(level, ltype, runs)
        colours = entry[4]
        # A board that beats the planned share of runs by the dead line alone
        # loses a colour for the next round (never below four).
        board_wins = sum(r.won or goal == 'score' and r.shots_to(fit['target'] or 1) is not None
                         for r in runs) / len(runs)
        if args.ease and board_wins < planned_win_rate(level) - 0.12 and colours > 4:
            colours -= 1
        tuned[level] = [fit['amount'], fit['target'], fit['basic'] or basic, colours]
    write_tuned(tuned)
    print('tuned %d levels into %s' % (len(tuned), os.path.relpath(levelgen.TUNED_FILE)))


if __name__ == '__main__':
    sys.exit(main())
