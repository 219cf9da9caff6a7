#include "engine/foundation/ControlGroupFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>

namespace mosaic {

namespace {

// A number of bytes a control group file holds; SIZE_MAX for "max", no
// file or a text that is not one number.
size_t groupBytes(int fd) {
    if (fd < 0) return SIZE_MAX;
    char text[64];
    const ssize_t got = ::pread(fd, text, sizeof text - 1, 0);
    if (got <= 0) return SIZE_MAX;
    text[got] = '\0';
    const char* start = text;
    while (*start == ' ' || *start == '\t') ++start;
    const char* end = start;
    while (*end && *end != '\n' && *end != ' ' && *end != '\t') ++end;
    const std::string word(start, end);
    if (word.empty() || word == "max") return SIZE_MAX;
    char* stop = nullptr;
    const unsigned long long value = std::strtoull(word.c_str(), &stop, 10);
    return stop && *stop == '\0' ? static_cast<size_t>(value) : SIZE_MAX;
}

int openGroupFile(const std::string& path) {
    return ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
}

}  // namespace

ControlGroupFiles::ControlGroupFiles(const std::string& root) {
    // "0::/path" for the unified hierarchy, "N:a,memory,b:/path" for the
    // memory controller's own.
    std::ifstream groups(root + "/proc/self/cgroup");
    std::string line, v2, v1;
    bool inV2 = false, inV1 = false;
    while (std::getline(groups, line)) {
        const size_t first = line.find(':');
        const size_t second = first == std::string::npos ? first : line.find(':', first + 1);
        if (second == std::string::npos) continue;
        const std::string controllers = "," + line.substr(first + 1, second - first - 1) + ",";
        std::string path = line.substr(second + 1);
        while (!path.empty() && path.back() == '/') path.pop_back();
        // A group outside the process's namespace shows as a path up from
        // it: the mount's root is the group it sees.
        if (path.find("/..") != std::string::npos) path.clear();
        if (line.compare(0, first, "0") == 0 && controllers == ",,") {
            v2 = path;
            inV2 = true;
        } else if (controllers.find(",memory,") != std::string::npos) {
            v1 = path;
            inV1 = true;
        }
    }
    const std::string mount = root + "/sys/fs/cgroup";
    // Without /proc (or with a group the file does not name), the
    // hierarchy's root is still read.
    if (inV1 || !inV2)
        openLevels(mount + "/memory", v1, "memory.limit_in_bytes", "memory.usage_in_bytes");
    if (inV2 || !inV1) openLevels(mount, v2, "memory.max", "memory.current");
}

ControlGroupFiles::~ControlGroupFiles() {
    for (const Level& level : _levels) {
        if (level.limit >= 0) ::close(level.limit);
        if (level.usage >= 0) ::close(level.usage);
    }
}

// The group's folder under `mount` and each folder above it; a folder the
// mount does not show (a container's own group is the root of its mount)
// has no files, and is left out.
void ControlGroupFiles::openLevels(const std::string& mount, std::string folder,
                                   const char* limitFile, const char* usageFile) {
    for (;;) {
        const std::string at = mount + folder;
        Level level;
        level.limit = openGroupFile(at + "/" + limitFile);
        if (level.limit >= 0) {
            level.usage = openGroupFile(at + "/" + usageFile);
            _levels.push_back(level);
        }
        if (folder.empty()) return;
        const size_t slash = folder.rfind('/');
        folder.erase(slash == std::string::npos ? 0 : slash);
    }
}

size_t ControlGroupFiles::room() const {
    size_t least = SIZE_MAX;
    for (const Level& level : _levels) {
        const size_t limit = groupBytes(level.limit);
        if (limit == SIZE_MAX) continue;
        size_t used = groupBytes(level.usage);
        if (used == SIZE_MAX) used = 0;
        least = std::min(least, limit > used ? limit - used : 0);
    }
    return least;
}

}  // namespace mosaic
