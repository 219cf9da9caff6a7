// seeds: extensions/fixtures/records
#include <cstdint>
#include <cstdio>
#include <string>

#include "extensions/assets-manager/UpdateRecord.h"
#include "tests/fuzz/FuzzSupport.h"

// The record of what an update fetched is read back at the next start from a
// disk that may have lost or torn any of it: reading, then adding a line
// after what was read, must take any bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz_support::writeScratch("input.journal", data, size);
    {
        mosaic::extension::UpdateRecord record(path);
        record.load();
        record.recordFile("a.txt", "0123456789abcdef0123456789abcdef");
        record.recordArchive("p.zip", "0123456789abcdef0123456789abcdef", {"x", "d/"});
    }
    mosaic::extension::UpdateRecord again(path);
    again.load();
    if (!again.fileMd5("a.txt") || !again.archive("p.zip")) __builtin_trap();
    std::remove(path.c_str());
    return 0;
}
