// seeds: fixtures/utf8
// Cuts UTF-8 text the way scripts can ask for: any bytes, any start and
// length. The result must be a byte range of the input, never read past it.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/ui/Helper.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    // The first two bytes choose the start and the length (0xFF: to the end).
    const std::size_t start = data[0];
    const std::size_t length = data[1] == 0xFF ? std::string::npos : data[1];
    const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
    const std::string cut = mosaic::ui::Helper::getSubStringOfUTF8String(text, start, length);
    if (cut.size() > text.size() || (!cut.empty() && text.find(cut) == std::string::npos)) __builtin_trap();
    return 0;
}
