#pragma once

// Address space held back for the script heap's collector. Memory a script
// keeps outside the collected heap (an array buffer's bytes, a long string's
// characters, a map's tables) is limited only by the process's room, and
// once it has filled that room the collector's next chunk (a minor
// collection moves the nursery into new chunks whatever the heap's limit; a
// compacting one moves cells) finds none, which SpiderMonkey cannot survive.
// The reserve is mapped, never touched, while a script runs. A collection
// that starts with less room beside it than a collection may take is given
// it (ScriptingCore watches every collection's start); the room is then
// fitted again once the collection is over: the reserve held again, the
// heap's limit lowered, or the script's run ended.

#include <cstddef>

namespace mosaic {

class ScriptCollectorReserve {
public:
    // Maps the reserve unless it is held; false (nothing held) where the
    // process has no room for it.
    static bool hold();
    // Unmaps it; nothing when it is not held.
    static void giveBack();
    static bool held();
    // What the process may still map by its address-space and data limits
    // (SIZE_MAX without either), read without allocating: at a collection's
    // start what has run out may be malloc's own room, and a reading that
    // failed counts as no room.
    static size_t mappableRoom();
    // At a collection's start: gives the reserve back where what the
    // process may still map is less than a collection may take beside it.
    // True where it did so (the room is to be fitted again after).
    static bool lendToCollection();
};

}  // namespace mosaic
