#!/usr/bin/env python3
"""Fits the colours, score target and shot limit of the tuned levels whose
play neither a target nor a shot limit changes, from runs of their boards
played out with neither.

    python3 tools/levelgen/fit.py BINARY [--seeds N] [--seed S] [--jobs J]

The autoplayer chooses its shots from the board alone, and a shot limit
only ends a run: so a run of a board with no target and no limit, seed by
seed, is the run of the same board with any target and any shot limit up
to the shot that wins or ends it. From one such run per seed, each
candidate target and limit is scored exactly, on many seeds, without
playing again: the shot that reaches the target (or takes the key), the
limit's bonus at that shot, the stars. That holds for score and key
levels with a shot limit or none; a clock ends runs by the time, and a
boss comes in at half the target and throws bubbles, so levels with a
clock and boss levels are left to search.py, which plays each variant.

Each board is played with its colours as they are, one fewer and one
more; for each level the colours, target and limit with the lowest cost
(search.cost) are kept, the basic score fitted so that the stars come out
as planned (tune.fit_basic).
"""

import argparse
import os
import statistics
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import levelgen  # noqa: E402
import search  # noqa: E402
import tune  # noqa: E402

SEEDS = 40
TARGET_STEPS = 48  # candidate targets per board, spread over the scores the runs reach
FEWEST_COLOURS, MOST_COLOURS = 3, 7


def fitted_here(entry):
    """Whether a level's play is the same for every target and shot limit."""
    level, goal, limit = entry[0], entry[5], entry[6]
    return level >= tune.FIRST_TUNED and limit != 'time' and not (goal == 'score' and level in levelgen.BOSS_LEVELS)


def play_out(binary, levels, colours, seeds, first_seed, jobs, work, name):
    """Plays the boards of `levels` (level -> colour count) with no target and
    no limit; returns level -> runs."""
    folder = os.path.join(work, name)
    os.makedirs(os.path.join(folder, 'csv'), exist_ok=True)
    by_level = {e[0]: e for e in levelgen.LEVELS}
    for n in levels:
        entry = by_level[n][:4] + (colours[n],) + by_level[n][5:]
        with open(os.path.join(folder, 'csv', 'level_%d.csv' % n), 'w', newline='\n') as f:
            f.write(levelgen.level_text(entry, None, calibrate=True))
    report = tune.autoplay(binary, ','.join(map(str, levels)), seeds, first_seed, jobs, folder,
                           os.path.join(folder, 'report.json'))
    return tune.runs_by_level(report)


def outcomes(goal, runs, target):
    """Per run: (shots to the win, score at the win) with no limit, or None."""
    out = []
    for r in runs:
        if goal == 'key':
            out.append((r.shots, r.score) if r.won else None)
        else:
            k = r.shots_to(target)
            out.append((k, r.scores[k]) if k is not None and k > 0 else None)
    return out


def figures(level, goal, ltype, target, limit, shots_score):
    """The figures of a target and an effective shot limit (0: none)."""
    wins = [(k, s + (100 * (limit - k) ** 2 if ltype else 0)) for o in shots_score if o
            for k, s in [o] if not ltype or k <= limit]
    f = {'win': len(wins) / len(shots_score), 'wins': len(wins)}
    f['shots'] = statistics.median(k for k, _ in wins) if wins else 0
    if goal == 'score' and wins:
        f['ratio'] = statistics.median(s for _, s in wins) / target
        f['stars'] = sum(s * 10 > target * 13 for _, s in wins) / len(wins)
    else:
        f['ratio'], f['stars'] = 0, 0
    return f


def best_numbers(level, goal, ltype, runs):
    """(cost, target, effective limit, figures) of the cheapest candidate."""
    if goal == 'score':
        top = sorted(r.scores[-1] for r in runs)
        high = top[int(0.9 * (len(top) - 1))]
        if high <= 1000:
            return None
        targets = sorted({max(1000, int(1000 * (high / 1000.0) ** (i / (TARGET_STEPS - 1.0))) // 100 * 100)
                          for i in range(TARGET_STEPS)})
    else:
        targets = [0]
    best = None
    for t in targets:
        oc = outcomes(goal, runs, t)
        reached = sorted(k for o in oc if o for k in [o[0]])
        if not reached:
            continue
        limits = range(max(3, reached[0]), int(1.6 * reached[-1]) + 4) if ltype else [0]
        for lim in limits:
            f = figures(level, goal, ltype, t, lim, oc)
            c = search.cost(level, goal, ltype, f)
            if best is None or c < best[0]:
                best = (c, t, lim, f)
    return best


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument('binary', help='the coralune binary (a release build)')
    ap.add_argument('--seeds', type=int, default=SEEDS)
    ap.add_argument('--seed', type=int, default=tune.TUNING_SEED, help='first seed of the runs')
    ap.add_argument('--jobs', type=int, default=6)
    args = ap.parse_args()
    tuned = levelgen.tuned_numbers()
    entries = {e[0]: e for e in levelgen.LEVELS}
    levels = [n for n in sorted(entries) if fitted_here(entries[n]) and n in tuned]
    played = {}
    with tempfile.TemporaryDirectory() as work:
        for step in (0, -1, 1):
            colours = {n: tuned[n][3] + step for n in levels
                       if FEWEST_COLOURS <= tuned[n][3] + step <= MOST_COLOURS}
            runs = play_out(args.binary, sorted(colours), colours, args.seeds, args.seed, args.jobs, work,
                            'c%+d' % step)
            for n, c in colours.items():
                played[(n, c)] = runs.get(n, [])
            print('colours %+d: %d boards played' % (step, len(colours)), file=sys.stderr)
    for n in levels:
        entry = entries[n]
        goal, ltype = entry[5], search.limit_kind(entry)
        best = None
        for (m, c), runs in played.items():
            if m != n or not runs:
                continue
            b = best_numbers(n, goal, ltype, runs)
            if b and (best is None or b[0] < best[0][0]):
                best = (b, c, runs)
        if not best:
            print('%3d: no candidate wins a run; kept' % n)
            continue
        (c_, target, lim, f), colours, runs = best
        amount = tune.record_amount(n, lim) if ltype else 0
        basic = tuned[n][2]
        if goal == 'key' or not ltype:
            # the stars of these come from the basic score: fitted on the wins of the kept board
            wins = [r for r in runs if cut_to_win(r, goal, target, lim, ltype)]
            basic = tune.fit_basic(n, goal, ltype, target, basic, wins)
        tuned[n] = [amount, target, basic, colours]
        print('%3d cost %6.2f colours %d target %6d limit %3d: win %3.0f%% shots %4.1f 3* %3.0f%% ratio %.2f'
              % (n, c_, colours, target, lim, 100 * f['win'], f['shots'], 100 * f['stars'], f['ratio']))
    tune.write_tuned(tuned)
    return 0


def cut_to_win(run, goal, target, limit, ltype):
    """Whether the run is a win under the target and limit; a win is cut to
    its winning shot, with the limit's bonus, so it reads as the won run."""
    k = run.shots if goal == 'key' else run.shots_to(target)
    if goal == 'key' and not run.won or k is None or k == 0 or (ltype and k > limit):
        return False
    if goal == 'score':
        run.won = True
        run.removed = run.removed[:k + 1]
    if ltype:
        run.score = (run.score if goal == 'key' else run.scores[k]) + 100 * (limit - k) ** 2
    return True


if __name__ == '__main__':
    sys.exit(main())
