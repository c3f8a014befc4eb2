"""The actions of a run on the launcher's window, with real input on the X display: tab
clicks, window drags, files dropped through XDND, items moved through the item menu and swapped
with Ctrl, items renamed, reminders added. Each notes in the run's Allowed what it may change in
the data folder, and the last action of a run may ask for the kill a random moment after its
last input."""
import os
import re
import shutil
import time

from .display import REMINDER_TITLE, SCREEN_H, SCREEN_W, pointer_to, shown_windows, start_drop, window_geometry, x


class Killed(Exception):
    """The launcher was killed (or ended) under an action."""


class Actions:
    """The actions, mixed into the kill loop's CrashTest, whose run state they use: the process
    and its kill (proc, killed, kill, kill_soon), the run's random choices (rng), what the
    run may change (allowed), the window, the tabs and the open category, the scratch folders."""

    def guard(self):
        if self.proc.poll() is not None:
            self.kill()
        if self.killed.is_set():
            raise Killed()

    def tally(self, kind, finished):
        started, done = self.actions.get(kind, (0, 0))
        self.actions[kind] = (started + (0 if finished else 1), done + (1 if finished else 0))

    def act(self, last):
        self.answer_boxes()
        geometry = window_geometry(self.window)
        self.guard()
        if not geometry:
            time.sleep(0.3)
            return
        kinds = ["tab"] * 3 + ["move"] * 3 + ["drop"] * 3 + ["swap", "menu move", "menu move", "rename",
                                                             "reminder"]
        kind = self.rng.choice(kinds)
        self.current = kind
        self.tally(kind, False)
        self.note("  %s" % kind)
        getattr(self, "do_" + kind.replace(" ", "_"))(geometry, last)
        self.tally(kind, True)
        self.current = None
        self.guard()
        time.sleep(0.6)  # keeps two clicks at one place from making a double click

    def answer_boxes(self):
        for box in shown_windows("^信息$"):
            x("windowfocus", "--sync", box)
            time.sleep(0.2)
            x("key", "Return")
            self.boxes_answered += 1
            self.note("  answered a message box")
            time.sleep(0.3)

    def click(self, sx, sy, button=1):
        self.guard()
        pointer_to(sx, sy)
        x("click", button)

    def visible_items(self):
        """(name, target) of the items shown in the open category: two columns of three rows."""
        return [(name, dict(keys).get("文件位置", "")) for name, keys in self.category_items(self.category)][:6]

    @staticmethod
    def item_point(geometry, i):
        ox, oy = geometry[0], geometry[1]
        return ox + 80 + 182 * (i % 2), oy + 62 + 72 * (i // 2)

    def is_folder(self, target):
        path = target.replace("##APP##", self.work + "\\")
        if re.match(r"^[A-Za-z]:\\", path):
            drive = path[0].lower()
            base = os.path.join(os.environ.get("WINEPREFIX", ""), "drive_c") if drive == "c" else "/"
            path = os.path.join(base, path[3:].replace("\\", "/"))
        return os.path.isdir(path.replace("\\", "/"))

    def do_tab(self, geometry, last):
        if not self.tabs:
            return
        i = self.rng.randrange(len(self.tabs))
        self.allowed.note("tab")
        self.click(geometry[0] + 14, geometry[1] + 36 + 20 * i)
        self.category = self.tabs[i]
        self.note("    %s" % self.category)
        if last:
            self.kill_soon(0, 0.4)

    def do_move(self, geometry, last):
        ox, oy = geometry[0], geometry[1]
        tx, ty = self.rng.randint(40, SCREEN_W - 360), self.rng.randint(60, SCREEN_H - 320)
        self.allowed.note("move")
        pointer_to(ox + 80, oy + 12)
        self.guard()
        x("mousedown", "1")
        steps = self.rng.randint(3, 8)
        for s in range(1, steps + 1):
            self.guard()
            pointer_to(ox + 80 + (tx - ox) * s // steps, oy + 12 + (ty - oy) * s // steps)
        x("mouseup", "1")
        if last:
            self.kill_soon(0, 1.5)  # the position is saved a second after the last move

    def new_drop_files(self):
        files = []
        for _ in range(self.rng.randint(1, 3)):
            self.files_made += 1
            n = "%d_%d" % (self.seed % 100000, self.files_made)
            kind = self.rng.choice(["picture", "folder", "program"])
            if kind == "picture":
                path = os.path.join(self.drops, "图片" + n + ".png")
                shutil.copy(os.path.join(self.work, "picture.png"), path)
            elif kind == "folder":
                path = os.path.join(self.drops, "文件夹" + n)
                os.mkdir(path)
            else:
                path = os.path.join(self.drops, "程序" + n + ".exe")
                os.link(os.path.join(self.work, "Korvane.exe"), path)
            files.append(path)
        return files

    def do_drop(self, geometry, last):
        files = self.new_drop_files()
        self.allowed.note("drop")
        self.allowed.note("dropped", len(files))
        self.guard()
        dropping = start_drop(os.path.join(self.work, "xdnd_drop"), geometry[0] + 200, geometry[1] + 150, files)
        # A launcher killed in the middle of the drop never says it has finished.
        while dropping.poll() is None:
            if self.killed.wait(0.05):
                dropping.kill()
                dropping.wait()
                raise Killed()
        if last:
            self.kill_soon(0, 1.0)  # icons are made before the item is written
        else:
            time.sleep(0.8)

    def do_swap(self, geometry, last):
        items = self.visible_items()
        if len(items) < 2:
            return
        a, b = self.rng.sample(range(len(items)), 2)
        self.allowed.note("reorder")
        self.click(*self.item_point(geometry, a))
        time.sleep(0.3)
        bx, by = self.item_point(geometry, b)
        self.guard()
        x("keydown", "ctrl")
        pointer_to(bx - 5, by - 5)
        pointer_to(bx, by)
        time.sleep(0.2)
        x("click", "1")
        x("keyup", "ctrl")
        if last:
            self.kill_soon(0, 0.4)

    def new_window(self, before, tenths=30, name=None):
        """A window shown since the windows `before` were (named so, when a name is given);
        None when none comes within the time."""
        for _ in range(tenths):
            self.guard()
            for window in shown_windows("^%s$" % name if name else "") - before:
                return window
            time.sleep(0.1)
        return None

    def choose(self, sx, sy, button, entry):
        """Clicks at a screen point, waits for the menu that pops up and chooses its entry-th
        command with the arrow keys; the windows shown with the menu up, or None."""
        x("windowfocus", "--sync", self.window)
        before = shown_windows()
        self.click(sx, sy, button)
        if not self.new_window(before):
            return None
        with_menu = shown_windows()
        time.sleep(0.3)
        self.guard()
        x("key", *(["Down"] * entry + ["Return"]))
        return with_menu

    def item_menu(self, geometry, entry):
        """Chooses the entry-th command of the item menu of a shown item, counted as for an item
        that is not a folder (a folder's menu has one more: its preview)."""
        items = self.visible_items()
        if not items:
            return None
        i = self.rng.randrange(len(items))
        entry += 1 if self.is_folder(items[i][1]) else 0
        return self.choose(*self.item_point(geometry, i), 3, entry)

    def do_menu_move(self, geometry, last):
        self.allowed.note("reorder")
        if self.item_menu(geometry, self.rng.randint(4, 7)) and last:  # up, down, first, last
            self.kill_soon(0, 0.4)

    def do_rename(self, geometry, last):
        self.allowed.note("rename")
        self.allowed.note("reorder")  # a folder item misjudged would take "移至末尾"
        with_menu = self.item_menu(geometry, 8)  # "更改项目名称"
        box = self.new_window(with_menu) if with_menu else None
        if not box:
            return
        self.files_made += 1
        x("windowfocus", box)
        time.sleep(0.3)
        self.guard()
        x("type", "--delay", "20", "--", "renamed %d-%d" % (self.seed % 100000, self.files_made))
        x("key", "Return")
        if last:
            self.kill_soon(0, 0.4)

    def do_reminder(self, geometry, last):
        """Opens "计划提醒", adds a reminder with Enter in the countdown box (which has the focus)
        and closes the window with Escape, which stores the reminder sound."""
        self.allowed.note("reminder")
        with_menu = self.choose(geometry[0] + geometry[2] - 67, geometry[1] + 12, 1, 11)
        form = self.new_window(with_menu, 50, REMINDER_TITLE) if with_menu else None
        if not form:
            return
        time.sleep(0.3)
        self.guard()
        x("windowfocus", "--sync", form)
        time.sleep(0.2)
        x("key", "Return")
        if last:
            self.kill_soon(0, 0.8)
        time.sleep(0.4)
        self.guard()
        x("windowfocus", "--sync", form)
        time.sleep(0.2)
        x("key", "Escape")
