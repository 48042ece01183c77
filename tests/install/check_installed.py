#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Every file the desktop entry and the metainfo of an installed tree name must be installed.

usage: check_installed.py PREFIX APP_ID ICON_SIZE...
"""
import configparser
import os
import struct
import sys
import xml.etree.ElementTree as ET


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", head[16:24])


def main(prefix, app_id, sizes):
    faults = []

    def need(path, what, executable=False):
        if not os.path.isfile(path):
            faults.append(f"{what}: {path} is not installed")
        elif executable and not os.access(path, os.X_OK):
            faults.append(f"{what}: {path} is not executable")

    share = os.path.join(prefix, "share")
    bindir = os.path.join(prefix, "bin")
    desktop_path = os.path.join(share, "applications", app_id + ".desktop")
    metainfo_path = os.path.join(share, "metainfo", app_id + ".metainfo.xml")
    need(desktop_path, "the desktop entry")
    need(metainfo_path, "the metainfo")
    if faults:
        return faults

    entry = configparser.ConfigParser(interpolation=None)
    entry.optionxform = str
    entry.read(desktop_path, encoding="utf-8")
    group = entry["Desktop Entry"]
    for key in ("Exec", "TryExec"):
        if key in group:
            program = group[key].split()[0]
            need(program if os.path.isabs(program) else os.path.join(bindir, program), key, executable=True)
    icon = group.get("Icon", "")
    if icon != app_id:
        faults.append(f"Icon is '{icon}', not the application id '{app_id}'")
    hicolor = os.path.join(share, "icons", "hicolor")
    need(os.path.join(hicolor, "scalable", "apps", icon + ".svg"), "the scalable icon")
    for size in sizes:
        png = os.path.join(hicolor, f"{size}x{size}", "apps", icon + ".png")
        need(png, f"the {size} px icon")
        if os.path.isfile(png) and png_size(png) != (size, size):
            faults.append(f"{png} is {png_size(png)}, not {size} x {size}")

    component = ET.parse(metainfo_path).getroot()
    if component.findtext("id") != app_id:
        faults.append(f"the metainfo's id is '{component.findtext('id')}', not '{app_id}'")
    for launchable in component.findall("launchable"):
        need(os.path.join(share, "applications", launchable.text), "the launchable")
    binaries = [b.text for b in component.findall("provides/binary")]
    if not binaries:
        faults.append("the metainfo provides no binary")
    for binary in binaries:
        need(os.path.join(bindir, binary), "a provided binary", executable=True)
        need(os.path.join(share, "man", "man1", binary + ".1.gz"), f"the manual page of {binary}")
    return faults


if __name__ == "__main__":
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    problems = main(sys.argv[1], sys.argv[2], [int(s) for s in sys.argv[3:]])
    for p in problems:
        print(p, file=sys.stderr)
    sys.exit(1 if problems else 0)
