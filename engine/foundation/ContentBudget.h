#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <new>
#include <string>

// The address sanitizer puts guard zones around every frame's locals, so a
// recursion takes some times the stack it takes in a release build.
#if defined(__SANITIZE_ADDRESS__)
#define MOSAIC_STACK_FRAME_SCALE 4
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MOSAIC_STACK_FRAME_SCALE 4
#endif
#endif
#ifndef MOSAIC_STACK_FRAME_SCALE
#define MOSAIC_STACK_FRAME_SCALE 1
#endif

namespace mosaic {

// What the content of files and scripts may cost, in one place. A reader
// weighs a count it read (bones, keys, slots, layers, objects, glyphs,
// particles, vertices) before it allocates for it. Past a limit the content
// is cut or refused with one line naming the file, the count, its cost and
// the limit: never silently and never by running out of memory. What the
// game itself put in a scene is drawn and updated every frame, however much
// it is; a heavy frame is only said (FrameLoad).
struct ContentLimits {
    // What one file (with everything its reader makes of it) may hold.
    static constexpr size_t kMaxFileBytes = size_t(512) << 20;
    // What all loaded content together may hold at once: many small objects
    // meet the same limit as one large one.
    static constexpr size_t kMaxProcessBytes = size_t(1536) << 20;
    // Or, when less, this share (in percent) of the memory the process may
    // still have once it has started (its address-space and data limits,
    // its control group's limit, the machine's memory): the rest is for
    // the script heap's growth, the graphics driver and the allocator's own
    // books, so content is refused with a line before memory runs out.
    static constexpr size_t kShareOfProcessRoomPercent = 40;
    // The script heap's limit: this share of the same room, and no more
    // than kMaxScriptHeapBytes. Past it the script is told "out of memory"
    // (an error it can catch) while the process still has room, instead of
    // the collector finding none and ending the process.
    static constexpr size_t kScriptHeapShareOfProcessRoomPercent = 25;
    static constexpr size_t kMaxScriptHeapBytes = size_t(1) << 30;
    // The script heap's nursery at most: its young objects, collected
    // (moved into the heap's chunks) each time it fills.
    static constexpr size_t kScriptNurseryBytes = size_t(16) << 20;
    // What the script heap's collector must still find of the process's
    // room whenever it runs: a minor collection moves up to a whole nursery
    // into new chunks past the heap's limit (and its objects' parts kept in
    // it into malloc'd blocks), and a full one adds its own books.
    // SpiderMonkey ends the process when a chunk it needs there finds no
    // room, so with less than this beside what the heap may still grow to,
    // the script's run ends instead. As much is held back from the start
    // (ScriptCollectorReserve) and given to a collection that starts with
    // less room than this beside it.
    static constexpr size_t kScriptCollectorReserveBytes = 2 * kScriptNurseryBytes;
    // The main thread's stack, raised to this at start-up: a scene's visit,
    // entry, exit and destruction recurse once per level of nesting (about
    // 150 bytes a level for sprites), and a game may nest 100,000 nodes.
    // Below the 128 MiB the kernel leaves under the stack of any process.
    static constexpr size_t kMainStackBytes = size_t(112) << 20;
    // Other threads' stacks at most (the usual starting limit): glibc takes
    // their default from the stack limit a process starts with, and one
    // started by a process that raised it (a test's child, a tool the game
    // runs) would reserve the main stack's size for every thread.
    static constexpr size_t kThreadStackBytes = size_t(8) << 20;
    // Levels a node may be below its tree's root: a scene's visit, its
    // transforms, entry, exit, cleanup, destruction and searches recurse
    // once a level, and the deepest level's frames must fit the main stack
    // with room to spare wherever the shell starts (kStackBytesPerNodeLevel
    // a level); a game nests tens of levels, and a tree this deep held
    // before. addChild past it is refused.
    static constexpr size_t kMaxNodeDepth = 100000;
    // Nodes of a subtree whose recorded depths a move sets anew in place;
    // a larger one makes every recorded depth stale instead. A widget moved
    // with its parts stays within it, so a chain of widgets made from the
    // top down costs a step a level.
    static constexpr size_t kNodesRestampedOnAMove = 256;
    // Children of a root whose levels below are worked out again when it
    // takes one more while its record is stale; a root with more keeps the
    // record stale until it is asked, so that a scene taking its n-th
    // widget (whose making left every record stale) walks none of the n
    // before it, while a chain made from the bottom up still costs a step a
    // level.
    static constexpr size_t kRootChildrenMeasuredOnATake = 8;
    // The main stack a level of nesting is given: the walks take 130 to 170
    // bytes a level (measured: 100,000 levels are visited, entered, left,
    // searched and freed in a stack of 16 MiB, not of 12), and half as
    // much again is room to spare. The shell grows its stack to the deepest
    // tree's at start, so that under an address-space limit the room it
    // says leaves the stack out and a deep walk never meets the limit.
    static constexpr size_t kStackBytesPerNodeLevel = 256 * MOSAIC_STACK_FRAME_SCALE;
    // What a script's own recursion may take of the main stack beside the
    // tree's walks: a script called back from the deepest walk (a search's
    // callback, an entered node's onEnter) runs below all of its levels.
    static constexpr size_t kScriptStackBytes = 500000;
    // A node whose script class hooks its entry, exit or cleanup is walked
    // through the script's frames and back: 2,280 bytes a level measured
    // (a line of them entered and left 11,440 deep in a quota of 26.1 MB,
    // the native walk's frames included), and half as much again is room
    // to spare. 100,000 such levels would take more than the whole main
    // stack, so the stack given them bounds a line of them: 4 MiB, 1,170
    // levels in a release build (a game nests tens), since all of it is
    // mapped at start and a small process's room (600 MB of address space)
    // has no 32 MiB more to give.
    static constexpr size_t kStackBytesPerScriptNodeLevel = 3584 * MOSAIC_STACK_FRAME_SCALE;
    static constexpr size_t kScriptNodeLevelsStackBytes = size_t(4) << 20;
    static constexpr size_t kMaxScriptNodeDepth =
        kScriptNodeLevelsStackBytes / kStackBytesPerScriptNodeLevel;
    // The script engine's native stack quota and what the shell grows its
    // main stack to at start, within the stack's limit: the deepest tree's
    // native walks, its levels walked through the script, a script's own.
    static constexpr size_t kMainStackInUseBytes =
        kMaxNodeDepth * kStackBytesPerNodeLevel + kScriptNodeLevelsStackBytes + kScriptStackBytes;
    // A frame whose scene passes one of these, summed over its content, is
    // heavy and said so once (FrameLoad); nothing is left out of it. Each is
    // what a software rasterizer or a processor does in a few tens of
    // milliseconds: the vertices submitted, the screens of fill covered (in
    // screens of the viewport drawn in) and the update work (calls on
    // components, bones updated, particles moved, in ContentCosts' units).
    static constexpr size_t kHeavyFrameVertices = size_t(1) << 18;
    static constexpr size_t kHeavyFrameScreens = 64;
    static constexpr size_t kHeavyFrameWork = size_t(1) << 23;
    // The heavy line speaks of the scene's frames in the large: a light
    // frame or a few between heavy ones (an object shown every other frame)
    // leave it said; it is said again once the frames have been light for
    // this much frame time, and never sooner than the gap after the last.
    static constexpr double kHeavyLineLightSeconds = 1.5;
    static constexpr double kHeavyLineGapSeconds = 5.0;
    // What a frame's draws may hold in the graphics driver. The software
    // driver keeps every draw of a frame, binned into the tiles it covers,
    // until the frame is presented: 10.3 KB a view-sized layer beside its
    // making's 1.3 KB (measured in the shell, resident, 20,000 layers drawn;
    // a 2x2 one 1.7 KB), so a scene of many drawn nodes held far more than
    // its making was charged and ended the game as it drew. Every
    // kDrawsBetweenDriverFlushes draws are handed to its rasteriser
    // (glFlush), which draws them while the frame goes on; every
    // kMostDrawsHeldByDriver the frame waits for it to have drawn all
    // (glFinish). Measured: 1.2 KB a view-sized layer drawn; frames of
    // 1,500 small layers 37 ms against 34 without, of 3,000 some 15% longer
    // (waiting every 256 draws held 0.8 KB a layer and took 80% longer, each
    // wait stalls the frames in flight), and a game's frame of tens or
    // hundreds of draws is as it was.
    static constexpr size_t kDrawsBetweenDriverFlushes = 256;
    static constexpr size_t kMostDrawsHeldByDriver = 2048;
    // A draw node's points, lines and triangles are handed to the driver
    // this many a draw, each part flushed to its rasteriser as the next is
    // binned: the driver holds the bins of a draw's triangles (and of the
    // two it draws each point or line as) until it has drawn them, and one
    // draw of all of a node's shapes held them whole (measured in the
    // shell, resident, beside the shapes' own buffers: 40 MB for 100,000
    // points, 50 to 75 MB past 260,000, 38 to 75 MB for 200,000 triangles;
    // in parts of this many, 7 to 23 MB). A frame of 300,000 triangles or
    // 150,000 segments is as long (106 against 134 ms, 192 against 191, on
    // a busy machine), its processor time 8 to 13% more.
    static constexpr int kDrawNodeShapesPerDriverFlush = 16384;

    // Counts bound by what one object's update and draw do a frame,
    // whatever they cost in bytes. A 2D particle system moves and draws each
    // of its particles every frame: 65,536 are a heavy frame's vertices.
    static constexpr size_t kMaxParticlesPerSystem = size_t(1) << 16;
    // A scene draws its whole tree once per camera it holds, and a scene
    // or a transition nested in another brings its own camera along: a
    // frame costs the cameras times the nodes. A game looks through a
    // handful; at this many a frame of as many nodes visits 16 million.
    static constexpr size_t kMostCameras = 4096;
    // Views' worth of pixels a 2D particle system's file may have it cover
    // a frame: its particle count times the larger of its start and finish
    // particles' mean area, each at most the view (a particle is clipped to
    // it). A real effect covers a few views; a file past this keeps the
    // particles that fit, so each still looks as its file says. Without a
    // view, the shell's default window is the view.
    static constexpr size_t kMaxParticleFillScreens = 64;
    static constexpr size_t kDefaultViewWidth = 960;
    static constexpr size_t kDefaultViewHeight = 640;
    // TMX maps: a layer or an object group is a node with its children;
    // a game's map holds tens of them.
    static constexpr size_t kMaxMapLayers = 4096;
    static constexpr size_t kMaxMapObjects = size_t(1) << 18;
    // Glyph quads one label draws: a label is a line or a page of text,
    // not a book.
    static constexpr size_t kMaxLabelGlyphs = size_t(1) << 18;
    // Page images one bitmap font may have: font tools split a large font
    // into a few pages of their texture size, some dozens for a big CJK
    // set; each page is a texture and a batch in every label of the font.
    static constexpr size_t kMaxBitmapFontPages = 256;
    // What Bullet's allocations hold back from the start for the block that
    // finds no memory in the middle of a call into a world (a pair found as
    // a body is added, a step's manifolds), so that the call ends with its
    // structures whole: a step of a few thousand pairs.
    static constexpr size_t kPhysics3DReserveBytes = size_t(8) << 20;
    // What a 3D world's addition and step may take from that reserve at
    // most, beside the growth of the arrays they add to (each doubling):
    // an addition's proxy, tree nodes and search stack; a step's islands
    // and search stacks, with each pair's solver rows for its contacts
    // (kPhysics3DStepPairBytes: a first step of 496 pairs made as the boxes
    // were added, or of 1,024 it made itself, takes 2.7 KB of blocks a pair
    // in all; carved from the reserve, where a block given back is not
    // carved again until all are, the solver's arrays doubling from nothing
    // took past 4 KiB a pair in a step of a few dozen). A call that the
    // reserve cannot hold is not started; one bigger than the whole reserve
    // grows it first.
    static constexpr size_t kPhysics3DAddBytes = size_t(4) << 10;
    static constexpr size_t kPhysics3DStepBytes = size_t(16) << 10;
    static constexpr size_t kPhysics3DStepPairBytes = size_t(8) << 10;
    // How far past what the live worlds need a grown reserve must be before
    // it is taken again smaller (a big world let go): less is kept, as the
    // worlds' pairs come and go by a few each step and each renewal is an
    // allocation (1 MiB: some 85 pairs' steps at half as much again).
    static constexpr size_t kPhysics3DReserveSlackBytes = size_t(1) << 20;
    // Levels of a 3D model's node tree, which its readers walk recursively.
    static constexpr int kMaxModelNodeDepth = 256;
    // Bones one skinned part of a model is drawn with: the palette of the
    // skinning programs holds 60 joints (SKINNING_JOINT_COUNT).
    static constexpr size_t kMaxSkinBones = 60;
    // How far a vertex's blend weights may add up from 1: exporters write
    // them normalised, to float precision.
    static constexpr float kBlendWeightSumTolerance = 0.01f;
    // The body of one network answer gathered in memory (an HTTP exchange,
    // a download to memory): a game's data and pictures, not a disk image.
    static constexpr size_t kMaxResponseBodyBytes = size_t(512) << 20;
    // The most a body arriving without a stated length grows by at once:
    // it is held once and at most this beside it, not twice as a doubling
    // buffer holds it.
    static constexpr size_t kResponseBodyStepBytes = size_t(16) << 20;
    // Levels of arrays and objects a JSON answer may nest for a script to
    // have it parsed (the parser recurses once a level; a real answer
    // nests a few dozen deep).
    static constexpr size_t kMaxJsonResponseDepth = 1000;
    // What a JSON answer's parse may hold of what the script heap has left
    // below its limit, in percent: the rest is the collector's room, for
    // the garbage the parse makes and the text it reads (near the limit a
    // parse spends its time collecting; benchmarks/json_parse_cost times a
    // parse at this bound).
    static constexpr size_t kJsonParseShareOfHeapRoomPercent = 50;
    // A socket.io binary event's attachments (each one WebSocket message),
    // held until the event is whole: their count and their bytes together.
    static constexpr size_t kMaxSocketIOAttachments = 256;
    static constexpr size_t kMaxSocketIOAttachmentBytes = size_t(64) << 20;
    // WebSocket messages a socket has received that wait for the main
    // thread, and their bytes: past either the socket stops reading (the
    // peer waits, nothing is lost) until the main thread has taken half.
    static constexpr size_t kMaxWebSocketWaitingMessages = 16384;
    static constexpr size_t kMaxWebSocketWaitingBytes = size_t(64) << 20;
    // Frames one unfinished WebSocket message may have arrived in: a
    // message comes in a handful, and each, however empty, is work for the
    // socket's thread. Past it the connection closes (1009), as it does
    // for a message past its bytes.
    static constexpr size_t kMaxWebSocketMessageFragments = 4096;
    // How long a WebSocket's opening handshake (TCP, TLS and the upgrade
    // answer) may take, in milliseconds, before the socket fails.
    static constexpr size_t kWebSocketHandshakeMilliseconds = 30000;
    // A socket.io link's upgrade waits no longer than the session its
    // handshake opened lives unheard at the server (1.x: pingInterval +
    // pingTimeout; 0.9: its heartbeat timeout), past which no upgrade can
    // succeed, but at least this long, in milliseconds: a busy machine may
    // start the socket's thread late.
    static constexpr size_t kLeastSocketIOUpgradeMilliseconds = 5000;
    // The longest heartbeat a socket.io handshake may ask for (pingInterval,
    // pingTimeout, 0.9's heartbeat timeout), ms: a day. Past it, or not a
    // positive number, the handshake is refused.
    static constexpr long long kMostSocketIOHeartbeatMilliseconds = 86400000;
    // HTTP transfers (XHRs, downloads, remote images, the shell's) running
    // at once to one host, on the transfer engine's one thread: as many as
    // a browser opens to one host, so a host that never answers holds only
    // these. The rest wait, in the order they were sent: each is charged
    // where the script made it (kSentRequestBytes and its body), so a game
    // that has a million waiting is refused at `open` or `send`.
    static constexpr size_t kMostTransfersPerHost = 6;
    // And to all hosts at once, in each of the engine's two lanes (requests;
    // socket.io handshakes, each lane with both bounds of its own): the
    // sockets and buffers held at once. A host with nothing running starts
    // its first transfer past it, so hosts that are held never starve one
    // they do not share, up to kMostTransferHosts hosts running at once.
    static constexpr size_t kMostTransfers = 64;
    // Hosts with a transfer running at once, in each lane: a socket each,
    // with its buffers (a few tens of KiB), and a resolver thread while a
    // name is looked up.
    static constexpr size_t kMostTransferHosts = 1024;
    // A host that has answered (a transfer to it ended without a transport
    // error) within this window, in milliseconds, keeps its
    // kMostTransfersPerHost places whatever other hosts hold: the game's own
    // server is not sent one request at a time beside an ad network or a
    // tracker that holds the places of all. A game that asks its server
    // every half minute keeps them between its asks.
    static constexpr long long kAnsweredHostMilliseconds = 60000;
    // The hosts that keep their places so, in each lane: the ones that
    // answered last. Past kMostTransfers, at most kMostTransfersPerHost
    // transfers for each of them run (48 sockets and their buffers), so
    // hosts that answered once and then hold cannot take more.
    static constexpr size_t kMostAnsweringTransferHosts = 8;
    // WebSockets open (or opening) at once, each with its thread and its
    // library context: browsers allow 200 to 255. Past it a socket reports
    // an error and a close with a line.
    static constexpr size_t kMostOpenWebSockets = 200;
    // Threads that a script's or a file's count of items cannot multiply.
    // Opened URLs' programs are reaped by one thread that looks at each in
    // turn: an opener that never exits holds no thread of its own.
    static constexpr size_t kMostURLReaperThreads = 1;
    // A sound engine's asynchronous loads run on this many threads, one
    // load after another in the order asked: the disk and the decoder, not
    // the threads, set the pace, and the order is the one loads always had.
    static constexpr size_t kMostAsyncSoundLoadThreads = 1;
    // Every file player's source is refilled by one thread in turn: a
    // refill is a block's decode every few tens of milliseconds.
    static constexpr size_t kMostFilePlayerRefillThreads = 1;
    // File players at once: the sources their one shared audio context asks
    // the library for (one a player). Past it a player is refused where it
    // is made, with a line.
    static constexpr size_t kMostFilePlayers = 1024;
    // malloc arenas the process's threads share (the shell sets it and makes
    // them at its start): each socket's thread would otherwise reserve one of
    // 64 MiB, and one made later takes its 64 MiB at once.
    static constexpr size_t kMaxMallocArenas = 4;
    // And under an address-space limit, where each arena's 64 MiB is room
    // content would otherwise have.
    static constexpr size_t kMaxMallocArenasUnderAddressLimit = 2;
    // What the process reserves of its address space after the room is
    // read at start, whatever the content: the malloc arenas beyond the
    // first (64 MiB each, made when a second thread first allocates) and
    // the stacks of the threads the engine starts later (the audio mixer,
    // the network's, the decoders': a few of 8 MiB). The room said at
    // start leaves them out.
    static constexpr size_t kMallocArenaBytes = size_t(64) << 20;
    static constexpr size_t kLaterThreadStackBytes = size_t(32) << 20;
    static constexpr size_t kReservedAfterStartBytes =
        (kMaxMallocArenasUnderAddressLimit - 1) * kMallocArenaBytes + kLaterThreadStackBytes;
    // The script runtime's JIT reserves this much address space for its
    // code when it starts (SpiderMonkey on 64-bit; none of it is resident
    // until used). A process whose address-space room is less than it and
    // kLeastRoomBesideScriptJit together runs its scripts interpreted,
    // without the reservation: under `ulimit -v` 2 GB it could not start at
    // all, and a little above it would have no room for its threads.
    static constexpr size_t kScriptJitReservationBytes = size_t(2) << 30;
    static constexpr size_t kLeastRoomBesideScriptJit = size_t(1) << 30;
    // What a script host needs of the process's room to register the
    // engine's classes and run its start-up scripts: its first heap chunks
    // (some 8 MiB, measured) and a nursery of up to 16 MiB, with a margin.
    // SpiderMonkey ends the process when memory runs out in the middle of
    // such a step, so with less room no host is made and a line says so.
    static constexpr size_t kLeastRoomForScriptHost = size_t(48) << 20;
    // What making the GL view takes of the process's room: the software
    // driver starts a rasteriser thread a core (at most
    // kMostGLDriverThreads), each with its stack and its bins (16 to 18 MiB
    // a thread, measured from 1 to 15 cores), and the context itself. Mesa
    // does not survive running out of memory while it makes them, so a
    // process without this room makes no view and says so.
    // What WebKit reserves of the address space when its first view starts
    // (and again in the web process it starts, which inherits the limit):
    // JavaScriptCore's structure heap (4 GiB), its JIT pool (1 GiB) and its
    // threads' stacks and heaps. Measured: the least room beside the test
    // binary's own in which pages load is 5.06 GiB (WebKitGTK 2.50); this
    // keeps a margin above it. WebKit ends the process when a reservation
    // fails, so a process with less room makes no WebKit view and says so.
    static constexpr size_t kRoomForWebKit = (size_t(5) << 30) + (size_t(256) << 20);
    static constexpr size_t kLeastRoomForGLView = size_t(24) << 20;
    static constexpr size_t kRoomForGLDriverThread = size_t(18) << 20;
    static constexpr size_t kMostGLDriverThreads = 32;
    // Once the account has refused a charge, it says the next refusal only
    // after the content held fell to this share (in percent) of its limit:
    // a scene that fills it says so once, the next scene that does again.
    static constexpr size_t kSayAgainBelowPercent = 50;
    // Beside the charges, the process's own use is watched where a script's
    // makings happen, so that a kind charged too little (or not at all) is
    // refused with the account's line before the kernel or the address space
    // ends the game: a making is refused once the process has taken more
    // than this share (in percent) of the room it had when the account was
    // fitted to it, by any of its limits (mapped pages against the
    // address-space limit, data pages against the data limit, resident
    // pages against its control group's and the machine's memory). It is
    // 1.4 times the account's share: a charged kind is held to 1.5 times
    // its charge, and the readings' spacing lets a few makings more pass.
    // The rest is for the script heap's collector, the graphics driver, the
    // threads started later and the allocator's own books.
    static constexpr size_t kWatchedShareOfProcessRoomPercent = 56;
    // A reading of the process's use (/proc/self/statm: 8 us, measured in
    // benchmarks/making_watch) is made at most once in this many makings
    // (makings run 10^5 to 10^6 a second), and sooner once this long has
    // passed since the last (one making of a large kind, an image decoded,
    // takes a millisecond): 1 to 2 percent of a `new` of a plain class.
    static constexpr size_t kWatchEveryMakings = 1024;
    static constexpr long kWatchEveryMicroseconds = 1000;
    // Hot updates: what the archives of one update may unpack to together
    // (a game's content, not a disk's worth), and the assets one manifest may
    // list (a game ships thousands of files; each listed asset costs some
    // hundreds of bytes as it is read, and every step of the update walks them).
    static constexpr size_t kMaxUnpackedArchiveBytes = size_t(1) << 30;
    static constexpr size_t kMaxManifestAssets = size_t(1) << 17;
    // What the record of a waiting update may hold beyond the lines of the
    // manifest being fetched: lines of an earlier publish, read once and cut.
    static constexpr size_t kUpdateRecordSlackBytes = size_t(64) << 10;
    // Values (keys, objects, strings, numbers) a manifest may hold for each
    // asset it may list: an asset's entry has a handful, the rest of the
    // manifest a few dozen.
    static constexpr size_t kManifestValuesPerAsset = 16;
    // The search paths one manifest may list: a game lists a handful, and
    // every lookup of a file the game does not have walks them all.
    static constexpr size_t kMaxManifestSearchPaths = 4096;
    // What a game may keep in its local store (sys.localStorage), as the
    // store's file holds it: browsers give an origin 5 Mi characters (some
    // 10 MiB as they keep them), and a game's settings and saves take a
    // small part of it. A write past it is refused; what is kept stays.
    static constexpr size_t kMaxLocalStorageBytes = size_t(10) << 20;
    // How long a write to the local store waits, at most, in the system's
    // hands before the store's log goes to the disk (a checkpoint made off
    // the main thread, a little after the writes): what a power cut may
    // lose. A write is whole in the system's hands before setItem returns,
    // so a kill of the process loses none.
    static constexpr int kLocalStorageSyncMilliseconds = 2000;
    // The room a local store's write-ahead log wants beside its database:
    // its shared index (32 KiB, which must be whole for anyone to read the
    // store) and a few seconds of a game's saves. With less free on the
    // store's file system (or a file-size limit below it) the store keeps
    // its rollback journal, each write waiting for the disk.
    static constexpr size_t kLocalStorageLogRoomBytes = size_t(4) << 20;
    // The local store's log is moved into the database and begun again
    // once it holds this much, whatever the game's rate, on the store's
    // thread, the frame not waiting (a save every frame writes about 2.5 MB
    // a second); a log the thread could not keep under the bound (writes
    // faster than the disk takes them) is moved by the write that passes
    // it, which then waits for the disk. The room the log wants holds it.
    static constexpr size_t kLocalStorageLogCheckpointBytes = size_t(1) << 20;
    static constexpr size_t kLocalStorageLogBoundBytes = kLocalStorageLogRoomBytes;
    // How long a write to the local store waits for another process
    // writing the same store (another game on the same folder) before it
    // throws: a frame's hitch, where another's write takes microseconds.
    static constexpr int kLocalStorageBusyMilliseconds = 500;
    // A store that could not be opened for a cause that may pass (a full
    // disk, another process holding it) is tried again at the game's calls
    // at most this often, silently while the cause stays: saving resumes
    // within a second of the disk having room.
    static constexpr int kLocalStorageReopenMilliseconds = 250;
    // A local store's write failure is over, and said to be, once its
    // writes went this long without one: a disk at its last blocks, where
    // some writes fit and some do not, gives two lines, not two a write.
    static constexpr int kLocalStorageQuietMilliseconds = 1000;
};

// What the scene's content costs beside its classes' sizes, where the
// drawers weigh it: the bytes an instance keeps and the work and vertices
// it submits a frame. Held against the allocator by the tests of each kind.
struct ContentCosts {
    // An armature's bone with its tween, display manager and skin: the
    // bone node, its frame data copies and the skin's quad and sprite frame
    // (measured: 5.7 to 5.9 KB a bone of armatures of 100 in a scene; the
    // shell's armatures of 500 held 1.53 times 4 KB a bone).
    static constexpr size_t kArmatureBoneBytes = 6144;
    // A bone that shows no picture (its displays' frames are in no loaded
    // sprite sheet, so no skin is made): its node, tween and frame data
    // (measured in the shell, resident: 8.2 to 8.5 KB an armature of two
    // such bones among 9,700 to 27,000; charged as drawn bones they held
    // 0.39 to 0.47 of the account where it refused the next).
    static constexpr size_t kArmatureBareBoneBytes = 3072;
    // An armature itself, bones aside: its node, its animation and its
    // script object (measured: armatures of one bone hold 8.9 KB each, a
    // bone of a large one 5.8 KB).
    static constexpr size_t kArmatureInstanceBytes = 4096;
    // What one skeleton instance holds, and holds a bone and a slot: each
    // instance reads and keeps its file's data and its atlas, so the atlas
    // with its regions, the node with its script object and its draw batch,
    // and a bone's data, its posed record and its share of the animations,
    // a slot's data, record, attachment and skin entry and, drawn, what the
    // driver holds of its triangles until it has drawn them (measured in
    // the shell, resident, posed and drawn: 16.8 KB a skeleton of one bone
    // and one slot among 1,000 to 4,000; 2,160 bytes a slot of skeletons
    // of 400 slots among 500 to 1,500, 744 of it off the view; 37.5 KB a
    // skeleton of 20 bones and slots, animated, among 1,000 to 4,000, where
    // the frame's waits for the driver every 2,048 draws give its bins back).
    static constexpr size_t kSkeletonInstanceBytes = 20 << 10;
    static constexpr size_t kSkeletonBoneBytes = 416;
    static constexpr size_t kSkeletonSlotBytes = 2304;
    // Update work, in the frame load's units of about 5 ns (a heavy frame
    // is some 40 ms of it): an armature's bone tweened and transformed takes about
    // 1 us, a skeleton's bone or slot posed by its animation about 0.5 us.
    static constexpr size_t kArmatureBoneWork = 200;
    static constexpr size_t kSkeletonBoneWork = 100;
    // A bone's display or a slot's region drawn: a quad of vertices, and
    // its transform and batching on the processor (about 1 us).
    static constexpr size_t kQuadVertices = 4;
    static constexpr size_t kDrawnQuadWork = 200;
    // A 2D particle: its 25 arrays' floats, its quad and its six indices,
    // those again in the vertex buffers the graphics driver keeps, and the
    // copies of its quad the render thread's queue holds for the uploads of
    // the frames in flight, held from the pool's allocation. What the
    // process holds for each once drawn, resident (measured: 1,250 to 1,550
    // bytes a particle in scenes of 40,000 to 120,000 in a headless view,
    // 1,000 to 1,300 in the shell's systems of 65,536; textured systems of
    // 1,000 particles 16 pixels wide over the view, refused at the account,
    // held 0.60 to 0.84 of it under 2 and 4 GB and in groups of 512 MiB and
    // 1 GiB, 1.36 under 1 GB, where the driver's bins of the first weigh
    // most); moved and its quad rebuilt every frame (a few tens of float
    // operations and a sine, about 0.1 us).
    static constexpr size_t kParticle2DBytes = 1536;
    static constexpr size_t kParticle2DWork = 20;
    // A label's letter: its definition, its quad in the batch (and in the
    // driver's buffer, and the copies the render thread's queue holds for
    // the frames in flight), what the driver keeps of its triangles drawn
    // and its place in the lines; placed again only when the text or
    // layout changes (measured in the shell, resident, drawn: 1,460 bytes a
    // letter of 1,000 labels of 100 letters on screen, 740 bytes a letter
    // past the view; 1,400 to 1,450 bytes of 1,000 labels grown by
    // setString to 90,000 letters).
    static constexpr size_t kLabelLetterBytes = 1536;
    // A TrueType font's letter holds less (measured in the shell, resident,
    // drawn over the view under 4 GB, labels of 12 points: 20.5 KB a label of
    // one letter of 12,000, 30 KB of 26 letters of 6,000, 84 KB of 100 of
    // 2,000, the driver's bins of their draws included; charged as a bitmap
    // font's, labels of 26 letters held 0.40 of the account where it refused
    // the next; charged 640 bytes a letter they hold 0.55 to 0.72 of it
    // under 2 and 4 GB and in groups, 1.18 under 1 GB, where the first
    // draws' bins weigh most; at 512, 1.55 once on a busy machine): its
    // label is charged kLabelBytes beside them, as any.
    static constexpr size_t kTTFLabelLetterBytes = 640;
    // A label that holds letters, beside them: its node with its script
    // object, the sprite it places letters with, and the batch of its
    // font's page (the batch node, its run of quads and indices at their
    // first capacity, those again in the driver's buffers). Measured in the
    // shell, resident: 17.7 to 20 KB a label of one or two letters among
    // 10,000 to 30,000, and 30 KB a label of 26 beside its letters among
    // 1,000 to 3,000 (the most, where the account is small: under 1 GB of
    // address space it holds some 2,000 labels); 4.5 KB of it a label
    // without text (whose batch is not made), 1.5 KB its two listeners
    // (charged as a script's listeners are, where a script makes the label).
    static constexpr size_t kLabelBytes = 28 << 10;
    // A label of a system font that holds text, beside its texture's
    // pixels (charged as the texture is made, with what the driver keeps of
    // it): its node with its script object, the sprite that shows the
    // texture and what drawing it leaves held (measured in the shell,
    // resident, a ccui.Text of 10 letters with its texture: 23 KB of 20,000
    // to 30,000 in a list view, most never drawn, 32 KB drawn in the scene;
    // a charge of 24 KiB took 51 KiB each with the texture's, and refused a
    // list of them at 0.45 of the account held; a cc.Label of a system font
    // and 21 letters, drawn, holds 5.3 KB with its texture among 16,000 to
    // 46,000, where a charge of 8 KiB refused them at 0.50 of the account;
    // a ccui.Text of two letters, 19 KB with its texture, held 1.30 of it
    // charged 4 KiB).
    static constexpr size_t kSystemFontLabelBytes = 6 << 10;
    // A sprite drawn on its own: the object with its node, quad, mesh and
    // command, and the copies of its quad in the renderer's run of quads, in
    // the render thread's queue and in the driver's vertex buffer (measured
    // once drawn, resident: 2,700 to 2,800 bytes a sprite in scenes of
    // 20,000 to 60,000, 2,800 to 3,500 in the shell with its script object,
    // 4,400 to 4,600 of 25,000 under 1 GB of address space on a busy
    // machine, its scripts interpreted).
    // Sprites that a charged kind draws as its parts (an armature's skins, a
    // label's letters) are in that kind's cost.
    static constexpr size_t kSpriteBytes = 4096;
    // A sprite with nothing to draw yet (made without a picture, its rect
    // empty): its object with its node and quad, and its script object, no
    // copies of its quad (measured in the shell, resident: 2.0 to 2.2 KB an
    // empty jsb.BillBoard or cc.PhysicsSprite of 39,000 to 118,000 under 2
    // and 4 GB and in groups of 512 MiB and 1 GiB). Given a picture it is
    // charged the rest of kSpriteBytes.
    static constexpr size_t kEmptySpriteBytes = 2560;
    // A draw node's vertex (a dot has 6, a triangle 3, a segment 18): its 20
    // bytes in the node's buffer, which grows by doubling, again in the copy
    // posted to the render thread when it changed and in the driver's vertex
    // buffer, and what the driver holds of the part of them it is drawing
    // (kDrawNodeShapesPerDriverFlush). Measured in the shell, resident,
    // drawn, from 100,000 to 4,000,000 vertices in one node (refused at the
    // account under 1, 2 and 4 GB and in groups of 512 MiB and 1 GiB): 63
    // to 117 bytes a vertex, the most where the count had just doubled the
    // buffers. A line's vertex holds as much (the driver draws each line
    // as triangles of its own, a part at a time): 66 to 109 bytes.
    // A few nodes of thousands of shapes hold more a vertex (the driver's
    // own first buffers, a part's bins beside few shapes).
    static constexpr size_t kDrawNodeVertexBytes = 104;
    static constexpr size_t kDrawNodeLineVertexBytes = 112;
    // A point: its vertex in the node's buffer, in the copy posted to the
    // render thread and in the driver's buffer, each up to twice its 20
    // bytes as the buffer doubles; the driver's two triangles of it are held
    // a part at a time (kDrawNodeShapesPerDriverFlush). Measured in the
    // shell, resident, drawn: 55 to 75 bytes a point more from 260,000 to
    // 2,080,000 in one node (drawn whole in one draw it took 640, its bins
    // held to the frame's end).
    static constexpr size_t kDrawNodePointBytes = 160;
    // A TMX layer's cell (its tile's id) and a room for a drawn tile in the
    // layer's atlas (its quad and six indices, those again in the vertex
    // buffers, and its atlas index).
    static constexpr size_t kMapCellBytes = 4;
    static constexpr size_t kMapTileQuadBytes = 2 * (96 + 12) + 8;
    // A TMX layer beside its cells and tiles: its atlas's vertex and index
    // buffers, arrays and GL objects, made in the driver at its first draw
    // (measured in the shell, resident, drawn three frames: a map of one
    // layer of five tiles with its script object holds 18 to 20 KB among
    // 11,000 to 13,000 under 2 and 4 GB and in a group of 1 GiB, 27 KB of
    // 4,700 in a group of 512 MiB, 58 KB of 1,000 under 1 GB, where the
    // driver's first buffers weigh most; charged 32 KiB a layer, a game's
    // maps held 0.48 of the account where it refused the next).
    static constexpr size_t kMapLayerBytes = 24 << 10;
    // A skeleton file's JSON tree while it is read: a node (48 bytes in the
    // allocator's 64-byte block) and, for each name or text, its bytes and
    // the block's header and rounding (measured: a tree of numbers takes 64
    // bytes a number, of named numbers or 6-letter texts 96, of 200-letter
    // texts 288).
    static constexpr size_t kJsonItemBytes = 64;
    static constexpr size_t kJsonTextBytes = 24;
    // A JSON answer parsed into script values (benchmarks/json_parse_cost
    // measures each as the parse holds it after a full collection): an
    // array (89 bytes empty) or an object (24), a slot for any value in one
    // (8, up to 16 as an array's storage doubles), a string (its cell and
    // its characters' block: 28 to 34 bytes beside its characters, which are
    // counted a byte or two each), a property name the parse makes anew (its
    // atom and the object's property entry: 66 bytes beside its slot and its
    // letters; a name every record repeats makes nothing new).
    static constexpr size_t kScriptJsonArrayBytes = 96;
    static constexpr size_t kScriptJsonObjectBytes = 48;
    static constexpr size_t kScriptJsonValueBytes = 16;
    static constexpr size_t kScriptJsonStringBytes = 40;
    static constexpr size_t kScriptJsonKeyBytes = 72;
    // A property shape the parse makes (a step of a key sequence no earlier
    // object took): its shape cell, its share of the property map it
    // extends or copies and of the transition tables of the shapes before
    // it (measured: 24 bytes a step of records of 16 names each in its own
    // order, 18 to 20 of records of 32 to 512). Past kScriptJsonSharedKeys
    // properties an object keeps them in a dictionary of its own (measured:
    // shared steps at 512, 25 bytes a property of its own at 1,024, in one
    // order or many): each property past it is weighed as a shape, unless
    // its name is new (a new name's cost holds its entry).
    static constexpr size_t kScriptJsonShapeBytes = 32;
    static constexpr size_t kScriptJsonSharedKeys = 512;
    // A Chipmunk body and a shape with what the engine keeps of each (the
    // physics body component and the shape's geometry, or a script's registry
    // entries), and a pair of shapes whose boxes overlap: the space's tree
    // keeps a pair record for it and each step an arbiter, its contacts and
    // its place in the arbiters' table (measured: a body with its circle,
    // box or segment takes 1,050 to 1,800 bytes, a pair of a pile 380 bytes
    // in a space and 580 to 680 in a physics world's threaded space).
    static constexpr size_t kPhysicsBodyBytes = 640;
    static constexpr size_t kPhysicsShapeBytes = 640;
    static constexpr size_t kPhysicsPairBytes = 512;
    // A pair of overlapping bodies in a 3D world: the broadphase's pair
    // record and its hash entries, the box-box (or convex) collision
    // algorithm and the persistent manifold Bullet makes for it at the next
    // step, and the solver's rows for its four contact points (measured
    // against Bullet 3.24 alone, the process's peak: 3,300 to 4,000 bytes a
    // pair at the first step of 300 to 767 boxes in one place, 90 to 100 of
    // them made as the bodies were added, the rest by the step).
    static constexpr size_t kPhysics3DPairBytes = 4096;
    // What the software GL driver holds beside a texture's pixels once it
    // draws from it, in percent of them (measured in the shell, resident:
    // a 256x256 picture drawn whole in a 960x640 view adds 70 to 100 KB
    // beside its 256 KiB, drawn at a fiftieth of its size 24 KB).
    static constexpr size_t kDrawnTextureDriverPercent = 25;
    // A render texture beside its texture's charge: the node with its
    // sprite, frame buffer and script object (measured in the shell,
    // resident, drawn three frames: 14 KB an 8x8 render texture of 2,000
    // to 6,000; 347 to 390 KB a 256x256 one of 500 to 1,500, 129 KB a
    // 128x128 one, 0.9 to 1.2 MB a 512x512 one, with their pixels). A
    // depth or stencil buffer holds up to four bytes a pixel in the driver
    // (measured: 595 KB a 256x256 render texture with a depth and stencil
    // buffer).
    static constexpr size_t kRenderTextureBytes = 16 << 10;
    // A clipping node beside its stencil's and children's own charges: its
    // stencil is cleared by a quad over the whole view and masked every
    // frame, and the driver bins each of those draws over every tile of the
    // view and holds them until the frame waits for it
    // (kMostDrawsHeldByDriver): 40 KB a draw, four times a view-sized
    // layer's. Measured in the shell, resident, drawn, under 1 GB of
    // address space: 300 clipping nodes of a sprite's stencil hold 85 MiB
    // more than 10 do (290 KB each, the driver's bins filling), 1,000 of
    // them 20 KB each more again; switches (a clipping node with its sprites
    // and labels) 420 KB each of 222 beside the first 10's. Charged less
    // than the first hundreds take and far more than the rest, so that in a
    // small room the account meets its limit before the driver's bins are
    // full (under 1 GB of address space a game may draw some 130).
    static constexpr size_t kClippingNodeBytes = 256 << 10;
    // An atlas node (a label of a character map, a tile map of a picture)
    // with its script object: its atlas's quads, vertex and index buffers
    // and GL objects, made in the driver at its first draw (measured in the
    // shell, resident, drawn: 8.1 KB a label of two characters of 82,000
    // under 4 GB of address space, 10.8 KB of 4,900 under 1 GB).
    static constexpr size_t kAtlasNodeBytes = 12 << 10;
    static constexpr size_t kRenderBufferPixelBytes = 4;
    // An archive's entry unpacked: at least a block and an inode on disk,
    // whatever the bytes it holds (so a million empty entries weigh too).
    static constexpr size_t kUnpackedEntryBytes = 4096;
    // An action a script made and an event listener added with its
    // callback: the native objects, their script objects and the script's
    // reference to each. A script makes millions of either in a loop, so
    // each is charged as it is allocated (measured in the shell, resident:
    // 336 bytes an action of 500,000 and of 2,000,000; 710 to 745 bytes a
    // custom listener added with its callback, of 500,000 and 1,300,000).
    static constexpr size_t kActionBytes = 336;
    // An action that calls a script's function holds the function's
    // wrapper beside it: 1,150 bytes a cc.CallFunc of 612,055 made under
    // 4 GB (resident), its script object and the rooted callback included.
    // A script's cc._CallFunc holds no function and is charged as an
    // action (measured: 330 to 370 bytes each of 150,000 to 430,000).
    static constexpr size_t kCallbackActionBytes = 1024;
    // A plain node a script made, with its script object (measured in the
    // shell, resident: 955 bytes a node of 1,370,000; 1,400 to 1,450 of
    // 80,000 under 1 GB of address space, where scripts run interpreted and
    // the collector's heap keeps more beside each on a busy machine).
    static constexpr size_t kScriptNodeBytes = 1280;
    // Any other object a script's making hands it, bound to a native whose
    // kind charged less (a bridge, a polygon, a sprite frame): its script
    // object, the record that ties it to the native and the record's place
    // in the two lookup tables, and the native (measured in the shell,
    // resident: 225 to 235 bytes a JavaScriptObjCBridge, whose native holds
    // nothing, of 1,952,017 and of 2,938,672 under 2 GB).
    static constexpr size_t kScriptObjectBytes = 256;
    static constexpr size_t kEventListenerBytes = 736;
    // A timer a script started (setTimeout, schedule) with its callback,
    // its key and its place in the scheduler's and the script's tables
    // (measured in the shell, resident: 847 bytes a timer of 1,400,000).
    static constexpr size_t kTimerBytes = 848;
    // A local store's entry beside its key's bytes twice (in its row and
    // in the keys' index) and its value's: the row's record and the pages'
    // slack (measured: the file grows by 25 to 36 bytes a row beyond them,
    // in stores of 20,000 to 100,000 rows).
    static constexpr size_t kLocalStorageEntryBytes = 40;
    // An XMLHttpRequest a script made, with its script object, and a request
    // it sent (the record with its URL and headers, its place in the queue
    // of those waiting their turn and the script object it keeps alive
    // until answered; its body is charged by its bytes). A script makes
    // and sends thousands in a loop, so each is charged as it is allocated
    // (measured in the shell, resident: 565 bytes an XMLHttpRequest of
    // 100,000 and of 200,000; 1,280 to 1,330 bytes with its request sent
    // and waiting).
    static constexpr size_t kXmlHttpRequestBytes = 576;
    static constexpr size_t kSentRequestBytes = 768;
    // A WebSocket a script made, with its script object and its delegate:
    // the socket's buffers, locks and queues, beside its thread and library
    // context while it is open, which kMostOpenWebSockets bounds, and the
    // listener it keeps for the director's reset, charged as a listener
    // (measured in the shell, resident: 5,850 bytes a socket with its
    // listener past the most open, of 20,000 and 40,000).
    static constexpr size_t kWebSocketBytes = 5120;
    // The stack of a WebSocket's thread: the library's service loop with a
    // TLS handshake and the socket's callbacks use some tens of KiB
    // (measured under the sanitizers too); the default would be 8 MiB.
    static constexpr size_t kWebSocketThreadStackBytes = size_t(256) << 10;
    // The stack of an HTTP request's or a download's thread: curl's
    // transfer with a TLS handshake and the cookie jar's reading of the
    // answer's headers (measured: an HTTPS exchange's deepest reach is
    // 16 KiB, the stack painted before and read after each).
    static constexpr size_t kRequestThreadStackBytes = size_t(256) << 10;
    // What a widget holds of its own beside the parts charged as they are
    // made (its sprites and their pictures, its listeners, its labels):
    // measured in the shell, resident, of 3,000 to 9,000 made and drawn four
    // frames under 2 GB of address space, less what their parts were
    // charged. A button holds 8.9 KB (5.3 KB charged for its picture's
    // sprite and its listener): its three nine-slice renderers' nodes and
    // their script-visible state, its empty title label. An edit box holds
    // 29.8 KB (14.7 KB charged for its background and its listeners): its
    // platform control and its text and placeholder labels' nodes.
    static constexpr size_t kButtonBytes = 4 << 10;
    // A check box or a radio button with its five boxes' sprites (two of
    // them shown at most), beside its listener: measured in the shell,
    // resident, 10.9 KB each of 5,000 to 15,000 made with their pictures and
    // drawn, 9.3 KB without pictures (charged as five drawn sprites they took
    // 23 KB, and a game held 0.48 of the account in them where it refused
    // the next).
    static constexpr size_t kCheckButtonBytes = 12 << 10;
    static constexpr size_t kEditBoxBytes = 16 << 10;
    // A scroll bar: 35 KB (84.6 KB a bar made with its scroll view, 50.3 KB
    // the scroll view alone with the bar it makes; 13 KB charged for its
    // three sprites): its two pictures are decoded anew for each bar, and
    // the driver holds a texture object for each beside their few pixels.
    static constexpr size_t kScrollViewBarBytes = 22 << 10;
    // A rich text as it is made, before its first draw lays its elements
    // out (measured: 1,530 bytes a rich text of 10,000 to 30,000, 1,750 with
    // the element its markup made).
    static constexpr size_t kRichTextBytes = 1536;
    // A web view: 2.1 KB resident (356,658 made and drawn under 2 GB held
    // 737 MiB beside an empty game): its node, its platform stand-in and
    // its callbacks' state.
    static constexpr size_t kWebViewBytes = 2048;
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

// What the process may still allocate, by each limit it meets (SIZE_MAX
// where there is none), read when it has started.
struct ProcessRoom {
    size_t addressSpace = SIZE_MAX;  // RLIMIT_AS beyond what is mapped
    size_t data = SIZE_MAX;          // RLIMIT_DATA beyond the data segments
    size_t controlGroup = SIZE_MAX;  // the cgroup's memory limit beyond its use
    size_t physical = SIZE_MAX;      // the machine's memory

    // Each limit, by the member that holds it and what it is.
    struct Limit {
        size_t ProcessRoom::*bytes;
        const char* what;  // "its address-space limit"
    };
    static const Limit kLimits[4];

    static ProcessRoom read();
    // What the process uses by each limit, in the same members: its mapped
    // pages (address space), its data pages (data), its resident pages
    // (control group, machine), from one read of /proc/self/statm, each
    // less what the allocator keeps of what was freed (mallinfo2's free
    // bytes): in use, not what stays mapped after a level is let go.
    static ProcessRoom readUse();
    // What the memory control group the process is in (its line in
    // /proc/self/cgroup, the unified hierarchy's or the memory controller's)
    // and the groups above it leave beyond their use; SIZE_MAX when none is
    // limited. `root` is prefixed to /proc and /sys/fs/cgroup.
    static size_t readControlGroup(const std::string& root);
    // The least of them and what it is ("its address-space limit").
    size_t least(const char** what = nullptr) const;
    // "812.3 MiB more by its address-space limit" (or "no limit"), for the
    // line of what a process could not make.
    std::string describe() const;
    // The threads the process's user may still start by its thread limit
    // (RLIMIT_NPROC, which counts every thread of the user's processes):
    // SIZE_MAX without a limit. `root` is prefixed to /proc.
    static size_t threadsLeft(const std::string& root = std::string());
    // For the line of a thread that could not be made: "the user has all
    // 10 threads its thread limit allows" where that limit was met, else
    // what describe() says of memory, the other cause.
    static std::string describeForThread();
    // Empty where the room holds `needed`; else "the process has 35.4 MiB
    // more by its address-space limit, less than the 42.0 MiB", for the
    // line of what a process will not make without it.
    std::string shortOf(size_t needed) const;
};

// The bytes all loaded content holds at once. A loader charges what it keeps
// when it keeps it and the owner gives it back when it goes; a charge that
// would pass the limit is refused with one line.
class ContentAccount {
public:
    static ContentAccount& process();

    // The limit of all content in a process of `room`: kMaxProcessBytes,
    // or kShareOfProcessRoomPercent of what the process may still have when
    // that is less.
    static size_t limitFor(const ProcessRoom& room);
    // Takes limitFor(ProcessRoom::read()) as the limit, once the process
    // has made what it holds whatever the content (the script runtime's
    // reservation), less what it reserves later under an address-space
    // limit (kReservedAfterStartBytes); says the limit in one line when it
    // is below kMaxProcessBytes.
    void fitToProcess();

    // Charges `bytes` for `what` of `file` when they fit the process's limit;
    // else logs one line and returns false (nothing charged).
    bool charge(size_t bytes, const std::string& file, const char* what);
    // Adds what is held whatever the room (nothing is refused or said).
    void hold(size_t bytes);
    void release(size_t bytes);
    // Says that `what` of `file`, `bytes` in all, is refused for the account
    // (a caller that granted part of a request by room()). Said once until
    // the content held falls well below the limit again
    // (kSayAgainBelowPercent), so a scene of many refused objects gives one
    // line, not one an object.
    void sayRefused(size_t bytes, const std::string& file, const char* what);
    // Says that `what` of `file` is refused because memory ran out while it
    // was made, below the limit; said once as refusals are, and counted as
    // one (the script is told kRanOutText).
    void sayOutOfMemory(const std::string& file, const char* what);
    // Says that `what` of `file` is refused because `most` of its kind
    // exist, the most a game may have at once (`why` says what that
    // bounds); said and counted as the account's refusals are.
    void sayPastMost(const std::string& file, const char* what, size_t most, const char* why);

    size_t bytes() const;
    // How many charges were refused so far: a maker that gives back nothing
    // tells a refusal by the account from other failures.
    size_t refusals() const;
    // What a script is told when what it made was refused by the account.
    static constexpr const char* kRefusedText =
        "Refused: past the limit of all content (see the line above)";
    // ... and when memory ran out as it was made, below the limit.
    static constexpr const char* kRanOutText =
        "Refused: out of memory as it was made (see the line above)";
    // What the script is told of the latest refusal: one of the two.
    const char* refusedText() const {
        return _lastRanOut.load(std::memory_order_relaxed) ? kRanOutText : kRefusedText;
    }
    // What is left of the limit.
    size_t room() const;
    // The script heap's limit in a process of `room`.
    static size_t scriptHeapLimitFor(const ProcessRoom& room);
    // The room a process has once it has started, less what it reserves
    // later under an address-space limit (kReservedAfterStartBytes): what
    // the account and the script heap's limit are shares of.
    static ProcessRoom roomAfterStart();
    size_t limit() const { return _limit; }
    // Tests narrow the limit to reach it with small content; the next
    // refusal is said again.
    void setLimitForTesting(size_t limit);
    // Tests walk a making's failure paths: the k-th charge from now (k >= 1)
    // is refused as if past the limit, once; 0 refuses none.
    void refuseChargeForTesting(size_t k);

    // Whether a script's making may go on by the process's own use (see
    // kWatchedShareOfProcessRoomPercent), on the script's thread: when not,
    // the refusal is counted and said once as the account's refusals are,
    // naming the making (`name()` is called only then), and the script is
    // told kRefusedText. Watched from fitToProcess on.
    template <typename Name>
    bool watchMaking(Name&& name) {
        if (useHolds()) return true;
        sayUsePast(name());
        return false;
    }
    // Where the use is read from, in ProcessRoom's members (readUse); null
    // stops the watch.
    using UseSource = ProcessRoom (*)();
    // And the clock that spaces the readings, in microseconds.
    using Clock = long (*)();
    static long monotonicMicroseconds();
    // Watches the use the source gives against `room`, from what it gives
    // now (fitToProcess: readUse against the room read then; tests inject
    // both and the clock); the next making reads it again.
    void watchUse(UseSource source, const ProcessRoom& room, Clock clock = &monotonicMicroseconds);

private:
    // Whether this refusal is the one said (once until content falls well
    // below the limit); the account's figures at that moment.
    bool takeTurnToSay(size_t* held, size_t* limit);
    // Counts a refusal (by memory run out, or not) and takes the turn to say it.
    bool countRefusal(bool ranOut, size_t* held, size_t* limit);

    bool useHolds();
    void readUse();
    void sayUsePast(const std::string& what);

    // The watch of the process's use: read on the script's thread only.
    struct UseWatch {
        UseSource source = nullptr;
        Clock clock = nullptr;
        ProcessRoom room;        // the room the process had when watched
        ProcessRoom atStart;     // and its use then
        ProcessRoom use;         // at the last reading
        const ProcessRoom::Limit* past = nullptr;  // the limit past its share
        size_t makingsUntilRead = 0;
        long readAtMicroseconds = 0;
    };
    UseWatch _watch;

    mutable std::mutex _mutex;
    size_t _bytes = 0;
    size_t _limit = ContentLimits::kMaxProcessBytes;
    std::atomic<size_t> _refusals{0};
    std::atomic<bool> _lastRanOut{false};
    bool _refusalSaid = false;
    size_t _chargesUntilRefused = 0;
};

// Runs `make` (a content's make step); an allocation that fails in it
// refuses that content with the account's line and gives the empty result
// (null, false), never an exception out of the frame.
template <typename Make>
auto refusedIfOutOfMemory(const std::string& file, const char* what, Make&& make)
    -> decltype(make()) {
    try {
        return make();
    } catch (const std::bad_alloc&) {
        ContentAccount::process().sayOutOfMemory(file, what);
        return decltype(make())();
    }
}

// While a script's call into the engine runs on this thread (a binding
// opens one), the objects of the kinds a script makes in numbers are the
// script's: charged to the account as they are allocated. The engine's own
// (a label's listener, a transition's actions) are not, made outside one.
class ScriptMaking {
public:
    ScriptMaking() { ++s_depth; }
    ~ScriptMaking() { --s_depth; }
    ScriptMaking(const ScriptMaking&) = delete;
    ScriptMaking& operator=(const ScriptMaking&) = delete;
    static bool active() { return s_depth > 0; }

private:
    static inline thread_local int s_depth = 0;
};

// While one lives on this thread, a script's making runs (a `new`, a
// create*, an init*, a ctor, on every road a script makes by): the parts
// charged as they are made (ContentCharge::chargeAsMade) are refused past the
// account's limit, and the making fails whole. Outside one (the engine's own
// making, a script's other calls, whose makers are not written to be
// refused) they are held whatever the room.
class RefusableMaking {
public:
    // Not a making: nothing is touched (a bound call's path).
    explicit RefusableMaking(bool making = true) : _counts(making) {
        if (_counts) ++s_depth;
    }
    ~RefusableMaking() {
        if (_counts) --s_depth;
    }
    RefusableMaking(const RefusableMaking&) = delete;
    RefusableMaking& operator=(const RefusableMaking&) = delete;
    static bool active() { return s_depth > 0; }
    // How many such parts were refused on this thread so far: a making
    // that lost one fails whole, even where an initialiser answered false
    // for it (as it does for a picture it could not load).
    static size_t partsRefused() { return s_partsRefused; }
    static void notePartRefused() { ++s_partsRefused; }

private:
    const bool _counts;
    static inline thread_local int s_depth = 0;
    static inline thread_local size_t s_partsRefused = 0;
};

// The account's name for the objects a script makes (nodes, actions,
// listeners, script objects), made once: a charge's name made as it is
// charged may find no memory, and every making would build it again.
const std::string& gameObjectsFile();

// The allocation of a class whose objects a script makes in numbers
// (actions, listeners): each one a script makes is charged `Bytes` to the
// account as it is allocated, so past the account `new (std::nothrow)` gives
// null (the maker's failure, which the binding raises as the account's
// refusal) and a throwing new throws std::bad_alloc; the charge goes with
// the object, which keeps what it was charged in a header.
template <size_t Bytes>
struct ChargedAllocation {
    static constexpr size_t kHeader = alignof(std::max_align_t);
    static void* allocate(size_t size, const char* what) noexcept {
        const size_t charged = ScriptMaking::active() ? Bytes : 0;
        // Nothing may be thrown from here: a refusal's line that found no
        // memory refuses as well.
        try {
            if (charged && !ContentAccount::process().charge(charged, gameObjectsFile(), what))
                return nullptr;
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
        void* block = ::operator new(size + kHeader, std::nothrow);
        if (!block) {
            ContentAccount::process().release(charged);
            return nullptr;
        }
        *static_cast<size_t*>(block) = charged;
        return static_cast<char*>(block) + kHeader;
    }
    static void free(void* p) noexcept {
        if (!p) return;
        void* block = static_cast<char*>(p) - kHeader;
        const size_t charged = *static_cast<size_t*>(block);
        ::operator delete(block);
        if (charged) ContentAccount::process().release(charged);
    }
};

#define MOSAIC_CHARGED_ALLOCATION(bytes, what)                                                     \
    static void* operator new(size_t size, const std::nothrow_t&) noexcept {                       \
        return ::mosaic::ChargedAllocation<bytes>::allocate(size, what);                           \
    }                                                                                              \
    static void* operator new(size_t size) {                                                       \
        if (void* p = ::mosaic::ChargedAllocation<bytes>::allocate(size, what)) return p;          \
        throw std::bad_alloc();                                                                    \
    }                                                                                              \
    static void operator delete(void* p) noexcept { ::mosaic::ChargedAllocation<bytes>::free(p); } \
    static void operator delete(void* p, const std::nothrow_t&) noexcept {                         \
        ::mosaic::ChargedAllocation<bytes>::free(p);                                               \
    }

// Bytes charged to the process's content while this lives (a loaded
// object's member): released on destruction.
class ContentCharge {
public:
    ContentCharge() = default;
    ContentCharge(const ContentCharge&) = delete;
    ContentCharge& operator=(const ContentCharge&) = delete;
    ~ContentCharge() { reset(); }

    bool charge(size_t bytes, const std::string& file, const char* what);
    // Charged whatever the room: for what the engine makes as parts of its
    // own objects, whose makers are not written to be refused.
    void hold(size_t bytes);
    // Charged as a script's making (RefusableMaking) charges, refused past
    // the limit; held, as hold(), where the engine makes it.
    bool chargeAsMade(size_t bytes, const std::string& file, const char* what);
    void reset();
    size_t bytes() const { return _bytes; }

private:
    size_t _bytes = 0;
};

// The heavy-frame thresholds in force: ContentLimits' unless a test narrows
// them.
struct FrameThresholds {
    size_t vertices = ContentLimits::kHeavyFrameVertices;
    size_t screens = ContentLimits::kHeavyFrameScreens;
    size_t work = ContentLimits::kHeavyFrameWork;
};

// What the scene draws and updates a frame, summed over every kind that draws
// or updates (sprites, draw nodes, clipping nodes' stencils, particle
// systems, map layers, labels, armatures, skeletons), to say when its frames
// are heavy: every object is still drawn and updated, whatever the sums. The
// director's frame opens the count and its end says, once while the scene's
// frames stay past a threshold, one line of what is past and which kinds of
// content make it so. Light frames say it again only once they have lasted
// kHeavyLineLightSeconds of frame time, and never sooner than
// kHeavyLineGapSeconds after the last time. Outside a frame (a test stepping
// a node by hand) nothing is counted. Adding is a test and an addition: every
// drawn object adds each frame.
class FrameLoad {
public:
    enum class Measure { Vertices, Fill, Work };
    enum class Kind {
        Particles2D,
        MapLayers,
        Labels,
        Armatures,
        Skeletons,
        Particles3D,
        Sprites,
        DrawNodes,
        Clipping,
    };
    static constexpr int kKinds = 9;
    // The view a frame is drawn in when it says none, in points squared.
    static constexpr double kDefaultViewArea =
        double(ContentLimits::kDefaultViewWidth) * double(ContentLimits::kDefaultViewHeight);

    static FrameLoad& current() { return s_current; }

    // Starts the frame's count anew when `frame` differs from the one
    // counted so far (the director's frame counter); `viewArea` is the area
    // of the view it is drawn in, in the points of the areas added to it.
    void beginFrame(unsigned int frame, double viewArea = kDefaultViewArea);
    // The frame's drawing is over, after `seconds` of frame time: says a
    // heavy frame, and counts nothing until the next.
    void endFrame(double seconds = 0.0);
    bool inFrame() const { return _inFrame; }

    void addVertices(Kind kind, size_t vertices) { add(Measure::Vertices, kind, double(vertices)); }
    void addFill(Kind kind, double pixels, double screenPixels);
    // Fill of `area` points squared of the frame's view (one quad's area:
    // a quad is clipped to the view, so it covers at most one).
    void addCover(Kind kind, double area) {
        if (area > _viewArea) area = _viewArea;
        addFill(kind, area, _viewArea);
    }
    void addWork(Kind kind, size_t units) { add(Measure::Work, kind, double(units)); }
    // The frame's view, in points squared.
    double viewArea() const { return _viewArea; }

    // This frame's sums over every kind.
    double total(Measure measure) const;
    size_t vertices() const { return size_t(total(Measure::Vertices)); }
    double screens() const { return total(Measure::Fill); }
    size_t work() const { return size_t(total(Measure::Work)); }
    // What one kind added to a measure this frame (screens for Fill).
    double of(Measure measure, Kind kind) const {
        return _byKind[static_cast<int>(measure)][static_cast<int>(kind)];
    }
    const FrameThresholds& thresholds() const { return _thresholds; }
    // Tests narrow the thresholds to reach them with small scenes; the line
    // is as if never said, so that each test sees its own.
    void setThresholdsForTesting(const FrameThresholds& thresholds) {
        _thresholds = thresholds;
        _said = _everSaid = false;
        _lightFor = 0.0;
    }

private:
    void add(Measure measure, Kind kind, double amount) {
        if (_inFrame) _byKind[static_cast<int>(measure)][static_cast<int>(kind)] += amount;
    }

    // Constant-initialised: read by every drawn object, it needs no guard.
    static FrameLoad s_current;

    unsigned int _frame = ~0u;
    bool _inFrame = false;
    double _viewArea = kDefaultViewArea;
    double _byKind[3][kKinds] = {};
    FrameThresholds _thresholds;
    // Whether the line has been said since the frames were last light for a
    // while; frame time since the first frame, of the light frames since the
    // last heavy one, and when the line was last said.
    bool _said = false;
    bool _everSaid = false;
    double _clock = 0.0;
    double _lightFor = 0.0;
    double _saidAt = 0.0;
};

// "12.3 MiB" and the like, for the lines above.
std::string describeBytes(size_t bytes);

// How deep nodes may nest in the process: ContentLimits' bounds where the
// main stack holds what their walks take (kMainStackInUseBytes), else each
// in proportion to what it holds, so that every scene the bounds let a game
// make is walked within the stack, whatever limit the process started
// under. The shell fits them at its start (growMainStack); until then (a
// test binary, a program of its own) they are the constants.
struct NestingBounds {
    size_t nodeDepth = ContentLimits::kMaxNodeDepth;
    size_t scriptNodeDepth = ContentLimits::kMaxScriptNodeDepth;

    // The bounds a main stack that gives the walks `bytes` holds: a level
    // at least, so that a scene still takes its layers.
    static NestingBounds forStack(size_t bytes);
    static NestingBounds process();
    static void fitToStack(size_t bytes);
};

// A named limit in force: the constant, unless a test narrowed it to reach
// it with small input (0 restores the constant). Read from any thread.
class NarrowableLimit {
public:
    explicit constexpr NarrowableLimit(size_t limit) : _limit(limit) {}
    size_t get() const {
        const size_t narrowed = _narrowed.load(std::memory_order_relaxed);
        return narrowed ? narrowed : _limit;
    }
    void narrowForTesting(size_t value) { _narrowed.store(value, std::memory_order_relaxed); }

private:
    const size_t _limit;
    std::atomic<size_t> _narrowed{0};
};

// What a network answer's body may gather in memory: kMaxResponseBodyBytes,
// unless a test narrowed it to reach it with small bodies (0 restores the
// limit). Read on the network threads.
size_t responseBodyLimit();
void setResponseBodyLimitForTesting(size_t limit);

}  // namespace mosaic
