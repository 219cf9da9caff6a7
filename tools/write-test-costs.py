#!/usr/bin/env python3
"""Writes tests/test-costs.txt from a build's measured run times.

    write-test-costs.py BUILD_DIR [OUT]

ctest starts the costliest tests first, but a fresh build has no timings of
its own: tests/CMakeLists.txt gives each test that states no COST its cost
from this table, so that a long test that mostly waits is not started last
and left to run alone. Run it after `make test JOBS=2` under
`taskset -c 0,1` (the budget's machine); tests under a second are left out.
"""
import os
import sys

LEAST_SECONDS = 1.0


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__.strip().splitlines()[2].strip())
    build = sys.argv[1]
    out = sys.argv[2] if len(sys.argv) == 3 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "tests", "test-costs.txt")
    measured = os.path.join(build, "Testing", "Temporary", "CTestCostData.txt")
    rows = []
    with open(measured) as f:
        for line in f:
            words = line.split()
            if line.startswith("---"):
                break  # the failed tests' names follow
            if len(words) == 3 and float(words[2]) >= LEAST_SECONDS:
                rows.append((words[0], float(words[2])))
    with open(out, "w") as f:
        f.write("# Seconds each test takes in a two-core `make test` "
                "(tools/write-test-costs.py).\n")
        for name, seconds in sorted(rows):
            f.write("%s %.0f\n" % (name, max(seconds, 1)))
    print("%s: %d tests" % (out, len(rows)))


if __name__ == "__main__":
    main()
