#include "engine/platform/linux/FrameHeap.h"

#include <malloc.h>

#include <mutex>

#include "engine/foundation/Log.h"

namespace mosaic {

bool keepFreedMemoryForFrames() {
    static std::once_flag once;
    static bool applied = false;
    std::call_once(once, [] {
        // 32 MiB is the largest threshold glibc accepts on 64-bit; larger
        // blocks (big textures) still map and unmap on their own.
        applied = mallopt(M_MMAP_THRESHOLD, static_cast<int>(kFrameHeapMmapThreshold)) == 1 &&
                  mallopt(M_TRIM_THRESHOLD, static_cast<int>(kFrameHeapTrimThreshold)) == 1;
        if (!applied) log("mosaic: the allocator keeps its default thresholds; frames may page-fault");
    });
    return applied;
}

}  // namespace mosaic
