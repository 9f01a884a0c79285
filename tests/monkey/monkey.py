#!/usr/bin/env python3
"""A monkey over every screen: random touches, drags, back keys and background and
foreground events, headless, in segments, with a watchdog after each segment that
checks the player can always get back to the level map.

A segment is one run of the game on the same progress store (a player's sessions):
it starts on a screen picked at random from ENTRIES (the title, the help, the map,
the shop, the pets, an upgrade, the pre-level dialog, play, the pause, the help or the
shop over it, a result, the shop over a result), then sends random events with a
dump every few dozen, then the way home for the screen the segment ended on, then a
dump that must show the map. The player has several levels open, pets awake, and
coins and lives topped up before each segment, so every screen stays within reach. Runs are deterministic, so the
way home is found by replaying the segment with it appended. Every dump must name a
known screen, a play scene's board must keep its bookkeeping, game time must pass,
and nothing may reach the sanitizers.

A new screen plugs in with its entry in SCREENS: how to get from it towards the map.
At the end it prints how many events each screen took (a screen is the scene with the
dialog on top, as the dump after the events shows it), so a screen the monkey never
reaches shows as missing.

usage: monkey.py BIN WORK [--events N] [--segment N] [--seed S] [--every-screen]
  --every-screen  fail unless every scene and every dialog took some of the events
"""
import argparse
import json
import os
import random
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
# Sets a player's progress in a store, as the game would have written it.
PROGRESS = os.path.join(HERE, '..', 'e2e', 'progress.py')
# The player every monkey starts as, and what each segment tops up.
PLAYER = ['unlock=12', 'pet0=1', 'pet1=1', 'pet2=0', 'pet3=3']
TOP_UP = ['coins=100000', 'lives=5', 'level=2']
# The wall clock every run of a segment reads (the lives' countdown runs on it): fixed,
# so a way home replays its session exactly, and an hour on for each segment, as a
# player who comes back later.
CLOCK_START, CLOCK_STEP = 1_800_000_000, 3600

DESIGN = (480, 852)  # the design size of the default window
# The level map, with no dialog open over it.
HOME = {'LevelSelect'}


def screen_of(d):
    """The screen a dump shows: the scene, and the dialog on top of it if any."""
    dialogs = d.get('dialogs') or []
    return d['scene'] + (' / ' + dialogs[-1]['name'] if dialogs else '')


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
# What the monkey must reach in a long run (with --every-screen): the scenes, and the
# dialogs over any of them.
EVERY_SCENE = {'HelloWorld', 'LevelSelect', 'Pets', 'GameMain'}
EVERY_DIALOG = {'LevelInfo', 'GameOver', 'Shop', 'Pause', 'Upgrade', 'GameHelp'}
ROUTE_STEPS = 8  # screens and dialogs a way home may pass through
DUMP_EVERY = 10  # events between dumps
QUIT = '==== GAME END===='  # the title's back key ended the game
SANITIZER = ('runtime error', 'AddressSanitizer', 'LeakSanitizer', 'UndefinedBehaviorSanitizer')


def touch(x, y, settle):
    return [f'touch {x} {y}', f'wait {settle}']


# Points of a 540 x 960 window (the headless default), y up, and the ways from the
# start of the game to each screen a segment may start on.
TITLE_PLAY, TITLE_HELP = (232, 348), (381, 155)
MAP_SHOP, MAP_PETS, MAP_LEVEL_2 = (423.75, 790.3), (423.75, 674.5), (117, 322.5)
PETS_FIRST = (360, 133.5)
LEVEL_PLAY = (240, 388.5)
PAUSE_HELP, PAUSE_SHOP, RESULT_SHOP = (390, 253.5), (292.5, 321), (375, 276)
SHOT = ['touch 240 600', 'wait 1.5']
TO_MAP = touch(*TITLE_PLAY, 2)
TO_PETS = TO_MAP + touch(*MAP_PETS, 2)
TO_PLAY = TO_MAP + touch(*MAP_LEVEL_2, 1) + touch(*LEVEL_PLAY, 3)
TO_PAUSE = TO_PLAY + ['back', 'wait 1']
TO_RESULT = TO_PLAY + SHOT * 14 + ['wait 3']  # level 2 gives 12 shots
ENTRIES = {
    'title': [],
    'help': touch(*TITLE_HELP, 1.5),
    'map': TO_MAP,
    'shop': TO_MAP + touch(*MAP_SHOP, 0.6),
    'pets': TO_PETS,
    'upgrade': TO_PETS + touch(*PETS_FIRST, 1),
    'pre-level': TO_MAP + touch(*MAP_LEVEL_2, 1),
    'play': TO_PLAY,
    'pause': TO_PAUSE,
    'pause help': TO_PAUSE + touch(*PAUSE_HELP, 1.5),
    'pause shop': TO_PAUSE + touch(*PAUSE_SHOP, 1.5),
    'result': TO_RESULT,
    'result shop': TO_RESULT + touch(*RESULT_SHOP, 1.5),
}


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
        self.store = os.path.join(self.data, 'settings.txt')
        self.snapshot = os.path.join(work, 'data-at-session-start')
        self.runs = 0
        self.per_screen = {}  # screen -> events it took
        subprocess.run([binary, '--headless', '--seed', str(seed), '--data-dir', self.data, '--frames', '60', '--mute'],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=300, check=True)
        self.progress(PLAYER)

    def progress(self, pairs):
        if not os.path.exists(self.store):
            raise Failure(f'the store is gone: {os.listdir(self.data)}')
        subprocess.run([sys.executable, PROGRESS, self.store] + pairs, check=True)

    def count(self, dumps, events):
        """Events of a run by screen: each dump takes the events before it, and the
        last dump also those after the last full batch."""
        for i, d in enumerate(dumps):
            n = DUMP_EVERY if i < len(dumps) - 1 else max(0, events - DUMP_EVERY * i)
            key = screen_of(d)
            self.per_screen[key] = self.per_screen.get(key, 0) + n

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
        self.progress(TOP_UP)
        while True:
            # Each session (the first, and one after the title's back key ended the
            # game) starts on a screen of its own.
            lines = [f'clock {CLOCK_START + CLOCK_STEP * n}', 'wait 2'] + ENTRIES[rnd.choice(sorted(ENTRIES))]
            for i, event in enumerate(batch[delivered:]):
                lines += event
                if i % DUMP_EVERY == DUMP_EVERY - 1:
                    lines.append('dump')
            lines += ['foreground', 'wait 1', 'dump']
            # The store this session starts from: each try of the way home replays the
            # session from it, not from the store the last try left.
            shutil.rmtree(self.snapshot, ignore_errors=True)
            shutil.copytree(self.data, self.snapshot)
            dumps, quit = self.run(lines, n)
            if not quit:
                self.count(dumps, events - delivered)
                break
            self.count(dumps, len(dumps) * DUMP_EVERY)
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
            shutil.rmtree(self.data)
            shutil.copytree(self.snapshot, self.data)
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
    ap.add_argument('--every-screen', action='store_true')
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
    print('events by screen (the scene / the dialog on top, at the dump after them):')
    for key, count in sorted(m.per_screen.items(), key=lambda e: -e[1]):
        print(f'  {count:7d}  {key}')
    reached = {part for key, count in m.per_screen.items() if count for part in key.split(' / ')}
    missing = sorted((EVERY_SCENE | EVERY_DIALOG) - reached)
    print('not reached: ' + ', '.join(missing) if missing else 'every scene and dialog reached')
    return 1 if missing and a.every_screen else 0


if __name__ == '__main__':
    sys.exit(main())
