"""The rows of the room harness (check_room.py) that fail today through a
fault of the engine, by (row, room), each with what was seen when it was
played: the harness says their failures instead of failing on them, and
fails on one that passes. Played: every making of every bound class under
1, 2 and 4 GB and in memory groups of 512 MiB and 1 GiB, and every road of
the hand-written kinds in each; each row that failed was played again
with the tree as it is."""

KNOWN_FAILURES = {}
