// seeds: fixtures/studio/ui-binary
// Feeds any bytes to the UI file reader as a binary (.csb) UI file: it must
// build a widget tree or refuse the file, never crash, and finish in bounded
// time (children offsets may point anywhere, even back at an ancestor).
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
    const std::string path = fuzz_support::writeScratch("ui.csb", data, size);
    mosaic::studio::GUIReader::getInstance()->widgetFromBinaryFile(path.c_str());
    fuzz_support::endFrame();
    return 0;
}
