// seeds: fixtures/skeletal
// Feeds any bytes to the texture atlas reader. Pages load a real image
// (written once to the scratch folder) through a headless GL view, so the
// region lines behind the page header are reached too.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "engine/editor-support/skeletal/Atlas.h"
#include "engine/foundation/Director.h"
#include "engine/platform/linux/GLViewImpl.h"

namespace {

// Every page name the seeds use, as a small image.
bool preparePages() {
    fuzz_support::silenceStandardOutput();
    if (mosaic::GLViewImpl* view = mosaic::GLViewImpl::createHeadless("fuzz", mosaic::Size(16, 16)))
        mosaic::Director::getInstance()->setOpenGLView(view);
    fuzz_support::writeScratchPictures({"arm.png", "page.png"});
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = preparePages();
    (void)ready;
    spAtlas* atlas = spAtlas_create(reinterpret_cast<const char*>(data), int(size),
                                    fuzz_support::scratchFolder().c_str(), nullptr);
    if (atlas)
        for (spAtlasRegion* region = atlas->regions; region; region = region->next)
            (void)spAtlas_findRegion(atlas, region->name);
    spAtlas_dispose(atlas);
    fuzz_support::endFrame();
    return 0;
}
