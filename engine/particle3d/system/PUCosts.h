#pragma once

#include <cstddef>

namespace mosaic {

// What a particle system's budget (PUSystemBudget) charges for the things it
// prepares, beside their classes' own sizes. The figures are held against
// what the allocator really hands out by a test that prepares one system of
// each kind; change them there, never inline.
struct PUCosts {
    // The allocator's share of one heap block: its header and rounding.
    static constexpr size_t kHeapBlock = 16;
    // A particle record's heap block and its node in a pool's list.
    static constexpr size_t kRecordExtra = 64;
    // A technique copy's node beyond its class: its name, child and
    // component lists and its entries in the scheduler.
    static constexpr size_t kCopyNodeExtra = 256;

    // The clone of a component, all it owns included (the concrete classes
    // add what they own beyond these).
    // An emitter's object is 520 to 680 bytes by its kind, beside its
    // eleven attributes.
    static constexpr size_t kEmitter = 640;
    static constexpr size_t kAffector = 448;
    static constexpr size_t kObserver = 256;
    static constexpr size_t kEventHandler = 256;
    static constexpr size_t kBehaviour = 160;
    static constexpr size_t kRenderer = 1024;
    // A fixed attribute's object fills a 48-byte block, a random one's 64.
    static constexpr size_t kDynamicAttribute = 56;
    static constexpr size_t kCurvedAttribute = 256;

    // A model renderer's sprite beside its class: its mesh and materials.
    static constexpr size_t kModelSpriteExtra = 4096;
    // Each model particle is a draw of its own, which costs a software
    // rasterizer about what this many vertices of a shared mesh do.
    static constexpr size_t kModelDrawVertices = 64;
    // A trail renderer's chain beside its node and visual data: its entries
    // in the trail's map, chain lists and per-chain colours and widths.
    static constexpr size_t kTrailChainExtra = 256;

    // What one technique's update costs the scene's frame beside its
    // particles' visits, in the frame load's units of about 5 ns: its
    // derived transforms, rotation offset and its components' pre- and
    // post-update (about 2.5 us measured with an emitter and a renderer).
    static constexpr size_t kTechniqueUpdateWork = 512;

    // What the frame path keeps of every vertex and index a renderer
    // uploads: the renderer's own array, the render thread's queued copy of
    // the frame in flight, and the driver's buffer.
    static constexpr size_t kUploadCopies = 3;
    // Billboards drawn in a scene hold more than those copies resident: the
    // render thread's queue and the driver's buffers grow with the frames in
    // flight (measured drawn: 1,230 to 1,520 bytes a billboard in scenes of
    // 40,000 to 120,000, about seven copies of its quad; the heap alone
    // holds about four). Two more copies of its quad keep it between.
    static constexpr size_t kDrawnQuadExtraCopies = 2;
};

}  // namespace mosaic
