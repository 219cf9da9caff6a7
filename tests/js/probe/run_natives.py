#!/usr/bin/env python3
"""Runs the native probe (natives.js) over a slice of the script namespaces in
the real script host, one child process at a time. A child that crashes or
whose script stops without an error is named by the last call it logged;
the probe then goes on from the call after it, so one run names every
culprit of the slice.

    run_natives.py RUNNER JS_ROOT WORK_DIR NAMESPACES BATCH
"""

import os
import re
import signal
import subprocess
import sys

CALL = re.compile(r"^probe #(\d+) (.*)$")
MAX_PROBLEMS = 40


def run_child(runner, root, work, namespaces, batch, start, skip):
    env = dict(os.environ, ALSOFT_DRIVERS="null")
    # Under the sanitizers the probe checks errors and crashes, not leaks: it
    # leaves objects in states no game reaches (natives bound twice, the
    # director's parts swapped), and leaks are the unit tests' to report.
    if "ASAN_OPTIONS" in env:
        env["ASAN_OPTIONS"] += ":detect_leaks=0"
    cmd = [runner, "--root", root, "--writable", work, "--global", "probeNamespaces=" + namespaces,
           "--global", "probeBatch=" + batch, "--global", "probeStart=%d" % start,
           "--global", "probeSkip=" + ",".join(str(n) for n in skip), "--allow-reports",
           "probe/natives.js"]
    try:
        done = subprocess.run(cmd, cwd=work, env=env, stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT,
                              timeout=120)
        return done.returncode, done.stdout.decode("utf-8", "replace"), False
    except subprocess.TimeoutExpired as e:
        return None, (e.stdout or b"").decode("utf-8", "replace"), True


def last_call(output):
    number, label = None, None
    for line in output.splitlines():
        m = CALL.match(line)
        if m:
            number, label = int(m.group(1)), m.group(2)
    return number, label


def outcome(code, timed_out, output):
    if timed_out:
        return "did not return within 120 s"
    if code < 0:
        return "crashed the process (%s)" % signal.Signals(-code).name
    # Every call is made inside a try: a script that ends before its last
    # line was stopped by a native that raised nothing.
    return "stopped the script without an error"


def main():
    if len(sys.argv) != 6:
        sys.exit(__doc__)
    runner, root, work, namespaces, batch = sys.argv[1:]
    os.makedirs(work, exist_ok=True)
    problems = []
    culprits = []
    start = 0
    while len(problems) < MAX_PROBLEMS:
        code, output, timed_out = run_child(runner, root, work, namespaces, batch, start, culprits)
        if code == 0:
            break
        number, label = last_call(output)
        if "probe done:" in output or number is None:
            # The probe's own verdict (calls that threw a non-Error), a
            # failure before the first call or one in the host's cleanup
            # after the last: the runner's message says which.
            last = output.strip().splitlines()[-1] if output.strip() else "no output"
            problems.append(last if timed_out or code > 0 else "%s: %s" % (
                outcome(code, timed_out, output), last))
            break
        problems.append("%s %s" % (label, outcome(code, timed_out, output)))
        culprits.append(number)
        start = number + 1
    if problems:
        print("natives probe %s %s: %d problem(s):" % (namespaces, batch, len(problems)))
        for p in problems:
            print("  " + p)
        return 1
    print("natives probe %s %s: every call returned or threw an Error" % (namespaces, batch))
    return 0


if __name__ == "__main__":
    sys.exit(main())
