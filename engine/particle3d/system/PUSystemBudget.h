#pragma once

#include <cstddef>
#include <string>

#include "engine/foundation/ContentBudget.h"

namespace mosaic {

// What one prepared thing holds and does: the bytes it keeps, the calls
// one update makes on its account (a live particle visits every component of
// its technique; a technique copy runs its components' pre- and post-update),
// and the vertices a frame draws for it.
struct PUCost {
    size_t bytes = 0;
    size_t visits = 0;
    size_t vertices = 0;

    PUCost& operator+=(const PUCost& other) {
        bytes += other.bytes;
        visits += other.visits;
        vertices += other.vertices;
        return *this;
    }
};

// All that one particle system (a script's root with every technique and
// every copy of a technique carried by a particle) may prepare. Each quota
// of a script is held on its own, but what they multiply is not: records
// times the behaviours each clones, copies times their components, quotas
// times renderer elements, particles times the components they visit, the
// vertices all of them draw a frame. This
// counts every one of those where it is prepared, and once a request does
// not fit, grants what fits of it and nothing after.
class PUSystemBudget {
public:
    // A million records is far beyond any real effect.
    static constexpr size_t kMaxRecords = size_t(1) << 20;
    // Each copy of an emitted technique is a node with its own components.
    static constexpr size_t kMaxCopies = 4096;
    // Memory a game can spare for one effect on any machine it runs on.
    static constexpr size_t kMaxBytes = size_t(512) << 20;
    // Some 4 million calls on components a technique shares are a few tens
    // of milliseconds; a call on a component of a record or copy of its own
    // counts the cache lines it reads as well.
    static constexpr size_t kMaxVisits = size_t(1) << 22;
    // The vertices one system submits a frame, its copies' included: about
    // what a software rasterizer draws in a few tens of milliseconds.
    static constexpr size_t kMaxFrameVertices = size_t(1) << 16;
    // The screen area one system's draws cover a frame, its copies'
    // included, in screens of the viewport they are drawn in: a few vertices
    // can cover the screen many times over, and a software rasterizer's time
    // goes with the pixels it blends. 32 screens of blended billboards at
    // 640x400 take llvmpipe on four threads about 14 ms a frame.
    static constexpr size_t kMaxFrameScreens = 32;

    // Up to `wanted` items, each `records` records, `copies` copies and
    // `each` in cost: takes as many as fit and says how many. After the
    // first request that does not fit whole, nothing more is granted. The
    // bytes granted are charged to the process's content account while the
    // budget lives (its system's life), and what it has no room for is not
    // granted: many systems meet the same limit as one large one.
    size_t take(size_t wanted, const PUCost& each, size_t records, size_t copies);
    // Charges `bytes` ahead, where the system is made, for what its first
    // update will take: takes draw on it before charging more. False
    // (nothing more charged, the account's line said) past the account.
    bool reserve(size_t bytes, const std::string& file);
    size_t reserved() const { return _reserved; }

    bool isExhausted() const { return _exhausted; }
    // Whether what ran out is the room of all loaded content, not this
    // system's own limits (the account says that line).
    bool isExhaustedByContent() const { return _limit == Limit::Content; }
    // What the request that did not fit ran out of ("4096 technique copies").
    std::string exhaustedLimit() const;

    size_t records() const { return _records; }
    size_t copies() const { return _copies; }
    size_t bytes() const { return _bytes; }
    size_t visits() const { return _visits; }
    size_t vertices() const { return _vertices; }

private:
    enum class Limit { None, Records, Copies, Bytes, Visits, Vertices, Content };

    size_t _records = 0;
    size_t _copies = 0;
    size_t _bytes = 0;
    size_t _visits = 0;
    size_t _vertices = 0;
    bool _exhausted = false;
    Limit _limit = Limit::None;
    // Charged ahead and not yet taken.
    size_t _reserved = 0;
    ContentCharge _charge;
};

// The pixels one system's draws have covered in the current frame, against
// kMaxFrameScreens of the viewport; held by the system whose budget its
// techniques and copies share. Once a draw does not fit, the rest of that
// frame's draws are left out.
class PUFrameFill {
public:
    // Starts the count anew when `frame` is not the frame counted so far.
    void beginFrame(unsigned int frame) {
        if (frame == _frame) return;
        _frame = frame;
        _pixels = 0.0;
        _full = false;
    }
    // Takes `pixels` when they fit within the limit for a viewport of
    // `screenPixels`; otherwise the frame is full and nothing more fits.
    bool take(double pixels, double screenPixels) {
        if (_full) return false;
        if (_pixels + pixels > double(PUSystemBudget::kMaxFrameScreens) * screenPixels) {
            _full = true;
            return false;
        }
        _pixels += pixels;
        return true;
    }
    bool isFull() const { return _full; }
    double pixels() const { return _pixels; }
    // True the first time only: the cut is said once in a system's life.
    bool firstCut() {
        if (_cutSaid) return false;
        _cutSaid = true;
        return true;
    }

private:
    unsigned int _frame = ~0u;
    double _pixels = 0.0;
    bool _full = false;
    bool _cutSaid = false;
};

}  // namespace mosaic
