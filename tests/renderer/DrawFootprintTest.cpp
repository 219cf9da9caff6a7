// What a draw's footprint says: whether a flat quad covers the viewport (the
// geometry a cover must hold, through orthographic and perspective
// projections) and what its colours do under its blend.

#include "engine/renderer/DrawFootprint.h"

#include <gtest/gtest.h>

#include <array>

#include "engine/renderer/CustomCommand.h"

namespace mosaic {
namespace draw_footprint_test {

constexpr float kSide = 64.0f;
const GLint kViewport[4] = {0, 0, 64, 64};

struct CoverCase {
    const char* name;
    // Strip order: (0, 0), (w, 0), (0, h), (w, h) for a rectangle.
    std::array<Vec3, 4> corners;
    bool perspective;
    bool covers;
};

void PrintTo(const CoverCase& c, std::ostream* out) {
    *out << c.name;
}

class DrawFootprintCover : public ::testing::TestWithParam<CoverCase> {};

TEST_P(DrawFootprintCover, HoldsEveryPixelCentreOfTheViewportOrNot) {
    const CoverCase& c = GetParam();
    Mat4 projection;
    if (c.perspective) {
        // The eye at z = 0 looking down -z; the quad's plane z = -32 shows
        // the 64 by 64 square centred on the axis.
        Mat4::createPerspective(90.0f, 1.0f, 1.0f, 100.0f, &projection);
    } else {
        Mat4::createOrthographicOffCenter(0.0f, kSide, 0.0f, kSide, -10.0f, 10.0f, &projection);
    }
    const Color4F colors[4];
    const DrawFootprint quad =
        DrawFootprint::flatQuad(c.corners.data(), colors, BlendFunc::ALPHA_NON_PREMULTIPLIED);
    EXPECT_EQ(draw_footprint::coversViewport(quad, projection, kViewport), c.covers);
}

std::array<Vec3, 4> rectangle(float x0, float y0, float x1, float y1, float z = 0.0f) {
    return {Vec3(x0, y0, z), Vec3(x1, y0, z), Vec3(x0, y1, z), Vec3(x1, y1, z)};
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DrawFootprintCover,
    mosaic_params::Values(
        CoverCase{"theView", rectangle(0, 0, kSide, kSide), false, true},
        CoverCase{"mirrored", rectangle(kSide, 0, 0, kSide), false, true},
        CoverCase{"past every side", rectangle(-50, -50, 200, 200), false, true},
        // The outermost centres are half a pixel in: a quad a third of a
        // pixel short still holds them, one short by a pixel does not.
        CoverCase{"a third of a pixel short", rectangle(0.3f, 0, kSide, kSide), false, true},
        CoverCase{"a pixel short on the left", rectangle(1, 0, kSide, kSide), false, false},
        CoverCase{"a pixel short at the top", rectangle(0, 0, kSide, kSide - 1), false, false},
        CoverCase{"a pixel short on the right", rectangle(0, 0, kSide - 1, kSide), false, false},
        CoverCase{"a pixel short at the bottom", rectangle(0, 1, kSide, kSide), false, false},
        CoverCase{"within the rasteriser's snap of a centre", rectangle(0.45f, 0, kSide, kSide),
                  false, false},
        // Its corners in outline order make a bow tie, not the quad.
        CoverCase{"corners out of strip order",
                  {Vec3(-50, -50, 0), Vec3(200, -50, 0), Vec3(200, 200, 0), Vec3(-50, 200, 0)},
                  false,
                  false},
        CoverCase{"flat",
                  {Vec3(-50, -50, 0), Vec3(200, 200, 0), Vec3(-50, -50, 0), Vec3(200, 200, 0)},
                  false,
                  false},
        CoverCase{"past the far plane", rectangle(-50, -50, 200, 200, -20.0f), false, false},
        CoverCase{"before the near plane", rectangle(-50, -50, 200, 200, 20.0f), false, false},
        CoverCase{"seen in perspective", rectangle(-40, -40, 40, 40, -32.0f), true, true},
        CoverCase{"too small in perspective", rectangle(-30, -30, 30, 30, -32.0f), true, false},
        // Part of it behind the eye: its projection is not the quad.
        CoverCase{"through the eye",
                  {Vec3(-40, -40, -32), Vec3(40, -40, -32), Vec3(-40, 40, 32), Vec3(40, 40, 32)},
                  true,
                  false}));

// Through colours and blend functions: which quads leave every pixel as it
// was (blending on, adding), and which replace all they cover.
struct BlendCase {
    const char* name;
    BlendFunc blend;
    std::array<Color4F, 4> colors;
    bool leavesPixels;
    bool replaces;
};

void PrintTo(const BlendCase& c, std::ostream* out) {
    *out << c.name;
}

class DrawFootprintBlend : public ::testing::TestWithParam<BlendCase> {};

TEST_P(DrawFootprintBlend, SaysWhatTheColoursDoUnderTheBlend) {
    const BlendCase& c = GetParam();
    const std::array<Vec3, 4> corners = rectangle(0, 0, kSide, kSide);
    const DrawFootprint quad = DrawFootprint::flatQuad(corners.data(), c.colors.data(), c.blend);
    EXPECT_EQ(draw_footprint::leavesPixelsAsTheyAre(quad), c.leavesPixels);
    EXPECT_EQ(draw_footprint::replacesWhatItCovers(quad), c.replaces);
}

std::array<Color4F, 4> allCorners(const Color4F& c) {
    return {c, c, c, c};
}
std::array<Color4F, 4> oneCorner(const Color4F& rest, const Color4F& first) {
    return {first, rest, rest, rest};
}

const Color4F kClearRed(1, 0, 0, 0);
const Color4F kClear(0, 0, 0, 0);
const Color4F kOpaqueRed(1, 0, 0, 1);

INSTANTIATE_TEST_SUITE_P(
    Cases, DrawFootprintBlend,
    mosaic_params::Values(
        BlendCase{"alpha blend, alpha 0", BlendFunc::ALPHA_NON_PREMULTIPLIED, allCorners(kClearRed),
                  true, false},
        BlendCase{"alpha blend, one corner seen", BlendFunc::ALPHA_NON_PREMULTIPLIED,
                  oneCorner(kClearRed, Color4F(1, 0, 0, 1.0f / 255.0f)), false, false},
        BlendCase{"alpha blend, opaque", BlendFunc::ALPHA_NON_PREMULTIPLIED, allCorners(kOpaqueRed),
                  false, true},
        BlendCase{"alpha blend, one corner not opaque", BlendFunc::ALPHA_NON_PREMULTIPLIED,
                  oneCorner(kOpaqueRed, Color4F(1, 0, 0, 254.0f / 255.0f)), false, false},
        BlendCase{"premultiplied, a colour of alpha 0 adds it", BlendFunc::ALPHA_PREMULTIPLIED,
                  allCorners(kClearRed), false, false},
        BlendCase{"premultiplied, nothing", BlendFunc::ALPHA_PREMULTIPLIED, allCorners(kClear),
                  true, false},
        BlendCase{"premultiplied, opaque", BlendFunc::ALPHA_PREMULTIPLIED, allCorners(kOpaqueRed),
                  false, true},
        BlendCase{"additive, alpha 0", BlendFunc::ADDITIVE, allCorners(kClearRed), true, false},
        BlendCase{"additive, opaque", BlendFunc::ADDITIVE, allCorners(kOpaqueRed), false, false},
        BlendCase{"blending off", BlendFunc::DISABLE, allCorners(kClear), false, false},
        BlendCase{"darkening by its alpha",
                  {GL_ZERO, GL_ONE_MINUS_SRC_ALPHA},
                  allCorners(Color4F(0, 0, 0, 0.25f)),
                  false,
                  false},
        BlendCase{"destination only", {GL_ZERO, GL_ONE}, allCorners(kOpaqueRed), true, false},
        BlendCase{"weighed by one minus alpha, opaque",
                  {GL_ONE_MINUS_SRC_ALPHA, GL_ONE},
                  allCorners(kOpaqueRed),
                  true,
                  false},
        // Each corner has one channel at zero, but not the same one: the
        // colours between the corners are not zero.
        BlendCase{
            "channels zero at different corners",
            {GL_ONE, GL_ONE},
            {Color4F(1, 0, 0, 0), Color4F(0, 1, 0, 0), Color4F(0, 0, 0, 0), Color4F(0, 0, 0, 0)},
            false,
            false},
        BlendCase{"a factor that reads the destination",
                  {GL_DST_ALPHA, GL_ONE},
                  allCorners(kClearRed),
                  false,
                  false}));

TEST(DrawFootprint, OnlyAFlatQuadSaysAnythingOfItsColours) {
    const std::array<Vec3, 4> corners = rectangle(0, 0, kSide, kSide);
    const std::array<Color4F, 4> colors = allCorners(kOpaqueRed);
    const GLint viewport[4] = {0, 0, 64, 64};
    Mat4 projection;
    Mat4::createOrthographicOffCenter(0.0f, kSide, 0.0f, kSide, -10.0f, 10.0f, &projection);
    for (const DrawFootprint& footprint :
         {DrawFootprint(), DrawFootprint::farPlaneSky(),
          DrawFootprint::flatQuad(nullptr, colors.data(), BlendFunc::ALPHA_NON_PREMULTIPLIED),
          DrawFootprint::flatQuad(corners.data(), nullptr, BlendFunc::ALPHA_NON_PREMULTIPLIED)}) {
        EXPECT_FALSE(draw_footprint::leavesPixelsAsTheyAre(footprint));
        EXPECT_FALSE(draw_footprint::replacesWhatItCovers(footprint));
        EXPECT_FALSE(draw_footprint::coversViewport(footprint, projection, viewport));
    }
}

// A command is made again every frame: what it drew last frame says
// nothing of what it draws now.
TEST(DrawFootprint, ACustomCommandForgetsItsFootprintWhenMadeAgain) {
    CustomCommand command;
    command.footprint = DrawFootprint::farPlaneSky();
    command.init(0.0f);
    EXPECT_EQ(command.footprint.kind, DrawFootprint::Kind::UNKNOWN);
    command.footprint = DrawFootprint::farPlaneSky();
    command.init(0.0f, Mat4::IDENTITY, 0);
    EXPECT_EQ(command.footprint.kind, DrawFootprint::Kind::UNKNOWN);
}

}  // namespace draw_footprint_test
}  // namespace mosaic
