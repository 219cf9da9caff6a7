#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace mosaic {
namespace network {

// Which waiting transfers may run: at most `most` at once, and at most
// `mostPerHost` to one host, so a host that never answers holds only its
// own places. Transfers start in the order they were added, a host whose
// places are taken being passed over; a transfer removed while waiting
// never starts, and one removed while running gives its place back.
// Plain bookkeeping, no locking: its owner keeps it on one thread.
class TransferSlots {
public:
    using Id = uint64_t;

    TransferSlots(size_t most, size_t mostPerHost);

    // Ids only grow: the order of ids is the order of arrival.
    void add(Id id, const std::string& host);
    // False when the id is neither waiting nor running.
    bool remove(Id id);
    // Moves every transfer that now fits from waiting to running and gives
    // them, in order.
    std::vector<Id> admit();

    size_t running() const { return _running; }
    size_t waiting() const { return _waitingCount; }
    size_t runningFor(const std::string& host) const;
    bool isRunning(Id id) const;

private:
    struct Host {
        std::set<Id> waiting;
        size_t running = 0;
    };
    struct Entry {
        std::string host;
        bool running = false;
    };
    // A host with room and someone waiting is ready, ordered by its oldest.
    void refresh(const std::string& host, Host& state);

    const size_t _most;
    const size_t _mostPerHost;
    std::unordered_map<Id, Entry> _entries;
    std::unordered_map<std::string, Host> _hosts;
    std::map<Id, std::string> _ready;  // oldest waiting id -> its host
    std::unordered_map<std::string, Id> _readyKey;
    size_t _running = 0;
    size_t _waitingCount = 0;
};

}  // namespace network
}  // namespace mosaic
