#include "engine/physics3d/Physics3DAllocation.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>

#include <LinearMath/btAlignedAllocator.h>

#include "engine/foundation/ContentBudget.h"
#include "engine/foundation/Log.h"
#include "engine/foundation/MemoryRanOut.h"

namespace mosaic {

namespace {

// Main thread only, as the worlds are.
// A reserve: held from the start, a block that finds no memory is carved
// from it (its next free bytes, 16-aligned); it is carved from its start
// again once every block carved from it is given back.
struct Reserve {
    unsigned char* base = nullptr;
    size_t bytes = 0;
    size_t used = 0;
    size_t blocks = 0;

    bool holds(const void* block) const {
        const auto* at = static_cast<const unsigned char*>(block);
        return base && at >= base && at < base + bytes;
    }
};
Reserve g_reserve;
// Reserves replaced by a new one while blocks carved from them were still
// held: each is freed with its last block.
std::vector<Reserve> g_retired;
size_t g_reserveSize = 0;
// What the reserve grew to for a call its base size could not hold, or
// what the live worlds still need of that once their need fell (0: the base
// size): the size it is taken again at.
size_t g_grownTo = 0;
// Whether the reserve's line was said since memory was last found.
bool g_reserveSaid = false;
// Bullet's blocks made and not yet freed.
size_t g_blocksHeld = 0;
Physics3DBlockScope* g_scope = nullptr;

constexpr size_t kReserveAlignment = 16;

size_t baseSize() {
    return g_reserveSize ? g_reserveSize : ContentLimits::kPhysics3DReserveBytes;
}

size_t reserveSize() { return std::max(baseSize(), g_grownTo); }

// A new reserve of `bytes` from the allocator, the old one retired (or
// freed when nothing is carved from it); false, with the old one kept,
// when memory is short still.
bool renewReserve(size_t bytes) {
    auto* base = static_cast<unsigned char*>(MemoryRanOut::allocate(bytes));
    if (!base) return false;
    if (g_reserve.blocks != 0) {
        try {
            g_retired.push_back(g_reserve);
        } catch (const std::bad_alloc&) {
            std::free(base);
            return false;
        }
    } else {
        std::free(g_reserve.base);
    }
    g_reserve = Reserve{base, bytes, 0, 0};
    return true;
}

// A reserve larger than what it is to be taken at (the worlds' need fell)
// is taken again at that size once nothing is carved from it: a block
// carved from it keeps it whole under itself until it is given back.
void giveBackGrown() {
    if (g_reserve.blocks != 0 || g_reserve.bytes <= reserveSize()) return;
    // Kept as it is when even the smaller one cannot be had.
    renewReserve(reserveSize());
}

bool reserveLow() {
    return !g_reserve.base || g_reserve.bytes - g_reserve.used < g_reserve.bytes / 2;
}

void* carve(size_t size) {
    const size_t rounded = (size + kReserveAlignment - 1) & ~(kReserveAlignment - 1);
    if (!g_reserve.base || rounded < size || rounded > g_reserve.bytes - g_reserve.used)
        return nullptr;
    void* block = g_reserve.base + g_reserve.used;
    g_reserve.used += rounded;
    ++g_reserve.blocks;
    if (!g_reserveSaid) {
        g_reserveSaid = true;
        log("3D physics: out of memory in Bullet; its blocks come from its reserve of %s, and "
            "until memory is found again the worlds make no new pair of bodies with less than "
            "half of it left, nor start an addition or a step that its rest could not hold",
            describeBytes(g_reserve.bytes).c_str());
    }
    return block;
}

// Gives back a block carved from a reserve (false: the allocator's).
bool uncarve(void* block) {
    if (g_reserve.holds(block)) {
        if (--g_reserve.blocks == 0) {
            g_reserve.used = 0;
            giveBackGrown();
        }
        return true;
    }
    for (size_t i = 0; i < g_retired.size(); ++i) {
        if (!g_retired[i].holds(block)) continue;
        if (--g_retired[i].blocks == 0) {
            std::free(g_retired[i].base);
            g_retired.erase(g_retired.begin() + std::ptrdiff_t(i));
        }
        return true;
    }
    return false;
}

void* physics3dAllocate(size_t size) {
    void* block = MemoryRanOut::allocate(size);
    if (!block) block = carve(size);
    // Bullet reads no null: it would write its object through it.
    if (!block) throw std::bad_alloc();
    ++g_blocksHeld;
    try {
        Physics3DBlockScope::noteMade(block);
    } catch (const std::bad_alloc&) {
        --g_blocksHeld;
        if (!uncarve(block)) std::free(block);
        throw;
    }
    return block;
}

void physics3dFree(void* block) {
    if (!block) return;
    --g_blocksHeld;
    Physics3DBlockScope::noteFreed(block);
    if (!uncarve(block)) std::free(block);
}

}  // namespace

void physics3dInstallAllocation() {
    static const bool installed = [] {
        renewReserve(reserveSize());
        btAlignedAllocSetCustom(physics3dAllocate, physics3dFree);
        return true;
    }();
    (void)installed;
}

bool physics3dReserveSpent() {
    if (!reserveLow()) return false;
    // Memory found again: a whole reserve in place of the spent one.
    if (!renewReserve(reserveSize())) return true;
    g_reserveSaid = false;
    return false;
}

bool physics3dReserveHolds(size_t bytes) {
    // Its rest holds the call: whole, the reserve holds any call up to its
    // size, spent in part what is left of it.
    if (g_reserve.base && g_reserve.bytes - g_reserve.used >= bytes) return true;
    // A call bigger than the whole reserve would find its middle's blocks
    // nowhere should memory run out there: a reserve that holds it (with
    // room for the next calls' growth) is taken first, and the call is
    // refused when it cannot be had, as memory is short then.
    const size_t wanted = bytes > reserveSize() ? bytes + bytes / 2 : reserveSize();
    if (wanted < bytes || !renewReserve(wanted)) return false;
    if (wanted > reserveSize()) g_grownTo = wanted;
    g_reserveSaid = false;
    return true;
}

bool physics3dReserveGrown() { return g_grownTo != 0 || g_reserve.bytes > baseSize(); }

void physics3dReserveFollow(size_t need) {
    const size_t base = baseSize();
    const size_t headroom = need / 2;
    // Half as much again as the need, as the reserve grows for a call.
    const size_t wanted =
        need <= base ? base : (need > SIZE_MAX - headroom ? SIZE_MAX : need + headroom);
    // A need a little below the grown size keeps it: the worlds' pairs come
    // and go by a few each step, and each renewal is an allocation. No need
    // past the base size gives the base size back.
    const size_t size = reserveSize();
    if (wanted == base)
        g_grownTo = 0;
    else if (wanted < size && size - wanted >= ContentLimits::kPhysics3DReserveSlackBytes)
        g_grownTo = wanted;
    giveBackGrown();
}

size_t physics3dReserveBytes() { return g_reserve.base ? g_reserve.bytes : 0; }

size_t physics3dBlocksHeld() { return g_blocksHeld; }

void physics3dResizeReserveForTesting(size_t bytes) {
    g_reserveSize = bytes;
    g_grownTo = 0;
    if (g_reserve.blocks == 0) {
        std::free(g_reserve.base);
        g_reserve = Reserve{};
    }
    renewReserve(reserveSize());
}

Physics3DBlockScope::Physics3DBlockScope() : _outer(g_scope) {
    _blocks.reserve(64);
    g_scope = this;
}

Physics3DBlockScope::~Physics3DBlockScope() { g_scope = _outer; }

void Physics3DBlockScope::noteMade(void* block) {
    if (g_scope) g_scope->_blocks.push_back(block);
}

void Physics3DBlockScope::noteFreed(void* block) {
    if (!g_scope) return;
    std::vector<void*>& blocks = g_scope->_blocks;
    // Most blocks given back in a making are its latest.
    auto it = std::find(blocks.rbegin(), blocks.rend(), block);
    if (it != blocks.rend()) blocks.erase(std::next(it).base());
}

void Physics3DBlockScope::reclaim() {
    std::vector<void*> blocks;
    blocks.swap(_blocks);
    for (void* block : blocks) physics3dFree(block);
}

}  // namespace mosaic
