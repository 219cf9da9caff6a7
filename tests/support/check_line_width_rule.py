#!/usr/bin/env python3
"""Plays the line width rule (tools/check_line_width.py) over small trees made
here: which files it holds, where its bound is, what its allow-list covers.

Usage: check_line_width_rule.py SOURCE_DIR
"""
import importlib.util
import os
import sys
import tempfile

W = 100

# (what the case shows, files of the tree, allow-list, the places named)
CASES = [
    ("a line of exactly the width passes", {"tests/a.py": "x" * W}, {}, []),
    ("a line one past the width is named", {"tests/a.py": "x" * (W + 1)}, {}, ["tests/a.py:1"]),
    ("the line is named by its number", {"tests/js/b.js": "ok\n" + "x" * (W + 1) + "\nok"}, {},
     ["tests/js/b.js:2"]),
    ("every file below tools is held", {"tools/run.sh": "x" * (W + 1)}, {}, ["tools/run.sh:1"]),
    ("other kinds below tests are not held", {"tests/fixtures/map.tmx": "x" * (W + 1)}, {}, []),
    ("files outside tests and tools are not held", {"engine/gen.py": "x" * (W + 1)}, {}, []),
    ("width counts letters, not bytes", {"tests/a.py": "\u00e9" * W}, {}, []),
    ("a file that is not text is passed over", {"tools/blob": "\0" + "x" * (W + 1)}, {}, []),
    ("an allowed line passes", {"tests/a.py": "x" * (W + 1)}, {"tests/a.py:1": "why"}, []),
    ("an allowed line covers only itself",
     {"tests/a.py": "x" * (W + 1) + "\n" + "x" * (W + 1)}, {"tests/a.py:1": "why"},
     ["tests/a.py:2"]),
    ("an entry whose line fits is named", {"tests/a.py": "short"}, {"tests/a.py:1": "why"},
     ["tests/a.py:1"]),
    ("an allowed file passes whole", {"tests/a.py": ("x" * (W + 1) + "\n") * 3},
     {"tests/a.py": "why"}, []),
    ("an allowed file within the width is named", {"tests/a.py": "short"}, {"tests/a.py": "why"},
     ["tests/a.py"]),
]


def load_rule(source_dir):
    path = os.path.join(source_dir, "tools", "check_line_width.py")
    spec = importlib.util.spec_from_file_location("check_line_width", path)
    rule = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(rule)
    return rule


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    rule = load_rule(sys.argv[1])
    failed = 0
    for name, files, allowed, expected in CASES:
        with tempfile.TemporaryDirectory() as root:
            for rel, text in files.items():
                path = os.path.join(root, rel)
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with open(path, "w", encoding="utf-8") as f:
                    f.write(text)
            named = [p.split(": ")[0] for p in rule.problems(root, allowed)]
        if named != expected:
            failed += 1
            print("FAIL %s: named %s, expected %s" % (name, named, expected))
    print("line width rule: %d passed, %d failed" % (len(CASES) - failed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
