// seeds: network/fixtures/json
// Weighs a JSON answer the way a script's `response` does before parsing
// it: any bytes. The counts are bounded by the text (each counted byte is
// one bracket, comma or quote, each letter at most two bytes), so the weight
// never overflows and the depth is never more than the brackets that open.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/network/ResponseBody.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto* text = reinterpret_cast<const char*>(data);
    const mosaic::network::JsonWeight weight = mosaic::network::weighJson(text, size);
    if (weight.depth > weight.containers || weight.containers > size || weight.values > size + 1)
        std::abort();
    // Objects are among the containers; each string or name takes two quotes
    // and at most two bytes a byte between them.
    if (weight.objects > weight.containers || 2 * (weight.strings + weight.keys) > size + 1 ||
        weight.characterBytes > 2 * size)
        std::abort();
    (void)weight.bytes();
    // Weighed against a line and a depth the text passes, it is read no
    // further than whole, and no deeper.
    const mosaic::network::JsonWeight part =
        mosaic::network::weighJson(text, size, weight.bytes() / 2, weight.depth / 2);
    if (weight.weighedBytes != size || part.weighedBytes > size || part.depth > weight.depth)
        std::abort();
    return 0;
}
