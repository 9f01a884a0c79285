#!/usr/bin/env python3
"""Kills the game with SIGKILL while it plays and checks the progress store each time.

Two ways of killing, for every scenario:
  * at the store's own system calls, under strace: the k-th openat, write, close,
    rename or fsync on the store's file or its temporary file;
  * at random moments of a headless run.
After every kill the store must be whole (its checksum holds, the game loads it without
moving it aside) and must be exactly one of the states the game flushed; after a kill
at a system call, the last state flushed before it (no flushed value lost).

A scenario is a level overlay, the progress it starts from and an input script; runs
are deterministic, so the states a scenario flushes are the same in every run. A
scenario may also say what makes a state whole (a purchase: the coins are spent in
the same flush that gives the goods): every flushed state is checked against the one
before it, so no kill can find the coins gone and nothing given. A new moment is a
new entry of SCENARIOS.

usage: killtest.py BIN WORK [--random N] [--syscalls N] [--seed S] [--scenario NAME] [--length N]
  --random N    random-moment kills per scenario (default 200)
  --syscalls N  kills at the first N calls of each traced system call, spread over the
                run (default: every call)
  --length N    how much each run does (levels won, purchases, upgrades; default 6, the
                most a new player's five lives give play after the level it starts in)
"""
import argparse
import os
import random
import shutil
import signal
import subprocess
import sys
import time

SYSCALLS = ['openat', 'write', 'close', 'rename', 'fsync']
HERE = os.path.dirname(os.path.abspath(__file__))
# Sets a player's progress in a store, as the game would have written it.
PROGRESS = os.path.join(HERE, '..', 'e2e', 'progress.py')
# The store's integers are scrambled: stored = value * 19 + 31415 (32 bits).
SCRAMBLE_MUL, SCRAMBLE_ADD = 19, 31415
COIN_KEY, WAVE_KEY, FIRE_KEY, PET_LEVEL_KEY, UNLOCK_KEY = '31354', '12369', '19735', '65581', '26541'
FIRST_LEVEL = 4  # play starts past the first level's how-to-play veil and the third's boss
MOST_LENGTH = 6  # the level play starts in, then one a life
# Points of a 540 x 960 window (the headless default), y up: the map's shop and pets
# buttons, the shop's four buy buttons, the buttons of pets 0 and 1 on the pets
# screen, and the upgrade dialog's upgrade button.
SHOP_BUTTON = (423.75, 790.3)
OFFER_BUTTONS = [(330, 501), (330, 426), (330, 351), (330, 276)]
PETS_BUTTON = (423.75, 674.5)
PET_BUTTONS = [(360, 133.5), (142.5, 178.5)]
UPGRADE_BUTTON = (240, 283.5)
# The won result's next button, and the pre-level dialog's play button.
RESULT_NEXT, LEVEL_PLAY = (372, 252), (240, 388.5)
# Keys that hold the wall clock (the lives snapshot): they differ from run to run.
CLOCK_KEYS = {'63221', '22321'}
RAINBOW_ROW = ','.join(['0|9'] * 9)


def level_file(header, rows):
    lines = ['kill test level', 'limit,limit type,target,rows,basic score', header, 'row', '-']
    lines += [f'{i + 1},{r}' for i, r in enumerate(rows)]
    return '\n'.join(lines) + '\n'


def stored_int(entries, key):
    """An integer of the store as the game reads it (stored scrambled); None when absent."""
    if not entries or key not in entries:
        return None
    d = (int(entries[key][1]) - SCRAMBLE_ADD) & 0xffffffff
    d = d - (1 << 32) if d >= (1 << 31) else d
    return d // SCRAMBLE_MUL if d % SCRAMBLE_MUL == 0 else 0


def to_map():
    """From the start of the game to the level map: the title's play button."""
    return ['wait 4', 'touch 240 340', 'wait 2.5']


def shop_script(purchases):
    """The map's shop, then the offers in turn, each bought as soon as the last one
    was, then the back key."""
    lines = to_map() + [f'touch {SHOP_BUTTON[0]} {SHOP_BUTTON[1]}', 'wait 0.6']
    for i in range(purchases):
        x, y = OFFER_BUTTONS[i % len(OFFER_BUTTONS)]
        lines += [f'touch {x} {y}', 'wait 0.3']
    return '\n'.join(lines + ['wait 1', 'back', 'wait 1']) + '\n'


def upgrade_script(upgrades):
    """The pets screen, then one upgrade after another, of two pets in turn; the
    dialog closes itself once the bar has filled."""
    lines = to_map() + [f'touch {PETS_BUTTON[0]} {PETS_BUTTON[1]}', 'wait 2']
    for i in range(upgrades):
        x, y = PET_BUTTONS[i % len(PET_BUTTONS)]
        lines += [f'touch {x} {y}', 'wait 1', f'touch {UPGRADE_BUTTON[0]} {UPGRADE_BUTTON[1]}', 'wait 5']
    return '\n'.join(lines + ['back', 'wait 2']) + '\n'


def paid_with_goods(goods):
    """The check of a purchase: from one flushed state to the next, coins go down
    exactly when the goods (the store's keys `goods`) go up. Gives (what is wrong or
    None, whether this flush was a purchase)."""
    def check(before, after):
        spent = (stored_int(after, COIN_KEY) or 0) < (stored_int(before, COIN_KEY) or 0)
        given = any((stored_int(after, k) or 0) > (stored_int(before, k) or 0) for k in goods)
        if spent and not given:
            return 'coins spent and nothing given', False
        if given and not spent:
            return 'goods given with no coins spent', False
        return None, spent
    return check


def play_script(shots):
    """Shots straight up from the level's start, each followed by time for the landing and
    the win, the result's next button, and the next level's play button on the map."""
    lines = ['wait 2.5']
    for _ in range(shots):
        lines += ['touch 240 600', 'wait 5', f'touch {RESULT_NEXT[0]} {RESULT_NEXT[1]}', 'wait 4',
                  f'touch {LEVEL_PLAY[0]} {LEVEL_PLAY[1]}', 'wait 2.5']
    return '\n'.join(lines) + '\n'


# Each scenario: the overlay's level files, the options and the script of one run of
# a given length (how many shots, purchases, ...).
SCENARIOS = {
    # Play: every level is one row of rainbow bubbles, so every shot wins it and the run
    # goes on to the next level: each win stores the score, stars, coins and unlock.
    'play': {
        'levels': {n: level_file('0,0,100,1,1000', [RAINBOW_ROW]) for n in range(FIRST_LEVEL, FIRST_LEVEL + 11)},
        'args': ['--level', str(FIRST_LEVEL)],
        'script': play_script,
        'done': lambda final, length: (stored_int(final, UNLOCK_KEY) or 0) - FIRST_LEVEL == length,
    },
    # Purchases in the map's shop, every offer in turn.
    'shop': {
        'levels': {},
        'args': [],
        'progress': ['coins=5000', 'unlock=2', 'level=2'],
        'script': shop_script,
        'whole': paid_with_goods([WAVE_KEY, FIRE_KEY]),
    },
    # Pet upgrades on the pets screen, two awake pets in turn.
    'upgrade': {
        'levels': {},
        'args': [],
        'progress': ['coins=50000', 'unlock=5', 'level=2', 'pet0=1', 'pet1=1'],
        'script': upgrade_script,
        'whole': paid_with_goods([PET_LEVEL_KEY + str(p) for p in range(len(PET_BUTTONS))]),
    },
}


class Failure(Exception):
    pass


def most_per_thread(calls, syscall):
    per = {}
    for name, _, thread in calls:
        if name == syscall:
            per[thread] = per.get(thread, 0) + 1
    return max(per.values(), default=0)


def fnv1a64(data):
    h = 0xcbf29ce484222325
    for b in data:
        h ^= b
        h = (h * 0x100000001b3) & 0xffffffffffffffff
    return h


def read_store(path):
    """The store's entries as a dict (clock keys left out), or None when there is no file;
    raises Failure when the file is not whole."""
    if not os.path.exists(path):
        return None
    data = open(path, 'rb').read()
    header = b'coralune-settings 1\n'
    if not data.startswith(header):
        raise Failure(f'{path}: no header')
    body_end = data.rfind(b'\nend ') + 1
    if body_end <= 0 or not data.endswith(b'\n'):
        raise Failure(f'{path}: cut short')
    end_line = data[body_end:-1].decode()
    if end_line != 'end %016x' % fnv1a64(data[:body_end]):
        raise Failure(f'{path}: checksum does not match')
    entries = {}
    for line in data[len(header):body_end].decode('latin-1').splitlines():
        kind, key, value = line.split(' ', 2)
        if key not in CLOCK_KEYS:
            entries[key] = (kind, value)
    return entries


class Runner:
    def __init__(self, binary, work, scenario_name, length):
        self.bin = binary
        self.work = os.path.join(work, scenario_name)
        self.scenario = SCENARIOS[scenario_name]
        shutil.rmtree(self.work, ignore_errors=True)
        os.makedirs(os.path.join(self.work, 'overlay', 'csv'))
        for n, text in self.scenario['levels'].items():
            with open(os.path.join(self.work, 'overlay', 'csv', f'level_{n}.csv'), 'w') as f:
                f.write(text)
        self.script = os.path.join(self.work, 'script.txt')
        with open(self.script, 'w') as f:
            f.write(self.scenario['script'](length))
        self.data = os.path.join(self.work, 'data')
        self.store = os.path.join(self.data, 'settings.txt')
        # The store every run starts from: a new player's, with the scenario's progress.
        self.start = None
        if self.scenario.get('progress'):
            self.fresh()
            subprocess.run([self.bin, '--headless', '--seed', '1', '--data-dir', self.data, '--frames', '60', '--mute'],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=self.env(), timeout=120,
                           check=True)
            subprocess.run([sys.executable, PROGRESS, self.store] + self.scenario['progress'], check=True)
            self.start = open(self.store, 'rb').read()

    def command(self):
        return [self.bin, '--headless', '--seed', '1', '--overlay', os.path.join(self.work, 'overlay'),
                '--data-dir', self.data, '--script', self.script] + self.scenario['args']

    def fresh(self):
        shutil.rmtree(self.data, ignore_errors=True)
        if getattr(self, 'start', None) is not None:
            os.makedirs(self.data)
            with open(self.store, 'wb') as f:
                f.write(self.start)

    def env(self, traced=False):
        env = dict(os.environ)
        if traced:  # LeakSanitizer cannot run under ptrace
            env['ASAN_OPTIONS'] = env.get('ASAN_OPTIONS', '') + ':detect_leaks=0'
        return env

    def trace(self, inject=None):
        """Runs under strace; returns (exit status, the traced store calls as (name, completed,
        thread), whether a rename was under way when the process ended). strace counts the
        calls of each thread apart: "when=k" kills the first thread to make its k-th call."""
        log = os.path.join(self.work, 'trace.txt')
        cmd = ['strace', '-f', '-qq', '-o', log, '-e', 'trace=' + ','.join(SYSCALLS),
               '-P', self.store, '-P', self.store + '.tmp']
        if inject:
            cmd += ['-e', f'inject={inject[0]}:signal=KILL:when={inject[1]}']
        rc = subprocess.run(cmd + self.command(), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                            env=self.env(True), timeout=300).returncode
        # One entry per call, in the order the calls returned: a call another thread
        # interrupted shows as "<unfinished ...>", then "<... name resumed>".
        calls = []
        underway = {}  # thread -> the call it had begun, not yet seen to return
        for line in open(log):
            parts = line.rstrip().split(' ', 1)
            if len(parts) < 2:
                continue
            if parts[1].endswith('<unfinished ...>'):
                underway[parts[0]] = parts[1].lstrip().split('(', 1)[0]
                continue
            underway.pop(parts[0], None)
            text = parts[1].lstrip()
            name = text[len('<... '):].split(' ', 1)[0] if text.startswith('<... ') else text.split('(', 1)[0]
            if name in SYSCALLS:
                calls.append((name, not text.endswith('= ?'), parts[0]))
        # A rename cut off by the kill ("= ?") may have been done all the same.
        renaming = 'rename' in underway.values() or any(c == 'rename' and not ok for c, ok, _ in calls)
        return rc, calls, renaming

    def check_loads(self, what):
        """The game itself loads the store after the kill, without moving it aside."""
        before = set(os.listdir(self.data)) if os.path.isdir(self.data) else set()
        out = subprocess.run([self.bin, '--headless', '--frames', '1', '--data-dir', self.data, '--mute'],
                             stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=self.env(), timeout=120)
        after = set(os.listdir(self.data)) if os.path.isdir(self.data) else set()
        damaged = [n for n in after - before if '.damaged-' in n]
        if out.returncode != 0 or damaged or b'damaged' in out.stderr:
            raise Failure(f'{what}: the game did not load the store cleanly: {out.stderr.decode()[-300:]}')


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('bin')
    ap.add_argument('work')
    ap.add_argument('--random', type=int, default=200)
    ap.add_argument('--syscalls', type=int, default=0)
    ap.add_argument('--seed', type=int, default=20261224)
    ap.add_argument('--scenario', action='append')
    ap.add_argument('--length', type=int, default=MOST_LENGTH)
    a = ap.parse_args()
    if not 1 <= a.length <= MOST_LENGTH:
        ap.error(f'--length is 1 to {MOST_LENGTH}')
    rnd = random.Random(a.seed)
    failures = 0
    totals = {'syscall kills': 0, 'random kills': 0, 'states': 0, 'skipped': 0}
    for name in a.scenario or SCENARIOS:
        r = Runner(os.path.abspath(a.bin), os.path.abspath(a.work), name, a.length)

        # A run with nothing killed: what it calls, and how long it takes.
        r.fresh()
        rc, calls, _ = r.trace()
        if rc != 0:
            print(f'FAIL {name}: the run without kills ended with status {rc}')
            return 1
        counts = {s: most_per_thread(calls, s) for s in SYSCALLS}
        renames = counts['rename']

        # The states the run flushes: killed as it enters rename k + 1, the store holds
        # the k-th (0: none yet).
        states = []
        for k in range(renames + 1):
            r.fresh()
            if k < renames:
                r.trace(('rename', k + 1))
            else:
                subprocess.run(r.command(), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=r.env(),
                               timeout=300)
            states.append(read_store(r.store))
        totals['states'] += len(states)
        # A script that missed its buttons would kill nothing worth killing.
        done_check = r.scenario.get('done')
        if done_check and not done_check(states[-1], a.length):
            print(f'FAIL {name}: the run did not do what its script asks ({a.length} times)')
            failures += 1
        whole = r.scenario.get('whole')
        if whole:
            purchases = 0
            for k in range(1, len(states)):
                problem, paid = whole(states[k - 1], states[k])
                purchases += paid
                if problem:
                    print(f'FAIL {name}: flush {k}: {problem}')
                    failures += 1
            if purchases != a.length:
                print(f'FAIL {name}: {purchases} purchases flushed, not {a.length}')
                failures += 1

        # Kills at the store's system calls: the store is the last state renamed before.
        for syscall in SYSCALLS:
            n = counts[syscall]
            picks = range(1, n + 1) if not a.syscalls or a.syscalls >= n else sorted(
                {1 + (i * (n - 1)) // max(1, a.syscalls - 1) for i in range(a.syscalls)})
            for k in picks:
                what = f'{name}: killed at {syscall} #{k}'
                r.fresh()
                rc, calls, renaming = r.trace((syscall, k))
                done = sum(1 for c, ok, _ in calls if c == 'rename' and ok)
                try:
                    if rc == 0 and most_per_thread(calls, syscall) < k:
                        # The writer thread syncs once for flushes that come close
                        # together, so its calls vary in number from run to run.
                        totals['skipped'] += 1
                        continue
                    if rc != -signal.SIGKILL and rc != 128 + signal.SIGKILL:
                        raise Failure(f'{what}: not killed (status {rc})')
                    got = read_store(r.store)
                    # A rename the game's thread had begun when the kill came (on the
                    # writer thread) may or may not have happened: both states are whole.
                    if got != states[done] and not (renaming and done + 1 < len(states) and got == states[done + 1]):
                        which = [k for k, state in enumerate(states) if state == got]
                        raise Failure(f'{what}: the store is not the state of flush {done} but of '
                                      f'{which or "none"} (a rename under way: {renaming})')
                    r.check_loads(what)
                except Failure as e:
                    print(f'FAIL {e}')
                    failures += 1
                totals['syscall kills'] += 1

        # Kills at random moments: the store is one of the flushed states.
        r.fresh()
        start = time.monotonic()
        subprocess.run(r.command(), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=r.env(), timeout=300)
        length = time.monotonic() - start
        for i in range(a.random):
            what = f'{name}: random kill {i + 1}'
            r.fresh()
            p = subprocess.Popen(r.command(), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=r.env())
            try:
                p.wait(timeout=rnd.uniform(0, length))
            except subprocess.TimeoutExpired:
                p.send_signal(signal.SIGKILL)
                p.wait()
            try:
                got = read_store(r.store)
                if got not in states:
                    raise Failure(f'{what}: the store is none of the flushed states')
                r.check_loads(what)
            except Failure as e:
                print(f'FAIL {e}')
                failures += 1
            totals['random kills'] += 1
        print(f'{name}: {renames} flushes; calls traced: ' +
              ', '.join(f'{s} {counts[s]}' for s in SYSCALLS) + f'; a run takes {length:.2f} s')
    print(f"kill test: {totals['syscall kills']} kills at system calls, {totals['random kills']} at random "
          f"moments, {totals['states']} flushed states, {totals['skipped']} calls the run did not reach; "
          f"{failures} failure(s)")
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
