/*
 * Gives texture tests a GL context of their own and builds their PNG fixtures in memory with zlib.
 * The fixture class creates the context first, resets and probes the engine state that depends on
 * it, and takes everything down in the reverse sense, with the context going last. The free
 * functions form a chain: a pixel buffer is encoded into PNG chunks, and the result is written to
 * the scratch folder under a given name. A derived fixture must call the base SetUp before its own
 * work and the base TearDown after it.
 */
#pragma once
// Shared set-up of the texture tests: a current headless GL context with the
// configuration probed from it and a fresh GL state cache; on the way out the
// director (and its texture cache), the program caches and the autoreleased
// objects go while the context is still current. Also a small PNG writer for
// fixtures made at test time.

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/Configuration.h"
#include "engine/foundation/Director.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/Texture2D.h"
#include "support/HeadlessGLContext.h"

namespace mosaic {
namespace testing {

class TexturesGLTest : public ::testing::Test {
protected:
    void SetUp() override {
        gl = std::make_unique<HeadlessGLContext>();
        if (!gl->ok()) MOSAIC_GL_UNAVAILABLE() << "no headless GL: " << gl->error();
        // GL state remembered from an earlier test's context does not hold for this new one, so it
        // is dropped before any GL work.
        GL::invalidateStateCache();
        Configuration::getInstance()->gatherGPUInfo();
        // The default format is shared by all textures, so it is saved here and put back in
        // TearDown.
        savedDefaultFormat = Texture2D::getDefaultAlphaPixelFormat();
        Texture2D::setDefaultAlphaPixelFormat(Texture2D::PixelFormat::RGBA8888);
    }

    void TearDown() override {
        if (!gl) return;
        Texture2D::setDefaultAlphaPixelFormat(savedDefaultFormat);
        // Peeking avoids creating a director just to end it when the test never used one.
        if (Director* director = Director::peekInstance()) {
            director->end();
            director->mainLoop();
        }
        // Comes after the director, so that objects autoreleased while it shut down go as well,
        // and before the context is reset.
        PoolManager::getInstance()->getCurrentPool()->clear();
        GLProgramStateCache::destroyInstance();
        GLProgramCache::destroyInstance();
        Configuration::destroyInstance();
        GL::invalidateStateCache();
        gl.reset();
    }

    std::unique_ptr<HeadlessGLContext> gl;
    Texture2D::PixelFormat savedDefaultFormat = Texture2D::PixelFormat::AUTO;
};

// Appends one chunk: big-endian length, four-letter type, data, then the checksum. The length
// counts the data alone, so a 13-byte header gives 00 00 00 0D.
inline void texturesPngChunk(std::string& png, const char* type, const std::string& data) {
    const uint32_t length = static_cast<uint32_t>(data.size());
    const unsigned char len[4] = {static_cast<unsigned char>(length >> 24), static_cast<unsigned char>(length >> 16),
                                  static_cast<unsigned char>(length >> 8), static_cast<unsigned char>(length)};
    png.append(reinterpret_cast<const char*>(len), 4);
    std::string body = std::string(type, 4) + data;
    png += body;
    // The checksum covers the type and the data but not the length, which is why those two are
    // joined in body first.
    const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
    const unsigned char c[4] = {static_cast<unsigned char>(crc >> 24), static_cast<unsigned char>(crc >> 16),
                                static_cast<unsigned char>(crc >> 8), static_cast<unsigned char>(crc)};
    png.append(reinterpret_cast<const char*>(c), 4);
}

// PNG colour types: 0 grey, 2 RGB, 4 grey + alpha, 6 RGBA; 8 bits per channel.
inline std::string texturesEncodePng(int width, int height, int colorType, const std::vector<unsigned char>& pixels) {
    const int channels = colorType == 0 ? 1 : colorType == 2 ? 3 : colorType == 4 ? 2 : 4;
    std::string raw;
    for (int y = 0; y < height; ++y) {
        raw.push_back('\0');  // filter: none
        // Each row is its filter byte followed by its pixels, so a 2x2 RGBA image gives 2 x (1 +
        // 8) = 18 raw bytes.
        raw.append(reinterpret_cast<const char*>(pixels.data()) + static_cast<size_t>(y) * width * channels,
                   static_cast<size_t>(width) * channels);
    }
    // This is an upper bound for the buffer. compress() overwrites it with the real size, and the
    // string is then cut to that.
    uLongf packedLen = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedLen, '\0');
    compress(reinterpret_cast<Bytef*>(&packed[0]), &packedLen, reinterpret_cast<const Bytef*>(raw.data()),
             static_cast<uLong>(raw.size()));
    packed.resize(packedLen);

    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string ihdr;
    // Writes the highest byte first, as PNG requires: 256 becomes 0, 0, 1, 0.
    auto be32 = [&ihdr](uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) ihdr.push_back(static_cast<char>((v >> shift) & 0xFF));
    };
    be32(static_cast<uint32_t>(width));
    be32(static_cast<uint32_t>(height));
    ihdr.push_back(8);
    ihdr.push_back(static_cast<char>(colorType));
    // The three zeros are the compression method, the filter method and no interlacing. They bring
    // the header to its 13 bytes.
    ihdr.push_back(0);
    ihdr.push_back(0);
    ihdr.push_back(0);
    texturesPngChunk(png, "IHDR", ihdr);
    texturesPngChunk(png, "IDAT", packed);
    texturesPngChunk(png, "IEND", "");
    return png;
}

// Writes a PNG into the scratch folder and returns its full path.
inline std::string texturesWritePng(const std::string& name, int width, int height, int colorType,
                                    const std::vector<unsigned char>& pixels) {
    const std::string path = std::string(MOSAIC_TEST_TMP_DIR) + "/" + name;
    // Replaces any older file of that name. The stream closes on return, so the caller can read
    // the file at once.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const std::string png = texturesEncodePng(width, height, colorType, pixels);
    out.write(png.data(), static_cast<std::streamsize>(png.size()));
    return path;
}

// A solid RGBA image of the given size.
inline std::vector<unsigned char> texturesSolidRGBA(int width, int height, unsigned char r, unsigned char g,
                                                    unsigned char b, unsigned char a) {
    std::vector<unsigned char> pixels;
    pixels.reserve(static_cast<size_t>(width) * height * 4);
    for (int i = 0; i < width * height; ++i) {
        pixels.push_back(r);
        pixels.push_back(g);
        pixels.push_back(b);
        pixels.push_back(a);
    }
    return pixels;
}

}  // namespace testing
}  // namespace mosaic
