#pragma once

// A watchdog of the stage harnesses' own: libFuzzer's -timeout alarm is a
// signal to the process, which may land on one of Mesa's threads and leave
// a runaway input running. A thread here waits for each input's deadline
// and, when the input is still running then, says so and aborts: libFuzzer's
// abort handler saves the input as a finding.
//
//   fuzz_watchdog::Input watched(seconds);   // at the top of LLVMFuzzerTestOneInput

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace fuzz_watchdog {

// Above run-fuzz.sh's -timeout, so that libFuzzer's own report comes first
// whenever its alarm works.
constexpr unsigned int kDefaultSeconds = 30;

class Watchdog {
public:
    static Watchdog& instance() {
        static Watchdog* watchdog = new Watchdog();  // its thread outlives every static
        return *watchdog;
    }

    void arm(unsigned int seconds) {
        std::lock_guard<std::mutex> lock(_mutex);
        _seconds = seconds;
        _deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        _armed = true;
        _changed.notify_one();
    }
    void disarm() {
        std::lock_guard<std::mutex> lock(_mutex);
        _armed = false;
        _changed.notify_one();
    }

private:
    Watchdog() { std::thread([this] { watch(); }).detach(); }

    void watch() {
        std::unique_lock<std::mutex> lock(_mutex);
        for (;;) {
            if (!_armed) {
                _changed.wait(lock);
                continue;
            }
            const auto deadline = _deadline;
            if (_changed.wait_until(lock, deadline) == std::cv_status::timeout && _armed && _deadline == deadline) {
                std::fprintf(stderr, "fuzz: one input ran past %u s, the harness's own limit; aborting\n", _seconds);
                std::fflush(stderr);
                // Raised, not abort(): SpiderMonkey's library exports an abort
                // of its own that the harness binds to, which crashes on a
                // write to address 0, and the finding read as a SEGV there.
                std::raise(SIGABRT);
            }
        }
    }

    std::mutex _mutex;
    std::condition_variable _changed;
    std::chrono::steady_clock::time_point _deadline;
    unsigned int _seconds = 0;
    bool _armed = false;
};

// Armed for one input, from construction to destruction.
class Input {
public:
    explicit Input(unsigned int seconds = kDefaultSeconds) { Watchdog::instance().arm(seconds); }
    ~Input() { Watchdog::instance().disarm(); }
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;
};

}  // namespace fuzz_watchdog
