#include "engine/network/TransferSlots.h"

namespace mosaic {
namespace network {

TransferSlots::TransferSlots(size_t most, size_t mostPerHost, size_t mostHosts)
    : _most(most ? most : 1),
      _mostPerHost(mostPerHost ? mostPerHost : 1),
      _mostHosts(mostHosts ? mostHosts : 1) {}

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
        if (--state.running == 0) --_hostsRunning;
        --_running;
    } else {
        state.waiting.erase(id);
        --_waitingCount;
    }
    _entries.erase(found);
    forget(host, state);
    return true;
}

bool TransferSlots::move(Id id, const std::string& host) {
    auto found = _entries.find(id);
    if (found == _entries.end()) return false;
    if (found->second.host == host) return true;
    const std::string from = found->second.host;
    const bool running = found->second.running;
    found->second.host = host;
    Host& old = _hosts[from];
    if (running) {
        if (--old.running == 0) --_hostsRunning;
    } else {
        old.waiting.erase(id);
    }
    forget(from, old);
    Host& state = _hosts[host];
    if (running) {
        if (state.running++ == 0) ++_hostsRunning;
    } else {
        state.waiting.insert(id);
    }
    refresh(host, state);
    return true;
}

std::vector<TransferSlots::Id> TransferSlots::admit() {
    std::vector<Id> started;
    for (;;) {
        // The oldest ready host while there is room in all; past it, the
        // oldest host that has nothing running.
        std::map<Id, std::string>* from = nullptr;
        if (_running < _most && !_ready.empty())
            from = &_ready;
        else if (!_idle.empty() && _hostsRunning < _mostHosts)
            from = &_idle;
        if (!from) break;
        const std::string host = from->begin()->second;
        Host& state = _hosts[host];
        const Id id = *state.waiting.begin();
        state.waiting.erase(state.waiting.begin());
        --_waitingCount;
        _entries[id].running = true;
        start(host, state);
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

void TransferSlots::start(const std::string& host, Host& state) {
    if (state.running++ == 0) ++_hostsRunning;
    ++_running;
    refresh(host, state);
}

void TransferSlots::forget(const std::string& host, Host& state) {
    refresh(host, state);
    if (state.running == 0 && state.waiting.empty()) _hosts.erase(host);
}

void TransferSlots::refresh(const std::string& host, Host& state) {
    auto key = _readyKey.find(host);
    if (key != _readyKey.end()) {
        _ready.erase(key->second);
        _idle.erase(key->second);
        _readyKey.erase(key);
    }
    if (state.waiting.empty() || state.running >= _mostPerHost) return;
    const Id oldest = *state.waiting.begin();
    _ready[oldest] = host;
    _readyKey[host] = oldest;
    if (state.running == 0) _idle[oldest] = host;
}

}  // namespace network
}  // namespace mosaic
