#include "engine/platform/linux/LazyLibrary.h"

#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace mosaic {
namespace lazylibrary {
namespace {

const char* const kLazyLibraryNames[] = {
#define MOSAIC_LAZY_LIBRARY(index, soname) soname,
#define MOSAIC_LAZY_SYMBOL(library, name)
#include "engine/platform/linux/LazyLibrarySymbols.def"
#undef MOSAIC_LAZY_LIBRARY
#undef MOSAIC_LAZY_SYMBOL
};
constexpr size_t kLazyLibraryCount = sizeof(kLazyLibraryNames) / sizeof(kLazyLibraryNames[0]);

std::atomic<void*> lazyLibraryHandles[kLazyLibraryCount];
std::mutex lazyLibraryMutex;

[[noreturn]] void lazyLibraryFail(const char* what, const char* soname, const char* detail) {
    std::fprintf(stderr, "mosaic: %s %s: %s\n", what, soname, detail ? detail : "(no reason given)");
    std::fflush(stderr);
    std::abort();
}

void* lazyLibraryHandle(size_t index) {
    void* handle = lazyLibraryHandles[index].load(std::memory_order_acquire);
    if (handle) return handle;
    std::lock_guard<std::mutex> lock(lazyLibraryMutex);
    handle = lazyLibraryHandles[index].load(std::memory_order_relaxed);
    if (handle) return handle;
    // Local: the library's symbols stay out of the global scope, as they would
    // not interpose anything had it been linked.
    handle = dlopen(kLazyLibraryNames[index], RTLD_LAZY | RTLD_LOCAL);
    if (!handle) lazyLibraryFail("cannot open", kLazyLibraryNames[index], dlerror());
    lazyLibraryHandles[index].store(handle, std::memory_order_release);
    return handle;
}

}  // namespace

size_t openCount() {
    size_t open = 0;
    for (size_t i = 0; i < kLazyLibraryCount; ++i) open += lazyLibraryHandles[i].load() != nullptr;
    return open;
}

bool isOpen(const char* soname) {
    for (size_t i = 0; i < kLazyLibraryCount; ++i) {
        if (std::strcmp(kLazyLibraryNames[i], soname) == 0) return lazyLibraryHandles[i].load() != nullptr;
    }
    return false;
}

}  // namespace lazylibrary
}  // namespace mosaic

// What the entry points' thunk passes: the slot to fill, the function's name
// and the index of its library.
struct MosaicLazyEntry {
    void** slot;
    const char* name;
    long library;
};

extern "C" void mosaic_lazy_resolve(const MosaicLazyEntry* entry) {
    using namespace mosaic::lazylibrary;
    void* handle = lazyLibraryHandle(static_cast<size_t>(entry->library));
    void* function = dlsym(handle, entry->name);
    if (!function) lazyLibraryFail("cannot find the function in", kLazyLibraryNames[entry->library], entry->name);
    // Threads racing here store the same address.
    __atomic_store_n(entry->slot, function, __ATOMIC_RELEASE);
}
