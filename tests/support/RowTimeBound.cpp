#include "support/RowTimeBound.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

namespace mosaic_test {
namespace {

// Made once and never freed: its thread waits on it until the process ends.
class RowWatchdog {
public:
    RowWatchdog() {
        std::thread([this] { watch(); }).detach();
    }

    void arm(const std::string& row, std::chrono::milliseconds bound) {
        std::lock_guard<std::mutex> lock(_mutex);
        _row = row;
        _bound = bound;
        _deadline = std::chrono::steady_clock::now() + bound;
        ++_armed;
        _changed.notify_one();
    }
    void disarm() {
        std::lock_guard<std::mutex> lock(_mutex);
        _row.clear();
        _changed.notify_one();
    }
    // Re-arms the running row, if a row runs.
    void rebound(std::chrono::milliseconds bound) {
        std::unique_lock<std::mutex> lock(_mutex);
        const std::string row = _row;
        lock.unlock();
        if (!row.empty()) arm(row, bound);
    }

private:
    void watch() {
        std::unique_lock<std::mutex> lock(_mutex);
        for (;;) {
            if (_row.empty()) {
                _changed.wait(lock);
                continue;
            }
            const unsigned long armed = _armed;
            if (_changed.wait_until(lock, _deadline) == std::cv_status::timeout &&
                armed == _armed && !_row.empty())
                ranOver();
        }
    }

    // Said on both streams (a row may be capturing standard output), in
    // GoogleTest's words for a failing case, then the binary ends: the row's
    // thread is blocked where nothing in the process can wake it.
    [[noreturn]] void ranOver() {
        const long long ms = static_cast<long long>(_bound.count());
        const std::string bound =
            ms % 1000 == 0 ? std::to_string(ms / 1000) + " s" : std::to_string(ms) + " ms";
        const std::string line = "\n[  FAILED  ] " + _row +
                                 ": the row ran past its time bound of " + bound +
                                 " (it waits on something outside the test: a pipe, a socket, "
                                 "a process, a file); the binary ends\n";
        // The blocked row may hold the stream's lock: what it buffered is
        // written only where the lock is free.
        if (ftrylockfile(stdout) == 0) {
            fflush_unlocked(stdout);
            funlockfile(stdout);
        }
        (void)!::write(STDOUT_FILENO, line.data(), line.size());
        (void)!::write(STDERR_FILENO, line.data(), line.size());
        ::_exit(1);
    }

    std::mutex _mutex;
    std::condition_variable _changed;
    std::string _row;  // empty: no row runs
    std::chrono::milliseconds _bound{0};
    std::chrono::steady_clock::time_point _deadline;
    unsigned long _armed = 0;
};

RowWatchdog* g_watchdog = nullptr;

// GoogleTest owns (and at its end deletes) its listeners: this one only
// tells the watchdog where each row starts and ends.
class RowListener : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo& info) override {
        if (!info.value_param()) return;
        g_watchdog->arm(std::string(info.test_suite_name()) + "." + info.name(), kRowTimeBound);
    }
    void OnTestEnd(const ::testing::TestInfo& info) override {
        if (info.value_param()) g_watchdog->disarm();
    }
};

}  // namespace

void installRowTimeBound() {
    if (g_watchdog) return;
    g_watchdog = new RowWatchdog();
    ::testing::UnitTest::GetInstance()->listeners().Append(new RowListener());
}

void boundThisRow(std::chrono::milliseconds bound) {
    if (g_watchdog) g_watchdog->rebound(bound);
}

}  // namespace mosaic_test
