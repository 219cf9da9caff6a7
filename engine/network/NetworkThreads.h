#pragma once

#include <pthread.h>

#include <cstddef>

namespace mosaic {
namespace network {

// Starts `entry(arg)` on a thread whose stack is `stackBytes` (a network
// thread runs a library's exchange, not a default 8 MiB of stack). 0 when it
// started, else the system's error number; `detached` threads are not
// joined.
int startNetworkThread(pthread_t* thread, size_t stackBytes, void* (*entry)(void*), void* arg,
                       bool detached);
// Threads started after the call fail as the system's would when it has
// none left (EAGAIN); false restores.
void refuseNetworkThreadsForTesting(bool refuse);

}  // namespace network
}  // namespace mosaic
