#ifndef MOSAIC_PLATFORM_LINUX_FRAMEHEAP_H
#define MOSAIC_PLATFORM_LINUX_FRAMEHEAP_H

#include <cstddef>

namespace mosaic {

// A frame allocates and frees the same large blocks every time (the GL
// driver's vertex and binning buffers, the renderer's batches). glibc gives
// freed blocks of that size back to the kernel at once, so every frame pays
// one page fault per page to get them again. Once the first GL view exists,
// the process keeps freed memory for reuse instead: blocks up to
// kFrameHeapMmapThreshold come from the heap, and the heap's free top is only
// trimmed beyond kFrameHeapTrimThreshold. Calling it again does nothing.
constexpr size_t kFrameHeapMmapThreshold = 32u << 20;
constexpr size_t kFrameHeapTrimThreshold = 256u << 20;
bool keepFreedMemoryForFrames();

}  // namespace mosaic

#endif
