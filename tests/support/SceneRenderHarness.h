#pragma once

// Draws scenes through the real director into a headless GL view and reads
// the frame back, for tests that check what a person would see.
//
//   testing::SceneRenderHarness harness(64, 64);
//   MOSAIC_REQUIRE_SCENE_GL(harness);
//   harness.run(scene);               // runWithScene + two frames
//   EXPECT_EQ(harness.pixel(10, 10), (testing::Rgba{255, 0, 0, 255}));
//
// pixel() takes scene-style coordinates: x from the left, y from the bottom.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <ostream>
#include <vector>

#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/Director.h"
#include "engine/platform/linux/GLViewImpl.h"
#include "engine/scene/Scene.h"
#include "support/GLAvailability.h"

namespace mosaic {
namespace testing {

using Rgba = std::array<uint8_t, 4>;

inline std::ostream& operator<<(std::ostream& out, const Rgba& c) {
    return out << "rgba(" << int(c[0]) << ", " << int(c[1]) << ", " << int(c[2]) << ", " << int(c[3]) << ")";
}

class SceneRenderHarness {
public:
    explicit SceneRenderHarness(int width = 64, int height = 64) : _width(width), _height(height) {
        _view = GLViewImpl::createHeadless("scene-test", Size(float(width), float(height)));
        if (!_view) return;
        _view->retain();
        Director* director = Director::getInstance();
        director->setOpenGLView(_view);
        director->setClearColor(Color4F(0.0f, 0.0f, 0.0f, 1.0f));
        director->setDisplayStats(false);
    }

    ~SceneRenderHarness() {
        if (_view) {
            Director* director = Director::peekInstance();
            if (director) {
                director->end();
                director->mainLoop();  // runs the purge that end() requested
            }
            safeRelease(_view);
        }
        PoolManager::getInstance()->getCurrentPool()->clear();
    }

    SceneRenderHarness(const SceneRenderHarness&) = delete;
    SceneRenderHarness& operator=(const SceneRenderHarness&) = delete;

    bool ok() const { return _view != nullptr; }
    Director* director() const { return Director::getInstance(); }
    GLViewImpl* view() const { return _view; }
    int width() const { return _width; }
    int height() const { return _height; }

    // Shows the scene (first run or replacement) and draws `frames` frames.
    void run(Scene* scene, int frames = 2) {
        Director* d = director();
        if (d->getRunningScene())
            d->replaceScene(scene);
        else
            d->runWithScene(scene);
        step(frames);
    }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) director()->mainLoop();
        _pixels = _view->readPixels();
    }

    // The colour at (x, y), y counted from the bottom row.
    Rgba pixel(int x, int y) const {
        Rgba out{0, 0, 0, 0};
        if (x < 0 || y < 0 || x >= _width || y >= _height || _pixels.size() < size_t(_width * _height * 4))
            return out;
        const size_t row = size_t(_height - 1 - y);  // readPixels gives the top row first
        const size_t at = (row * size_t(_width) + size_t(x)) * 4;
        for (int i = 0; i < 4; ++i) out[i] = _pixels[at + i];
        return out;
    }

    const std::vector<uint8_t>& pixels() const { return _pixels; }

private:
    GLViewImpl* _view = nullptr;
    int _width;
    int _height;
    std::vector<uint8_t> _pixels;
};

#define MOSAIC_REQUIRE_SCENE_GL(harness) \
    if (!(harness).ok()) MOSAIC_GL_UNAVAILABLE() << "no headless GL on this machine"

}  // namespace testing
}  // namespace mosaic
