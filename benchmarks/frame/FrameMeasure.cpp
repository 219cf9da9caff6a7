#include "benchmarks/frame/FrameMeasure.h"

#include <cstdio>
#include <cstring>

namespace mosaic {
namespace bench {

long residentKiB() {
    FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) return 0;
    char line[256];
    long kib = 0;
    while (std::fgets(line, sizeof(line), status)) {
        if (std::strncmp(line, "VmRSS:", 6) == 0) {
            std::sscanf(line + 6, "%ld", &kib);
            break;
        }
    }
    std::fclose(status);
    return kib;
}

}  // namespace bench
}  // namespace mosaic
