#pragma once

#include <cstdint>
#include <vector>

namespace mosaic {
namespace bench {

// The sprites' motion of the bunnymark in C++, for the bare GL loop: the same
// rules as the script's (bunnymark.js), from the same fixed seed.
class BunnyWorld {
public:
    BunnyWorld(int count, float width, float height);
    void step();
    int count() const { return static_cast<int>(_x.size()); }
    float x(int i) const { return _x[i]; }
    float y(int i) const { return _y[i]; }

private:
    double random();

    float _width;
    float _height;
    uint32_t _seed = 12345;
    std::vector<float> _x, _y, _vx, _vy;
};

// An RGBA8 picture of size × size: a disc with a soft edge, premultiplied.
std::vector<uint8_t> makeBunnyPixels(int size);

}  // namespace bench
}  // namespace mosaic
