#pragma once

// Shared by the skeletal-animation tests: the arm fixture, an atlas built in
// memory (no page textures, so readers and poses run without GL), and the
// arm's files written out with a page image for the GL tests.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/editor-support/skeletal/skeletal-mosaic.h"
#include "engine/platform/Image.h"

namespace mosaic {
namespace skeletal_test {

inline std::string fixturePath(const std::string& name) { return std::string(MOSAIC_FIXTURES_DIR) + "/skeletal/" + name; }

inline std::string readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void writeWhole(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string armJson() { return readWhole(fixturePath("arm.json")); }

// Replaces the first occurrence of `from`; the test fails when it is missing.
inline std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << "fixture text not found: " << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

inline char* heapText(const char* text) {
    char* copy = static_cast<char*>(std::malloc(std::strlen(text) + 1));
    std::strcpy(copy, text);
    return copy;
}

// An atlas of one 64 x 64 page without texture whose regions are the arm's
// (and any extra names), each 32 x 16 at the origin.
inline spAtlas* memoryAtlas(const std::vector<std::string>& extra = {}) {
    auto* atlas = static_cast<spAtlas*>(std::calloc(1, sizeof(spAtlas)));
    auto* page = static_cast<spAtlasPage*>(std::calloc(1, sizeof(spAtlasPage)));
    page->atlas = atlas;
    page->name = heapText("memory.png");
    page->width = 64;
    page->height = 64;
    atlas->pages = page;
    std::vector<std::string> names = {"upper", "lower", "hand"};
    names.insert(names.end(), extra.begin(), extra.end());
    spAtlasRegion* last = nullptr;
    for (const std::string& name : names) {
        auto* region = static_cast<spAtlasRegion*>(std::calloc(1, sizeof(spAtlasRegion)));
        region->name = heapText(name.c_str());
        region->width = region->originalWidth = 32;
        region->height = region->originalHeight = 16;
        region->uMax = 0.5f;
        region->vMax = 0.25f;
        region->page = page;
        if (last)
            last->next = region;
        else
            atlas->regions = region;
        last = region;
    }
    return atlas;
}

// Reads skeleton JSON against a memory atlas; disposes everything it made.
class JsonRead {
public:
    explicit JsonRead(const std::string& text, float scale = 1, const std::vector<std::string>& extraRegions = {})
        : atlas(memoryAtlas(extraRegions)), json(spSkeletonJson_create(atlas)) {
        json->scale = scale;
        data = spSkeletonJson_readSkeletonData(json, text.c_str());
    }
    ~JsonRead() {
        spSkeletonData_dispose(data);
        spSkeletonJson_dispose(json);
        spAtlas_dispose(atlas);
    }
    JsonRead(const JsonRead&) = delete;
    JsonRead& operator=(const JsonRead&) = delete;
    std::string error() const { return json->error ? json->error : ""; }

    spAtlas* atlas;
    spSkeletonJson* json;
    spSkeletonData* data = nullptr;
};

// A posed skeleton of data the caller keeps.
struct Posed {
    explicit Posed(spSkeletonData* data) : skeleton(spSkeleton_create(data)) {}
    ~Posed() { spSkeleton_dispose(skeleton); }
    Posed(const Posed&) = delete;
    Posed& operator=(const Posed&) = delete;
    spSkeleton* skeleton;
};

// Writes a solid RGBA PNG; regions of the arm page get colours of their own
// (upper red, lower green, hand blue, the rest black and clear).
inline bool writeArmPage(const std::string& path) {
    const int size = 64;
    std::vector<unsigned char> pixels(size_t(size * size * 4), 0);
    auto fill = [&](int x0, int y0, int w, int h, unsigned char r, unsigned char g, unsigned char b) {
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) {
                unsigned char* p = &pixels[size_t((y * size + x) * 4)];
                p[0] = r, p[1] = g, p[2] = b, p[3] = 255;
            }
    };
    fill(0, 0, 32, 16, 255, 0, 0);
    fill(32, 0, 32, 16, 0, 255, 0);
    fill(0, 32, 16, 16, 0, 0, 255);
    auto* image = new Image();
    const bool ok = image->initWithRawData(pixels.data(), ssize_t(pixels.size()), size, size, 8) &&
                    image->saveToFile(path, false);
    image->release();
    return ok;
}

// A grey opaque PNG of the given size.
inline bool writeGreyPng(const std::string& path, int width, int height) {
    std::vector<unsigned char> pixels(size_t(width * height * 4), 128);
    auto* image = new Image();
    const bool ok = image->initWithRawData(pixels.data(), ssize_t(pixels.size()), width, height, 8) &&
                    image->saveToFile(path, false);
    image->release();
    return ok;
}

inline std::string scratchFolder(const std::string& name) {
    const std::string dir = std::string(MOSAIC_TEST_TMP_DIR) + "/" + name + "/";
    const std::string make = "mkdir -p '" + dir + "'";
    EXPECT_EQ(std::system(make.c_str()), 0);
    return dir;
}

// The arm's atlas, page and (possibly edited) skeleton text in a scratch
// folder of their own; answers the folder, ending in "/".
inline std::string writeArmFiles(const std::string& folderName, const std::string& json) {
    const std::string dir = scratchFolder(folderName);
    writeWhole(dir + "arm.atlas", readWhole(fixturePath("arm.atlas")));
    writeWhole(dir + "arm.json", json);
    EXPECT_TRUE(writeArmPage(dir + "arm.png"));
    return dir;
}

}  // namespace skeletal_test
}  // namespace mosaic
