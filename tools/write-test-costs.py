#!/usr/bin/env python3
"""Writes tests/test-costs.txt: each test's seconds and the cores it keeps busy.

    write-test-costs.py BUILD_DIR [--jobs N] [OUT]

Plays every test of BUILD_DIR's CTest list, N at a time (2 by default), each
with its own command, folder and environment, and times its wall seconds and
the CPU seconds of it and the processes it waited for. Run it with at least
N idle cores (`taskset -c 2-9 ... --jobs 8`, say): each test then has a core
to itself, and the CPU over the wall is what it needs, not what it was left.

ctest starts the costliest tests first, but a fresh build has no timings of
its own: tests/CMakeLists.txt gives each test this table names its cost, so
that a long test that mostly waits is not started last and left to run
alone, and its share of the cores in `make test`'s resource spec, so that a
test sleeping on its peers does not hold a core that a compiling or drawing
test could use, and one that keeps a core busy is not counted as sleeping.
Tests under a second are left out. A test that fails here is said, and the
table is not written.
"""
import argparse
import json
import os
import subprocess
import sys
import threading
import time
from concurrent.futures import ThreadPoolExecutor

LEAST_SECONDS = 1.0


def listed_tests(build):
    shown = subprocess.run(["ctest", "--test-dir", build, "--show-only=json-v1"],
                           check=True, stdout=subprocess.PIPE).stdout
    tests = []
    for test in json.loads(shown)["tests"]:
        props = {p["name"]: p["value"] for p in test.get("properties", [])}
        env = dict(os.environ)
        for entry in props.get("ENVIRONMENT", []):
            name, _, value = entry.partition("=")
            env[name] = value
        tests.append({"name": test["name"], "command": test["command"], "env": env,
                      "cwd": props.get("WORKING_DIRECTORY", build),
                      "timeout": float(props.get("TIMEOUT", 1500)),
                      # Its output decides it, which ctest reads: here only its time counts.
                      "by_output": "PASS_REGULAR_EXPRESSION" in props or props.get("WILL_FAIL")})
    return tests


def play(test):
    """Wall seconds, CPU seconds and exit status of one test."""
    start = time.monotonic()
    process = subprocess.Popen(test["command"], cwd=test["cwd"], env=test["env"],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    timer = threading.Timer(test["timeout"], process.kill)
    timer.start()
    try:
        _pid, status, usage = os.wait4(process.pid, 0)
    finally:
        timer.cancel()
    return time.monotonic() - start, usage.ru_utime + usage.ru_stime, status


def main():
    parser = argparse.ArgumentParser(usage=__doc__.strip().splitlines()[2].strip())
    parser.add_argument("build")
    parser.add_argument("out", nargs="?", default=os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "tests", "test-costs.txt"))
    parser.add_argument("--jobs", type=int, default=2)
    args = parser.parse_args()
    tests = listed_tests(args.build)
    with ThreadPoolExecutor(args.jobs) as pool:
        played = list(pool.map(play, tests))
    failed = [test["name"] for test, (_s, _c, status) in zip(tests, played)
              if status != 0 and not test["by_output"]]
    if failed:
        sys.exit("write-test-costs: failed here, no table written: %s" % ", ".join(sorted(failed)))
    rows = sorted((test["name"], seconds, cpu) for test, (seconds, cpu, _st) in zip(tests, played)
                  if seconds >= LEAST_SECONDS)
    with open(args.out, "w") as f:
        f.write("# Each test's wall seconds and CPU seconds, a core to itself "
                "(tools/write-test-costs.py).\n")
        for name, seconds, cpu in rows:
            f.write("%s %.1f %.1f\n" % (name, seconds, cpu))
    print("%s: %d tests" % (args.out, len(rows)))


if __name__ == "__main__":
    main()
