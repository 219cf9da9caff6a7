#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace mosaic {
namespace network {

// Which waiting transfers may run: at most `mostPerHost` to one host, and
// at most `most` at once, except that a host with nothing running starts
// its first whatever the others hold (up to `mostHosts` hosts running at
// once): hosts that never answer hold only their own places, and never
// the one of a host they do not talk to. A host that has answered within
// `window` (its owner says so: answered) keeps all its places whatever the
// others hold, so the server a game talks to is not sent one request at a
// time while hosts that never answer hold the places of all; the last
// `mostAnswering` hosts to answer are remembered, and past `most` their
// transfers hold at most mostPerHost * mostAnswering places between them
// (a transfer keeps the place it started in until it ends). So at most
// most + mostHosts + mostPerHost * mostAnswering run at once (redirects
// aside: they may bring a host a second first), and hosts that never
// answer (held, trickling, refusing) are bounded as before.
// Transfers start in the order they were added, a host whose places are
// taken being passed over; a transfer removed while waiting never starts,
// and one removed while running gives its place back. A running transfer
// moved to another host (a redirect) is counted under it from then on.
// Plain bookkeeping, no locking: its owner keeps it on one thread.
class TransferSlots {
public:
    using Id = uint64_t;
    using Time = std::chrono::steady_clock::time_point;

    TransferSlots(size_t most, size_t mostPerHost, size_t mostHosts, size_t mostAnswering,
                  std::chrono::milliseconds window);

    // Ids only grow: the order of ids is the order of arrival.
    void add(Id id, const std::string& host);
    // False when the id is neither waiting nor running.
    bool remove(Id id);
    // Moves every transfer that now fits at `now` from waiting to running
    // and gives them, in order.
    std::vector<Id> admit(Time now);
    // `host` answered at `now`: it keeps its places until `now + window`.
    void answered(const std::string& host, Time now);
    // Counts the transfer under `host` from now on; false when unknown.
    bool move(Id id, const std::string& host);

    size_t running() const { return _running; }
    size_t waiting() const { return _waitingCount; }
    size_t runningFor(const std::string& host) const;
    // Hosts with a transfer running.
    size_t hostsRunning() const { return _hostsRunning; }
    bool isRunning(Id id) const;

private:
    struct Host {
        std::set<Id> waiting;
        size_t running = 0;
    };
    struct Entry {
        std::string host;
        bool running = false;
        // Started past `most` because its host had answered.
        bool kept = false;
    };
    struct Answer {
        std::string host;
        Time at;
    };
    // A host with room and someone waiting is ready, ordered by its oldest;
    // one with nothing running is idle as well.
    void refresh(const std::string& host, Host& state);
    void start(const std::string& host, Host& state);
    void forget(const std::string& host, Host& state);
    // The oldest waiting transfer of a host that answered within the
    // window at `now` and has room, while kept places are left.
    std::optional<Id> oldestAnswering(Time now) const;

    const size_t _most;
    const size_t _mostPerHost;
    const size_t _mostHosts;
    const size_t _mostAnswering;
    const std::chrono::milliseconds _window;
    std::unordered_map<Id, Entry> _entries;
    std::unordered_map<std::string, Host> _hosts;
    std::map<Id, std::string> _ready;  // oldest waiting id -> its host
    std::unordered_map<std::string, Id> _readyKey;
    std::map<Id, std::string> _idle;  // the ready hosts with nothing running
    size_t _running = 0;
    size_t _hostsRunning = 0;
    size_t _waitingCount = 0;
    // The hosts that answered last, the latest at the back.
    std::vector<Answer> _answered;
    // Running transfers that are kept (Entry::kept).
    size_t _kept = 0;
};

}  // namespace network
}  // namespace mosaic
