"""The rows of the room harness (check_room.py) that fail today through a
fault of the engine, by (row, room), each with what was seen when it was
played: the harness says their failures instead of failing on them, and
fails on one that passes. Played: every making of every bound class and
every road of the hand-written kinds under 1 GB; under 4 GB the hand-written
kinds, every making that failed there or under 1 GB before; the hand-written
kinds under 2 GB and in memory groups of 512 MiB and 1 GiB (all pass). The
other makings under 4 GB, and the makings under 2 GB and in memory groups,
wait to be played."""

KNOWN_FAILURES = {
    ("makings.cc.ControlSwitch.create", "1000000kB"):
        "321 MiB resident, past 1.5 times the account",
    ("makings.cc.LayerColor.create", "4000000kB"):
        "still running after 180 s (100000 made)",
    ("makings.cc.LayerGradient.create", "4000000kB"):
        "still running after 180 s (100000 made)",
    ("makings.new cc.ControlSwitch", "1000000kB"):
        "362 MiB resident, past 1.5 times the account",
    ("makings.new cc.GLNode", "1000000kB"):
        "218 MiB resident, past 1.5 times the account",
    ("makings.new cc.LabelAtlas", "4000000kB"):
        "824 MiB resident, past 1.5 times the account",
    ("makings.new cc.LayerColor", "4000000kB"):
        "still running after 180 s (100000 made)",
    ("makings.new cc.LayerGradient", "4000000kB"):
        "still running after 180 s (100000 made)",
    ("makings.new cc.MenuItemImage", "4000000kB"):
        "827 MiB resident, past 1.5 times the account",
    ("makings.new cc.PhysicsSprite", "1000000kB"):
        "237 MiB resident, past 1.5 times the account",
    ("makings.new jsb.Skybox", "4000000kB"):
        "still running after 180 s (10000 made)",
}
