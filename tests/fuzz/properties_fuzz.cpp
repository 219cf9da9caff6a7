// seeds: fixtures/properties
// Property files (.material and the files scripts open): blocks, variables
// and inheritance, then every value read through the typed getters.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/foundation/Properties.h"
#include "engine/foundation/Vec4.h"
#include "tests/fuzz/FuzzSupport.h"

static const bool propertiesFuzzQuiet = fuzz_support::silenceStandardOutput();

namespace {

void propertiesFuzzWalk(mosaic::Properties* block, int depth) {
    if (depth > mosaic::Properties::kMaxNesting + 1) __builtin_trap();
    while (const char* name = block->getNextProperty()) {
        mosaic::Vec4 v;
        block->getType();
        block->getVec4(name, &v);
        block->getColor(name, &v);
        block->getString();
    }
    while (mosaic::Properties* child = block->getNextNamespace()) propertiesFuzzWalk(child, depth + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz_support::writeScratch("input.properties", data, size);
    std::unique_ptr<mosaic::Properties> root(mosaic::Properties::createNonRefCounted(path));
    if (root) propertiesFuzzWalk(root.get(), 0);
    return 0;
}
