// seeds: fixtures/compressed
// zlib and gzip streams, and the CCZ container.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/foundation/ZipUtils.h"
#include "tests/fuzz/FuzzSupport.h"

// Runs the same bytes through the zlib/gzip inflater and then the CCZ one, trapping when a result
// contradicts its output pointer and reading the last byte of each output to test the reported
// length.
static const bool inflateFuzzQuiet = fuzz_support::silenceStandardOutput();

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    unsigned char* out = nullptr;
    const ssize_t inflated = mosaic::ZipUtils::inflateMemoryWithHint(data, ssize_t(size), &out, 256);
    if ((inflated > 0) != (out != nullptr)) __builtin_trap();
    if (out) {
        volatile unsigned char sink = out[inflated - 1];
        (void)sink;
    }
    std::free(out);

    // The freed pointer must be cleared, or a failed call that left it alone would trip the check
    // below.
    out = nullptr;
    const int ccz = mosaic::ZipUtils::inflateCCZBuffer(data, ssize_t(size), &out);
    if (ccz < 0 && out != nullptr) __builtin_trap();
    if (out && ccz > 0) {
        volatile unsigned char sink = out[ccz - 1];
        (void)sink;
    }
    std::free(out);
    return 0;
}
