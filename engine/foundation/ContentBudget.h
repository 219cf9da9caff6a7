#pragma once

#include <cstddef>
#include <mutex>
#include <string>

namespace mosaic {

// What the content of files and scripts may cost, in one place. A reader
// weighs a count it read (bones, keys, slots, layers, objects, glyphs,
// particles, vertices) before it allocates for it; a frame's drawers weigh
// what they submit. Past a limit the content is cut or refused with one line
// naming the file, the count, its cost and the limit: never silently and
// never by running out of memory.
struct ContentLimits {
    // What one file (with everything its reader makes of it) may hold.
    static constexpr size_t kMaxFileBytes = size_t(512) << 20;
    // What all loaded content together may hold at once: many small objects
    // meet the same limit as one large one.
    static constexpr size_t kMaxProcessBytes = size_t(1536) << 20;
    // Vertices submitted a frame by the whole scene (every particle system,
    // armature and skeleton it draws): what a software rasterizer draws in a
    // few tens of milliseconds.
    static constexpr size_t kMaxFrameVertices = size_t(1) << 18;
    // Screen area the scene's content draws cover a frame, in screens of the
    // viewport they are drawn in.
    static constexpr size_t kMaxFrameScreens = 64;
    // Update work a frame summed over the scene's content (calls on
    // components, bones updated, particles moved): some tens of milliseconds.
    static constexpr size_t kMaxFrameWork = size_t(1) << 23;

    // Counts bound by what one object's update and draw do a frame,
    // whatever they cost in bytes. A 2D particle system moves and draws each
    // of its particles every frame: 65,536 are the scene's frame of vertices.
    static constexpr size_t kMaxParticlesPerSystem = size_t(1) << 16;
    // TMX maps: a layer or an object group is a node with its children;
    // a game's map holds tens of them.
    static constexpr size_t kMaxMapLayers = 4096;
    static constexpr size_t kMaxMapObjects = size_t(1) << 18;
    // Glyph quads one label draws: a label is a line or a page of text,
    // not a book.
    static constexpr size_t kMaxLabelGlyphs = size_t(1) << 18;
    // A socket.io binary event's attachments (each one WebSocket message),
    // held until the event is whole: their count and their bytes together.
    static constexpr size_t kMaxSocketIOAttachments = 256;
    static constexpr size_t kMaxSocketIOAttachmentBytes = size_t(64) << 20;
    // WebSocket messages a socket has received that wait for the main
    // thread, and their bytes: past either the socket stops reading (the
    // peer waits, nothing is lost) until the main thread has taken half.
    static constexpr size_t kMaxWebSocketWaitingMessages = 16384;
    static constexpr size_t kMaxWebSocketWaitingBytes = size_t(64) << 20;
    // malloc arenas the process's threads share (the shell sets it at its
    // start): each socket's thread would otherwise reserve one of 64 MiB.
    static constexpr size_t kMaxMallocArenas = 4;
    // Once the account has refused a charge, it says the next refusal only
    // after the content held fell to this share (in percent) of its limit:
    // a scene that fills it says so once, the next scene that does again.
    static constexpr size_t kSayAgainBelowPercent = 50;
};

// What the scene's content costs beside its classes' sizes, where the
// drawers weigh it: the bytes an instance keeps and the work and vertices
// it submits a frame. Held against the allocator by the tests of each kind.
struct ContentCosts {
    // An armature's bone with its tween, display manager and skin: the
    // bone node, its frame data copies and the skin's quad and sprite frame.
    static constexpr size_t kArmatureBoneBytes = 4096;
    // What one skeleton instance holds a bone and a slot: each instance
    // reads and keeps its file's data, so a bone's data, its posed record
    // and its share of the animations, a slot's data, record, attachment and
    // skin entry, and the instance's draw batch (measured: 1,000 instances
    // of 500 bones and slots take 554 MB).
    static constexpr size_t kSkeletonBoneBytes = 640;
    static constexpr size_t kSkeletonSlotBytes = 512;
    // Update work, in the frame budget's units of about 5 ns (its limit is
    // some 40 ms): an armature's bone tweened and transformed takes about
    // 1 us, a skeleton's bone or slot posed by its animation about 0.5 us.
    static constexpr size_t kArmatureBoneWork = 200;
    static constexpr size_t kSkeletonBoneWork = 100;
    // A bone's display or a slot's region drawn: a quad of vertices, and
    // its transform and batching on the processor (about 1 us).
    static constexpr size_t kQuadVertices = 4;
    static constexpr size_t kDrawnQuadWork = 200;
    // A 2D particle: its 25 arrays' floats, its quad and its six indices,
    // and those again in the vertex buffers the graphics driver keeps
    // (measured: 10,000 systems of 1,000 particles held 2.5 GB while the
    // pools alone were charged 1.5 GiB), held from the pool's allocation;
    // moved and its quad rebuilt every frame (a few tens of float
    // operations and a sine, about 0.1 us).
    static constexpr size_t kParticle2DBytes = 25 * 4 + 2 * (96 + 12);
    static constexpr size_t kParticle2DWork = 20;
    // A label's letter: its definition, its quad in the batch and its place
    // in the lines; placed again only when the text or layout changes.
    static constexpr size_t kLabelLetterBytes = 320;
    // A TMX layer's cell (its tile's id) and a room for a drawn tile in the
    // layer's atlas (its quad and six indices, those again in the vertex
    // buffers, and its atlas index).
    static constexpr size_t kMapCellBytes = 4;
    static constexpr size_t kMapTileQuadBytes = 2 * (96 + 12) + 8;
    // The stack of a WebSocket's thread: the library's service loop with a
    // TLS handshake and the socket's callbacks use some tens of KiB
    // (measured under the sanitizers too); the default would be 8 MiB.
    static constexpr size_t kWebSocketThreadStackBytes = size_t(256) << 10;
};

// The bytes one file's reader may allocate. Each take() weighs a count
// before the reader allocates for it; the first that does not fit is said in
// one line and refused (the reader then cuts or refuses the load).
class LoadBudget {
public:
    explicit LoadBudget(std::string file, size_t limit = fileLimit());
    // Records what was taken, for lastTakenForTesting().
    ~LoadBudget();
    LoadBudget(const LoadBudget&) = delete;
    LoadBudget& operator=(const LoadBudget&) = delete;

    // What a file may take: kMaxFileBytes, unless a test narrowed it to
    // reach it with small files (0 restores the limit).
    static size_t fileLimit();
    static void setFileLimitForTesting(size_t limit);
    // What the last budget to end had taken: a test compares it with what
    // the reader's load allocated.
    static size_t lastTakenForTesting();

    // Whether `count` items of `bytesEach` bytes (`what`, e.g. "deform keys")
    // fit beside what was taken; takes them when they do, else logs the line
    // and returns false. Overflowing products never fit.
    bool take(const char* what, size_t count, size_t bytesEach);
    // How many of `count` items of `bytesEach` fit; takes those. When fewer
    // than `count` fit, logs the line once (the rest is cut).
    size_t takeUpTo(const char* what, size_t count, size_t bytesEach);
    // The same, and no more than `most` whatever they cost (`why` says
    // what bounds the count, e.g. "a system"); a cut is said in one line.
    size_t takeUpTo(const char* what, size_t count, size_t bytesEach, size_t most, const char* why);

    // A count a reader meets one item at a time (a map's layers, its
    // objects): next() weighs one more and says whether it is kept; those past
    // the budget or `most` are cut, and sayCut() (once the reader has met
    // them all) says in one line how many there were and how many are kept.
    struct Streamed {
        const char* what;
        size_t bytesEach;
        size_t most;
        const char* why;  // what bounds `most`, e.g. "a map"
        size_t seen = 0;
        size_t kept = 0;
    };
    bool next(Streamed& count);
    void sayCut(const Streamed& count) const;

    size_t bytes() const { return _bytes; }
    size_t limit() const { return _limit; }
    bool refused() const { return _refused; }
    const std::string& file() const { return _file; }

private:
    void sayPast(const char* what, size_t count, size_t bytesEach);

    std::string _file;
    size_t _limit;
    size_t _bytes = 0;
    bool _refused = false;
};

// The bytes all loaded content holds at once. A loader charges what it keeps
// when it keeps it and the owner gives it back when it goes; a charge that
// would pass the limit is refused with one line.
class ContentAccount {
public:
    static ContentAccount& process();

    // Charges `bytes` for `what` of `file` when they fit the process's limit;
    // else logs one line and returns false (nothing charged).
    bool charge(size_t bytes, const std::string& file, const char* what);
    void release(size_t bytes);
    // Says that `what` of `file`, `bytes` in all, is refused for the account
    // (a caller that granted part of a request by room()). Said once until
    // the content held falls well below the limit again
    // (kSayAgainBelowPercent), so a scene of many refused objects gives one
    // line, not one an object.
    void sayRefused(size_t bytes, const std::string& file, const char* what);

    size_t bytes() const;
    // What is left of the limit.
    size_t room() const;
    size_t limit() const { return _limit; }
    // Tests narrow the limit to reach it with small content; the next
    // refusal is said again.
    void setLimitForTesting(size_t limit);

private:
    mutable std::mutex _mutex;
    size_t _bytes = 0;
    size_t _limit = ContentLimits::kMaxProcessBytes;
    bool _refusalSaid = false;
};

// Bytes charged to the process's content while this lives (a loaded
// object's member): released on destruction.
class ContentCharge {
public:
    ContentCharge() = default;
    ContentCharge(const ContentCharge&) = delete;
    ContentCharge& operator=(const ContentCharge&) = delete;
    ~ContentCharge() { reset(); }

    bool charge(size_t bytes, const std::string& file, const char* what);
    void reset();
    size_t bytes() const { return _bytes; }

private:
    size_t _bytes = 0;
};

// The frame limits in force: ContentLimits' unless a test narrows them.
struct FrameLimits {
    size_t vertices = ContentLimits::kMaxFrameVertices;
    size_t screens = ContentLimits::kMaxFrameScreens;
    size_t work = ContentLimits::kMaxFrameWork;
};

// What the scene draws and updates this frame, summed over every drawer
// (every particle system, armature and skeleton), so that many small
// drawers meet the same limit as one large one. A drawer asks before it
// submits; once the scene is past a limit, the rest of that frame's content
// is left out and one line says so. The director's frame opens and closes
// the count; outside a frame (a test stepping a node by hand) nothing is
// metered.
class FrameBudget {
public:
    enum class Limit { Vertices, Fill, Work };

    static FrameBudget& current();

    // Starts the frame's count anew when `frame` differs from the one
    // counted so far (the director's frame counter).
    void beginFrame(unsigned int frame);
    // The frame's drawing is over: nothing is metered until the next.
    void endFrame() { _inFrame = false; }
    bool inFrame() const { return _inFrame; }

    bool takeVertices(size_t vertices);
    bool takeFill(double pixels, double screenPixels);
    bool takeWork(size_t units);

    // Whether a request of `which` did not fit this frame: drawers then
    // skip the work of building what would be left out.
    bool isPast(Limit which) const { return _inFrame && _past[static_cast<int>(which)]; }
    size_t vertices() const { return _vertices; }
    double screens() const { return _screens; }
    size_t work() const { return _work; }
    const FrameLimits& limits() const { return _limits; }
    // Tests narrow the limits to reach them with small scenes.
    void setLimitsForTesting(const FrameLimits& limits) { _limits = limits; }

    // Says that the scene passes `which`, `who` being the drawer left out:
    // once while the scene stays past it (a frame within every limit lets
    // the next pass be said again).
    void sayPast(Limit which, const std::string& who);

private:
    bool past(Limit which, bool passes);

    unsigned int _frame = ~0u;
    bool _inFrame = false;
    size_t _vertices = 0;
    double _screens = 0.0;
    size_t _work = 0;
    FrameLimits _limits;
    // Whether this frame / the last one passed a limit, and which lines are said.
    bool _passedThisFrame = false;
    bool _said[3] = {false, false, false};
    bool _past[3] = {false, false, false};
};

// "12.3 MiB" and the like, for the lines above.
std::string describeBytes(size_t bytes);

}  // namespace mosaic
