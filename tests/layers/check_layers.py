#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# No include runs back up: a folder includes only the layers below it (what its target links,
# and what those link), nothing outside ui/ and the Qt store includes a Qt header, and inside the
# engine the key machine's levels include only levels below them. Exits 1 naming every include
# that breaks a rule.
import os
import re
import sys

# Each layer and the layers its target links; the layers below one are these and theirs.
LINKS = {
    "vocabulary": [],
    "math": [],
    "files": [],
    "utf8": [],  # texts/utf8.* and texts/text_lines.*: text steps with no other dependency
    "texts": ["vocabulary"],
    "engine": ["vocabulary", "math", "utf8"],
    "convert": ["engine", "texts"],
    "keys": ["vocabulary", "texts"],
    "settings": ["utf8", "files"],
    "views": ["keys"],
    "session": ["engine", "convert", "keys", "texts", "utf8", "files"],
    "cli": ["session"],
    "ui": ["session", "settings", "views", "files"],
}
FOLDERS = ["vocabulary", "math", "files", "texts", "engine", "convert", "keys", "settings", "views",
           "session", "cli", "ui"]
QT_ALLOWED = ("ui/", "settings/qt_settings_store.")

# Inside the engine, by file stem: the shared base, the calculator record and the key rows, the
# handlers, and Press on top. A handler includes no other handler; nothing includes Press.
ENGINE_LEVELS = {
    "registers": 0, "number_format": 0, "number_parse": 0, "stat_list": 0,
    "calculator": 1, "key_actions": 1,
    "entry": 2, "memory": 2, "scientific": 2, "statistics": 2, "clipboard": 2,
    "press": 3,
}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def layer_of(path):
    folder, name = path.split("/", 1)
    if folder == "texts" and (name.startswith("utf8.") or name.startswith("text_lines.")):
        return "utf8"
    return folder


def below(layer, seen=None):
    seen = set() if seen is None else seen
    for dep in LINKS[layer]:
        if dep not in seen:
            seen.add(dep)
            below(dep, seen)
    return seen


def main(root):
    sources, headers = [], {}
    for folder in FOLDERS:
        for dirpath, _, names in os.walk(os.path.join(root, folder)):
            for name in names:
                if not name.endswith((".h", ".cpp", ".inc")):
                    continue
                rel = os.path.relpath(os.path.join(dirpath, name), root).replace(os.sep, "/")
                sources.append(rel)
                if not name.endswith(".cpp"):
                    headers.setdefault(name, []).append(rel)
    faults = []
    for name, paths in headers.items():
        if len(paths) > 1:
            faults.append(f"{name} is in more than one folder: {', '.join(paths)}")
    for src in sorted(sources):
        layer = layer_of(src)
        stem = os.path.basename(src).split(".")[0]
        allowed = below(layer) | {layer}
        with open(os.path.join(root, src), encoding="utf-8") as f:
            lines = f.read().splitlines()
        if layer == "engine" and stem not in ENGINE_LEVELS:
            faults.append(f"{src}: no level in the engine: give it one in {os.path.basename(__file__)}")
        for number, line in enumerate(lines, 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            kind, target = m.groups()
            where = f"{src}:{number}: {target}"
            if kind == "<":
                if target.startswith("Q") and not src.startswith(QT_ALLOWED):
                    faults.append(f"{where}: a Qt header outside the window and the Qt store")
                continue
            found = headers.get(os.path.basename(target))
            if not found:
                continue  # a generated or third-party header
            to = found[0]
            to_layer = layer_of(to)
            if to_layer not in allowed:
                faults.append(f"{where}: {layer} includes {to_layer}, which is not below it")
            if layer == "engine" and to_layer == "engine":
                to_stem = os.path.basename(to).split(".")[0]
                if stem in ENGINE_LEVELS and to_stem in ENGINE_LEVELS and to_stem != stem:
                    mine, theirs = ENGINE_LEVELS[stem], ENGINE_LEVELS[to_stem]
                    if theirs > mine or (theirs == mine and mine > 0):
                        faults.append(f"{where}: engine level {mine} includes level {theirs}")
    for fault in faults:
        print(fault)
    print(f"{len(sources)} files, {len(faults)} includes against the layers")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "."))
