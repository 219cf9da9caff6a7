#pragma once

#include <cstddef>
#include <vector>

namespace mosaic {

// Every block Bullet allocates comes through the engine (Bullet's aligned
// allocation hooks), where Bullet would write through a null it was given:
// one that finds no memory is counted as the engine's other blocks are
// (MemoryRanOut) and carved from a reserve held from the start
// (ContentLimits::kPhysics3DReserveBytes), said in one line, so that the
// call under way ends with Bullet's structures whole. The reserve is whole
// again once Bullet has given back every block carved from it. A block the
// reserve cannot hold either is thrown as std::bad_alloc. Installed once,
// by the first 3D physics object made.
void physics3dInstallAllocation();
// Whether less than half of the reserve is left: the worlds make no new
// pair of bodies until memory is found again.
bool physics3dReserveSpent();
// Whether a call into a world that may take up to `bytes` of Bullet's
// blocks can start: the reserve's rest holds that much, or a whole reserve
// that holds it can be taken (memory is not short). A call bigger than the
// reserve's size grows it (to half as much again as the call, kept at that
// size while the live worlds need it: physics3dReserveFollow) before it
// starts. A call that cannot start is refused before Bullet is touched: a
// block found nowhere in its middle would leave Bullet's structures
// half-changed.
bool physics3dReserveHolds(size_t bytes);
// Whether the reserve is past its base size (grown for a big call, or still
// to be given back): only then need the worlds weigh what they need.
bool physics3dReserveGrown();
// What the live worlds' next calls (an addition, a step) may take at most,
// the most of any, is `need`: a reserve grown past half as much again as
// that (by ContentLimits::kPhysics3DReserveSlackBytes or more) is taken
// again at that size, or at its base size when no more is needed, so that
// a big world let go gives its address space back while every live world's
// next call is still held. A reserve with blocks carved from it is kept
// whole under them and taken again smaller as its last block is given back.
void physics3dReserveFollow(size_t need);
// The size of the reserve in hand (the constant's, what it grew to, or what
// the live worlds still need of that).
size_t physics3dReserveBytes();
// The blocks Bullet holds from the engine now (made and not yet given
// back): what a world, shape or body made is given back as it goes.
size_t physics3dBlocksHeld();
// A test's reserve of the given size in place of the constant's (0: the
// constant's again), what it grew to forgotten; only while no block is
// carved from it.
void physics3dResizeReserveForTesting(size_t bytes);

// The blocks made while it lives, for a making that Bullet's constructors
// leave half-done when a block cannot be had: reclaim() frees every block
// made in the scope and not yet given back (the half-made objects' parts,
// which nothing else holds once the making is given up). A scope within
// another notes its blocks alone.
class Physics3DBlockScope {
public:
    Physics3DBlockScope();
    ~Physics3DBlockScope();
    Physics3DBlockScope(const Physics3DBlockScope&) = delete;
    Physics3DBlockScope& operator=(const Physics3DBlockScope&) = delete;

    void reclaim();

    // The allocation hooks' own: a block made, and one given back, noted by
    // the innermost scope.
    static void noteMade(void* block);
    static void noteFreed(void* block);

private:
    Physics3DBlockScope* _outer;
    std::vector<void*> _blocks;
};

}  // namespace mosaic
