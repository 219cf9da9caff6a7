#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace mosaic {

// Keeps a script error that comes back (a schedule that throws every frame)
// from flooding the log: the first report of an error is printed in full,
// the same error again (same file, line and message) is only counted, and the
// count is printed as one line: when a new error is printed, at most once a
// second while it repeats, after it stopped and when the run ends (flush).
// Main thread only, like the script host that owns it.
class ScriptErrorRepeats {
public:
    using Clock = std::chrono::steady_clock;

    // How often the pending counts are printed while an error repeats, and
    // how long an error must stay away to be printed in full again.
    static constexpr std::chrono::milliseconds kCountPeriod{1000};
    // Errors followed at once; past this many distinct errors in one period
    // the rest are printed in full, never dropped.
    static constexpr size_t kMaxTracked = 64;

    // True when the report of this error is to be printed in full; false when
    // it was counted instead.
    bool admit(const std::string& key, Clock::time_point now);
    // Once a frame: prints the pending counts when a period has passed since
    // the last time, and forgets the errors that did not come back in it.
    void tick(Clock::time_point now);
    // Prints every pending count and forgets every error (the run ends).
    void flush();
    // Some error is followed (a tick still has work).
    bool tracking() const { return !_errors.empty(); }

private:
    struct Seen {
        std::string key;
        unsigned pending = 0;      // repeats not printed yet
        bool seenInPeriod = true;  // came in the current period
    };
    void printPending();

    std::vector<Seen> _errors;  // in the order they were first printed
    Clock::time_point _periodStart{};
    bool _periodStarted = false;
};

}  // namespace mosaic
