#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/foundation/Director.h"
#include "engine/foundation/Scheduler.h"
#include "engine/platform/linux/ProcessStart.h"
#include "network/PeerZygote.h"
#include "support/PythonTool.h"

namespace network_test_support {

inline std::string peersDir() { return std::string(MOSAIC_NETWORK_PEERS_DIR); }
inline std::string scratchRoot() { return std::string(MOSAIC_TEST_TMP_DIR) + "/network"; }

// The npm peers (ws, socket.io) installed in folder npm: "" when they are
// there, else the line install_npm.sh said of what is missing (its install
// ends within its bound, exit status 77; the case skips on it). Any other
// failure of the script fails the case as well.
inline std::string npmPeersMissing(const std::string& npm) {
    const std::string command = "sh '" + peersDir() + "/install_npm.sh' '" + npm + "' 2>&1";
    FILE* p = popen(command.c_str(), "r");
    std::string said;
    char buffer[512];
    size_t n = 0;
    while (p && (n = fread(buffer, 1, sizeof buffer, p)) > 0) said.append(buffer, n);
    const int status = p ? pclose(p) : -1;
    if (status == 0) return "";
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 77)
        ADD_FAILURE() << command << " failed (status " << status << "): " << said;
    return said.empty() ? command + " failed" : said;
}

// A server process on 127.0.0.1 that prints its port first; killed (with
// its process group) when the object goes.
class LoopbackPeer {
public:
    explicit LoopbackPeer(const std::vector<std::string>& argv, double startSeconds = 20) {
        int fds[2];
        if (pipe(fds) != 0) return;
        if (fromZygote(argv, fds)) {
            readPort(fds[0], startSeconds);
            return;
        }
        // Spawned, not forked: a fork copies the whole test process's
        // mappings for the moment before the exec.
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addclose(&actions, fds[1]);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attributes, 0);
        pid_t pid = -1;
        mosaic::withStartingStackLimit([&] {
            if (posix_spawnp(&pid, args[0], &actions, &attributes, args.data(), environ) == 0)
                _pid = pid;
        });
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        readPort(fds[0], startSeconds);
    }
    ~LoopbackPeer() {
        if (_pid > 0 && _forked) {
            PeerZygote::end(_pid);
        } else if (_pid > 0) {
            kill(-_pid, SIGKILL);
            kill(_pid, SIGKILL);
            waitpid(_pid, nullptr, 0);
        }
        if (_out) fclose(_out);
    }
    LoopbackPeer(const LoopbackPeer&) = delete;
    LoopbackPeer& operator=(const LoopbackPeer&) = delete;

    int port() const { return _port; }
    // Stops (SIGSTOP), resumes or ends the peer, as a network cut, its end
    // or a crash look to a client.
    void signal(int sig) const {
        if (_pid > 0) kill(_pid, sig);
    }
    bool ok() const { return _port > 0; }
    std::string url(const std::string& path, const char* scheme = "http") const {
        return std::string(scheme) + "://127.0.0.1:" + std::to_string(_port) + path;
    }

private:
    // A Python peer (the interpreter, -S, its script) is forked from the
    // process's zygote where there is one.
    bool fromZygote(const std::vector<std::string>& argv, int fds[2]) {
        if (argv.size() < 3 || argv[0] != MOSAIC_PYTHON || argv[1] != test_python::kNoSite)
            return false;
        PeerZygote* zygote =
            PeerZygote::shared(MOSAIC_PYTHON, peersDir() + "/peer_zygote.py");
        if (!zygote) return false;
        const std::vector<std::string> script(argv.begin() + 2, argv.end());
        const pid_t pid = zygote->start(script, fds[1]);
        if (pid <= 0) return false;
        close(fds[1]);
        _pid = pid;
        _forked = true;
        return true;
    }

    void readPort(int fd, double startSeconds) {
        FILE* out = fdopen(fd, "r");
        char line[64] = {0};
        // The first line is the port; a peer that dies early gives EOF.
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(startSeconds);
        if (out && fgets(line, sizeof line, out) && std::chrono::steady_clock::now() < deadline) {
            _port = std::atoi(line);
        }
        _out = out;
    }

    pid_t _pid = -1;
    bool _forked = false;
    int _port = 0;
    FILE* _out = nullptr;
};

// The peers need only Python's standard library: -S keeps the start-up
// hooks of installed packages out of each of the hundreds of launches.
inline std::vector<std::string> pythonArgs(const std::string& script) {
    return {MOSAIC_PYTHON, test_python::kNoSite, script};
}

inline std::vector<std::string> httpPeerArgs(const std::string& root = ".", const std::string& certDir = "") {
    std::vector<std::string> argv = pythonArgs(peersDir() + "/http_peer.py");
    argv.insert(argv.end(), {"--root", root, "--lifetime", "120"});
    if (!certDir.empty()) {
        argv.insert(argv.end(), {"--cert", certDir + "/server.pem", "--key", certDir + "/server.key"});
    }
    return argv;
}

// A fixture on Base whose every case has a loopback http peer of its own,
// started before Base's own SetUp; a peer that does not start ends the case
// there (a fixture going on after this SetUp checks HasFatalFailure()).
template <typename Base>
class WithHttpPeer : public Base {
protected:
    void SetUp() override {
        peer = std::make_unique<LoopbackPeer>(httpPeerArgs());
        ASSERT_TRUE(peer->ok());
        Base::SetUp();
    }
    std::unique_ptr<LoopbackPeer> peer;
};

// Makes (once per process) a test authority and server certificate.
inline std::string testCertificates() {
    static std::string dir;
    if (!dir.empty()) return dir;
    const std::string out = scratchRoot() + "/tls-" + std::to_string(getpid());
    const std::string cmd = "sh '" + peersDir() + "/make_test_ca.sh' '" + out + "'";
    if (std::system(cmd.c_str()) == 0) dir = out;
    return dir;
}

// Runs the director's scheduler until done() holds or the time is up.
inline bool pumpUntil(const std::function<bool()>& done, double seconds = 20) {
    mosaic::Scheduler* scheduler = mosaic::Director::getInstance()->getScheduler();
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        scheduler->update(0.016f);
        if (done()) return true;
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

inline void pumpFor(double seconds) {
    pumpUntil([] { return false; }, seconds);
}

}  // namespace network_test_support
