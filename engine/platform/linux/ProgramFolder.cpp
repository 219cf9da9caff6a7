/*
 * Resolves the /proc/self/exe link and keeps the part up to its last slash.
 */
#include "engine/platform/linux/ProgramFolder.h"

#include <limits.h>
#include <unistd.h>

namespace mosaic {

std::string runningProgramFolder() {
    char path[PATH_MAX];
    // readlink writes no terminator, so the string is built from n.
    const ssize_t n = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (n <= 0) return "";
    const std::string exe(path, size_t(n));
    const size_t slash = exe.rfind('/');
    return slash == std::string::npos ? "" : exe.substr(0, slash + 1);
}

}  // namespace mosaic
