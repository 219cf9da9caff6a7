/*
 * Moves the bunnymark's sprites under gravity inside a box with y pointing up, and paints their
 * picture. Start values and bounces draw from one seeded generator, so equal arguments give the
 * same motion, and adding, dropping or reordering a draw changes everything after it.
 */
#include "benchmarks/frame/BunnyWorld.h"

#include <cmath>

namespace mosaic {
namespace bench {

BunnyWorld::BunnyWorld(int count, float width, float height) : _width(width), _height(height) {
    _x.resize(count);
    _y.resize(count);
    _vx.resize(count);
    _vy.resize(count);
    for (int i = 0; i < count; ++i) {
        _x[i] = static_cast<float>(random() * width);
        // Starts in the upper half: 300 to 600 for a height of 600.
        _y[i] = static_cast<float>(height - random() * height * 0.5);
        _vx[i] = static_cast<float>(random() * 10 - 5);
        _vy[i] = static_cast<float>(random() * 10 - 5);
    }
}

double BunnyWorld::random() {
    // Unsigned overflow wraps harmlessly, as the mask keeps only the low 31 bits. The result runs
    // from 0 to 1, both included.
    _seed = (_seed * 1103515245u + 12345u) & 0x7fffffffu;
    return static_cast<double>(_seed) / 0x7fffffff;
}

void BunnyWorld::step() {
    const float gravity = 0.5f;
    for (int i = 0; i < count(); ++i) {
        float x = _x[i] + _vx[i];
        float y = _y[i] + _vy[i];
        float vy = _vy[i] - gravity;
        if (x > _width) {
            x = _width;
            _vx[i] = -_vx[i];
        } else if (x < 0) {
            x = 0;
            _vx[i] = -_vx[i];
        }
        if (y < 0) {
            y = 0;
            // A fall at -10 is -10.5 after gravity and rebounds at 8.925.
            vy = -vy * 0.85f;
            if (random() > 0.5) vy += static_cast<float>(random() * 6);
        } else if (y > _height) {
            y = _height;
            vy = 0;
        }
        _x[i] = x;
        _y[i] = y;
        _vy[i] = vy;
    }
}

std::vector<uint8_t> makeBunnyPixels(int size) {
    std::vector<uint8_t> pixels(static_cast<size_t>(size) * size * 4);
    const float r = size * 0.5f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float dx = x + 0.5f - r;
            const float dy = y + 0.5f - r;
            // Coverage fades over one pixel: at size 32, alpha is 1 up to distance 15.5, 0.5 at 16
            // and 0 from 16.5.
            float a = r - std::sqrt(dx * dx + dy * dy) + 0.5f;
            a = a < 0 ? 0 : (a > 1 ? 1 : a);
            uint8_t* p = &pixels[(static_cast<size_t>(y) * size + x) * 4];
            p[0] = static_cast<uint8_t>(230 * a);
            p[1] = static_cast<uint8_t>(200 * a * (0.5f + 0.5f * y / size));
            p[2] = static_cast<uint8_t>(120 * a);
            p[3] = static_cast<uint8_t>(255 * a);
        }
    }
    return pixels;
}

}  // namespace bench
}  // namespace mosaic
