/*
 * Decides by a linear search over the followed errors whether a report prints or is counted. admit
 * starts the period that tick later closes, both on the time the caller passes in.
 */
#include "engine/scripting/js-bindings/manual/ScriptErrorRepeats.h"

#include <utility>

#include "engine/foundation/Log.h"

namespace mosaic {

bool ScriptErrorRepeats::admit(const std::string& key, Clock::time_point now) {
    if (!_periodStarted) {
        _periodStart = now;
        _periodStarted = true;
    }
    for (Seen& seen : _errors) {
        if (seen.key != key) continue;
        ++seen.pending;
        seen.seenInPeriod = true;
        return false;
    }
    // A new error is printed after the counts so far, so the log reads in
    // the order things happened.
    printPending();
    if (_errors.size() < kMaxTracked) _errors.push_back(Seen{key});
    return true;
}

void ScriptErrorRepeats::tick(Clock::time_point now) {
    if (!_periodStarted || now - _periodStart < kCountPeriod) return;
    printPending();
    std::vector<Seen> kept;
    for (Seen& seen : _errors) {
        // With a period begun at 0 s, an error last seen at 0.2 s survives the tick at 1 s, flag
        // cleared, and is dropped at 2 s.
        if (!seen.seenInPeriod) continue;
        seen.seenInPeriod = false;
        kept.push_back(std::move(seen));
    }
    _errors = std::move(kept);
    _periodStart = now;
}

void ScriptErrorRepeats::flush() {
    printPending();
    _errors.clear();
    _periodStarted = false;
}

void ScriptErrorRepeats::printPending() {
    for (Seen& seen : _errors) {
        if (seen.pending == 0) continue;
        mosaic::log("%s ... repeated %u time%s", seen.key.c_str(), seen.pending, seen.pending == 1 ? "" : "s");
        // The entry itself stays, so later repeats are still counted, from zero.
        seen.pending = 0;
    }
}

}  // namespace mosaic
