#pragma once

// Shared by the fuzz harnesses: parsers that read files get the input
// written to a scratch file of the process, and the engine's log lines (one
// per refused input) go nowhere instead of slowing every run down.

#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/foundation/AutoreleasePool.h"

namespace fuzz_support {

// Kept to the end of the process (the exit handler removing the folder
// runs after the statics are gone).
inline const std::string& scratchFolder() {
    static const std::string* folder = [] {
        const char* tmp = std::getenv("TMPDIR");
        auto* dir = new std::string(std::string(tmp && *tmp ? tmp : "/tmp") + "/mosaic-fuzz-" +
                                    std::to_string(getpid()) + "/");
        const std::string make = "mkdir -p '" + *dir + "'";
        if (std::system(make.c_str()) != 0) std::abort();
        std::atexit([] {
            const std::string remove = "rm -rf '" + scratchFolder() + "'";
            if (std::system(remove.c_str()) != 0) std::fputs("fuzz: scratch folder left behind\n", stderr);
        });
        return dir;
    }();
    return *folder;
}

// Writes the bytes to <scratch>/<name> and answers the path.
inline std::string writeScratch(const std::string& name, const uint8_t* data, size_t size) {
    const std::string path = scratchFolder() + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

// The engine logs to standard output; libFuzzer reports on standard error.
inline bool silenceStandardOutput() {
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
        dup2(null, 1);
        close(null);
    }
    return true;
}

// Lets go of what the run autoreleased.
inline void endFrame() { mosaic::PoolManager::getInstance()->getCurrentPool()->clear(); }

}  // namespace fuzz_support
