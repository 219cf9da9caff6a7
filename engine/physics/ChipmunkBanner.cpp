#include "engine/physics/ChipmunkBanner.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include <chipmunk/chipmunk.h>

namespace mosaic {

void quietChipmunkBanner() {
    static bool done = false;
    if (done) return;
    done = true;
    // What is buffered goes out first; the banner is flushed while the
    // descriptor still points at /dev/null.
    std::fflush(stdout);
    const int saved = dup(STDOUT_FILENO);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved >= 0 && null >= 0 && dup2(null, STDOUT_FILENO) >= 0) {
        cpSpaceFree(cpSpaceNew());
        std::fflush(stdout);
        dup2(saved, STDOUT_FILENO);
    }
    if (null >= 0) close(null);
    if (saved >= 0) close(saved);
}

}  // namespace mosaic
