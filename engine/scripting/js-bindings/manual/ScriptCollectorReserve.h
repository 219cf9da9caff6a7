#pragma once

// Address space held back for the script heap's collector. Memory a script
// keeps outside the collected heap (an array buffer's bytes, a long string's
// characters) is limited only by the process's room, and once it has filled
// that room the collector's next chunk (a minor collection moves the nursery
// into new chunks whatever the heap's limit) finds none, which SpiderMonkey
// cannot survive. The reserve is mapped, never touched, while a script runs,
// and given back when its run ends for want of memory, so that the run can
// stop and its heap be collected and freed.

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
};

}  // namespace mosaic
