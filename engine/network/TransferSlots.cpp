/*
 * Keeps the per-host queues and counts behind transfer admission. Adding, moving, removing or
 * starting a transfer changes its host's state and then passes through refresh, which rebuilds
 * that host's place in the ordered indexes that admit picks from. Nothing starts by itself: a
 * place freed by remove or move, or a host recorded by answered, takes effect only at the next
 * admit.
 */
#include "engine/network/TransferSlots.h"

namespace mosaic {
namespace network {

// The first three limits are raised from 0 to 1, so an empty engine can still start something.
// mostAnswering may stay 0, which turns kept places off.
TransferSlots::TransferSlots(size_t most, size_t mostPerHost, size_t mostHosts,
                             size_t mostAnswering, std::chrono::milliseconds window)
    : _most(most ? most : 1),
      _mostPerHost(mostPerHost ? mostPerHost : 1),
      _mostHosts(mostHosts ? mostHosts : 1),
      _mostAnswering(mostAnswering),
      _window(window) {}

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
    // A copy, since erasing the entry destroys its string while forget still needs the name.
    const std::string host = found->second.host;
    Host& state = _hosts[host];
    if (found->second.running) {
        if (--state.running == 0) --_hostsRunning;
        --_running;
        _kept -= found->second.kept;
    } else {
        state.waiting.erase(id);
        --_waitingCount;
    }
    _entries.erase(found);
    forget(host, state);
    return true;
}

// A running transfer moves even when the new host is full, so that host's count can pass
// _mostPerHost; refresh then keeps it from starting more until it drops below. The totals and the
// kept mark stay as they were, because the transfer keeps its place.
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

std::vector<TransferSlots::Id> TransferSlots::admit(Time now) {
    std::vector<Id> started;
    for (;;) {
        // The oldest ready host while there is room in all; past it, the
        // oldest of a host that has nothing running and of one that
        // answered, the first taking no kept place when it is both.
        std::string host;
        bool kept = false;
        if (_running < _most && !_ready.empty()) {
            host = _ready.begin()->second;
        } else {
            std::optional<Id> idle;
            if (!_idle.empty() && _hostsRunning < _mostHosts) idle = _idle.begin()->first;
            const std::optional<Id> answering = oldestAnswering(now);
            if (!idle && !answering) break;
            // With idle 7 and answering 5, 5 starts as kept; when both are 5 the strict comparison
            // leaves it unkept, sparing a kept place.
            kept = !idle || (answering && *answering < *idle);
            host = _entries[kept ? *answering : *idle].host;
        }
        Host& state = _hosts[host];
        const Id id = *state.waiting.begin();
        // Must leave the queue before start, whose refresh would otherwise index the same id again
        // and have the loop pick it twice.
        state.waiting.erase(state.waiting.begin());
        --_waitingCount;
        Entry& entry = _entries[id];
        entry.running = true;
        entry.kept = kept;
        _kept += kept;
        start(host, state);
        started.push_back(id);
    }
    return started;
}

void TransferSlots::answered(const std::string& host, Time now) {
    if (_mostAnswering == 0) return;
    for (auto it = _answered.begin(); it != _answered.end(); ++it) {
        if (it->host == host) {
            _answered.erase(it);
            break;
        }
    }
    // Re-answering hosts were erased above and go to the back, so the front is the one recorded
    // longest ago.
    if (_answered.size() >= _mostAnswering) _answered.erase(_answered.begin());
    _answered.push_back(Answer{host, now});
}

std::optional<TransferSlots::Id> TransferSlots::oldestAnswering(Time now) const {
    std::optional<Id> oldest;
    if (_kept >= _mostPerHost * _mostAnswering) return oldest;
    // A handful of hosts: looked through as they are.
    for (const Answer& answer : _answered) {
        // The window's end is exclusive: an answer exactly _window old no longer counts.
        if (now - answer.at >= _window) continue;
        auto key = _readyKey.find(answer.host);
        if (key != _readyKey.end() && (!oldest || key->second < *oldest)) oldest = key->second;
    }
    return oldest;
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

// May erase the host, so the caller must not use state afterwards.
void TransferSlots::forget(const std::string& host, Host& state) {
    refresh(host, state);
    if (state.running == 0 && state.waiting.empty()) _hosts.erase(host);
}

// Drops the old keys first, as the oldest waiting id may have changed. With _mostPerHost 2, one
// running and 4 and 9 waiting, the host is ready under 4 but not idle; once 4 starts it is full
// and in no index, and when one ends it returns under 9.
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
