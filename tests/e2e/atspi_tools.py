# SPDX-License-Identifier: GPL-3.0-or-later
"""What the screen-reader check and the soak share: waiting for something to appear in the
AT-SPI tree of the running calvorex, finding it there, and failing with a message."""
import sys
import time

import pyatspi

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


def application(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.get_process_id() == pid:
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
