/*
 * Starts a private Xvfb process in the constructor and stops it in the destructor. The constructor
 * picks a program, then a display number, forks, and polls for the server's socket; a step that
 * fails stores its reason and returns with ok() still false. Check ok() before using display(),
 * which is already set when a later step fails.
 */
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

namespace mosaic {
namespace testing {

// An X server of the test's own for the window back end, found or skipped
// (ok() false with the reason in why()).
class XvfbServer {
public:
    XvfbServer() {
        const char* candidates[] = {"/usr/bin/Xvfb", "/usr/local/bin/Xvfb"};
        // No break: with both installed, the later path wins.
        for (const char* path : candidates) {
            if (access(path, X_OK) == 0) _program = path;
        }
        if (_program.empty()) {
            _why = "Xvfb is not installed (make deps installs xvfb)";
            return;
        }
        // The process id spreads the first number tried over 90 to 189: pid 1234 starts at 90 + 34
        // = 124.
        for (int number = 90 + static_cast<int>(getpid() % 100); number < 400; ++number) {
            const std::string lock = "/tmp/.X" + std::to_string(number) + "-lock";
            const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
            if (access(lock.c_str(), F_OK) == 0 || access(socket.c_str(), F_OK) == 0) continue;
            _display = ":" + std::to_string(number);
            break;
        }
        if (_display.empty()) {
            _why = "no free X display number";
            return;
        }
        _pid = fork();
        if (_pid == 0) {
            std::freopen("/dev/null", "w", stdout);
            std::freopen("/dev/null", "w", stderr);
            execl(_program.c_str(), _program.c_str(), _display.c_str(), "-screen", "0", "320x240x24", "-nolisten",
                  "tcp", static_cast<char*>(nullptr));
            // Reached only when execl fails; _exit skips the exit handlers copied from the parent.
            _exit(127);
        }
        if (_pid < 0) {
            _why = "fork failed";
            return;
        }
        const std::string socket = "/tmp/.X11-unix/X" + _display.substr(1);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            if (access(socket.c_str(), F_OK) == 0) {
                _ok = true;
                return;
            }
            int status = 0;
            // This call reaps the child, so _pid returns to -1 and the destructor leaves that id
            // alone.
            if (waitpid(_pid, &status, WNOHANG) == _pid) {
                _pid = -1;
                _why = "Xvfb exited at start";
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        // _pid stays set here, so the destructor still ends the slow server.
        _why = "Xvfb did not come up within 10 s";
    }
    ~XvfbServer() {
        // kill(-1, ...) would signal every process it may reach.
        if (_pid > 0) {
            kill(_pid, SIGTERM);
            int status = 0;
            waitpid(_pid, &status, 0);
        }
    }
    bool ok() const { return _ok; }
    const std::string& why() const { return _why; }
    const std::string& display() const { return _display; }

private:
    std::string _program;
    std::string _display;
    std::string _why;
    pid_t _pid = -1;
    bool _ok = false;
};

}  // namespace testing
}  // namespace mosaic
