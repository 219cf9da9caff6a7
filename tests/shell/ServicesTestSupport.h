#pragma once

// Helpers for the shell's service tests: a loopback HTTP(S) peer run by
// Python, test certificates made by openssl, a recording script-event sink,
// a scheduler standing in for the main thread, and command output.

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/foundation/Scheduler.h"
#include "shell/services/ScriptEvent.h"
#include "support/PythonTool.h"

extern char** environ;

namespace mosaic {
namespace testing {

inline std::string servicesFixture(const std::string& name) {
    return std::string(MOSAIC_FIXTURES_DIR) + "/services/" + name;
}

// A fresh scratch folder per process and call, ending in "/".
inline std::string servicesScratchDir(const std::string& tag) {
    static int counter = 0;
    const std::string dir = std::string(MOSAIC_TEST_TMP_DIR) + "/services_" + tag + "_" +
                            std::to_string(getpid()) + "_" + std::to_string(++counter) + "/";
    // Left over from an earlier run whose process had the same id.
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    mkdir(dir.c_str(), 0755);
    return dir;
}

inline std::string servicesReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void servicesWriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

inline bool servicesFileExists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// Exit status and combined output of a shell command.
struct ServicesCommandResult {
    int status = -1;
    std::string output;
};

inline ServicesCommandResult servicesRun(const std::string& command) {
    ServicesCommandResult result;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return result;
    char buffer[512];
    size_t n;
    while ((n = fread(buffer, 1, sizeof(buffer), pipe)) > 0) result.output.append(buffer, n);
    const int raw = pclose(pipe);
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return result;
}

// tests/fixtures/services/local_server.py on a free loopback port; stopped
// (and reaped) by the destructor, and by itself after two minutes.
class ServicesLocalServer {
public:
    explicit ServicesLocalServer(const std::string& root, const std::string& cert = std::string(),
                                 const std::string& key = std::string())
        : _root(root) {
        int fds[2];
        if (pipe(fds) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        std::vector<std::string> args = {MOSAIC_PYTHON, test_python::kNoSite, servicesFixture("local_server.py"), root};
        if (!cert.empty()) args.insert(args.end(), {"--cert", cert, "--key", key});
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&_pid, MOSAIC_PYTHON, &actions, nullptr, argv.data(), environ) != 0) _pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        FILE* out = fdopen(fds[0], "r");
        char line[64] = {0};
        if (out && fgets(line, sizeof(line), out)) sscanf(line, "PORT %d", &_port);
        if (out) fclose(out);
    }
    ~ServicesLocalServer() {
        if (_pid > 0) {
            kill(_pid, SIGTERM);
            int status = 0;
            waitpid(_pid, &status, 0);
        }
    }
    ServicesLocalServer(const ServicesLocalServer&) = delete;
    ServicesLocalServer& operator=(const ServicesLocalServer&) = delete;

    bool ok() const { return _pid > 0 && _port > 0; }
    int port() const { return _port; }
    std::string url(const std::string& path, const char* scheme = "http") const {
        return std::string(scheme) + "://127.0.0.1:" + std::to_string(_port) + path;
    }
    // The request lines the server has seen, in order.
    std::vector<std::string> requests() const {
        std::vector<std::string> lines;
        std::ifstream in(_root + "requests.log");
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

private:
    std::string _root;
    pid_t _pid = -1;
    int _port = 0;
};

// A test certificate authority, a server certificate for 127.0.0.1 signed by
// it, and an unrelated self-signed certificate, made once per process.
struct ServicesCertificates {
    std::string dir;
    std::string caCert;
    std::string serverCert, serverKey;
    std::string selfSignedCert, selfSignedKey;
    bool ok = false;
    std::string log;
};

inline const ServicesCertificates& servicesCertificates() {
    static ServicesCertificates certs = [] {
        ServicesCertificates c;
        c.dir = servicesScratchDir("certs");
        c.caCert = c.dir + "ca.pem";
        c.serverCert = c.dir + "server.pem";
        c.serverKey = c.dir + "server.key";
        c.selfSignedCert = c.dir + "self.pem";
        c.selfSignedKey = c.dir + "self.key";
        const std::string ec = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
        servicesWriteFile(c.dir + "server.ext",
                          "subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\n"
                          "keyUsage=digitalSignature\nextendedKeyUsage=serverAuth\n");
        const std::vector<std::string> steps = {
            "openssl req -x509" + ec + " -keyout '" + c.dir + "ca.key' -out '" + c.caCert +
                "' -days 2 -subj '/CN=Tessaro Test CA' -addext 'basicConstraints=critical,CA:TRUE'"
                " -addext 'keyUsage=critical,keyCertSign,cRLSign'",
            "openssl req" + ec + " -keyout '" + c.serverKey + "' -out '" + c.dir +
                "server.csr' -subj '/CN=127.0.0.1'",
            "openssl x509 -req -in '" + c.dir + "server.csr' -CA '" + c.caCert + "' -CAkey '" + c.dir +
                "ca.key' -CAcreateserial -out '" + c.serverCert + "' -days 2 -extfile '" + c.dir + "server.ext'",
            "openssl req -x509" + ec + " -keyout '" + c.selfSignedKey + "' -out '" + c.selfSignedCert +
                "' -days 2 -subj '/CN=127.0.0.1' -addext 'subjectAltName=IP:127.0.0.1'",
        };
        c.ok = true;
        for (const std::string& step : steps) {
            ServicesCommandResult r = servicesRun(step);
            c.log += r.output;
            if (r.status != 0) c.ok = false;
        }
        return c;
    }();
    return certs;
}

// Records the events the services send, with the thread each arrived on.
struct ServicesRecordedEvent {
    std::string name;
    ScriptEventPayload payload;
    std::thread::id thread;
};

class ServicesEventRecorder {
public:
    std::function<bool(const std::string&, const ScriptEventPayload&)> sink() {
        return [this](const std::string& name, const ScriptEventPayload& payload) {
            std::lock_guard<std::mutex> lock(_mutex);
            _events.push_back({name, payload, std::this_thread::get_id()});
            return true;
        };
    }
    std::vector<ServicesRecordedEvent> events() const {
        std::lock_guard<std::mutex> lock(_mutex);
        return _events;
    }
    size_t count() const {
        std::lock_guard<std::mutex> lock(_mutex);
        return _events.size();
    }

private:
    mutable std::mutex _mutex;
    std::vector<ServicesRecordedEvent> _events;
};

// A scheduler that stands in for the director's: the services post to it
// from their workers, and the test's thread runs what was posted.
class ServicesMainThread {
public:
    ServicesMainThread() : _scheduler(new Scheduler()) {}
    ~ServicesMainThread() { _scheduler->release(); }
    ServicesMainThread(const ServicesMainThread&) = delete;
    ServicesMainThread& operator=(const ServicesMainThread&) = delete;

    std::function<void(std::function<void()>)> poster() {
        Scheduler* scheduler = _scheduler;
        return [scheduler](std::function<void()> f) { scheduler->performFunctionInMainThread(std::move(f)); };
    }
    // Runs scheduler ticks until done() holds or the time is up.
    bool pumpUntil(const std::function<bool()>& done, double seconds = 30) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        for (;;) {
            _scheduler->update(0.0f);
            if (done()) return true;
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

private:
    Scheduler* _scheduler;
};

}  // namespace testing
}  // namespace mosaic
