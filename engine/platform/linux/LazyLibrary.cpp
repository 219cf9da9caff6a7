#include "engine/platform/linux/LazyLibrary.h"

#include <dlfcn.h>

#include <atomic>
#include <future>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace mosaic {
namespace lazylibrary {
namespace {

const char* const kLazyLibraryNames[] = {
#define MOSAIC_LAZY_LIBRARY(index, soname, systemFont) soname,
#define MOSAIC_LAZY_SYMBOL(library, name)
#include "engine/platform/linux/LazyLibrarySymbols.def"
#undef MOSAIC_LAZY_LIBRARY
#undef MOSAIC_LAZY_SYMBOL
};
const bool kLazyLibraryIsSystemFont[] = {
#define MOSAIC_LAZY_LIBRARY(index, soname, systemFont) systemFont,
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

// The library's handle, opening it if no one has; null (with dlerror's text
// in `error`) when it cannot be opened.
void* lazyLibraryOpen(size_t index, const char** error) {
    void* handle = lazyLibraryHandles[index].load(std::memory_order_acquire);
    if (handle) return handle;
    std::lock_guard<std::mutex> lock(lazyLibraryMutex);
    handle = lazyLibraryHandles[index].load(std::memory_order_relaxed);
    if (handle) return handle;
    // Local: the library's symbols stay out of the global scope, as they would
    // not interpose anything had it been linked.
    handle = dlopen(kLazyLibraryNames[index], RTLD_LAZY | RTLD_LOCAL);
    if (!handle) {
        *error = dlerror();
        return nullptr;
    }
    lazyLibraryHandles[index].store(handle, std::memory_order_release);
    return handle;
}

void* lazyLibraryHandle(size_t index) {
    const char* error = nullptr;
    void* handle = lazyLibraryOpen(index, &error);
    if (!handle) lazyLibraryFail("cannot open", kLazyLibraryNames[index], error);
    return handle;
}

std::mutex backgroundOpenMutex;
// Kept to the end of the process, whose exit then waits for a thread still
// opening rather than unload libraries under it.
std::future<void> systemFontLibrariesOpening;

}  // namespace

void openSystemFontLibrariesInBackground() {
    std::lock_guard<std::mutex> lock(backgroundOpenMutex);
    if (systemFontLibrariesOpening.valid()) return;
    systemFontLibrariesOpening = std::async(std::launch::async, [] {
        // Backwards, which the list's order makes dependencies first: each
        // open then finds the ones before it loaded.
        for (size_t i = kLazyLibraryCount; i-- > 0;) {
            const char* error = nullptr;
            if (kLazyLibraryIsSystemFont[i]) lazyLibraryOpen(i, &error);
        }
    });
}

bool openOrSayWhy(const char* stem, std::string* why) {
    const size_t length = std::strlen(stem);
    for (size_t i = 0; i < kLazyLibraryCount; ++i) {
        if (std::strncmp(kLazyLibraryNames[i], stem, length) != 0) continue;
        const char* error = nullptr;
        if (lazyLibraryOpen(i, &error)) return true;
        if (why) *why = error ? error : "no reason given";
        return false;
    }
    return true;
}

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
