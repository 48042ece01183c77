#!/usr/bin/python3
"""Drives the running calvorex as a screen reader user would: types into its window with
xdotool and reads the indicator, a key and the error hint through AT-SPI.

usage: atspi_indicator.py <pid of calvorex>; exit status 0 when every check holds."""
import subprocess
import sys
import time

import pyatspi

PID = int(sys.argv[1])
DEADLINE = 20.0  # seconds for any one thing to appear


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def wait_for(what, probe):
    end = time.monotonic() + DEADLINE
    while time.monotonic() < end:
        try:
            found = probe()
        except Exception:  # the tree changes while it is walked
            found = None
        if found is not None:
            return found
        time.sleep(0.2)
    fail("timed out waiting for " + what)


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.get_process_id() == PID:
            return app
    return None


def find(root, test):
    if test(root):
        return root
    for i in range(root.childCount):
        child = root.getChildAtIndex(i)
        if child is not None:
            hit = find(child, test)
            if hit is not None:
                return hit
    return None


def text_of(acc):
    text = acc.queryText()
    return text.getText(0, text.characterCount)


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True, timeout=30)


def type_into_window(keys):
    out = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid", str(PID)],
                         check=True, capture_output=True, text=True, timeout=30).stdout.split()
    if not out:
        fail("no window of calvorex")
    # No window manager runs: give the window the keyboard itself, then type through XTEST.
    xdotool("windowfocus", "--sync", out[-1])
    xdotool("type", "--delay", "80", keys)


app = wait_for("calvorex on the AT-SPI bus", application)
indicator = wait_for("the indicator",
                     lambda: find(app, lambda a: a.getRole() == pyatspi.ROLE_LABEL and a.description == "Indicator"))
plus = wait_for("the plus key",
                lambda: find(app, lambda a: a.getRole() == pyatspi.ROLE_PUSH_BUTTON and a.name == "Plus"))
if "press" not in [plus.queryAction().getName(i).lower() for i in range(plus.queryAction().nActions)]:
    fail("the plus key has no press action")

type_into_window("12+3=")
wait_for('"15" on the indicator', lambda: indicator if indicator.name == "15" else None)
if text_of(indicator) != "15":
    fail("the indicator's text reads %r" % text_of(indicator))
if indicator.queryValue().currentValue != 15.0:
    fail("the indicator's value reads %r" % indicator.queryValue().currentValue)
print("indicator reads " + indicator.name)

type_into_window("/0=")
message = "It is impossible to divide into a zero!"
hint = wait_for("the error hint", lambda: find(app, lambda a: a.getRole() == pyatspi.ROLE_ALERT
                                               and a.getState().contains(pyatspi.STATE_SHOWING)))
if hint.name != message:
    fail("the error hint reads %r" % hint.name)
print("error hint reads " + hint.name)
