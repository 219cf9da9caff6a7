#include "engine/foundation/MemoryRanOut.h"

#include <new>

namespace mosaic {

namespace {
thread_local size_t memoryRanOutCount = 0;

[[noreturn]] void memoryRanOutHandler() {
    ++memoryRanOutCount;
    throw std::bad_alloc();
}
}  // namespace

void MemoryRanOut::install() { std::set_new_handler(memoryRanOutHandler); }

size_t MemoryRanOut::count() { return memoryRanOutCount; }

}  // namespace mosaic
