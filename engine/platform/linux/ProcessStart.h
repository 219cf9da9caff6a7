#ifndef MOSAIC_PLATFORM_LINUX_PROCESSSTART_H
#define MOSAIC_PLATFORM_LINUX_PROCESSSTART_H

#include <functional>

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
// binary's cases make no trees that deep.
void growMainStack();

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
