#include "engine/physics3d/Physics3DAllocation.h"

#include <cstdlib>
#include <new>

#include <LinearMath/btAlignedAllocator.h>

#include "engine/foundation/ContentBudget.h"
#include "engine/foundation/Log.h"
#include "engine/foundation/MemoryRanOut.h"

namespace mosaic {

namespace {

// Held from the start and given up to the block that finds no memory, so
// that a Bullet call already under way (a pair found as a body is added, a
// step's manifolds) gets its block and leaves its structures whole.
void* g_reserve = nullptr;
bool g_reserveSpent = false;

void* physics3dAllocate(size_t size) {
    void* block = MemoryRanOut::allocate(size);
    if (!block && g_reserve) {
        std::free(g_reserve);
        g_reserve = nullptr;
        g_reserveSpent = true;
        log("3D physics: out of memory in Bullet; its reserve of %s is spent, and the worlds make "
            "no new "
            "pair of bodies until it is taken again",
            describeBytes(ContentLimits::kPhysics3DReserveBytes).c_str());
        block = MemoryRanOut::allocate(size);
    }
    // Bullet reads no null: it would write its object through it.
    if (!block) throw std::bad_alloc();
    return block;
}

// Bullet's aligned allocator keeps the block it was given and hands it back.
void physics3dFree(void* block) { std::free(block); }

}  // namespace

void physics3dInstallAllocation() {
    static const bool installed = [] {
        g_reserve = std::malloc(ContentLimits::kPhysics3DReserveBytes);
        btAlignedAllocSetCustom(physics3dAllocate, physics3dFree);
        return true;
    }();
    (void)installed;
}

bool physics3dReserveSpent() {
    if (!g_reserveSpent) return false;
    g_reserve = std::malloc(ContentLimits::kPhysics3DReserveBytes);
    if (g_reserve) g_reserveSpent = false;
    return g_reserveSpent;
}

}  // namespace mosaic
