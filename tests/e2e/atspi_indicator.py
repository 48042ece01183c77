#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Drives the running calvorex as a screen reader user would: types into its window with
xdotool and reads the indicator, a key and the error hint through AT-SPI.

usage: atspi_indicator.py <pid of calvorex>; exit status 0 when every check holds."""
import subprocess
import sys
import time

import pyatspi
from atspi_tools import DEADLINE, application, fail, find, wait_for
from gi.repository import GLib

PID = int(sys.argv[1])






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


app = wait_for("calvorex on the AT-SPI bus", lambda: application(PID))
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


def key(*names):
    xdotool("key", "--delay", "80", *names)


def showing(acc):
    return acc.getState().contains(pyatspi.STATE_SHOWING)


def click_on(acc):
    box = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    xdotool("mousemove", "--sync", str(box.x + box.width // 2), str(box.y + box.height // 2))
    xdotool("click", "1")


def wait_indicator(text):
    end = time.monotonic() + DEADLINE
    while indicator.name.replace(",", "").replace("\u00a0", "") != text:
        if time.monotonic() > end:
            fail('the indicator reads %r, not %r' % (indicator.name, text))
        time.sleep(0.2)


# Without a window manager the window is never activated: the menu keys still work.
key("Escape", "F6")
wait_for("the scientific panel", lambda: find(app, lambda a: a.name == "sin" and showing(a)))
key("F6")
print("menu keys work without a window manager")


def press(acc):
    action = acc.queryAction()
    names = [action.getName(i).lower() for i in range(action.nActions)]
    if "press" not in names:
        fail("%s has no press action: %r" % (acc.name, names))
    action.doAction(names.index("press"))


def control(what, role, name):
    return wait_for(what, lambda: find(app, lambda a: a.getRole() == role and a.name == name and showing(a)))


# Every key is pressed through its press action: an angle unit, a scientific key, a memory
# cell and a statistics key, each read back on the indicator.
key("Escape", "F6")
deg = control("the Deg unit", pyatspi.ROLE_RADIO_BUTTON, "Deg")
press(deg)
wait_for("Deg in force", lambda: deg if deg.getState().contains(pyatspi.STATE_CHECKED) else None)
type_into_window("30")
wait_indicator("30")
press(control("the sin key", pyatspi.ROLE_PUSH_BUTTON, "sin"))
wait_indicator("0.5")
press(control("the third memory cell", pyatspi.ROLE_PUSH_BUTTON, "Cell of memory 3"))
key("ctrl+p", "Escape")  # M+ into the third cell, then C
wait_indicator("0")
press(control("the first memory cell", pyatspi.ROLE_PUSH_BUTTON, "Cell of memory 1"))
key("ctrl+r")
wait_indicator("0")
press(control("the third memory cell", pyatspi.ROLE_PUSH_BUTTON, "Cell of memory 3"))
key("ctrl+r")
wait_indicator("0.5")
key("F7")
enter = control("the statistics Enter key", pyatspi.ROLE_PUSH_BUTTON, "Input of numbers")
press(enter)
type_into_window("4")
wait_indicator("4")
press(enter)
press(control("the count key", pyatspi.ROLE_PUSH_BUTTON, "Quantity of the entered numbers"))
wait_indicator("2")
key("F7", "Escape")
print("an angle unit, a scientific key, memory cells and statistics keys pressed through AT-SPI")

# With a window manager, through the conversion lists, a dialog and back to typing.
wm = subprocess.Popen(["openbox", "--sm-disable"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
try:
    wait_for("the window manager", lambda: True if subprocess.run(
        ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], capture_output=True, text=True).stdout.find("window id") >= 0
        else None)
    click_on(indicator)  # the window manager activates the window clicked
    key("F7", "F5")
    units = wait_for("the upper unit list", lambda: find(app, lambda a: a.getRole() == pyatspi.ROLE_COMBO_BOX
                                                         and showing(a) and a.name == "Meter"))
    click_on(units)
    kilometer = wait_for("Kilometer in the open list",
                         lambda: find(app, lambda a: a.getRole() == pyatspi.ROLE_LIST_ITEM and a.name == "Kilometer"
                                      and showing(a)))
    time.sleep(0.6)  # a release right after the opening press only ends that press
    click_on(kilometer)
    wait_for("Kilometer chosen", lambda: units if units.name == "Kilometer" else None)
    type_into_window("1500s")
    wait_indicator("-1500")
    if units.name != "Kilometer":
        fail("the sign key re-selected the unit list: %r" % units.name)
    key("F5", "F2")
    dialog = wait_for("the preferences dialog", lambda: find(app, lambda a: a.getRole() == pyatspi.ROLE_DIALOG
                                                             and showing(a)))
    key("Escape")
    wait_for("the dialog closed", lambda: None if showing(dialog) else True)
    key("Escape")
    xdotool("type", "--delay", "80", "12+3=")
    wait_indicator("15")
    stat = find(app, lambda a: a.getRole() == pyatspi.ROLE_TEXT and a.getState().contains(pyatspi.STATE_EDITABLE))
    if stat is None:
        fail("no statistics list")
    if text_of(stat).strip():
        fail("typing reached the statistics list: %r" % text_of(stat))
    key("BackSpace")
    xdotool("type", "--delay", "80", "7*6=")
    wait_indicator("42")
    print("keys reach the calculator after the lists, F2 and Escape")

    # The tape: its entries read as text, and a new one announced as inserted text.
    inserted = []
    pyatspi.Registry.registerEventListener(lambda e: inserted.append(str(e.any_data)),
                                           "object:text-changed:insert")
    key("F8")
    # A window of its own, as the main window is one (a frame, in AT-SPI's words), not a filler.
    window = wait_for("the tape window", lambda: find(app, lambda a: a.getRole() in (pyatspi.ROLE_FRAME, pyatspi.ROLE_WINDOW)
                                                      and a.name == "Tape" and showing(a)))
    tape = wait_for("the tape's lines", lambda: find(window, lambda a: a.getRole() == pyatspi.ROLE_LIST
                                                     and a.name == "Tape" and showing(a)))
    if "7 \u00d7 6 = 42" not in text_of(tape):
        fail("the tape reads %r" % text_of(tape))
    lines = [tape.getChildAtIndex(i) for i in range(tape.childCount)]
    if not lines or any(line.getRole() != pyatspi.ROLE_LIST_ITEM for line in lines):
        fail("the tape's lines are not a list: %r" % [(line.getRoleName(), line.name) for line in lines])
    if lines[-1].name != "7 \u00d7 6 = 42":
        fail("the tape's last item reads %r" % lines[-1].name)
    xdotool("type", "--delay", "80", "+1=")
    wait_indicator("43")

    def announced():
        context = GLib.MainContext.default()
        while context.pending():
            context.iteration(False)
        return True if any("42 + 1 = 43" in t for t in inserted) else None
    wait_for("the new tape entry announced", announced)
    if not text_of(tape).rstrip().endswith("42 + 1 = 43"):
        fail("the tape's last entry reads %r" % text_of(tape))
    last = tape.getChildAtIndex(tape.childCount - 1)
    if last is None or last.name != "42 + 1 = 43":
        fail("the tape's last item reads %r" % (last.name if last else None))
    print("the tape is a window with a list of its lines, and announces a new one")

    # A failure that looks like an answer says so: a fault guard, a list line that is no number
    # and a refused paste each leave the indicator and show their hint.
    def hint_reads(text):
        def shown():
            h = find(app, lambda a: a.getRole() == pyatspi.ROLE_ALERT and showing(a))
            return h if h is not None and h.name == text else None
        wait_for('the hint "%s"' % text, shown)

    def control(role, name):
        return wait_for(name, lambda: find(app, lambda a: a.getRole() == role and a.name == name and showing(a)))

    key("F8", "Escape", "F6")
    click_on(control(pyatspi.ROLE_RADIO_BUTTON, "Deg"))
    xdotool("type", "--delay", "80", "90")
    click_on(control(pyatspi.ROLE_PUSH_BUTTON, "tg"))
    hint_reads("The function is not defined for this number!")
    wait_indicator("90")
    key("Escape")
    click_on(control(pyatspi.ROLE_PUSH_BUTTON, "ln"))
    hint_reads("The function is not defined for this number!")
    wait_indicator("0")
    print("tg 90\u00b0 and ln 0 show their hint")

    xdotool("type", "--delay", "80", "7")
    subprocess.run(["xclip", "-selection", "clipboard"], input="twelve", text=True, check=True, timeout=30)
    key("shift+Insert")
    hint_reads("The clipboard holds no number!")
    wait_indicator("7")
    print("a refused paste shows its hint")

    key("F7")
    click_on(stat)
    xdotool("type", "--delay", "80", "1,23.4")
    click_on(control(pyatspi.ROLE_PUSH_BUTTON, "The sum of numbers"))
    hint_reads("Line 1 of the list is not a number!")
    print("a list line that is no number shows its hint")

    # F1 needs no browser: the page opens in the program's own help window.
    key("F1")
    helpwin = wait_for("the help window", lambda: find(app, lambda a: a.getRole() in (pyatspi.ROLE_FRAME, pyatspi.ROLE_WINDOW)
                                                  and "Calvorex help" in a.name and showing(a)))
    def page_text(a):
        try:
            return "Paste" in text_of(a)
        except NotImplementedError:  # no text interface
            return False
    wait_for("the help page", lambda: find(helpwin, page_text))
    key("Escape")
    wait_for("the help window closed", lambda: None if showing(helpwin) else True)
    print("F1 opens the page in the help window: " + helpwin.name)
finally:
    wm.terminate()
    wm.wait(timeout=10)
