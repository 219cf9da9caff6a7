#include "engine/renderer/DrawFootprint.h"

#include "engine/foundation/Director.h"
#include "engine/foundation/Vec4.h"

namespace mosaic {

DrawPassState DrawPassState::read() {
    DrawPassState pass;
    pass.depthTest = glIsEnabled(GL_DEPTH_TEST) == GL_TRUE;
    GLboolean depthWrite = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrite);
    pass.depthWrite = depthWrite == GL_TRUE;
    pass.stencilTest = glIsEnabled(GL_STENCIL_TEST) == GL_TRUE;
    GLint rgb = 0;
    GLint alpha = 0;
    glGetIntegerv(GL_BLEND_EQUATION_RGB, &rgb);
    glGetIntegerv(GL_BLEND_EQUATION_ALPHA, &alpha);
    pass.blendAdds = rgb == GL_FUNC_ADD && alpha == GL_FUNC_ADD;
    glGetIntegerv(GL_VIEWPORT, pass.viewport);
    if (Director* director = Director::peekInstance())
        pass.projection = director->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
    return pass;
}

namespace draw_footprint {
namespace {

constexpr int kCorners = 4;

bool allCorners(const DrawFootprint& footprint, bool (*holds)(const Color4F&)) {
    for (int i = 0; i < kCorners; ++i) {
        if (!holds(footprint.colors[i])) return false;
    }
    return true;
}

bool isFlatQuad(const DrawFootprint& footprint) {
    return footprint.kind == DrawFootprint::Kind::FLAT_QUAD && footprint.corners &&
           footprint.colors;
}

// Whether a source factor weighs a channel by zero at every corner: the
// channel (of index 0..3, alpha last) then adds nothing. Only factors that
// do not read the destination are known.
bool sourceAddsNothing(GLenum factor, const DrawFootprint& footprint, int channel) {
    const auto zeroAlpha = [](const Color4F& c) { return c.a == 0.0f; };
    const auto unitAlpha = [](const Color4F& c) { return c.a == 1.0f; };
    bool channelZero = true;
    for (int i = 0; i < kCorners; ++i) {
        const Color4F& c = footprint.colors[i];
        const float value = channel == 0 ? c.r : channel == 1 ? c.g : channel == 2 ? c.b : c.a;
        channelZero = channelZero && value == 0.0f;
    }
    if (channelZero) return true;
    switch (factor) {
        case GL_ZERO:
            return true;
        case GL_SRC_ALPHA:
            return allCorners(footprint, zeroAlpha);
        case GL_ONE_MINUS_SRC_ALPHA:
            return allCorners(footprint, unitAlpha);
        default:
            return false;
    }
}

}  // namespace

bool leavesPixelsAsTheyAre(const DrawFootprint& footprint) {
    if (!isFlatQuad(footprint)) return false;
    const GLenum dst = footprint.blend.dst;
    const bool keepsDestination =
        dst == GL_ONE || (dst == GL_ONE_MINUS_SRC_ALPHA &&
                          allCorners(footprint, [](const Color4F& c) { return c.a == 0.0f; }));
    if (!keepsDestination) return false;
    for (int channel = 0; channel < 4; ++channel) {
        if (!sourceAddsNothing(footprint.blend.src, footprint, channel)) return false;
    }
    return true;
}

bool replacesWhatItCovers(const DrawFootprint& footprint) {
    if (!isFlatQuad(footprint)) return false;
    const BlendFunc& blend = footprint.blend;
    if ((blend.src != GL_ONE && blend.src != GL_SRC_ALPHA) || blend.dst != GL_ONE_MINUS_SRC_ALPHA)
        return false;
    return allCorners(footprint, [](const Color4F& c) { return c.a == 1.0f; });
}

bool coversViewport(const DrawFootprint& footprint, const Mat4& projection,
                    const GLint viewport[4]) {
    if (!isFlatQuad(footprint) || viewport[2] <= 0 || viewport[3] <= 0) return false;
    // The strip's corners 0, 1, 2, 3 bound the quad in the order 0, 1, 3, 2.
    constexpr int kOutline[kCorners] = {0, 1, 3, 2};
    Vec2 window[kCorners];
    for (int i = 0; i < kCorners; ++i) {
        const Vec3& corner = footprint.corners[kOutline[i]];
        Vec4 clip;
        projection.transformVector(Vec4(corner.x, corner.y, corner.z, 1.0f), &clip);
        // Clipped by the near or far plane (or behind the eye, where no z
        // lies between them), part of the quad is not drawn.
        if (!(clip.z >= -clip.w) || !(clip.z <= clip.w)) return false;
        const float x = static_cast<float>(viewport[0]), y = static_cast<float>(viewport[1]);
        const float width = static_cast<float>(viewport[2]),
                    height = static_cast<float>(viewport[3]);
        window[i] = Vec2(x + (clip.x / clip.w + 1.0f) * 0.5f * width,
                         y + (clip.y / clip.w + 1.0f) * 0.5f * height);
    }
    const float left = static_cast<float>(viewport[0]) + 0.5f;
    const float bottom = static_cast<float>(viewport[1]) + 0.5f;
    const float right = static_cast<float>(viewport[0] + viewport[2]) - 0.5f;
    const float top = static_cast<float>(viewport[1] + viewport[3]) - 0.5f;
    const Vec2 centres[kCorners] = {{left, bottom}, {right, bottom}, {right, top}, {left, top}};

    // Inside every edge of the outline, taken the way it winds (the sign
    // of its area), by the margin: the centres then lie in the quad the
    // strip's two triangles draw, and so does every centre between them.
    float twiceArea = 0.0f;
    for (int i = 0; i < kCorners; ++i) {
        const Vec2& a = window[i];
        const Vec2& b = window[(i + 1) % kCorners];
        twiceArea += a.x * b.y - b.x * a.y;
    }
    const float side = twiceArea > 0.0f ? 1.0f : -1.0f;
    for (int i = 0; i < kCorners; ++i) {
        const Vec2& a = window[i];
        const Vec2& b = window[(i + 1) % kCorners];
        const Vec2 edge(b.x - a.x, b.y - a.y);
        const float length = edge.length();
        for (const Vec2& p : centres) {
            const float distance = side * (edge.x * (p.y - a.y) - edge.y * (p.x - a.x)) / length;
            if (!(distance >= kCoverMarginPixels)) return false;
        }
    }
    return true;
}

bool writesOnlyColours(const DrawPassState& pass) {
    return !pass.stencilTest && !(pass.depthTest && pass.depthWrite) && pass.blendAdds;
}

}  // namespace draw_footprint
}  // namespace mosaic
