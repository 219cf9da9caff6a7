"""The rows of the room harness (check_room.py) that fail today through a
fault of the engine, by (row, room), each with what was seen when it was
played: the harness says their failures instead of failing on them, and
fails on one that passes."""

KNOWN_FAILURES = {
}
