#ifndef MOSAIC_PLATFORM_LINUX_PROCESSSTART_H
#define MOSAIC_PLATFORM_LINUX_PROCESSSTART_H

#include <cstdint>
#include <functional>
#include <string>

namespace mosaic {

// The room a process of the engine gives itself at its start, before any
// thread of the engine exists: the shell sets it, and so does every test
// binary, so that a test needs no more room than the program it tests.

// The main thread's stack grows on demand up to the soft limit read at each
// growth, so raising it here lets a deeply nested scene recurse; a hard
// limit below it keeps what there is. Other threads keep a thread's stack
// (ContentLimits::kThreadStackBytes at most), even in a process that
// started under a raised limit.
void raiseMainStack();

// The stack's mapping grows as it is first touched, and under an
// address-space limit a growth that finds no room is a SIGSEGV in the middle
// of a walk. Touched once at start at the depth the deepest scene's walks
// take, it is mapped before the room is read (one page of it resident), so
// the account leaves it out and no walk meets the limit. The shell's: a test
// binary's cases make no trees that deep. Only what is mapped or the
// kernel would grant is touched (a tool such as valgrind maps the stack its
// own way; a raised limit may reach a mapping below the stack): where that
// is less than the deepest walks take, one line says so.
// The nesting bounds (NestingBounds) follow what the stack holds, less the
// margin, and the line says them.
void growMainStack();

// What start-up and the frames above the walks (the frame loop's, the
// driver's) keep of the main stack: at most this, a quarter of a small one.
constexpr uint64_t kMainStackMarginBytes = uint64_t(1) << 20;
// The address space growMainStack leaves beside the stack it maps: where
// less would be left, the stack is not grown at start.
constexpr uint64_t kMainStackGrowthRoomBytes = uint64_t(64) << 20;

// The kernel's guard gap below a growing stack (stack_guard_gap, 256 pages):
// the stack never grows within it of the mapping below.
constexpr uint64_t kStackGuardGapBytes = uint64_t(256) * 4096;
// What a tool that maps the main stack itself gives it at most from the
// limit the process started with: valgrind reserves that limit, or 16 MiB
// whichever is lower, unless told otherwise (--main-stacksize, not seen
// from inside; a larger one is then left unused by the quotas).
constexpr uint64_t kToolMainStackBytes = uint64_t(16) << 20;

// What the main stack can take below a point on it, read from the text of
// /proc/self/maps: the kernel's mapping ("[stack]") grows down to the soft
// limit from its top, short of the guard gap above the mapping below, and
// all of that may be touched; any other mapping is a tool's (valgrind's),
// touched only as far as it is mapped and holding what the limit the
// process started with gave it, up to kToolMainStackBytes.
struct MainStackRoom {
    bool found = false;        // a mapping holds the point
    bool kernelGrown = false;  // it is the kernel's [stack]
    uint64_t grantable = 0;    // may be touched now
    uint64_t holds = 0;        // the stack holds in all
};
MainStackRoom mainStackRoomBelow(const std::string& maps, uintptr_t point, uint64_t softLimit,
                                 uint64_t startingLimit);
// What the main stack holds below the caller, called on the main thread
// (UINT64_MAX when no mapping holds the caller's frame), for a quota of it
// such as the script engine's.
uint64_t mainStackHoldsBelowHere();

// Runs `spawn`, which starts another program, under the stack limit the
// process started with: a child inherits the limit, and the programs the
// engine starts (a browser, a test's peers) would give each of their threads
// the raised main stack's size, a few dozen threads filling 4 GB.
void withStartingStackLimit(const std::function<void()>& spawn);

// glibc's malloc gives each new thread an arena of its own (64 MiB of
// address space) up to eight per core, and fixes that bound once eight
// exist: a game's hundred WebSockets would reserve gigabytes, and under an
// address-space limit (`ulimit -v`, a container's) the engine's, the script
// runtime's and the GL driver's threads would take half of 4 GB before any
// content. A few arenas serve the engine's threads, fewer under such a
// limit; a bound the user set in the environment stays.
void boundMallocArenas();

}  // namespace mosaic

#endif
