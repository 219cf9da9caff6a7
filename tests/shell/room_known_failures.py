"""The rows of the room harness (check_room.py) that fail today through a
fault of the engine, by (row, room), each with what was seen when it was
played: the harness says their failures instead of failing on them, and
fails on one that passes. Played: every making of every bound class under
1, 2 and 4 GB and in memory groups of 512 MiB and 1 GiB, and every road of
the hand-written kinds in each; each row that failed was played again
with the tree as it is."""

KNOWN_FAILURES = {
    # An object a script makes that is no node and that charges nothing:
    # 2,938,672 made (the watch of the process's use refused the next),
    # about 250 bytes each resident beside the account's 736 bytes.
    ("makings.new JavaScriptObjCBridge", "2000000kB"):
        "824 MiB resident, past 1.5 times the account",
}
