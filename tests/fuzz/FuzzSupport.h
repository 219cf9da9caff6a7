#pragma once

// Shared by the fuzz harnesses: parsers that read files get the input
// written to a scratch file of the process, and the engine's log lines (one
// per refused input) go nowhere instead of slowing every run down.

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/foundation/AutoreleasePool.h"
#include "engine/platform/Image.h"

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

// A small grey picture of each name in the scratch folder, for the files an
// input names beside it (an atlas's pages, a map's tile sets).
inline void writeScratchPictures(std::initializer_list<const char*> names) {
    std::vector<unsigned char> pixels(64 * 64 * 4, 200);
    for (const char* name : names) {
        auto* image = new mosaic::Image();
        if (image->initWithRawData(pixels.data(), ssize_t(pixels.size()), 64, 64, 8))
            image->saveToFile(scratchFolder() + name, false);
        image->release();
    }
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

// Raw inputs are held to 64 KiB, far below the sizes where long runs of
// records cost (a 60,000-bone chain is 2 MB of JSON). A text input may write
// such a run in a few bytes: "#{N|text}#" stands for N copies of text, each
// with "$i" replaced by the copy's index and "$j" by the index before it
// (-1 for the first). N is held to kMaxRepeats and the whole text to
// kMaxExpandedBytes (copies past it are left out). The work is held too: a
// copy costs one step and one per byte of its text, empty or not, and the
// whole input kMaxExpansionSteps at most, so thousands of forms of empty
// text expand as quickly as one full one.
constexpr long kMaxRepeats = 200000;
constexpr size_t kMaxExpandedBytes = 8u << 20;
constexpr size_t kMaxExpansionSteps = 2 * kMaxExpandedBytes;

// `steps` (if any) receives the steps taken.
inline std::string expandRepeats(const std::string& input, size_t* steps = nullptr) {
    std::string out;
    size_t taken = 0;
    size_t at = 0;
    // Where the last search found its '|' and "}#": a run of forms whose
    // count is no number ("#{#{#{...") starts its next search behind them,
    // so it finds them again without reading the rest of the input again.
    size_t bar = 0;
    size_t close = 0;
    bool searched = false;
    for (;;) {
        const size_t open = input.find("#{", at);
        if (open == std::string::npos) break;
        if (!searched || bar <= open) {
            bar = input.find('|', open);
            close = bar == std::string::npos ? bar : input.find("}#", bar);
            searched = true;
        }
        if (close == std::string::npos) break;
        char* end = nullptr;
        const long count = std::strtol(input.c_str() + open + 2, &end, 10);
        if (end != input.c_str() + bar) {
            out.append(input, at, open + 2 - at);
            at = open + 2;
            continue;
        }
        out.append(input, at, open - at);
        const std::string text = input.substr(bar + 1, close - bar - 1);
        for (long i = 0; i < std::min(count, kMaxRepeats) && out.size() < kMaxExpandedBytes &&
                         taken < kMaxExpansionSteps;
             ++i) {
            taken += 1 + text.size();
            for (size_t k = 0; k < text.size(); ++k) {
                if (text[k] == '$' && k + 1 < text.size() && (text[k + 1] == 'i' || text[k + 1] == 'j')) {
                    out += std::to_string(text[k + 1] == 'i' ? i : i - 1);
                    ++k;
                } else {
                    out += text[k];
                }
            }
        }
        at = close + 2;
    }
    out.append(input, at, std::string::npos);
    if (steps) *steps = taken;
    return out;
}

}  // namespace fuzz_support
