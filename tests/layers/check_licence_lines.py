# SPDX-License-Identifier: GPL-3.0-or-later
"""Every source file names its licence in its first lines, so a file copied out of the tree
still says under which terms it may be used. Usage: check_licence_lines.py SOURCE_DIR"""
import os
import sys

TAG = "SPDX-License-Identifier: GPL-3.0-or-later"
ENDINGS = (".cpp", ".h", ".inc", ".sh", ".py", ".cmake", ".nsi", ".rc.in")
NAMES = ("CMakeLists.txt", "run")  # run: .ci/run


def sources(root):
    for folder, dirs, files in os.walk(root):
        # Build folders and the repository's own data are not sources.
        dirs[:] = [d for d in dirs if not d.startswith(("build", ".git"))
                   and not os.path.exists(os.path.join(folder, d, "CMakeCache.txt"))]
        for name in files:
            if name.endswith(ENDINGS) or name in NAMES:
                if name == "run" and os.path.basename(folder) != ".ci":
                    continue
                yield os.path.join(folder, name)


def main():
    root = sys.argv[1]
    missing = []
    for path in sorted(sources(root)):
        with open(path, encoding="utf-8", errors="replace") as f:
            head = [f.readline() for _ in range(3)]
        if not any(TAG in line for line in head):
            missing.append(os.path.relpath(path, root))
    for path in missing:
        print("no licence line in the first three lines: " + path)
    if missing:
        return 1
    print("every source file names its licence")
    return 0


if __name__ == "__main__":
    sys.exit(main())
