/*
 * Starts threads with a chosen stack size and reports failure as an error number, with an atomic
 * switch that simulates a refusal.
 */
#include "engine/network/NetworkThreads.h"

#include <atomic>
#include <cerrno>

namespace mosaic {
namespace network {

namespace {
std::atomic<bool> g_refuseThreads{false};
}  // namespace

void refuseNetworkThreadsForTesting(bool refuse) {
    g_refuseThreads = refuse;
}

int startNetworkThread(pthread_t* thread, size_t stackBytes, void* (*entry)(void*), void* arg,
                       bool detached) {
    if (g_refuseThreads) return EAGAIN;
    pthread_attr_t attr;
    int result = pthread_attr_init(&attr);
    if (result != 0) return result;
    // A size the system rejects, such as one below its minimum, fails the start; no thread runs on
    // a default stack instead.
    result = pthread_attr_setstacksize(&attr, stackBytes);
    if (result == 0 && detached)
        result = pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    if (result == 0) result = pthread_create(thread, &attr, entry, arg);
    pthread_attr_destroy(&attr);
    return result;
}

}  // namespace network
}  // namespace mosaic
