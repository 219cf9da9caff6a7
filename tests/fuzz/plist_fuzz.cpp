// seeds: fixtures/plist
// Binary and XML property lists, and writing back what was read.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/foundation/Value.h"
#include "engine/platform/PropertyList.h"
#include "tests/fuzz/FuzzSupport.h"

static const bool plistFuzzQuiet = fuzz_support::silenceStandardOutput();

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    mosaic::Value value;
    if (!mosaic::PropertyList::parse(data, size, &value)) return 0;
    const mosaic::Value::Type type = value.getType();
    if (type == mosaic::Value::Type::MAP || type == mosaic::Value::Type::VECTOR) {
        std::string xml;
        if (mosaic::PropertyList::toXml(value, &xml)) {
            mosaic::Value again;
            // What the engine wrote it must read back.
            if (!mosaic::PropertyList::parse(reinterpret_cast<const unsigned char*>(xml.data()), xml.size(), &again))
                __builtin_trap();
        }
    }
    return 0;
}
