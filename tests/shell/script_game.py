"""A tiny game folder for the shell checks: a manifest of version 1.0.0 and
the given main.js. The start-up scripts are the engine's, beside tessaro."""

import argparse
import os
import re
import resource
import shutil
import subprocess
import sys

import play_watch


def start_peer(peers, name, *args):
    """A loopback peer of tests/network/peers, its port on the first line of
    its stdout; with -S, as the tests run every Python tool."""
    return subprocess.Popen([sys.executable, "-S", os.path.join(peers, name), *args],
                            stdout=subprocess.PIPE)


def play_in_script_host(runner, root, game, *args, last_lines=3):
    """A game's main.js played in the tests' script host (mosaic_js_runner)
    as ROOT/account.js, ARGS before it: its output, and a problem when its
    status says the play failed."""
    root = os.path.abspath(root)
    shutil.copy(os.path.join(game, "main.js"), os.path.join(root, "account.js"))
    run = subprocess.run([runner, "--root", root, "--writable", os.path.join(root, "runner-w"),
                          *args, "account.js"], stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                         timeout=120)
    out = run.stdout.decode("utf-8", "replace")
    problems = []
    if run.returncode != 0:
        problems.append("the script host's play failed (status %d): %s" % (
            run.returncode, " | ".join(out.splitlines()[-last_lines:])))
    return out, problems


def engine_script(tessaro, name):
    """The engine's copy of a start-up script ("script/jsb_boot.js") that
    the build put beside tessaro."""
    return os.path.join(os.path.dirname(os.path.abspath(tessaro)), "startup-scripts", name)


def make_script_game(game, main_js):
    os.makedirs(os.path.join(game, "res"))
    with open(os.path.join(game, "res", "project.manifest"), "w") as f:
        f.write('{"version": "1.0.0"}')
    with open(os.path.join(game, "main.js"), "w") as f:
        f.write(main_js)


def run_headless(tessaro, game, writable, frames, extra=(), env=None, timeout=120):
    """One headless fixed-step run of the game for the given frames: its exit
    status and its log (standard output and error together)."""
    args = [tessaro, "--resources", game, "--writable", writable, "--headless", "--fixed-step",
            "--frames",
            str(frames)] + list(extra)
    # Under the watch (play_watch.py): a play that opens a path outside its
    # folders or ends holding more threads or descriptors than it started
    # with and the engine's pools fails its check here.
    run, findings = play_watch.watched(
        args, tessaro, game, writable, extra, env,
        lambda command: subprocess.run(command, stdout=subprocess.PIPE,
                                       stderr=subprocess.STDOUT, env=env, timeout=timeout))
    out = run.stdout.decode("utf-8", "replace")
    if findings:
        raise SystemExit("FAIL: the play of %s under the watch:\n%s\n--- its log ---\n%s"
                         % (game, "\n".join(findings), out[-4000:]))
    return run.returncode, out


def play_under_address_limit(tessaro, root, kb, frames):
    """One headless fixed-step run of root/game under an address-space
    limit of kb KiB, as a player's ulimit -v sets it, without sound and with
    its saves and user data in root: its exit status and its log."""
    env = dict(os.environ, ALSOFT_DRIVERS="null", XDG_DATA_HOME=os.path.join(root, "xdg"))
    run = subprocess.run([tessaro, "--resources", os.path.join(root, "game"), "--writable",
                          os.path.join(root, "writable"), "--headless", "--fixed-step", "--frames",
                          str(frames)],
                         stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env, timeout=120,
                         preexec_fn=lambda: resource.setrlimit(resource.RLIMIT_AS,
                                                               (kb * 1024, kb * 1024)))
    return run.returncode, run.stdout.decode("utf-8", "replace")


def capture_headless(tessaro, game, work, size, frames=2):
    """Plays the game headless for the given frames at size (width, height),
    with no sound, its saves and user data in work, capturing the last frame
    to work/captures: the exit status, the log and the captures' folder."""
    captures = os.path.join(work, "captures")
    env = dict(os.environ, ALSOFT_DRIVERS="null", XDG_DATA_HOME=os.path.join(work, "xdg"))
    code, out = run_headless(tessaro, game, os.path.join(work, "writable"), frames,
                             ["--size", "%dx%d" % size, "--capture-every", str(frames),
                              "--capture-dir", captures],
                             env=env, timeout=60)
    return code, out, captures


def play_scratch_game(tessaro, root, main_js, frames, extra=(), env=None, timeout=60):
    """Makes the game of main_js in root/game (root emptied first) and plays it
    headless with its saves in root/writable and its user data folder in
    root/xdg: the game's folder, the exit status and the log."""
    shutil.rmtree(root, ignore_errors=True)
    game = os.path.join(root, "game")
    make_script_game(game, main_js)
    env = dict(env if env is not None else os.environ, XDG_DATA_HOME=os.path.join(root, "xdg"))
    code, out = run_headless(tessaro, game, os.path.join(root, "writable"), frames, extra, env=env,
                             timeout=timeout)
    return game, code, out


# What tessaro raises its main stack to (ContentLimits::kMainStackBytes).
MAIN_STACK_BYTES = 112 << 20


def stack_below_tessaros(label):
    """The line a check of the deepest walks says when this machine's hard
    stack limit is below what tessaro raises its stack to (nothing to check
    then), or None."""
    hard = resource.getrlimit(resource.RLIMIT_STACK)[1]
    if hard != resource.RLIM_INFINITY and hard < MAIN_STACK_BYTES:
        return ("%s: this machine's hard stack limit (%d bytes) is below what tessaro raises "
                "its stack to; nothing to check" % (label, hard))
    return None


def case_check(cases, run_case, passed):
    """The exit status of a check that plays each of cases (TESSARO DEMO_DIR
    WORK_DIR on the command line, WORK_DIR emptied first): run_case(tessaro,
    demo, work, case) gives a case's problems, having printed its log where
    it has some; passed says what passed, with the count of cases."""
    tessaro, demo, work = sys.argv[1], sys.argv[2], sys.argv[3]
    shutil.rmtree(work, ignore_errors=True)
    problems = []
    for case in cases:
        problems += run_case(tessaro, demo, work, case)
    return report("", problems, passed % len(cases))


def deep_check(label, main_js, frames, problems_of):
    """The exit status of a check of the deepest walks (TESSARO DEMO_DIR
    WORK_DIR on the command line): main_js played for frames unless this
    machine's stack cannot hold tessaro's, then problems_of(out) gives its
    problems and the line saying what passed."""
    tessaro, _demo, work = sys.argv[1], sys.argv[2], sys.argv[3]
    short = stack_below_tessaros(label)
    if short:
        print(short)
        return 0
    _game, code, out = play_scratch_game(tessaro, work, main_js, frames, timeout=120)
    problems, passed = problems_of(out)
    if code != 0:
        problems.insert(0, "exit status %d" % code)
    return report(out, problems, passed)


def readme_js_block(readme, section):
    """The first ```js block of README.md after the heading `section`, or
    None."""
    with open(readme, encoding="utf-8") as f:
        text = f.read()
    start = text.find(section)
    if start < 0:
        return None
    block = re.compile(r"^```js\n(.*?)^```$", re.S | re.M).search(text, start)
    return block.group(1) if block else None


def run_problems(code, out, faults):
    """What is wrong with a run that should end well: its exit status other
    than 0, and each of `faults` its log holds."""
    problems = [] if code == 0 else ["exit status %d" % code]
    return problems + ["%r in the log" % f for f in faults if f in out]


def report_checks(checks, passed):
    """report() over checks, each giving (its log, its problems): the logs
    of those with problems are printed."""
    logs, problems = [], []
    for out, found in checks:
        if found:
            logs.append(out)
        problems += found
    return report("\n".join(logs), problems, passed)


def check_arguments(*positional):
    """The command line of a check: its positional arguments (TESSARO,
    DEMO_DIR, ...), to which the check adds its options."""
    parser = argparse.ArgumentParser()
    for name in positional:
        parser.add_argument(name)
    return parser


def report(out, problems, passed):
    """The exit status of a check: 0 with the line saying what passed, or 1
    after the run's log (where there is one) and each problem."""
    if problems:
        if out:
            print(out)
        for p in problems:
            print("FAIL: " + p)
        return 1
    print(passed)
    return 0


def program_alone(tessaro, folder):
    """tessaro as a program of its own in folder (a hard link where the file
    system allows, else a copy), with nothing of the build beside it. Its
    path."""
    os.makedirs(folder, exist_ok=True)
    alone = os.path.join(folder, "tessaro")
    try:
        os.link(os.path.abspath(tessaro), alone)
    except OSError:
        shutil.copy2(tessaro, alone)
    return alone
