// seeds: fixtures/studio/ui
// Feeds any bytes to the UI file reader as a JSON UI file: it must build a
// widget tree or refuse the file, never crash, and finish in bounded time.
#include <cstddef>
#include <cstdint>

#include "engine/editor-support/studio/GUIReader.h"
#include "engine/foundation/Director.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = fuzz_support::silenceStandardOutput();
    (void)quiet;
    if (size > (1u << 16)) return 0;
    mosaic::Director::getInstance();
    const std::string path = fuzz_support::writeScratch("ui.json", data, size);
    mosaic::studio::GUIReader::getInstance()->widgetFromJsonFile(path.c_str());
    fuzz_support::endFrame();
    return 0;
}
