#pragma once

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/network/TransferSlots.h"

typedef void CURL;
typedef void CURLM;
typedef void CURLSH;

namespace mosaic {
namespace network {

// Every HTTP transfer the game and the engine make (XHRs, the socket.io
// handshake, remote images, downloads, the shell's requests) runs here: one
// libcurl multi handle on one thread, each transfer added when its place
// comes and removed at will. The thread waits on the sockets libcurl names
// and on its timer, and hands libcurl only the sockets that are ready and
// the timer when it is due, so a turn costs what moved, not what is held:
// a thousand hosts connecting or trickling leave a new request its frame.
// Two lanes keep their places apart, so a socket.io handshake never waits
// behind requests; within a lane at most
// kMostTransfersPerHost run to one host and ContentLimits::kMostTransfers
// in all, a host with nothing running starting its first past that (up to
// kMostTransferHosts hosts), and one that answered within
// kAnsweredHostMilliseconds (a transfer to it ended without a transport
// error) keeping all its places past it (up to kMostAnsweringTransferHosts
// hosts). A transfer is counted under the host it talks to, after each
// redirect.
class TransferEngine {
public:
    using Id = TransferSlots::Id;
    enum class Lane { Requests, Links };

    // One transfer. Both calls run on the engine's thread.
    class Job {
    public:
        virtual ~Job() = default;
        // Its place came: a configured easy handle, or null when it ends
        // without one (end still follows).
        virtual CURL* begin() = 0;
        // Exactly once, whether it ran, was refused by begin or was
        // cancelled (CURLE_ABORTED_BY_CALLBACK, begun or not); the handle is
        // off the multi handle and the job's to clean up.
        virtual void end(int curlCode) = 0;
        // Whether begin was called.
        bool begun() const { return _begun; }
        // Any thread: its owner gave it up before it began; the engine then
        // ends it as it takes it, never giving it a place.
        virtual bool withdrawn() const { return false; }

    private:
        friend class TransferEngine;
        bool _begun = false;
    };

    // The process's engine; made on first use, never destroyed (a transfer
    // may still end as the process exits).
    static TransferEngine& shared();
    // The next shared() is a new engine with no thread yet (the old one
    // keeps what it runs), so a test meets the making of its thread.
    static void renewForTesting();

    TransferEngine(size_t most, size_t mostPerHost, size_t mostHosts);
    // An engine lives as long as the process: a transfer may end as it exits.
    ~TransferEngine() = delete;
    TransferEngine(const TransferEngine&) = delete;
    TransferEngine& operator=(const TransferEngine&) = delete;

    // Makes the engine's thread if it has none: 0, or the system's error.
    int ensureThread();
    // An id for start: taken first, so a caller can record it before the
    // transfer can end.
    Id newId();
    // Queues the job; on the engine's thread it is queued before the call
    // returns. 0, or the system's error when the thread cannot be made
    // (the job is dropped and end is not called).
    int start(Id id, std::shared_ptr<Job> job, const std::string& url, Lane lane);
    // Any thread: a waiting transfer never begins, a running one is taken
    // off at once; its end comes on the engine's thread. On the engine's
    // thread it ends before the call returns. Unknown ids are ignored.
    void cancel(Id id);
    // Runs `work` on the engine's thread, in order with starts and
    // cancels, and waits for it; runs it at once on the engine's thread or
    // when the engine has no thread.
    void runAndWait(const std::function<void()>& work);
    // Runs `work` on the engine's thread, later.
    void post(std::function<void()> work);
    bool onEngineThread() const;

    // The scheme, host and port of a URL (lower case): the key of the
    // per-host bound; the text itself when it is no URL.
    static std::string hostOf(const std::string& url);

    struct Counts {
        size_t running = 0;
        size_t waiting = 0;
        size_t runningForHost = 0;
    };
    // What a lane holds, once the engine has taken what was queued before.
    Counts countsForTesting(Lane lane, const std::string& host = "");
    // The threads the engine has made (0 or 1).
    size_t threadsForTesting() const { return _threads.load(); }
    // The CPU time the engine's thread has used, in nanoseconds (0 without
    // a thread).
    int64_t threadCpuNanosecondsForTesting();
    // The next `count` sockets libcurl names are refused as the system
    // refuses a watch it has no room for (ENOSPC).
    void refuseSocketWatchesForTesting(int count) { _refusedWatches = count; }

private:
    struct Running {
        std::shared_ptr<Job> job;
        Lane lane;
        CURL* easy = nullptr;
        // The host it is counted under, and how to find it from curl's
        // callback before each request (a redirect's among them).
        std::string host;
        TransferEngine* engine = nullptr;
        Id id = 0;
    };
    static int beforeRequest(void* running, char*, char*, int, int);
    // libcurl's socket and timer callbacks (engine thread, inside its calls).
    static int onSocket(CURL* easy, int socket, int what, void* engine, void* socketData);
    static int onTimer(CURLM* multi, long milliseconds, void* engine);

    static void* threadMain(void* engine);
    void loop();
    void wake();
    // Engine thread only.
    void add(Id id, std::shared_ptr<Job> job, const std::string& host, Lane lane);
    void cancelNow(Id id);
    void admit();
    // Hands libcurl one ready socket (its CURL_CSELECT bits), or the timer.
    void act(int socket, int events);
    // The milliseconds the loop may wait for a socket before the timer.
    int waitMilliseconds() const;
    void reap();
    // Ends the transfers whose socket could not be watched in the last call
    // into libcurl (which cannot take them off inside its own call).
    void endUnwatched();
    void finish(Id id, int curlCode);
    TransferSlots& slots(Lane lane) { return lane == Lane::Links ? _links : _requests; }

    CURLM* _multi = nullptr;
    // The names of transfers to address literals (127.0.0.1, [::1]), kept
    // apart with no time in the cache: libcurl walks its whole name cache
    // as each transfer ends, and a crowd of hosts by address (each port an
    // entry of its own for a minute) made that a third of the thread's
    // time, where resolving an address costs nothing. Names keep the multi
    // handle's cache and its minute.
    CURLSH* _literalNames = nullptr;
    // What the thread waits on: the sockets libcurl names, and an event
    // that wakes it for work from other threads. -1 when not made; errno
    // of the failure then.
    int _poll = -1;
    int _wakeEvent = -1;
    int _setupError = 0;
    std::mutex _mutex;
    std::deque<std::function<void()>> _inbox;  // guarded by _mutex
    bool _started = false;                     // guarded by _mutex
    pthread_t _thread{};
    std::atomic<size_t> _threads{0};
    std::atomic<Id> _nextId{1};
    // Engine thread only.
    TransferSlots _requests;
    TransferSlots _links;
    std::unordered_map<Id, Running> _jobs;
    std::unordered_map<CURL*, Id> _byEasy;
    std::vector<CURL*> _unwatched;
    std::atomic<int> _refusedWatches{0};
    // libcurl's one timer, as its callback last set it.
    bool _timerSet = false;
    std::chrono::steady_clock::time_point _timerDue{};
};

}  // namespace network
}  // namespace mosaic
