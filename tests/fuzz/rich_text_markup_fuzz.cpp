// seeds: fixtures/richtext
// Feeds any bytes to the rich-text markup reader: it must build elements or
// refuse the markup, never crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/Director.h"
#include "engine/ui/RichText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 16)) return 0;
    mosaic::Director::getInstance();
    mosaic::ui::RichText::createWithXML(std::string(reinterpret_cast<const char*>(data), size));
    mosaic::PoolManager::getInstance()->getCurrentPool()->clear();
    return 0;
}
