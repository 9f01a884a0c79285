#!/usr/bin/env python3
"""A monkey over every screen: random touches, drags, back keys and background and
foreground events, headless, in segments, with a watchdog after each segment that
checks the player can always get back to the level map.

A segment is one run of the game on the same progress store (a player's sessions):
random events with a dump every few dozen, then the way home for the screen the
segment ended on, then a dump that must show the map. Runs are deterministic, so the
way home is found by replaying the segment with it appended. Every dump must name a
known screen, a play scene's board must keep its bookkeeping, game time must pass,
and nothing may reach the sanitizers.

A new screen plugs in with its entry in SCREENS: how to get from it towards the map.

usage: monkey.py BIN WORK [--events N] [--segment N] [--seed S]
"""
import argparse
import json
import os
import random
import shutil
import subprocess
import sys

DESIGN = (480, 852)  # the design size of the default window
# The level map, with no dialog open over it.
HOME = {'LevelSelect'}


def at_home(d):
    return d['scene'] in HOME and not d.get('dialogs')


def touch_at(x, y):
    return [f'touch {x:.1f} {y:.1f}', 'wait 2']


def way_from_title(d):
    if 'playAt' not in d and d:
        return ['back', 'wait 1']  # the help over the title: back leads to the title
    return touch_at(*d.get('playAt', [235.9, 361.7]))


# Dialogs whose back button (tag 1) leads to the map; the back key closes every other
# dialog (on these two it resumes the run, or does nothing).
LEAVING_BUTTON = {'Pause': 1, 'GameOver': 1}


def way_through_dialogs(d):
    top = d['dialogs'][-1]
    if top.get('state') != 'open':
        return ['wait 1']
    tag = LEAVING_BUTTON.get(top['name'])
    for b in top.get('buttons', []):
        if b[0] == tag:
            return touch_at(b[1], b[2])
    return ['back', 'wait 1']


def way_from_play(d):
    return way_through_dialogs(d) if d.get('dialogs') else ['back', 'wait 1']  # the back key pauses


def way_from_map(d):
    return way_through_dialogs(d) if d.get('dialogs') else []


def way_from_pets(d):
    return way_through_dialogs(d) if d.get('dialogs') else ['back', 'wait 2']  # back to the map


# For each screen (the dump's scene), the inputs that lead from it towards the map.
SCREENS = {
    'GameLoading': lambda d: ['wait 2'],
    'HelloWorld': way_from_title,
    'LevelSelect': way_from_map,
    'GameMain': way_from_play,
    'Pets': way_from_pets,
}
ROUTE_STEPS = 8  # screens and dialogs a way home may pass through
DUMP_EVERY = 10  # events between dumps
QUIT = '==== GAME END===='  # the title's back key ended the game
SANITIZER = ('runtime error', 'AddressSanitizer', 'LeakSanitizer', 'UndefinedBehaviorSanitizer')


def random_event(rnd):
    w, h = DESIGN
    x, y = rnd.uniform(0, w), rnd.uniform(0, h)
    r = rnd.random()
    if r < 0.45:
        return [f'touch {x:.1f} {y:.1f}', f'wait {rnd.choice([0.02, 0.1, 0.3, 0.8]):.2f}']
    if r < 0.70:
        return [f'drag {x:.1f} {y:.1f} {rnd.uniform(0, w):.1f} {rnd.uniform(0, h):.1f} {rnd.uniform(0.03, 0.6):.2f}']
    if r < 0.73:
        return ['back', f'wait {rnd.choice([0.02, 0.3, 0.8]):.2f}']
    if r < 0.88:
        return ['background', f'wait {rnd.uniform(0, 0.5):.2f}', 'foreground']
    if r < 0.92:
        return ['press {:.1f} {:.1f}'.format(x, y), 'move {:.1f} {:.1f}'.format(rnd.uniform(0, w), rnd.uniform(0, h)),
                'release {:.1f} {:.1f}'.format(rnd.uniform(0, w), rnd.uniform(0, h))]
    return [f'wait {rnd.uniform(0.5, 3):.2f}']


class Failure(Exception):
    pass


class Monkey:
    def __init__(self, binary, work, seed):
        self.bin = binary
        self.work = work
        self.seed = seed
        shutil.rmtree(work, ignore_errors=True)
        os.makedirs(work)
        self.data = os.path.join(work, 'data')
        self.runs = 0

    def run(self, lines, segment):
        script = os.path.join(self.work, 'script.txt')
        with open(script, 'w') as f:
            f.write('\n'.join(lines) + '\n')
        p = subprocess.run([self.bin, '--headless', '--seed', str(self.seed + segment), '--data-dir', self.data,
                            '--script', script], stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=900)
        self.runs += 1
        err = p.stderr.decode(errors='replace')
        if any(s in err for s in SANITIZER):
            raise Failure(f'segment {segment}: sanitizer report:\n{err[-2000:]}')
        if p.returncode != 0:
            raise Failure(f'segment {segment}: exit status {p.returncode}:\n{err[-1000:]}')
        dumps = [json.loads(l) for l in p.stdout.decode().splitlines() if l.startswith('{')]
        last_time = -1
        for d in dumps:
            if d['scene'] not in SCREENS:
                raise Failure(f'segment {segment}: unknown screen {d["scene"]!r}')
            if d['scene'] == 'GameMain' and not d.get('boardOk', True):
                raise Failure(f'segment {segment}: the board lost its bookkeeping at frame {d["frame"]}')
            if d['time'] < last_time:
                raise Failure(f'segment {segment}: game time went back')
            last_time = d['time']
        return dumps, QUIT in err

    def segment(self, n, events, rnd):
        """Sends the events in one or more runs; returns how many reached the game and
        how often the title's back key ended it."""
        batch = [random_event(rnd) for _ in range(events)]
        delivered = quits = 0
        while True:
            # Half the sessions go straight from the title into play.
            lines = ['wait 2'] + (way_from_title({}) if rnd.random() < 0.5 else [])
            for i, event in enumerate(batch[delivered:]):
                lines += event
                if i % DUMP_EVERY == DUMP_EVERY - 1:
                    lines.append('dump')
            lines += ['foreground', 'wait 1', 'dump']
            dumps, quit = self.run(lines, n)
            if not quit:
                break
            # The title's back key ends the game, as on the phone: the player starts it
            # again, and the events after the last dump are sent once more.
            quits += 1
            # At least the event that ended it was delivered; a run that ends before its
            # first dump starts again after it.
            delivered += max(len(dumps) * DUMP_EVERY, 1)
            if delivered >= events:
                return events, quits
        delivered = events
        if not dumps:
            raise Failure(f'segment {n}: no dump came out')
        for _ in range(ROUTE_STEPS):
            d = dumps[-1]
            if at_home(d):
                return delivered, quits
            lines += SCREENS[d['scene']](d) + ['dump']
            dumps, _ = self.run(lines, n)
        if not at_home(dumps[-1]):
            raise Failure(f'segment {n}: stuck: no way from {dumps[-1]["scene"]} back to the map '
                          f'(dialogs {dumps[-1].get("dialogs")})')
        return delivered, quits


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('bin')
    ap.add_argument('work')
    ap.add_argument('--events', type=int, default=100000)
    ap.add_argument('--segment', type=int, default=1000)
    ap.add_argument('--seed', type=int, default=1)
    a = ap.parse_args()
    rnd = random.Random(a.seed)
    m = Monkey(os.path.abspath(a.bin), os.path.abspath(a.work), a.seed)
    done = quits = n = 0
    try:
        while done < a.events:
            sent, q = m.segment(n, min(a.segment, a.events - done), rnd)
            done += sent
            quits += q
            n += 1
    except Failure as e:
        print(f'FAIL {e}')
        print(f'monkey: failed after {done} events in {n} segments ({m.runs} runs)')
        return 1
    print(f'monkey: {done} events in {n} segments ({m.runs} runs), back at the map after every segment; '
          f'the title\'s back key ended the game {quits} times (the player started it again); '
          'no crash, no sanitizer report, no stuck state')
    return 0


if __name__ == '__main__':
    sys.exit(main())
