#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Drives the running calvorex for a fixed time with random keys, clicks on its keys and panels,
view switches, the preferences dialog opened and closed and pastes from an empty and a filled
clipboard; then checks that it lives, still answers (2+3= reads 5 through AT-SPI) and that its
resident memory grew by less than the allowed amount after the warm-up.

usage: soak.py <pid> <seconds> <warm-up seconds>; exit status 0 when every check holds."""
import os
import random
import subprocess
import sys
import time

import pyatspi

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from atspi_tools import DEADLINE, application, fail, find, wait_for  # noqa: E402

PID = int(sys.argv[1])
DURATION = float(sys.argv[2])
WARMUP = float(sys.argv[3])
ALLOWED_GROWTH = 2 * 1024 * 1024
rng = random.Random(int(os.environ.get("CALVOREX_SOAK_SEED", "20261224")))



def alive():
    try:
        os.kill(PID, 0)
    except ProcessLookupError:
        return False
    with open("/proc/%d/stat" % PID) as f:
        return f.read().split(")")[-1].split()[0] != "Z"


def rss():
    with open("/proc/%d/status" % PID) as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) * 1024
    fail("no VmRSS for the process")




def walk(root, out):
    out.append(root)
    for i in range(root.childCount):
        child = root.getChildAtIndex(i)
        if child is not None:
            walk(child, out)
    return out



def showing(acc):
    return acc.getState().contains(pyatspi.STATE_SHOWING)


def run(*args, **kw):
    return subprocess.run(list(args), timeout=30, **kw)


def key(*names):
    run("xdotool", "key", "--delay", "20", *names, check=False)


def click_at(acc, button="1"):
    box = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    if box.width <= 0 or box.height <= 0:
        return
    x = box.x + rng.randrange(box.width)
    y = box.y + rng.randrange(box.height)
    run("xdotool", "mousemove", "--sync", str(x), str(y), "click", button, check=False)


clipboard_owner = None


def set_clipboard(text):
    """text None: nobody owns the clipboard; else it holds text ("" is an empty text)."""
    global clipboard_owner
    if clipboard_owner is not None:
        clipboard_owner.kill()
        clipboard_owner.wait()
        clipboard_owner = None
    if text is None:
        # Take the clipboard and give it up again, so no client owns it.
        owner = subprocess.Popen(["xclip", "-selection", "clipboard", "-i", "-quiet"], stdin=subprocess.PIPE,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        owner.stdin.close()
        time.sleep(0.05)
        owner.kill()
        owner.wait()
        return
    clipboard_owner = subprocess.Popen(["xclip", "-selection", "clipboard", "-i", "-quiet"], stdin=subprocess.PIPE,
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    clipboard_owner.stdin.write(text.encode())
    clipboard_owner.stdin.close()


PASTES = [None, "", "12.5", "-3,25", "abc", "1e4932", "000000000000000012.5", " 7\r\n", "9" * 300,
          "1." + "0" * 4000 + "E-10", "\u0661\u0662", "0x1F"]
KEYS = list("0123456789") + ["plus", "minus", "asterisk", "slash", "equal", "Return", "period", "comma",
                             "BackSpace", "Delete", "Escape", "percent", "r", "s", "q", "at", "numbersign",
                             "KP_Add", "KP_5", "Up", "Down", "Tab", "space", "ctrl+m", "ctrl+r", "ctrl+p",
                             "ctrl+1", "ctrl+0", "ctrl+c", "alt", "alt+e", "alt+v",  # Alt: the menu bar's focus
                             # undo and redo, and the panels' shortcuts
                             "ctrl+z", "ctrl+z", "ctrl+y", "ctrl+shift+z", "alt+s", "alt+shift+t", "ctrl+shift+o",
                             "ctrl+alt+shift+k", "alt+3", "alt+shift+2", "ctrl+shift+1", "ctrl+shift+4",
                             "ctrl+shift+Down", "ctrl+shift+Prior"]
VIEWS = ["F4", "F5", "F6", "F7", "F8"]


def one_action(app):
    choice = rng.random()
    if choice < 0.35:
        key(*rng.choices(KEYS, k=rng.randint(1, 6)))
    elif choice < 0.70:
        buttons = [a for a in walk(app, []) if a.getRole() == pyatspi.ROLE_PUSH_BUTTON and showing(a)]
        if buttons:
            click_at(rng.choice(buttons))
    elif choice < 0.78:
        key(rng.choice(VIEWS))
    elif choice < 0.84:
        set_clipboard(rng.choice(PASTES))
        key("shift+Insert")
    elif choice < 0.88:
        key("ctrl+Insert", "shift+Insert")  # a copy, pasted back
    elif choice < 0.92:
        # The statistics list, when shown: a click into it, a middle-click paste, typing.
        lists = [a for a in walk(app, []) if a.getRole() == pyatspi.ROLE_TEXT and showing(a)
                 and a.getState().contains(pyatspi.STATE_EDITABLE)]
        if lists:
            set_clipboard(rng.choice(PASTES))
            click_at(lists[0], rng.choice(["1", "2"]))
            key(*rng.choices(["1", "2", "Return", "BackSpace", "ctrl+v", "period"], k=3))
    elif choice < 0.97:
        key("F2")
        time.sleep(0.1)
        key("Escape")
    else:
        # Any other dialog or menu that a key opened is closed again.
        key("Escape", "Escape")


app = wait_for("calvorex on the AT-SPI bus", lambda: application(PID))
indicator = wait_for("the indicator", lambda: find(app, lambda a: a.getRole() == pyatspi.ROLE_LABEL
                                                     and a.description == "Indicator"))
window = run("xdotool", "search", "--sync", "--onlyvisible", "--pid", str(PID), capture_output=True,
             text=True).stdout.split()
if not window:
    fail("no window of calvorex")
click_at(indicator)  # the window manager activates the window clicked

start = time.monotonic()
baseline = None
actions = 0
while time.monotonic() - start < DURATION:
    if not alive():
        fail("calvorex ended after %d actions (%.0f s)" % (actions, time.monotonic() - start))
    if baseline is None and time.monotonic() - start >= WARMUP:
        time.sleep(1.0)
        baseline = rss()
        print("after the warm-up (%.0f s, %d actions): RSS %.1f MiB" % (WARMUP, actions, baseline / 2**20))
    try:
        one_action(app)
    except Exception as e:  # a control went away while it was looked at
        print("action skipped: %s" % e, file=sys.stderr)
    actions += 1

set_clipboard(None)
if not alive():
    fail("calvorex ended after %d actions" % actions)
time.sleep(1.0)
final = rss()
print("after %.0f s and %d actions: RSS %.1f MiB" % (time.monotonic() - start, actions, final / 2**20))

# Still answers: whatever is open is closed, the window activated, then 2+3=.
key("Escape", "Escape", "Escape")
time.sleep(0.3)
indicator = wait_for("the indicator", lambda: find(app, lambda a: a.getRole() == pyatspi.ROLE_LABEL
                                                     and a.description == "Indicator" and showing(a)))
click_at(indicator)
key("Escape", "2", "plus", "3", "equal")
end = time.monotonic() + DEADLINE
while indicator.name != "5":
    if time.monotonic() > end:
        fail("2+3= reads %r on the indicator" % indicator.name)
    time.sleep(0.2)
print("still answers: 2+3= reads " + indicator.name)

growth = final - baseline
print("memory grew by %.2f MiB after the warm-up (allowed %.0f MiB)" % (growth / 2**20, ALLOWED_GROWTH / 2**20))
if growth >= ALLOWED_GROWTH:
    fail("memory grew by %.2f MiB" % (growth / 2**20))
