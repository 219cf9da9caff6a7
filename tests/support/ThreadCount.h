#pragma once

#include <dirent.h>
#include <unistd.h>

#include <cstddef>
#include <fstream>
#include <sstream>
#include <string>

namespace mosaic {
namespace testsupport {

// The threads this process has now (its /proc/self/task entries).
inline size_t threadsOfThisProcess() {
    size_t count = 0;
    if (DIR* dir = opendir("/proc/self/task")) {
        while (dirent* entry = readdir(dir))
            if (entry->d_name[0] != '.') ++count;
        closedir(dir);
    }
    return count;
}

// The child processes of this process named `name` not yet reaped, zombies
// included (each /proc/<pid>/stat whose parent is this process).
inline size_t childrenOfThisProcess(const std::string& name) {
    size_t count = 0;
    const std::string self = std::to_string(getpid());
    if (DIR* dir = opendir("/proc")) {
        while (dirent* entry = readdir(dir)) {
            if (entry->d_name[0] < '0' || entry->d_name[0] > '9') continue;
            std::ifstream stat(std::string("/proc/") + entry->d_name + "/stat");
            std::string line;
            std::getline(stat, line);
            // "pid (name) state ppid ...": the name may hold spaces and parentheses.
            const size_t close = line.rfind(')');
            const size_t open = line.find('(');
            if (close == std::string::npos || open == std::string::npos || open > close) continue;
            if (line.compare(open + 1, close - open - 1, name) != 0) continue;
            std::istringstream rest(line.substr(close + 1));
            std::string state, parent;
            rest >> state >> parent;
            if (parent == self) ++count;
        }
        closedir(dir);
    }
    return count;
}

}  // namespace testsupport
}  // namespace mosaic
