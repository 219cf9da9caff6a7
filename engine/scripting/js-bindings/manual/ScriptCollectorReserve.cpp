#include "engine/scripting/js-bindings/manual/ScriptCollectorReserve.h"

#include <sys/mman.h>

#include "engine/foundation/ContentBudget.h"

namespace mosaic {

namespace {

void* g_reserve = nullptr;

}  // namespace

bool ScriptCollectorReserve::hold() {
    if (g_reserve) return true;
    // Address space only: no page of it is ever resident.
    void* mapped = mmap(nullptr, ContentLimits::kScriptCollectorReserveBytes, PROT_NONE,
                        MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (mapped == MAP_FAILED) return false;
    g_reserve = mapped;
    return true;
}

void ScriptCollectorReserve::giveBack() {
    if (!g_reserve) return;
    munmap(g_reserve, ContentLimits::kScriptCollectorReserveBytes);
    g_reserve = nullptr;
}

bool ScriptCollectorReserve::held() { return g_reserve != nullptr; }

}  // namespace mosaic
