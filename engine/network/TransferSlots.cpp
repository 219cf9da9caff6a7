#include "engine/network/TransferSlots.h"

namespace mosaic {
namespace network {

TransferSlots::TransferSlots(size_t most, size_t mostPerHost)
    : _most(most ? most : 1), _mostPerHost(mostPerHost ? mostPerHost : 1) {}

void TransferSlots::add(Id id, const std::string& host) {
    if (_entries.count(id)) return;
    _entries[id] = Entry{host, false};
    Host& state = _hosts[host];
    state.waiting.insert(id);
    ++_waitingCount;
    refresh(host, state);
}

bool TransferSlots::remove(Id id) {
    auto found = _entries.find(id);
    if (found == _entries.end()) return false;
    const std::string host = found->second.host;
    Host& state = _hosts[host];
    if (found->second.running) {
        --state.running;
        --_running;
    } else {
        state.waiting.erase(id);
        --_waitingCount;
    }
    _entries.erase(found);
    refresh(host, state);
    if (state.running == 0 && state.waiting.empty()) _hosts.erase(host);
    return true;
}

std::vector<TransferSlots::Id> TransferSlots::admit() {
    std::vector<Id> started;
    while (_running < _most && !_ready.empty()) {
        const std::string host = _ready.begin()->second;
        Host& state = _hosts[host];
        const Id id = *state.waiting.begin();
        state.waiting.erase(state.waiting.begin());
        --_waitingCount;
        ++state.running;
        ++_running;
        _entries[id].running = true;
        refresh(host, state);
        started.push_back(id);
    }
    return started;
}

size_t TransferSlots::runningFor(const std::string& host) const {
    auto found = _hosts.find(host);
    return found == _hosts.end() ? 0 : found->second.running;
}

bool TransferSlots::isRunning(Id id) const {
    auto found = _entries.find(id);
    return found != _entries.end() && found->second.running;
}

void TransferSlots::refresh(const std::string& host, Host& state) {
    auto key = _readyKey.find(host);
    if (key != _readyKey.end()) {
        _ready.erase(key->second);
        _readyKey.erase(key);
    }
    if (state.waiting.empty() || state.running >= _mostPerHost) return;
    const Id oldest = *state.waiting.begin();
    _ready[oldest] = host;
    _readyKey[host] = oldest;
}

}  // namespace network
}  // namespace mosaic
