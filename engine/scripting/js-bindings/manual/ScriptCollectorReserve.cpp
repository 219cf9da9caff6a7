/*
 * Keeps one block of address space mapped for the script heap's collector and decides when a
 * collection gets it. The single shared state is the pointer to that block, null when nothing is
 * held. Lending compares the room left under the process's limits with the reserve's size; holding
 * it again afterwards is up to the caller.
 */
#include "engine/scripting/js-bindings/manual/ScriptCollectorReserve.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>

#include "engine/foundation/ContentBudget.h"

namespace mosaic {

namespace {

// Set and cleared on the script's thread; read by the collector's
// callbacks, which run on it too.
std::atomic<void*> g_reserve{nullptr};

// SIZE_MAX stands for no limit, and also for a limit that could not be read.
size_t softLimit(int resource) {
    struct rlimit limit {};
    if (getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return SIZE_MAX;
    return static_cast<size_t>(limit.rlim_cur);
}

// The first and sixth numbers of /proc/self/statm (pages mapped in all, and
// of data and stack), read into a buffer of this frame.
bool readMappedPages(size_t& mapped, size_t& data) {
    const int fd = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char text[256];
    const ssize_t got = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (got <= 0) return false;
    size_t fields[6] = {0, 0, 0, 0, 0, 0};
    int field = 0;
    bool inNumber = false;
    // Digits build a number and the first character after them closes it: "1200 300 40 5 0 900 0"
    // gives 1200 for the first field and 900 for the sixth.
    for (ssize_t i = 0; i < got && field < 6; ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            fields[field] = fields[field] * 10 + size_t(c - '0');
            inNumber = true;
        } else if (inNumber) {
            ++field;
            inNumber = false;
        }
    }
    if (inNumber) ++field;
    if (field < 6) return false;
    mapped = fields[0];
    data = fields[5];
    return true;
}

}  // namespace

bool ScriptCollectorReserve::hold() {
    if (g_reserve.load()) return true;
    // Address space only: no page of it is ever resident.
    void* mapped = mmap(nullptr, ContentLimits::kScriptCollectorReserveBytes, PROT_NONE,
                        MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (mapped == MAP_FAILED) return false;
    g_reserve.store(mapped);
    return true;
}

void ScriptCollectorReserve::giveBack() {
    // Taking the pointer and clearing it in one step means the block is unmapped once, however
    // often this is called.
    void* reserve = g_reserve.exchange(nullptr);
    if (reserve) munmap(reserve, ContentLimits::kScriptCollectorReserveBytes);
}

bool ScriptCollectorReserve::held() { return g_reserve.load() != nullptr; }

size_t ScriptCollectorReserve::mappableRoom() {
    const size_t addressLimit = softLimit(RLIMIT_AS);
    const size_t dataLimit = softLimit(RLIMIT_DATA);
    if (addressLimit == SIZE_MAX && dataLimit == SIZE_MAX) return SIZE_MAX;
    size_t mapped = 0, data = 0;
    if (!readMappedPages(mapped, data)) return 0;
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    // A limit of 4 GiB with 3 GiB in use leaves 1 GiB; use beyond the limit gives 0 instead of
    // wrapping round to a huge number.
    const auto beyond = [](size_t limit, size_t used) {
        return limit == SIZE_MAX ? SIZE_MAX : limit > used ? limit - used : 0;
    };
    return std::min(beyond(addressLimit, mapped * page), beyond(dataLimit, data * page));
}

bool ScriptCollectorReserve::lendToCollection() {
    if (!held() || mappableRoom() >= ContentLimits::kScriptCollectorReserveBytes) return false;
    giveBack();
    return true;
}

}  // namespace mosaic
