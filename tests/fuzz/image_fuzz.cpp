// seeds: fixtures/images
// Every image decoder: the format is recognised from the bytes (PNG, JPEG,
// TIFF, WebP, TGA, PVR, ETC, S3TC, ATITC, gzip- or CCZ-wrapped), compressed
// textures decoded in software.
#include <cstddef>
#include <cstdint>

#include "engine/platform/Image.h"
#include "tests/fuzz/FuzzSupport.h"

static const bool imageFuzzQuiet = fuzz_support::silenceStandardOutput();

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    mosaic::Image image;
    if (image.initWithImageData(data, ssize_t(size))) {
        // What a decode hands on must be as large as it says.
        const unsigned char* pixels = image.getData();
        volatile unsigned char sink = 0;
        if (pixels && image.getDataLen() > 0) sink = pixels[0] ^ pixels[image.getDataLen() - 1];
        (void)sink;
    }
    return 0;
}
