"""The kill loop: starts the launcher again and again in a scratch folder, has it act, kills it
with SIGKILL at a random moment (during start-up, after a random time, a random moment after an
action's last input, or at the n-th file event in the data folder, watched with inotify),
checks the data folder after every kill and prints the summary."""
import ctypes
import os
import random
import select
import shutil
import signal
import struct
import subprocess
import tempfile
import threading
import time

from .actions import Actions, Killed
from .display import TITLE, build_drop_tool, shown_windows, window_geometry, x
from .invariants import (TEMPORARY, Allowed, check_folder, gbk, key_map, leftovers_not_cleared, parse_ini,
                         read_folder, temporaries, temporaries_of_more_than_one_run)

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
EXE = os.environ.get("KORVANE_CRASH_EXE") or os.path.join(ROOT, "build", "win64", "app", "Korvane.exe")


class WriteWatch:
    """Calls `act` (with the event and the file's name) from a thread of its own at the
    count-th time a file in `folder` is created, written to, or closed after writing (inotify):
    a kill there lands inside a write, however the program writes."""

    EVENTS = {0x2: "written to", 0x8: "closed after writing", 0x100: "created"}

    def __init__(self, folder, count, act):
        libc = ctypes.CDLL(None, use_errno=True)
        self.fd = libc.inotify_init1(os.O_NONBLOCK | os.O_CLOEXEC)
        if self.fd < 0 or libc.inotify_add_watch(self.fd, os.fsencode(folder), sum(self.EVENTS)) < 0:
            raise OSError(ctypes.get_errno(), "inotify on " + folder)
        self.count, self.act = count, act
        self.stop = threading.Event()
        self.thread = threading.Thread(target=self.watch, daemon=True)
        self.thread.start()

    def watch(self):
        seen = 0
        while not self.stop.is_set():
            if not select.select([self.fd], [], [], 0.1)[0]:
                continue
            try:
                events = os.read(self.fd, 65536)
            except BlockingIOError:
                continue
            at = 0
            while at < len(events):
                _, mask, _, length = struct.unpack_from("iIII", events, at)
                name = os.fsdecode(events[at + 16:at + 16 + length].rstrip(b"\0"))
                at += 16 + length
                seen += 1
                if seen == self.count:
                    self.act(self.EVENTS.get(mask & sum(self.EVENTS), "touched"), name)
                    return

    def close(self):
        self.stop.set()
        self.thread.join()
        os.close(self.fd)


class CrashTest(Actions):
    def __init__(self, kills, seed):
        self.kills = kills
        self.seed = seed
        self.work = tempfile.mkdtemp(prefix="korvane-crash-")
        self.data = os.path.join(self.work, "data")
        self.drops = os.path.join(self.work, "drops")
        self.log = open(os.path.join(self.work, "crash-test.log"), "w")
        self.failures = []
        self.actions = {}  # kind -> (started, finished)
        self.modes = {}
        self.kills_done = 0
        self.kills_before_window = 0
        self.kills_mid_action = 0
        self.kills_leaving_temporaries = 0
        self.runs_that_wrote = 0
        self.boxes_answered = 0
        self.files_made = 0
        self.pending_leftovers = set()  # temporary files that the next start is to clear
        self.started = None  # when the launcher of the run was started

    # --- set-up

    def prepare(self):
        shutil.copy(EXE, os.path.join(self.work, "Korvane.exe"))
        subprocess.run(["bash", os.path.join(ROOT, "scripts", "make-sample-data"), self.work], check=True)
        os.makedirs(self.drops)
        build_drop_tool(ROOT, os.path.join(self.work, "xdnd_drop"))
        subprocess.run(["convert", "-size", "40x40", "xc:#3c8dbc", os.path.join(self.work, "picture.png")],
                       check=True)
        # The window away from the screen edges (where it would dock), and two reminders.
        with open(os.path.join(self.data, "data.s"), "ab") as f:
            f.write(gbk("[窗口数据]\r\n左边=300\r\n顶边=200\r\n宽=318\r\n高=294\r\n"))
        with open(os.path.join(self.data, "timedata.s"), "wb") as f:
            f.write(gbk("每年每月每日8时30分#$#1 2 3 4 5 #$#早会#$##*#2030年1月2日3时4分#$##$#交报告#$##*#"))

    def note(self, text):
        if text.startswith(" ") and self.started:
            text = "%6.2f %s" % (time.monotonic() - self.started, text)
        self.log.write(text + "\n")
        self.log.flush()

    def fail(self, run, text):
        line = "kill %d: %s" % (run, text)
        self.failures.append(line)
        self.note("FAILED " + line)
        print("FAILED " + line, flush=True)

    # --- one run: start, act, kill, check

    def settings(self):
        try:
            with open(os.path.join(self.data, "data.s"), "rb") as f:
                return key_map(parse_ini(f.read())[0])
        except OSError:
            return {}

    def category_items(self, category):
        try:
            with open(os.path.join(self.data, category + ".ini"), "rb") as f:
                return parse_ini(f.read())[0]
        except OSError:
            return []

    def run_once(self, run):
        # Each run's choices come from the seed and its number alone, whatever the timing of
        # the runs before did with theirs.
        self.rng = random.Random("%d-%d" % (self.seed, run))
        before = read_folder(self.data)
        allowed = Allowed()
        self.allowed = allowed
        stored = self.settings()
        self.tabs = [t for t in stored.get(("类别数据", "类别"), "").split("#@#@#") if t]
        self.category = stored.get(("类别数据", "上次打开"), "") or (self.tabs[0] if self.tabs else "")

        # When the kill comes: during start-up, at a random time, a random moment after the
        # last input of an action, or the moment a write's temporary file is created or closed.
        roll = self.rng.random()
        mode = ("start-up" if roll < 0.12 else "timer" if roll < 0.45 else "after an action" if roll < 0.75
                else "at a write")
        self.modes[mode] = self.modes.get(mode, 0) + 1
        delay = {"start-up": lambda: self.rng.uniform(0.05, 1.5),
                 "timer": lambda: self.rng.uniform(1.5, 9.0)}.get(mode, lambda: 30.0)()
        actions_first = self.rng.randint(0, 3)
        nth = self.rng.randint(1, 15)  # start-up's rewrite of data.s makes the first three
        started = self.start_launcher(delay)
        watch = WriteWatch(self.data, nth, self.kill_at_write) if mode == "at a write" else None
        self.note("run %d: %s, " % (run, mode) + (
            "kill after %.2f s" % delay if mode in ("start-up", "timer") else
            "after %d actions" % actions_first if mode == "after an action" else
            "at file event %d in the data folder" % nth))
        self.window = self.wait_for_window(run)
        if self.window:
            self.note("  window shown")
            self.check_leftovers_cleared(run)
            done = 0
            try:
                while not self.killed.is_set():
                    self.act(mode == "after an action" and done >= actions_first)
                    done += 1
            except Killed:
                pass
        self.killed.wait(60)
        self.proc.wait()
        self.kill_timer.cancel()  # a kill at a write leaves the run's timer pending
        if watch:
            watch.close()
        if self.ended_itself is not None:
            self.fail(run, "the launcher ended by itself (exit code %s)" % self.ended_itself)
        if not self.window:
            self.kills_before_window += 1
        self.kills_done += 1
        x("keyup", "ctrl")
        x("mouseup", "1")
        self.note("  killed %.2f s after the start%s" % (
            self.killed_at - started, ", during " + self.killed_during if self.killed_during else ""))
        if self.killed_during:
            self.kills_mid_action += 1
        self.check_after_kill(run, before, allowed)

    def start_launcher(self, kill_after):
        self.current = None
        self.ended_itself = None
        self.killed_at = None
        self.killed_during = None
        self.kill_follows_action = False
        self.killed = threading.Event()
        self.kill_lock = threading.Lock()
        self.proc = subprocess.Popen(["wine", "Korvane.exe"], cwd=self.work, stdin=subprocess.DEVNULL,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.started = time.monotonic()
        self.arm_kill(kill_after)
        return self.started

    def arm_kill(self, delay):
        timer = threading.Timer(delay, self.kill)
        timer.daemon = True
        timer.start()
        self.kill_timer = timer

    def kill(self):
        with self.kill_lock:
            if self.killed.is_set():
                return
            if self.proc.poll() is None:
                os.kill(self.proc.pid, signal.SIGKILL)
                self.killed_during = self.current
            else:
                self.ended_itself = self.proc.returncode
            self.killed_at = time.monotonic()
            self.killed.set()

    def kill_at_write(self, event, name):
        self.kill()
        self.note("  killed as %s was %s" % (name, event))

    def kill_soon(self, lo, hi):
        """The kill comes a random moment after an action's last input."""
        if self.kill_follows_action or self.killed.is_set():
            return
        self.kill_follows_action = True
        self.kill_timer.cancel()
        self.arm_kill(self.rng.uniform(lo, hi))

    def wait_for_window(self, run):
        end = time.monotonic() + 30
        while not self.killed.is_set() and time.monotonic() < end:
            if self.proc.poll() is not None:
                self.kill()
                return None
            for window in shown_windows("^" + TITLE):
                if window_geometry(window):
                    return window
            time.sleep(0.05)
        if not self.killed.is_set():
            self.fail(run, "no launcher window within 30 s")
            self.kill()
        return None

    def check_leftovers_cleared(self, run):
        """Once a start has shown its window, the temporary files of earlier runs are gone."""
        problem = leftovers_not_cleared(self.pending_leftovers, temporaries(self.data))
        if problem:
            self.fail(run, problem)
        self.pending_leftovers = set()

    def check_after_kill(self, run, before, allowed):
        time.sleep(0.1)
        after = read_folder(self.data)
        # Files left by runs killed before their start cleared them may still be there; of the
        # others, all come from the run just killed.
        left = [n for n in temporaries(self.data) if n not in self.pending_leftovers]
        if left:
            self.kills_leaving_temporaries += 1
            self.note("  left: " + ", ".join(left))
        problem = temporaries_of_more_than_one_run(left)
        if problem:
            self.fail(run, problem)
        self.pending_leftovers |= set(left)
        for problem in check_folder(before, after, allowed):
            self.fail(run, problem)
        changed = sorted(n for n in set(before) | set(after)
                         if before.get(n) != after.get(n) and not TEMPORARY.match(n))
        if changed:
            self.runs_that_wrote += 1
            self.note("  changed: " + ", ".join(changed))
        self.note("  tried: " + (", ".join("%s %d" % kv for kv in sorted(allowed.kinds.items())) or "nothing"))

    # --- the whole test

    def final_start(self):
        """One more start after the last kill: it clears what the kills left."""
        self.start_launcher(60)
        self.window = self.wait_for_window(self.kills + 1)
        if self.window:
            self.check_leftovers_cleared(self.kills + 1)
            left = temporaries(self.data)
            if left:
                self.fail(self.kills + 1, "temporary files after the last start: " + ", ".join(left))
        self.kill_timer.cancel()
        self.kill()
        self.proc.wait()

    def run(self):
        self.prepare()
        print("crash test: %d kills, seed %d, in %s" % (self.kills, self.seed, self.work), flush=True)
        began = time.monotonic()
        for run in range(1, self.kills + 1):
            self.run_once(run)
            if run % 10 == 0:
                print("  %d kills, %d failures, %.0f s" % (run, len(self.failures), time.monotonic() - began),
                      flush=True)
        self.final_start()
        self.summary(time.monotonic() - began)
        return not self.failures

    def summary(self, seconds):
        print()
        print("crash test, seed %d: %d kills in %.0f s" % (self.seed, self.kills_done, seconds))
        print("  kills by moment: " + ", ".join("%s %d" % kv for kv in sorted(self.modes.items())))
        print("  kills before the window showed: %d; in the middle of an action: %d" %
              (self.kills_before_window, self.kills_mid_action))
        print("  kills that left a temporary file: %d; runs whose files changed: %d" %
              (self.kills_leaving_temporaries, self.runs_that_wrote))
        print("  actions (finished/started): " + ", ".join(
            "%s %d/%d" % (k, done, started) for k, (started, done) in sorted(self.actions.items())))
        print("  message boxes answered: %d" % self.boxes_answered)
        referred = {dict(keys).get("图标hash") for t in self.tabs for _, keys in self.category_items(t)}
        unused = [n for n in os.listdir(self.data)
                  if n.rsplit(".", 1)[-1].lower() in ("png", "ico", "bmp") and n not in referred]
        print("  icon files no item refers to (a drop cut short): %d" % len(unused))
        counts = {}
        for name in os.listdir(self.data):
            kind = name.rsplit(".", 1)[-1].lower() if "." in name else "other"
            counts[kind] = counts.get(kind, 0) + 1
        items = sum(len(self.category_items(t)) for t in self.tabs)
        print("  data folder at the end: %d items; files: %s" %
              (items, ", ".join("%s %d" % kv for kv in sorted(counts.items()))))
        print("  failures: %d" % len(self.failures))
        for line in self.failures[:40]:
            print("    " + line)
        if self.failures:
            print("  the scratch folder and its log stay in %s" % self.work)
