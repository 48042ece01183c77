# SPDX-License-Identifier: GPL-3.0-or-later
"""The window under a Wayland compositor, driven through AT-SPI alone (a headless compositor
takes no synthetic keys): keys pressed by their actions, the indicator read, the tape opened
from the View menu, and the Preferences' stay-on-top box offered or, on native Wayland, not.
Usage: atspi_wayland.py PID native|xwayland"""
import sys

import pyatspi
from gi.repository import GLib

from atspi_tools import application, fail, find, wait_for

PID = int(sys.argv[1])
NATIVE = sys.argv[2] == "native"


def showing(acc):
    return acc.getState().contains(pyatspi.STATE_SHOWING)


def action(acc, name):
    act = acc.queryAction()
    for i in range(act.nActions):
        if act.getName(i).lower() == name:
            act.doAction(i)
            return
    fail("%s %r has no %s action" % (acc.getRoleName(), acc.name, name))


def named(role, name):
    return lambda: find(app, lambda a: a.getRole() == role and a.name == name)


app = wait_for("calvorex on the AT-SPI bus", lambda: application(PID))
indicator = wait_for("the indicator",
                     lambda: find(app, lambda a: a.getRole() == pyatspi.ROLE_LABEL and a.description == "Indicator"))
for key in ["1", "2", "Plus", "3", "Equals"]:
    action(wait_for("the key " + key, named(pyatspi.ROLE_PUSH_BUTTON, key)), "press")
wait_for('"15" on the indicator', lambda: indicator if indicator.name == "15" else None)
print("the keys reach the calculator: 12 + 3 = shows " + indicator.name)
for key in ["Divide", "0", "Equals"]:
    action(wait_for("the key " + key, named(pyatspi.ROLE_PUSH_BUTTON, key)), "press")
hint = wait_for("the error hint", lambda: find(app, lambda a: a.getRole() == pyatspi.ROLE_ALERT and showing(a)))
print("the error hint shows: " + hint.name)
action(wait_for("the key Clear", named(pyatspi.ROLE_PUSH_BUTTON, "Clear")), "press")
for key in ["1", "2", "Plus", "3", "Equals"]:
    action(wait_for("the key " + key, named(pyatspi.ROLE_PUSH_BUTTON, key)), "press")

action(wait_for("View > Tape", named(pyatspi.ROLE_MENU_ITEM, "Tape")), "press")
tape = wait_for("the tape", lambda: find(app, lambda a: a.name == "Tape" and showing(a) and a.getRole() in (
    pyatspi.ROLE_FRAME, pyatspi.ROLE_WINDOW, pyatspi.ROLE_LIST, pyatspi.ROLE_TEXT)))


def reads(acc):
    """What a reader finds in acc and below it: names and texts."""
    found = [acc.name or ""]
    try:
        text = acc.queryText()
        found.append(text.getText(0, text.characterCount))
    except NotImplementedError:
        pass
    for i in range(acc.childCount):
        child = acc.getChildAtIndex(i)
        if child is not None:
            found.extend(reads(child))
    return found


wait_for("12 + 3 = 15 on the tape", lambda: True if any("12 + 3 = 15" in t for t in reads(tape)) else None)
print("the tape shows 12 + 3 = 15")

try:
    action(wait_for("Preferences", named(pyatspi.ROLE_MENU_ITEM, "Preferences")), "press")
except GLib.GError:
    pass  # the dialog is modal: the press is answered only once it closes

on_top = wait_for("the stay-on-top box", lambda: find(app, lambda a: a.getRole() == pyatspi.ROLE_CHECK_BOX
                                                      and a.name == "Stay on top" and showing(a)))
offered = on_top.getState().contains(pyatspi.STATE_SENSITIVE)
if NATIVE and offered:
    fail("stay on top is offered on native Wayland, where the compositor ignores it")
if NATIVE and "Wayland" not in on_top.description:
    fail("the greyed stay-on-top box does not say why: %r" % on_top.description)
if not NATIVE and not offered:
    fail("stay on top is not offered through XWayland")
print("stay on top is " + ("greyed: " + on_top.description if NATIVE else "offered"))
