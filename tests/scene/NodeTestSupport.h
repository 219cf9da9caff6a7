#pragma once

// Helpers for the node tests: PNG files written at test time, a fixture that
// draws through the real director into a headless view and leaves no GL
// objects of its context behind for the next test.

#include <gtest/gtest.h>
#include <zlib.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "engine/foundation/Director.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/scene/DrawingPrimitives.h"
#include "engine/scene/Node.h"
#include "support/SceneRenderHarness.h"

namespace mosaic {
namespace testing {

using NodeTestPixel = std::array<uint8_t, 4>;

// Writes a PNG of 8-bit RGBA (channels 4) or RGB (channels 3) pixels; the
// function gives the colour of (x, y), y counted from the top row.
inline bool nodeTestWritePng(const std::string& path, int width, int height, int channels,
                             const std::function<NodeTestPixel(int, int)>& pixel) {
    std::vector<unsigned char> raw;
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);  // filter: none
        for (int x = 0; x < width; ++x) {
            const NodeTestPixel p = pixel(x, y);
            for (int c = 0; c < channels; ++c) raw.push_back(p[c]);
        }
    }
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<unsigned char> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK) return false;
    packed.resize(packedSize);

    std::vector<unsigned char> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    auto be32 = [](std::vector<unsigned char>& v, uint32_t n) {
        for (int shift = 24; shift >= 0; shift -= 8) v.push_back(static_cast<unsigned char>(n >> shift));
    };
    auto chunk = [&](const char* type, const std::vector<unsigned char>& data) {
        be32(out, static_cast<uint32_t>(data.size()));
        std::vector<unsigned char> body(type, type + 4);
        body.insert(body.end(), data.begin(), data.end());
        out.insert(out.end(), body.begin(), body.end());
        be32(out, static_cast<uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
    };
    std::vector<unsigned char> header;
    be32(header, static_cast<uint32_t>(width));
    be32(header, static_cast<uint32_t>(height));
    header.push_back(8);                          // bit depth
    header.push_back(channels == 4 ? 6 : 2);      // colour type: RGBA or RGB
    header.push_back(0);
    header.push_back(0);
    header.push_back(0);
    chunk("IHDR", header);
    chunk("IDAT", packed);
    chunk("IEND", {});

    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool ok = std::fwrite(out.data(), 1, out.size(), file) == out.size();
    return std::fclose(file) == 0 && ok;
}

// The scratch folder of the node tests, created on first use.
inline std::string nodeTestTmpPath(const std::string& name) {
    const std::string dir = std::string(MOSAIC_TEST_TMP_DIR) + "/scene-node";
    ::mkdir(MOSAIC_TEST_TMP_DIR, 0755);
    ::mkdir(dir.c_str(), 0755);
    return dir + "/" + name;
}

// Draws scenes through the director into a 64x64 headless view.
class NodeRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Programs compiled on an earlier test's context are of no use on ours.
        forgetPrograms();
        harness = std::make_unique<SceneRenderHarness>(64, 64);
    }
    void TearDown() override {
        harness.reset();
        forgetPrograms();
    }
    static void forgetPrograms() {
        primitives::free();
        GLProgramStateCache::destroyInstance();
        GLProgramCache::destroyInstance();
    }
    // The window pixel under a point of a node's space.
    Rgba pixelAt(const Node* node, const Vec2& local) const {
        const Vec2 world = node->convertToWorldSpace(local);
        return harness->pixel(static_cast<int>(std::floor(world.x)), static_cast<int>(std::floor(world.y)));
    }
    std::unique_ptr<SceneRenderHarness> harness;
};

#define MOSAIC_REQUIRE_NODE_GL() \
    if (!harness || !harness->ok()) MOSAIC_GL_UNAVAILABLE() << "no headless GL on this machine"

}  // namespace testing
}  // namespace mosaic
