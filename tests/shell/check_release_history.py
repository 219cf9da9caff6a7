#!/usr/bin/env python3
"""Seeded release histories of a game whose maps, tile sets, sheets, fonts
and atlases refer to each other (release_history.py): after every publish a
player who updated, restarted through "restartGame", and started again as a
new process must see what the release unpacked whole in a fresh folder
shows. A failing seed prints itself; play it again with --seed N.

    check_release_history.py TESSARO DEMO_DIR PEERS_DIR WORK_DIR
        [--seed N | --count N] [--publishes N]
"""

import os
import sys

from release_history import change_kinds, play_history
from script_game import check_arguments, report

# The CTest table: seeds that between them make every kind of change (a
# picture painted anew, a referring file changed or naming a new neighbour,
# for each kind of file); the check fails when they no longer do. make
# release-soak plays many more.
DEFAULT_SEEDS = (1, 4, 10)


def main():
    parser = check_arguments("tessaro", "demo", "peers", "work")
    parser.add_argument("--seed", type=int, action="append")
    parser.add_argument("--count", type=int)
    parser.add_argument("--publishes", type=int, default=3)
    args = parser.parse_args()
    seeds = args.seed or (list(range(1, args.count + 1)) if args.count else list(DEFAULT_SEEDS))
    fixtures = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fixtures")
    problems, logs, made = [], [], set()
    for seed in seeds:
        found, log, changes = play_history(args.tessaro, fixtures, args.peers,
                                           os.path.join(args.work, str(seed)),
                                           seed, args.publishes)
        problems += found
        made |= changes
        if found:
            logs += log
    if not args.seed and not args.count:
        missing = sorted(set(change_kinds()) - made)
        if missing:
            problems.append("the table's seeds %r no longer make every kind of change: not %s" %
                            (list(seeds), "; ".join(missing)))
    return report("".join(logs), problems, "release history check: %d seed(s) of %d publishes each "
                                           "drew as their releases unpacked whole, after "
                                           "restartGame and in a new process" %
                  (len(seeds), args.publishes))


if __name__ == "__main__":
    sys.exit(main())
