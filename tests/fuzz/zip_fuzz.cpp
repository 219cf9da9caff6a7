// seeds: fixtures/zip
// Entries of ZIP archives, deflated and stored.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/foundation/ZipUtils.h"
#include "tests/fuzz/FuzzSupport.h"

// Initialised at program start, before the first input runs.
static const bool zipFuzzQuiet = fuzz_support::silenceStandardOutput();

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz_support::writeScratch("input.zip", data, size);
    for (const char* entry : {"entry.txt", "stored.bin"}) {
        ssize_t length = 0;
        unsigned char* bytes = mosaic::ZipUtils::getFileDataFromZip(path, entry, &length);
        // Null and zero length must go together, so an empty entry has to come back as null too.
        if ((bytes == nullptr) != (length == 0)) __builtin_trap();
        if (bytes) {
            // Touches the last byte claimed, bytes[4] for a length of 5, so a sanitizer can catch
            // an overstated length.
            volatile unsigned char sink = bytes[length - 1];
            (void)sink;
        }
        std::free(bytes);
    }
    return 0;
}
