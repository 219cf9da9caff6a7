#include "engine/platform/PVRTCDecoder.h"

#include <algorithm>
#include <cstddef>

namespace mosaic {

namespace {

// One endpoint colour: 5-bit red, green, blue and 4-bit alpha.
struct PvrtcColour {
    int r, g, b, a;
};

struct PvrtcBlock {
    uint32_t modulation;
    PvrtcColour colourA;
    PvrtcColour colourB;
    bool modeFlag;
};

inline int pvrtcWiden4To5(int v) { return (v << 1) | (v >> 3); }

inline int pvrtcWiden3To5(int v) { return (v << 2) | (v >> 1); }

PvrtcColour pvrtcUnpackB(uint32_t c) {
    if (c & 0x8000) return {int((c >> 10) & 0x1F), int((c >> 5) & 0x1F), int(c & 0x1F), 0xF};
    return {pvrtcWiden4To5(int((c >> 8) & 0xF)), pvrtcWiden4To5(int((c >> 4) & 0xF)), pvrtcWiden4To5(int(c & 0xF)),
            int((c >> 12) & 7) << 1};
}

PvrtcColour pvrtcUnpackA(uint32_t c) {
    if (c & 0x8000)
        return {int((c >> 10) & 0x1F), int((c >> 5) & 0x1F), pvrtcWiden4To5(int((c >> 1) & 0xF)), 0xF};
    return {pvrtcWiden4To5(int((c >> 8) & 0xF)), pvrtcWiden4To5(int((c >> 4) & 0xF)),
            pvrtcWiden3To5(int((c >> 1) & 7)), int((c >> 12) & 7) << 1};
}

inline uint32_t pvrtcRead32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// Morton order: y's bits at even positions, x's at odd ones, as far as the
// smaller block count reaches; the larger coordinate's remaining bits above.
uint32_t pvrtcTwiddle(uint32_t x, uint32_t y, uint32_t countX, uint32_t countY) {
    const uint32_t minDimension = std::min(countX, countY);
    uint32_t rest = countY < countX ? x : y;
    uint32_t twiddled = 0;
    uint32_t shift = 0;
    for (uint32_t bit = 1; bit < minDimension; bit <<= 1, ++shift) {
        if (y & bit) twiddled |= 1u << (2 * shift);
        if (x & bit) twiddled |= 1u << (2 * shift + 1);
    }
    rest >>= shift;
    return twiddled | (rest << (2 * shift));
}

class PvrtcLevel {
public:
    PvrtcLevel(const uint8_t* data, int countX, int countY, bool twoBit)
        : _data(data), _countX(countX), _countY(countY), _blockWidth(twoBit ? 8 : 4), _twoBit(twoBit) {}

    int fullWidth() const { return _countX * _blockWidth; }
    int fullHeight() const { return _countY * 4; }
    int blockWidth() const { return _blockWidth; }

    // Block coordinates wrap at the texture edges.
    PvrtcBlock block(int bx, int by) const {
        bx = ((bx % _countX) + _countX) % _countX;
        by = ((by % _countY) + _countY) % _countY;
        const uint32_t index = pvrtcTwiddle(uint32_t(bx), uint32_t(by), uint32_t(_countX), uint32_t(_countY));
        PvrtcBlock b{};
        // Counts that are not powers of two twiddle past the end; such
        // blocks read as zero instead of beyond the level.
        if (index >= uint32_t(_countX) * uint32_t(_countY)) return b;
        const uint8_t* p = _data + std::size_t(index) * 8;
        b.modulation = pvrtcRead32(p);
        const uint32_t colour = pvrtcRead32(p + 4);
        b.colourA = pvrtcUnpackA(colour & 0xFFFF);
        b.colourB = pvrtcUnpackB(colour >> 16);
        b.modeFlag = (colour & 1) != 0;
        return b;
    }

    // The modulation weight (0..8) of a pixel, and whether it punches through.
    int modulation(int x, int y, bool* punchThrough) const {
        *punchThrough = false;
        const int w = fullWidth(), h = fullHeight();
        x = ((x % w) + w) % w;
        y = ((y % h) + h) % h;
        const PvrtcBlock b = block(x / _blockWidth, y / 4);
        const int lx = x % _blockWidth, ly = y % 4;
        if (!_twoBit) {
            const int index = int((b.modulation >> ((ly * 4 + lx) * 2)) & 3);
            if (b.modeFlag) {
                static const int punchValues[4] = {0, 4, 4, 8};
                *punchThrough = index == 2;
                return punchValues[index];
            }
            static const int values[4] = {0, 3, 5, 8};
            return values[index];
        }
        if (!b.modeFlag) return ((b.modulation >> (ly * 8 + lx)) & 1) ? 8 : 0;
        if (((lx + ly) & 1) == 0) return storedTwoBit(b.modulation, lx, ly);
        bool ignored = false;
        const int sum = modulation(x - 1, y, &ignored) + modulation(x + 1, y, &ignored) +
                        modulation(x, y - 1, &ignored) + modulation(x, y + 1, &ignored);
        return (sum + 2) / 4;
    }

private:
    // Interpolated 2 bpp blocks keep 2 bits for each pixel whose x + y is even,
    // in row order.
    static int storedTwoBit(uint32_t bits, int lx, int ly) {
        static const int values[4] = {0, 3, 5, 8};
        const int ordinal = (ly * 8 + lx) / 2;
        return values[(bits >> (ordinal * 2)) & 3];
    }

    const uint8_t* _data;
    int _countX, _countY, _blockWidth;
    bool _twoBit;
};

// Bilinear mix of the four endpoint colours around a pixel, widened to 8 bits.
void pvrtcInterpolate(const PvrtcColour& p, const PvrtcColour& q, const PvrtcColour& r, const PvrtcColour& s, int px,
                      int py, int blockWidth, bool twoBit, int out[4]) {
    const int wp = (blockWidth - px) * (4 - py), wq = px * (4 - py), wr = (blockWidth - px) * py, ws = px * py;
    int channel[4] = {
        p.r * wp + q.r * wq + r.r * wr + s.r * ws,
        p.g * wp + q.g * wq + r.g * wr + s.g * ws,
        p.b * wp + q.b * wq + r.b * wr + s.b * ws,
        p.a * wp + q.a * wq + r.a * wr + s.a * ws,
    };
    // Weights sum to 16 (4 bpp) or 32 (2 bpp): bring colour to 5 bits × 8 and
    // alpha to 4 bits × 16, then repeat the top bits below.
    const int colourShift = twoBit ? 2 : 1;
    const int alphaShift = twoBit ? 1 : 0;
    for (int c = 0; c < 3; ++c) {
        const int v = channel[c] >> colourShift;
        out[c] = v + (v >> 5);
    }
    const int a = channel[3] >> alphaShift;
    out[3] = a + (a >> 4);
}

}  // namespace

long pvrtc_encoded_size(int width, int height, bool do2bitMode) {
    if (width < 1 || height < 1) return 0;
    const long countX = std::max(width / (do2bitMode ? 8 : 4), 2);
    const long countY = std::max(height / 4, 2);
    return countX * countY * 8;
}

void pvrtc_decode(const void* in, int width, int height, uint8_t* out, bool do2bitMode) {
    if (width < 1 || height < 1) return;
    const int blockWidth = do2bitMode ? 8 : 4;
    const int countX = std::max(width / blockWidth, 2);
    const int countY = std::max(height / 4, 2);
    const PvrtcLevel level(static_cast<const uint8_t*>(in), countX, countY, do2bitMode);
    const int fullWidth = level.fullWidth(), fullHeight = level.fullHeight();

    // Each window spans from the centre of one block to the centre of its
    // right and lower neighbours.
    for (int wy = 0; wy < countY; ++wy) {
        for (int wx = 0; wx < countX; ++wx) {
            const PvrtcBlock p = level.block(wx, wy), q = level.block(wx + 1, wy);
            const PvrtcBlock r = level.block(wx, wy + 1), s = level.block(wx + 1, wy + 1);
            for (int py = 0; py < 4; ++py) {
                const int y = (wy * 4 + 2 + py) % fullHeight;
                if (y >= height) continue;
                for (int px = 0; px < blockWidth; ++px) {
                    const int x = (wx * blockWidth + blockWidth / 2 + px) % fullWidth;
                    if (x >= width) continue;
                    int a[4], b[4];
                    pvrtcInterpolate(p.colourA, q.colourA, r.colourA, s.colourA, px, py, blockWidth, do2bitMode, a);
                    pvrtcInterpolate(p.colourB, q.colourB, r.colourB, s.colourB, px, py, blockWidth, do2bitMode, b);
                    bool punchThrough = false;
                    const int m = level.modulation(x, y, &punchThrough);
                    uint8_t* pixel = out + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4;
                    for (int c = 0; c < 4; ++c) pixel[c] = uint8_t((a[c] * 8 + (b[c] - a[c]) * m) >> 3);
                    if (punchThrough) pixel[3] = 0;
                }
            }
        }
    }
}

}  // namespace mosaic
