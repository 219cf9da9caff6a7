// seeds: fixtures/studio/components
// Feeds any bytes to the studio component descriptions and the attribute
// component's document: the first byte picks the form ('J' JSON, anything
// else the binary container). The description is read for every component
// layout, and the bytes are parsed as an attribute file and queried. No file
// a description names is opened: the reading of the entries is what is fed.
#include <cstddef>
#include <cstdint>
#include <string>

#include <rapidjson/document.h>

#include "engine/editor-support/studio/ComAttribute.h"
#include "engine/editor-support/studio/ComponentDescription.h"
#include "engine/editor-support/studio/StudioBinaryLoader.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = fuzz_support::silenceStandardOutput();
    (void)quiet;
    if (size < 1 || size > (1u << 16)) return 0;
    mosaic::studio::ComponentReadRecord record;
    rapidjson::Document document;
    mosaic::studio::StudioBinaryLoader loader;
    if (data[0] == 'J') {
        document.Parse(reinterpret_cast<const char*>(data + 1), size - 1);
        if (!document.HasParseError()) record.json = &document;
    } else if (loader.readBinaryBuffer(data + 1, size - 1)) {
        record.binaryNode = loader.getRootNode();
        record.binaryLoader = &loader;
    }
    for (int position : {mosaic::studio::ComponentDescription::kFileDataPosition,
                         mosaic::studio::ComponentDescription::kAttributeFileDataPosition}) {
        mosaic::studio::ComponentDescription description;
        description.read(&record, position);
    }
    if (data[0] == 'J') {
        const std::string path = fuzz_support::writeScratch("attribute.json", data + 1, size - 1);
        mosaic::studio::ComAttribute* attribute = mosaic::studio::ComAttribute::create();
        attribute->parse(path);
        for (const char* key : {"hp", "speed", "boss", "title", "nothing"}) {
            attribute->getInt(key, 1);
            attribute->getFloat(key, 1.0f);
            attribute->getBool(key, true);
            attribute->getString(key, "x");
        }
    }
    fuzz_support::endFrame();
    return 0;
}
