"""The X display the launcher runs on: xdotool for pointer and keys, the shown windows and their
geometry, and file drops through XDND (tests/e2e/tools/xdnd_drop.c)."""
import os
import re
import subprocess

TITLE = "Korvane"
REMINDER_TITLE = "计划任务-添加提醒"
SCREEN_W, SCREEN_H = 1280, 800


def x(*args, timeout=10):
    """Runs xdotool; its output, or "" when it failed."""
    try:
        done = subprocess.run(["xdotool"] + [str(a) for a in args], capture_output=True, text=True,
                              timeout=timeout)
    except subprocess.TimeoutExpired:
        return ""
    return done.stdout.strip() if done.returncode == 0 else ""


def pointer_to(sx, sy):
    """Moves the pointer and waits for it to arrive; a pointer already there is left alone (a
    synchronous move would wait for a motion that never comes)."""
    at = dict(line.split("=", 1) for line in x("getmouselocation", "--shell").split())
    if (at.get("X"), at.get("Y")) != (str(sx), str(sy)):
        x("mousemove", "--sync", sx, sy)


def shown_windows(name=""):
    return set(x("search", "--onlyvisible", "--name", name).split())


def window_geometry(window):
    try:
        info = subprocess.run(["xwininfo", "-id", window], capture_output=True, text=True, timeout=5).stdout
    except subprocess.TimeoutExpired:
        return None
    fields = ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height")
    values = dict(re.findall(r"^\s*(%s|Map State):\s*(\S+)" % "|".join(fields), info, re.M))
    if values.get("Map State") != "IsViewable" or len(values) < 5:
        return None
    return tuple(int(values[k]) for k in fields)


def build_drop_tool(root, program):
    """Compiles the XDND drop source of the end-to-end tests into `program`."""
    subprocess.run(["gcc", "-O2", "-o", program, os.path.join(root, "tests", "e2e", "tools", "xdnd_drop.c"),
                    "-lX11"], check=True)


def start_drop(program, sx, sy, files):
    """Starts dragging `files` onto the screen point through XDND (giving up after 10 s); the
    running drop's process."""
    return subprocess.Popen([program, "-t", "10", str(sx), str(sy)] + files,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
