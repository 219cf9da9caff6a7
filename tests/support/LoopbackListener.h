#pragma once

// The loopback peers the network tests and benchmarks play against in a
// thread of their own: a listening socket on a free port of 127.0.0.1, and
// the head of what a client sent it.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

namespace mosaic {
namespace testing {

// The listening socket (SOCK_STREAM with `flags`, as SOCK_NONBLOCK), its
// address in *address; -1 when none can be made.
inline int listenOnLoopback(int backlog, sockaddr_in* address, int flags = 0) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | flags, 0);
    if (fd < 0) return -1;
    *address = sockaddr_in{};
    address->sin_family = AF_INET;
    address->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof *address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(address), sizeof *address) != 0 ||
        ::listen(fd, backlog) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(address), &length) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The same, with its port in *port.
inline int listenOnLoopback(int backlog, int* port, int flags = 0) {
    sockaddr_in address{};
    const int fd = listenOnLoopback(backlog, &address, flags);
    if (fd >= 0) *port = ntohs(address.sin_port);
    return fd;
}

// What a client sent up to the end of its request's head (or until it
// stopped sending).
inline std::string readRequestHead(int client) {
    std::string request;
    char buffer[1024];
    while (request.find("\r\n\r\n") == std::string::npos) {
        const ssize_t got = ::read(client, buffer, sizeof buffer);
        if (got <= 0) break;
        request.append(buffer, static_cast<size_t>(got));
    }
    return request;
}

}  // namespace testing
}  // namespace mosaic
