#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <rapidjson/document.h>

#include <string>
#include <vector>

namespace network_test_support {

// One GET to the loopback peer on its own socket, bounded by `seconds`
// for each wait: the body, or empty. Nothing of the engine is used, so it
// asks without moving any transfer or answer the case watches.
inline std::string fetchFromPeer(int port, const std::string& path, int seconds = 5) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return "";
    timeval limit{seconds, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string answer;
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        const std::string ask =
            "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
        if (send(fd, ask.data(), ask.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(ask.size())) {
            char buffer[65536];
            for (ssize_t n; (n = recv(fd, buffer, sizeof buffer, 0)) > 0;) answer.append(buffer, n);
        }
    }
    close(fd);
    const size_t body = answer.find("\r\n\r\n");
    return body == std::string::npos ? "" : answer.substr(body + 4);
}

// What the peer's /log says of the requests to its paths that hold.
struct PeerLog {
    struct Entry {
        std::string path;
        double start = 0;
        double end = -1;  // -1 while its connection is open
    };
    bool read = false;
    double now = 0;
    std::vector<Entry> entries;

    static PeerLog of(int port) {
        PeerLog log;
        rapidjson::Document json;
        const std::string text = fetchFromPeer(port, "/log");
        if (json.Parse(text.c_str()).HasParseError() || !json.IsObject()) return log;
        log.read = true;
        log.now = json["now"].GetDouble();
        for (const auto& item : json["log"].GetArray()) {
            Entry entry;
            entry.path = item["path"].GetString();
            entry.start = item["start"].GetDouble();
            if (item["end"].IsNumber()) entry.end = item["end"].GetDouble();
            log.entries.push_back(entry);
        }
        return log;
    }
    // The requests whose path holds `part`.
    std::vector<Entry> with(const std::string& part) const {
        std::vector<Entry> out;
        for (const Entry& e : entries)
            if (e.path.find(part) != std::string::npos) out.push_back(e);
        return out;
    }
    size_t open() const {
        size_t n = 0;
        for (const Entry& e : entries) n += e.end < 0;
        return n;
    }
};

}  // namespace network_test_support
