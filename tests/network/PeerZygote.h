#pragma once
// The Python loopback peers of one test process, forked from one
// interpreter that has imported what they need (peers/peer_zygote.py): a
// new interpreter spends about 80 ms of a core on those imports, and a test
// binary starts hundreds of peers. Each peer is still a process of its own,
// in its own process group, with its own state.

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/linux/ProcessStart.h"

namespace network_test_support {

class PeerZygote {
public:
    // The one of this process, started at its first use; null where it
    // cannot start (then peers are started as processes of their own).
    static PeerZygote* shared(const std::string& python, const std::string& script) {
        static PeerZygote* zygote = [&]() -> PeerZygote* {
            const char* asked = std::getenv("MOSAIC_PEER_ZYGOTE");
            if (asked && std::string(asked) == "0") return nullptr;
            auto* made = new PeerZygote(python, script);
            if (made->_control >= 0) return made;
            delete made;
            return nullptr;
        }();
        return zygote;
    }

    // Forks a peer running argv (a script and its arguments) in this
    // process's folder, its standard output on `out`: its process id, or -1.
    pid_t start(const std::vector<std::string>& argv, int out) {
        char cwd[PATH_MAX];
        if (!getcwd(cwd, sizeof cwd)) return -1;
        std::string message = cwd;
        for (const std::string& word : argv) message.append(1, '\0').append(word);
        std::lock_guard<std::mutex> lock(_mutex);
        if (_control < 0) return -1;
        char room[CMSG_SPACE(sizeof(int))] = {};
        iovec part{const_cast<char*>(message.data()), message.size()};
        msghdr header{};
        header.msg_iov = &part;
        header.msg_iovlen = 1;
        header.msg_control = room;
        header.msg_controllen = sizeof room;
        cmsghdr* given = CMSG_FIRSTHDR(&header);
        given->cmsg_level = SOL_SOCKET;
        given->cmsg_type = SCM_RIGHTS;
        given->cmsg_len = CMSG_LEN(sizeof(int));
        std::memcpy(CMSG_DATA(given), &out, sizeof(int));
        if (sendmsg(_control, &header, MSG_NOSIGNAL) < 0) return lost();
        char answer[256] = {0};
        const ssize_t n = recv(_control, answer, sizeof answer - 1, 0);
        if (n <= 0) return lost();
        const long pid = std::strtol(answer, nullptr, 10);
        return pid > 0 ? static_cast<pid_t>(pid) : -1;
    }

    // Kills a peer it made (and its process group) and waits for its end:
    // it is no child of this process, so it is watched by its pidfd.
    static void end(pid_t pid) {
        const int watch = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
        kill(-pid, SIGKILL);
        kill(pid, SIGKILL);
        if (watch >= 0) {
            pollOnce(watch);
            close(watch);
            return;
        }
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (kill(pid, 0) == 0 && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

private:
    PeerZygote(const std::string& python, const std::string& script) {
        int pair[2];
        if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair) != 0) return;
        // Its end as descriptor 3 of the zygote; dup2 clears close-on-exec.
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pair[1], 3);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attributes, 0);
        std::vector<std::string> words = {python, "-S", script, "3"};
        std::vector<char*> args;
        for (std::string& w : words) args.push_back(w.data());
        args.push_back(nullptr);
        pid_t pid = -1;
        int spawned = -1;
        mosaic::withStartingStackLimit([&] {
            spawned = posix_spawn(&pid, args[0], &actions, &attributes, args.data(), environ);
        });
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
        close(pair[1]);
        if (spawned != 0) {
            close(pair[0]);
            return;
        }
        _pid = pid;
        _control = pair[0];
    }

    // The zygote is gone (or never answered): later peers start alone.
    pid_t lost() {
        close(_control);
        _control = -1;
        if (_pid > 0) waitpid(_pid, nullptr, WNOHANG);
        return -1;
    }

    static void pollOnce(int fd) {
        pollfd one{fd, POLLIN, 0};
        while (poll(&one, 1, 5000) < 0 && errno == EINTR) {
        }
    }

    std::mutex _mutex;
    int _control = -1;
    pid_t _pid = -1;
};

}  // namespace network_test_support
