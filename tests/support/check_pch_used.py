#!/usr/bin/env python3
"""Checks that the files a precompiled header is made for (the test files',
or the engine modules') compile over it rather than parsing it as text.

GCC takes a precompiled header only when it is the first thing a file sees:
a forced include (-include) ahead of it on the command line, or a
declaration, makes it parse the whole header again, without a warning.
Clang is given the header's file explicitly (-Xclang -include-pch) and fails
rather than ignore it; there the check is that every file is given it first
and that a compile over it succeeds.

Usage: check_pch_used.py BUILD/compile_commands.json PCH_TARGET
(PCH_TARGET: the target that makes the header, e.g. mosaic_test_pch)
"""
import json
import os
import shlex
import subprocess
import sys

def forced_includes(args):
    """What a compile command includes ahead of the file: GCC's -include and
    clang's -Xclang -include / -include-pch pairs, in order."""
    found = []
    for i, a in enumerate(args[:-1]):
        if a == "-include":
            found.append(args[i + 1])
        elif a == "-Xclang" and args[i + 1] in ("-include", "-include-pch") and i + 3 < len(args):
            found.append(args[i + 3])
    return found


def is_pch(path, pch):
    return path.endswith(pch) or path.endswith(pch + ".pch")


def source_size(path):
    """Bytes of a file, or of the files a unity batch includes."""
    total = 0
    try:
        with open(path) as f:
            text = f.read()
    except OSError:
        return 0
    for line in text.splitlines():
        if line.startswith("#include \""):
            name = line.split("\"")[1]
            if os.path.isfile(name):
                total += os.path.getsize(name)
    return total or len(text)


def main():
    if len(sys.argv) != 3:
        print("\n".join(__doc__.strip().splitlines()[-2:]), file=sys.stderr)
        return 2
    pch_target = sys.argv[2]
    pch = pch_target + ".dir/cmake_pch.hxx"
    with open(sys.argv[1]) as f:
        entries = json.load(f)
    users = []
    for e in entries:
        args = shlex.split(e["command"])
        includes = forced_includes(args)
        # The header's own target compiles its source over it too.
        own = "%s.dir/" % pch_target in args[args.index("-o") + 1]
        if any(is_pch(i, pch) for i in includes) and not own:
            users.append((e, args, includes))
    if not users:
        print("no file compiles with %s's precompiled header" % pch_target, file=sys.stderr)
        return 1
    failures = []
    for e, args, includes in users:
        if not is_pch(includes[0], pch):
            failures.append("%s: %s comes before the precompiled header" % (e["file"], includes[0]))
    # One real compile (the smallest file): GCC's -H marks a precompiled
    # header it used with "!"; clang fails the compile if it cannot use it.
    e, args, includes = min(users, key=lambda u: source_size(u[0]["file"]))
    header = next(i for i in includes if i.endswith(pch))
    clang = any(i.endswith(".pch") for i in includes)
    out = args.index("-o")
    probe = [a for a in args[:out] + args[out + 2:] if a != "-c"] + ["-fsyntax-only", "-H"]
    run = subprocess.run(probe, cwd=e["directory"], stdout=subprocess.DEVNULL,
                         stderr=subprocess.PIPE,
                         universal_newlines=True)
    if run.returncode != 0:
        failures.append("%s: the probe compile failed:\n%s" % (e["file"], run.stderr))
    elif not clang and not any(line.startswith("! ") and line.rstrip().endswith(".gch")
                               for line in run.stderr.splitlines()):
        failures.append("%s: compiled without its precompiled header (%s.gch)" %
                        (e["file"], header))
    for f in failures:
        print(f, file=sys.stderr)
    if not failures:
        print("%d files take %s's precompiled header first; %s used it" %
              (len(users), pch_target, os.path.basename(e["file"])))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
