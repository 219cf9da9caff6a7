// seeds: extensions/fixtures/records
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "extensions/assets-manager/UpdateRecord.h"
#include "tests/fuzz/FuzzSupport.h"

// The record of what an update fetched is read back at the next start from a
// disk that may have lost or torn any of it: reading (within a bound the
// input's first byte chooses), then adding a line after what was read, must
// take any bytes, and no path that leads out is ever read back.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz_support::writeScratch("input.journal", data, size);
    const size_t bound = size > 0 && data[0] % 2 ? size / 2 : SIZE_MAX;
    {
        mosaic::extension::UpdateRecord record(path);
        record.load(bound);
        record.recordFile("../out.txt", "0123456789abcdef0123456789abcdef");
        record.recordFile("a.txt", "0123456789abcdef0123456789abcdef");
        record.recordArchive("p.zip", "0123456789abcdef0123456789abcdef", {"x", "d/"});
    }
    mosaic::extension::UpdateRecord again(path);
    again.load();
    if (!again.fileMd5("a.txt") || !again.archive("p.zip") || again.fileMd5("../out.txt")) __builtin_trap();
    if (again.archive("p.zip")->entries.size() != 2) __builtin_trap();
    std::remove(path.c_str());
    return 0;
}
