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
        "372 MiB resident, past 1.5 times the account",
    ("makings.cc.Label.createWithSystemFont", "1000000kB"):
        "320 MiB resident, past 1.5 times the account",
    ("makings.cc.Label.createWithSystemFont", "4000000kB"):
        "SIGABRT (100000 made); 1305 MiB resident, past 1.5 times the account",
    ("makings.cc.LabelTTF.create", "1000000kB"):
        "335 MiB resident, past 1.5 times the account",
    ("makings.cc.LabelTTF.create", "4000000kB"):
        "SIGSEGV (100000 made); 1301 MiB resident, past 1.5 times the account",
    ("makings.cc.LayerColor.create", "1000000kB"):
        "SIGSEGV (10000 made); 418 MiB resident, past 1.5 times the account",
    ("makings.cc.LayerColor.create", "4000000kB"):
        "SIGSEGV (100000 made); 1305 MiB resident, past 1.5 times the account",
    ("makings.cc.LayerGradient.create", "1000000kB"):
        "exit status 1 (10000 made); tessaro: cannot make the memory it asked for (out "
        "of memory): the process has 12.0 KiB mor; 419 MiB resident, past 1.5 times the account",
    ("makings.cc.LayerGradient.create", "4000000kB"):
        "SIGSEGV (100000 made); 1305 MiB resident, past 1.5 times the account",
    ("makings.cc.TMXTiledMap.create", "1000000kB"):
        "299 MiB resident, past 1.5 times the account",
    ("makings.cc.TMXTiledMap.create", "4000000kB"):
        "1148 MiB resident, past 1.5 times the account",
    ("makings.cc.TextFieldTTF.create", "1000000kB"):
        "354 MiB resident, past 1.5 times the account",
    ("makings.ccui.RichText with an element", "4000000kB"):
        "1156 MiB resident, past 1.5 times the account",
    ("makings.ccui.RichText.createWithXML", "1000000kB"):
        "383 MiB resident, past 1.5 times the account",
    ("makings.ccui.UICCTextField.create", "1000000kB"):
        "289 MiB resident, past 1.5 times the account",
    ("makings.new cc.ControlStepper", "1000000kB"):
        "289 MiB resident, past 1.5 times the account",
    ("makings.new cc.ControlSwitch", "1000000kB"):
        "337 MiB resident, past 1.5 times the account",
    ("makings.new cc.GLNode", "1000000kB"):
        "217 MiB resident, past 1.5 times the account",
    ("makings.new cc.LabelAtlas", "4000000kB"):
        "952 MiB resident, past 1.5 times the account",
    ("makings.new cc.LabelTTF", "1000000kB"):
        "286 MiB resident, past 1.5 times the account",
    ("makings.new cc.LabelTTF", "4000000kB"):
        "SIGABRT (100000 made); 1306 MiB resident, past 1.5 times the account",
    ("makings.new cc.LayerColor", "1000000kB"):
        "322 MiB resident, past 1.5 times the account",
    ("makings.new cc.LayerColor", "4000000kB"):
        "still running after 180 s (100000 made); 1305 MiB resident, past 1.5 times the account",
    ("makings.new cc.LayerGradient", "1000000kB"):
        "319 MiB resident, past 1.5 times the account",
    ("makings.new cc.LayerGradient", "4000000kB"):
        "SIGSEGV (100000 made); 1305 MiB resident, past 1.5 times the account",
    ("makings.new cc.MenuItemImage", "4000000kB"):
        "857 MiB resident, past 1.5 times the account",
    ("makings.new cc.MenuItemLabel", "4000000kB"):
        "1122 MiB resident, past 1.5 times the account",
    ("makings.new cc.PhysicsSprite", "1000000kB"):
        "225 MiB resident, past 1.5 times the account",
    ("makings.new cc.TMXTiledMap", "4000000kB"):
        "991 MiB resident, past 1.5 times the account",
    ("makings.new cc.TextFieldTTF", "1000000kB"):
        "337 MiB resident, past 1.5 times the account",
    ("makings.new ccui.TextField", "4000000kB"):
        "1015 MiB resident, past 1.5 times the account",
    ("makings.new ccui.UICCTextField", "1000000kB"):
        "289 MiB resident, past 1.5 times the account",
    ("makings.new jsb.Skybox", "4000000kB"):
        "still running after 180 s (10000 made); 1305 MiB resident, past 1.5 times the account",
}
