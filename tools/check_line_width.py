#!/usr/bin/env python3
"""Checks that the tree's Python and JS test files and its tools keep within
the tree's width, which .clang-format holds for the C++.

A line that cannot be broken without changing what it is (a regular
expression literal, a long URL) is named in ALLOWED with the reason; an
entry whose line is no longer too long is reported too, so the list stays
true as the files change.

Usage: check_line_width.py SOURCE_DIR
"""
import os
import sys

# The tree's width: the ColumnLimit of .clang-format.
WIDTH = 100

# Where the rule holds: every file below tools/, and the Python and JS below
# tests/.
TOOLS_DIR = "tools"
TESTS_DIR = "tests"
TEST_ENDINGS = (".py", ".js")

# "path:line" -> why that line stays longer; a bare "path" allows every line
# of a file that is being rewritten elsewhere and is wrapped when that lands.
ALLOWED = {
    "tests/js/node_links_refused.js:178":
        "a regular expression literal, which JS cannot break across lines",
}


def checked_files(root):
    """The tree-relative paths the rule covers, in order."""
    found = []
    for top, take in ((TOOLS_DIR, lambda name: True),
                      (TESTS_DIR, lambda name: name.endswith(TEST_ENDINGS))):
        for folder, dirs, files in os.walk(os.path.join(root, top)):
            dirs.sort()
            for name in sorted(files):
                path = os.path.join(folder, name)
                if take(name) and not os.path.islink(path):
                    found.append(os.path.relpath(path, root).replace(os.sep, "/"))
    return found


def long_lines(path):
    """(line number, width) of each line over WIDTH; None for a file that is not text."""
    with open(path, "rb") as f:
        data = f.read()
    if b"\0" in data:
        return None
    try:
        text = data.decode("utf-8")
    except UnicodeDecodeError:
        return None
    return [(n, len(line)) for n, line in enumerate(text.split("\n"), 1) if len(line) > WIDTH]


def problems(root, allowed):
    found, used = [], set()
    for rel in checked_files(root):
        lines = long_lines(os.path.join(root, rel))
        if not lines:
            continue
        if rel in allowed:
            used.add(rel)
            continue
        for n, width in lines:
            key = "%s:%d" % (rel, n)
            if key in allowed:
                used.add(key)
            else:
                found.append("%s: %d columns, over the tree's %d" % (key, width, WIDTH))
    for key in sorted(set(allowed) - used):
        found.append("%s: allowed as longer, but no longer over %d columns: drop or move its entry"
                     % (key, WIDTH))
    return found


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    found = problems(sys.argv[1], ALLOWED)
    for line in found:
        print(line)
    if found:
        print("line width: %d problem(s)" % len(found))
        return 1
    print("line width: the tests' Python and JS and the tools keep within %d columns" % WIDTH)
    return 0


if __name__ == "__main__":
    sys.exit(main())
