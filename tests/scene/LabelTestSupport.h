#pragma once

// Fixtures for the label and font tests: files written at test time (BMFont
// text and binary descriptions, page images) and a char-map texture of plain
// white cells, so that layouts have fixed, known metrics.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "engine/foundation/Director.h"
#include "engine/platform/Image.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"

namespace mosaic {
namespace testing {

inline std::string labelTestPath(const std::string& name) { return std::string(MOSAIC_TEST_TMP_DIR) + "/" + name; }

inline void labelTestWriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// An RGBA PNG of the given size, every pixel `rgba`.
inline bool labelTestWritePng(const std::string& path, int width, int height, uint32_t rgba = 0xFFFFFFFFu) {
    std::vector<unsigned char> pixels(size_t(width) * height * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = static_cast<unsigned char>(rgba >> 24);
        pixels[i + 1] = static_cast<unsigned char>(rgba >> 16);
        pixels[i + 2] = static_cast<unsigned char>(rgba >> 8);
        pixels[i + 3] = static_cast<unsigned char>(rgba);
    }
    Image* image = new Image();
    const bool ok = image->initWithRawData(pixels.data(), static_cast<ssize_t>(pixels.size()), width, height, 8) &&
                    image->saveToFile(path, false);
    image->release();
    return ok;
}

// A texture of 16 x 6 white cells of 10 x 10 pixels, for a char map whose
// characters all advance 10 and are 10 high.
inline Texture2D* labelTestGridTexture(const std::string& key = "labels-test-grid") {
    TextureCache* cache = Director::getInstance()->getTextureCache();
    if (Texture2D* existing = cache->getTextureForKey(key)) return existing;
    std::vector<unsigned char> pixels(160 * 60 * 4, 0xFF);
    Image* image = new Image();
    Texture2D* texture = nullptr;
    if (image->initWithRawData(pixels.data(), static_cast<ssize_t>(pixels.size()), 160, 60, 8))
        texture = cache->addImage(image, key);
    image->release();
    return texture;
}

// A text BMFont: characters ' ' and 'A'..'Z', 'a'..'z' in 8 x 10 cells of an
// all-white 256 x 64 page, each advancing 10, line height 10, size 10, a
// kerning pair A V of -2. Answers the ".fnt" path.
inline std::string labelTestWriteTextFnt(const std::string& name, bool withKerning = true) {
    const std::string page = name + ".png";
    labelTestWritePng(labelTestPath(page), 256, 64);
    std::string fnt = "info face=\"Grid\" size=10 bold=0 italic=0 padding=1,2,3,4 spacing=1,1\n"
                      "common lineHeight=10 base=8 scaleW=256 scaleH=64 pages=1 packed=0\n"
                      "page id=0 file=\"" + page + "\"\n"
                      "chars count=53\n";
    auto addChar = [&](int id, int index) {
        const int x = (index % 32) * 8;
        const int y = (index / 32) * 10;
        fnt += "char id=" + std::to_string(id) + " x=" + std::to_string(x) + " y=" + std::to_string(y) +
               " width=8 height=10 xoffset=0 yoffset=0 xadvance=10 page=0 chnl=15\n";
    };
    int index = 0;
    addChar(32, index++);
    for (int c = 'A'; c <= 'Z'; ++c) addChar(c, index++);
    for (int c = 'a'; c <= 'z'; ++c) addChar(c, index++);
    if (withKerning) {
        fnt += "kernings count=1\n";
        fnt += "kerning first=65 second=86 amount=-2\n";
    }
    const std::string path = labelTestPath(name + ".fnt");
    labelTestWriteFile(path, fnt);
    return path;
}

// Little-endian builders for binary BMFont files.
inline void labelTestPut16(std::string& out, int value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}
inline void labelTestPut32(std::string& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}
inline void labelTestBlock(std::string& out, int type, const std::string& payload) {
    out.push_back(static_cast<char>(type));
    labelTestPut32(out, static_cast<uint32_t>(payload.size()));
    out += payload;
}

}  // namespace testing
}  // namespace mosaic
