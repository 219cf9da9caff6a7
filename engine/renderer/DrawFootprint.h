#pragma once

#include "engine/platform/GLCalls.h"

#include <cstdint>

#include "engine/foundation/Color.h"
#include "engine/foundation/Mat4.h"
#include "engine/foundation/Types.h"
#include "engine/foundation/Vec3.h"

namespace mosaic {

// What a custom command's function draws, where its owner can say it. The
// renderer leaves a draw out only on what is said here and on the GL state
// it reads: a draw that cannot change a pixel, and one that a later draw of
// the same pass covers wholly. A command that says nothing is drawn.
struct DrawFootprint {
    enum class Kind : uint8_t {
        UNKNOWN,
        // A triangle strip of four corners in eye space, taken through the
        // projection matrix current when it is drawn, whose fragments are its
        // corners' colours interpolated, blended by `blend` (a colour layer).
        FLAT_QUAD,
        // A sky box on the far plane: the whole view, wherever the depth
        // buffer still holds the far plane, replacing what was there; it
        // leaves the depth buffer as it found it.
        FAR_PLANE_SKY,
    };

    Kind kind = Kind::UNKNOWN;
    const Vec3* corners = nullptr;
    const Color4F* colors = nullptr;
    BlendFunc blend = BlendFunc::DISABLE;

    static DrawFootprint flatQuad(const Vec3* corners, const Color4F* colors,
                                  const BlendFunc& blend) {
        return DrawFootprint{Kind::FLAT_QUAD, corners, colors, blend};
    }
    static DrawFootprint farPlaneSky() {
        return DrawFootprint{Kind::FAR_PLANE_SKY, nullptr, nullptr, {}};
    }
};

// The GL state of a pass that decides whether a flat quad's draw has any
// effect beyond its colours: read where a run of draws begins, it holds
// until a draw that says nothing of itself has run.
struct DrawPassState {
    bool depthTest = false;
    bool depthWrite = false;
    bool stencilTest = false;
    bool blendAdds = false;
    GLint viewport[4] = {0, 0, 0, 0};
    Mat4 projection;

    // Reads the state from GL and the projection from the director.
    static DrawPassState read();
};

namespace draw_footprint {

// The rasteriser snaps edges to its sub-pixel grid: a quad must hold the
// viewport's outermost pixel centres by this much (in pixels) to cover it.
inline constexpr float kCoverMarginPixels = 1.0f / 8.0f;

// Whether a flat quad drawn with blending on and the blend equation adding
// leaves every pixel as it found it: each channel's source weight is zero at
// every corner (or the channel is), and the destination weight is one.
bool leavesPixelsAsTheyAre(const DrawFootprint& footprint);
// Whether a flat quad's pixels are its own colours whatever was under them,
// blending on or off: every corner of alpha 1 under a source weight of one
// (or its alpha) and a destination weight of one minus its alpha.
bool replacesWhatItCovers(const DrawFootprint& footprint);
// Whether the flat quad, through the projection, covers every pixel of the
// viewport: every corner in front of the eye and between the near and far
// planes, the corners a convex quad in strip order holding the viewport's
// outermost pixel centres.
bool coversViewport(const DrawFootprint& footprint, const Mat4& projection,
                    const GLint viewport[4]);
// Whether the draw changes nothing else than colours in the pass: no
// stencil test, no depth write, blending adding.
bool writesOnlyColours(const DrawPassState& pass);

}  // namespace draw_footprint
}  // namespace mosaic
