#pragma once

#include <cstdint>

#include "engine/foundation/Vec2.h"

namespace mosaic {

// Immediate-mode drawing for debug views of other subsystems: each call
// draws at once with GL on the current context, outside the render queue,
// with one shared shader, in the current draw colour and point size.
namespace primitives {

// Loads the shared shader on first use.
void lazyInitShader();
// Releases the shared shader (the director calls it when it resets).
void free();

void drawPoint(const Vec2& point);
void drawLine(const Vec2& origin, const Vec2& destination);
// Many in one draw call: `count` points, or `count` lines from the pairs
// of `ends` (2 * count ends). A debug view of thousands of bones sets the
// shader up once, not once per bone.
void drawPoints(const Vec2* points, unsigned int count);
void drawLines(const Vec2* ends, unsigned int count);
// A line loop when closed, else a line strip; fewer than two points draw nothing.
void drawPolyOutline(const Vec2* poli, unsigned int numberOfPoints, bool closePolygon);

// The size in points (scaled by the director's content scale factor).
void setPointSize(float pointSize);
void setDrawColor4B(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
void setDrawColor4F(float r, float g, float b, float a);

}  // namespace primitives
}  // namespace mosaic
