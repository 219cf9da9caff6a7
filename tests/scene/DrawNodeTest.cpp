/*
 * Checks DrawNode at two levels: which vertices its shape calls append to the triangle, point and
 * line buffers, and which pixels come out on screen. A probe subclass exposes the buffers, and a
 * table of cases runs one drawing callable per fresh node and compares the three vertex counts.
 * The pixel tests put nodes into a scene, run it through the fixture's harness and read colours
 * back; a later change to a node needs another harness step before it can be read. The last tests
 * cover immediate primitives called from inside a render command and the hit test of a screen
 * point against a node's rectangle.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/actions/ActionCatmullRom.h"
#include "engine/foundation/Director.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/DrawingPrimitives.h"
#include "engine/scene/Scene.h"
#include "scene/NodeTestSupport.h"

namespace mosaic {
namespace draw_node_test {

using testing::NodeRenderTest;
using testing::Rgba;

// Opens the buffers of a draw node to the tests.
class DrawNodeProbe : public DrawNode {
public:
    static DrawNodeProbe* create() {
        // The reference that new gives is handed to the autorelease pool, so a test that keeps the
        // node out of a scene has nothing to release.
        auto* node = new DrawNodeProbe();
        node->init();
        node->autorelease();
        return node;
    }
    int triangles() const { return _triangleCount; }
    int points() const { return _pointCount; }
    int lines() const { return _lineCount; }
    int triangleCapacity() const { return _triangleCapacity; }
    // The index is not checked, so tests stay below triangles(), as the loops over 6 and 30
    // vertices do; the same goes for line() and point().
    const V2F_C4B_T2F& triangle(int i) const { return _triangleVertices[i]; }
    const V2F_C4B_T2F& line(int i) const { return _lineVertices[i]; }
    const V2F_C4B_T2F& point(int i) const { return _pointVertices[i]; }
};

const Color4F kDrawNodeRed(1, 0, 0, 1);

// One row of the table: a drawing to run on an empty node and the vertex counts it must leave
// behind.
struct DrawNodeCountCase {
    // Becomes the suffix of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    std::string name;
    std::function<void(DrawNode*)> draw;
    // Counts of vertices, not of shapes: one line is 2 in lines and one triangle is 3 in
    // triangles, while a point is 1 in points.
    int triangles, points, lines;
};

// GoogleTest prints the parameter of a failing case through this operator; without it the output
// would be a dump of the struct's bytes.
std::ostream& operator<<(std::ostream& out, const DrawNodeCountCase& c) { return out << c.name; }

class DrawNodeCountTest : public NodeRenderTest, public ::testing::WithParamInterface<DrawNodeCountCase> {};

// Each case gets a node of its own, so the counts start at zero and need no subtraction. All three
// are compared, which also catches a shape that lands in the wrong buffer.
TEST_P(DrawNodeCountTest, AppendsTheExpectedVertices) {
    MOSAIC_REQUIRE_NODE_GL();
    const DrawNodeCountCase& c = GetParam();
    DrawNodeProbe* node = DrawNodeProbe::create();
    c.draw(node);
    // Filled shapes are fans: n corners give n - 2 triangles, so the pentagon gives 3 triangles
    // and 9 vertices, and a solid circle of 8 segments gives 6 triangles and 18 vertices. Two
    // segments enclose nothing and give 0. A dot is a square of 2 triangles, 6 vertices.
    EXPECT_EQ(node->triangles(), c.triangles);
    EXPECT_EQ(node->points(), c.points);
    // Two vertices per line: three points closed make 3 lines and 6 vertices, open they make 2
    // lines and 4. A circle of 4 segments has 5 points, the fifth a full turn on, and is then
    // closed, so it gives 5 lines and 10 vertices. Going through the centre adds a sixth line and
    // makes 12.
    EXPECT_EQ(node->lines(), c.lines);
}

// Builds a zigzag with points 10 apart in x and y switching between 0 and 10: for 4 points (0,0),
// (10,10), (20,0), (30,10). The spline cases depend on the number of segments, so the positions
// don't affect their expected counts.
PointArray* drawNodeSquarePath(int points) {
    PointArray* array = PointArray::create(points);
    for (int i = 0; i < points; ++i) array->addControlPoint(Vec2(float(i * 10), float((i % 2) * 10)));
    return array;
}

// Corners run counterclockwise. Cases that pass a count of 3, 2 or 1 use just the leading corners,
// so the array must keep at least the largest count passed, which is 4.
const Vec2 kDrawNodeSquare[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
const Vec2 kDrawNodePentagon[] = {{0, 0}, {10, 0}, {12, 6}, {5, 10}, {-2, 6}};

// Each row reads name, drawing, triangle vertices, point vertices, line vertices. Curves give one
// line per segment, so 5 segments make 10 vertices and the spline's 8 make 16. The segment limit
// is tested on both sides: 65536 segments pass and give 65537 lines with the closing one, while
// 65537 segments give nothing.
INSTANTIATE_TEST_SUITE_P(
    Shapes, DrawNodeCountTest,
    mosaic_params::Values(
        DrawNodeCountCase{"point", [](DrawNode* n) { n->drawPoint({1, 1}, 4, kDrawNodeRed); }, 0, 1, 0},
        DrawNodeCountCase{"points", [](DrawNode* n) { n->drawPoints(kDrawNodeSquare, 3, kDrawNodeRed); }, 0, 3, 0},
        DrawNodeCountCase{"noPoints", [](DrawNode* n) { n->drawPoints(kDrawNodeSquare, 0, kDrawNodeRed); }, 0, 0, 0},
        DrawNodeCountCase{"line", [](DrawNode* n) { n->drawLine({0, 0}, {5, 5}, kDrawNodeRed); }, 0, 0, 2},
        DrawNodeCountCase{"rect", [](DrawNode* n) { n->drawRect({0, 0}, {5, 5}, kDrawNodeRed); }, 0, 0, 8},
        DrawNodeCountCase{"rectOfFour",
                          [](DrawNode* n) { n->drawRect({0, 0}, {5, 0}, {5, 5}, {0, 5}, kDrawNodeRed); }, 0, 0, 8},
        DrawNodeCountCase{"closedPoly", [](DrawNode* n) { n->drawPoly(kDrawNodeSquare, 3, true, kDrawNodeRed); },
                          0, 0, 6},
        DrawNodeCountCase{"openPoly", [](DrawNode* n) { n->drawPoly(kDrawNodeSquare, 3, false, kDrawNodeRed); },
                          0, 0, 4},
        DrawNodeCountCase{"openPolyOfOnePoint",
                          [](DrawNode* n) { n->drawPoly(kDrawNodeSquare, 1, false, kDrawNodeRed); }, 0, 0, 0},
        DrawNodeCountCase{"emptyPoly", [](DrawNode* n) { n->drawPoly(kDrawNodeSquare, 0, true, kDrawNodeRed); },
                          0, 0, 0},
        DrawNodeCountCase{"circle", [](DrawNode* n) { n->drawCircle({0, 0}, 10, 0, 4, false, kDrawNodeRed); },
                          0, 0, 10},
        DrawNodeCountCase{"circleToCentre",
                          [](DrawNode* n) { n->drawCircle({0, 0}, 10, 0, 4, true, 1, 1, kDrawNodeRed); }, 0, 0, 12},
        DrawNodeCountCase{"circleWithoutSegments",
                          [](DrawNode* n) { n->drawCircle({0, 0}, 10, 0, 0, true, kDrawNodeRed); }, 0, 0, 0},
        // A script's segment count is held where it sizes the vertices: the
        // most one shape is drawn with, and nothing at all (with a line in
        // the log) past it, never gigabytes of vertices.
        DrawNodeCountCase{"circleOfTheMostSegments",
                          [](DrawNode* n) { n->drawCircle({0, 0}, 10, 0, 65536, false, kDrawNodeRed); }, 0, 0,
                          2 * 65537},
        DrawNodeCountCase{"circleOfTooManySegments",
                          [](DrawNode* n) { n->drawCircle({0, 0}, 10, 0, 65537, false, kDrawNodeRed); }, 0, 0, 0},
        DrawNodeCountCase{"circleOfUintMaxSegments",
                          [](DrawNode* n) { n->drawCircle({0, 0}, 10, 0, 4294967295u, true, kDrawNodeRed); }, 0, 0,
                          0},
        DrawNodeCountCase{"solidCircleOfUintMaxSegments",
                          [](DrawNode* n) { n->drawSolidCircle({0, 0}, 5, 0, 4294967295u, kDrawNodeRed); }, 0, 0, 0},
        DrawNodeCountCase{"quadBezierOfUintMaxSegments",
                          [](DrawNode* n) { n->drawQuadBezier({0, 0}, {5, 10}, {10, 0}, 4294967295u, kDrawNodeRed); },
                          0, 0, 0},
        DrawNodeCountCase{"cubicBezierOfUintMaxSegments",
                          [](DrawNode* n) {
                              // 4294967295 is the largest 32-bit unsigned value: one more wraps to
                              // 0 and two vertices per segment no longer fit, so the count has to
                              // be refused before it sizes anything.
                              n->drawCubicBezier({0, 0}, {3, 10}, {7, 10}, {10, 0}, 4294967295u, kDrawNodeRed);
                          },
                          0, 0, 0},
        DrawNodeCountCase{"catmullRomOfUintMaxSegments",
                          [](DrawNode* n) { n->drawCatmullRom(drawNodeSquarePath(4), 4294967295u, kDrawNodeRed); }, 0,
                          0, 0},
        DrawNodeCountCase{"quadBezier",
                          [](DrawNode* n) { n->drawQuadBezier({0, 0}, {5, 10}, {10, 0}, 5, kDrawNodeRed); }, 0, 0,
                          10},
        DrawNodeCountCase{"cubicBezier",
                          [](DrawNode* n) { n->drawCubicBezier({0, 0}, {2, 8}, {8, 8}, {10, 0}, 5, kDrawNodeRed); },
                          0, 0, 10},
        DrawNodeCountCase{"cardinalSpline",
                          [](DrawNode* n) { n->drawCardinalSpline(drawNodeSquarePath(4), 0.2f, 8, kDrawNodeRed); },
                          0, 0, 16},
        DrawNodeCountCase{"catmullRom", [](DrawNode* n) { n->drawCatmullRom(drawNodeSquarePath(3), 4, kDrawNodeRed); },
                          0, 0, 8},
        DrawNodeCountCase{"emptySpline",
                          [](DrawNode* n) {
                              // A path without points and a null path both go to the same node, so
                              // the expected zeros hold for the two calls together.
                              n->drawCardinalSpline(PointArray::create(0), 0.5f, 8, kDrawNodeRed);
                              n->drawCardinalSpline(nullptr, 0.5f, 8, kDrawNodeRed);
                          },
                          0, 0, 0},
        DrawNodeCountCase{"dot", [](DrawNode* n) { n->drawDot({5, 5}, 3, kDrawNodeRed); }, 6, 0, 0},
        DrawNodeCountCase{"segment", [](DrawNode* n) { n->drawSegment({0, 0}, {10, 0}, 2, kDrawNodeRed); }, 18, 0,
                          0},
        DrawNodeCountCase{"polygon",
                          [](DrawNode* n) {
                              // A border width of 0 leaves the fill alone: 4 corners make 2
                              // triangles, 6 vertices.
                              n->drawPolygon(kDrawNodeSquare, 4, kDrawNodeRed, 0, Color4F(0, 0, 1, 1));
                          },
                          6, 0, 0},
        DrawNodeCountCase{"polygonWithBorder",
                          [](DrawNode* n) {
                              // The border adds 2 triangles for each of the 4 edges, 24 vertices
                              // on top of the fill's 6, which makes 30.
                              n->drawPolygon(kDrawNodeSquare, 4, kDrawNodeRed, 1, Color4F(0, 0, 1, 1));
                          },
                          30, 0, 0},
        DrawNodeCountCase{"polygonWithInvisibleBorder",
                          [](DrawNode* n) {
                              // The width is 1 as above, but the border colour has alpha 0, so the
                              // border's 24 vertices are left out and the fill's 6 remain.
                              n->drawPolygon(kDrawNodeSquare, 4, kDrawNodeRed, 1, Color4F(0, 0, 1, 0));
                          },
                          6, 0, 0},
        DrawNodeCountCase{"polygonOfTwoVertices",
                          [](DrawNode* n) {
                              // Two corners enclose no area. The visible border must not be drawn
                              // either, or the count would not be 0.
                              n->drawPolygon(kDrawNodeSquare, 2, kDrawNodeRed, 1, Color4F(0, 0, 1, 1));
                          },
                          0, 0, 0},
        DrawNodeCountCase{"polygonOfNegativeCount",
                          [](DrawNode* n) {
                              // The count is signed here; -4 taken as an unsigned size would
                              // become a huge number, so it has to be rejected before the buffer
                              // is grown.
                              n->drawPolygon(kDrawNodeSquare, -4, kDrawNodeRed, 0, kDrawNodeRed);
                          },
                          0, 0, 0},
        DrawNodeCountCase{"solidPoly", [](DrawNode* n) { n->drawSolidPoly(kDrawNodePentagon, 5, kDrawNodeRed); }, 9,
                          0, 0},
        DrawNodeCountCase{"solidRect", [](DrawNode* n) { n->drawSolidRect({0, 0}, {10, 5}, kDrawNodeRed); }, 6, 0,
                          0},
        DrawNodeCountCase{"solidCircle", [](DrawNode* n) { n->drawSolidCircle({0, 0}, 5, 0, 8, kDrawNodeRed); }, 18,
                          0, 0},
        DrawNodeCountCase{"solidCircleOfTwoSegments",
                          [](DrawNode* n) { n->drawSolidCircle({0, 0}, 5, 0, 2, 1, 1, kDrawNodeRed); }, 0, 0, 0},
        DrawNodeCountCase{"triangle", [](DrawNode* n) { n->drawTriangle({0, 0}, {1, 0}, {0, 1}, kDrawNodeRed); }, 3,
                          0, 0},
        DrawNodeCountCase{"clear",
                          [](DrawNode* n) {
                              // One shape goes into each buffer, 6, 1 and 2 vertices, so a clear
                              // that forgot one of them would show up in that count.
                              n->drawDot({5, 5}, 3, kDrawNodeRed);
                              n->drawPoint({1, 1}, 4, kDrawNodeRed);
                              n->drawLine({0, 0}, {5, 5}, kDrawNodeRed);
                              n->clear();
                          },
                          0, 0, 0}),
    [](const ::testing::TestParamInfo<DrawNodeCountCase>& info) { return info.param.name; });

using DrawNodeBufferTest = NodeRenderTest;

// Pins the growth rule: when a request does not fit, the capacity rises by the larger of the
// current capacity and the number of vertices requested. The first node takes the doubling branch,
// the second the branch of a large request.
TEST_F(DrawNodeBufferTest, TriangleCapacityGrowsByTheLargerOfItselfAndTheRequest) {
    MOSAIC_REQUIRE_NODE_GL();
    DrawNodeProbe* node = DrawNodeProbe::create();
    EXPECT_EQ(node->triangleCapacity(), 512);
    // 85 dots of 6 vertices make 510, which still fits in 512.
    for (int i = 0; i < 85; ++i) node->drawDot({1, 1}, 1, kDrawNodeRed);
    EXPECT_EQ(node->triangleCapacity(), 512);
    // The 86th dot needs 516 vertices, so the buffer grows by max(512, 6) to 1024.
    node->drawDot({1, 1}, 1, kDrawNodeRed);
    EXPECT_EQ(node->triangleCapacity(), 1024);
    EXPECT_EQ(node->triangles(), 86 * 6);
    node->clear();
    EXPECT_EQ(node->triangleCapacity(), 1024) << "clear keeps the memory";

    // A fresh node starts at 512 again. One request of 600 exceeds that, so the growth is max(512,
    // 600) and the result 512 + 600 = 1112; plain doubling would have stopped at 1024.
    DrawNodeProbe* big = DrawNodeProbe::create();
    std::vector<Vec2> fan(202);
    for (std::size_t i = 0; i < fan.size(); ++i) {
        // Spreads the 202 points over one turn without repeating the first, since dividing by the
        // size leaves the last point one step short of it. The polygon is convex, and 202 - 2 =
        // 200 triangles give the 600 vertices.
        const float a = float(i) * 6.2831853f / float(fan.size());
        fan[i] = Vec2(std::cos(a), std::sin(a));
    }
    big->drawSolidPoly(fan.data(), static_cast<unsigned int>(fan.size()), kDrawNodeRed);  // 600 vertices
    EXPECT_EQ(big->triangles(), 600);
    EXPECT_EQ(big->triangleCapacity(), 1112);
}

TEST_F(DrawNodeBufferTest, ShapesLandWhereTheyWereAsked) {
    MOSAIC_REQUIRE_NODE_GL();
    DrawNodeProbe* node = DrawNodeProbe::create();
    node->drawSolidRect({0, 0}, {10, 5}, Color4F(1, 0.5f, 0, 1));
    // The rectangle is split along the diagonal from (0,0) to (10,5), and both triangles start at
    // the first corner.
    const Vec2 expected[] = {{0, 0}, {10, 0}, {10, 5}, {0, 0}, {10, 5}, {0, 5}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(node->triangle(i).vertices, expected[i]) << "vertex " << i;
        EXPECT_EQ(node->triangle(i).texCoords.u, 0.0f);
    }
    // 0.5 times 255 is 127.5, so rounding to nearest would give 128 and fail here.
    EXPECT_EQ(node->triangle(0).colors, Color4B(255, 127, 0, 255)) << "channels times 255, truncated";

    // The rectangle went into the triangle buffer, so the circle's lines start at index 0 of the
    // line buffer.
    node->drawCircle({0, 0}, 10, 0, 4, false, kDrawNodeRed);
    EXPECT_NEAR(node->line(0).vertices.x, 10, 1e-4f);
    // The first line spans a quarter turn, from (10,0) to (0,10).
    EXPECT_NEAR(node->line(1).vertices.y, 10, 1e-4f);
    // The closing line runs from the point a full turn on back to the first.
    EXPECT_NEAR(node->line(8).vertices.x, 10, 1e-3f);
    // The sine of a full turn in float is not quite 0 and is scaled by the radius of 10, hence a
    // tolerance instead of equality.
    EXPECT_NEAR(node->line(8).vertices.y, 0, 1e-3f);
    // Can be compared exactly: this is the first point, computed at angle 0, where cosine and sine
    // are 1 and 0 without rounding.
    EXPECT_EQ(node->line(9).vertices, Vec2(10, 0));

    node->drawPoint({3, 4}, 7, kDrawNodeRed);
    EXPECT_EQ(node->point(0).texCoords.u, 7.0f) << "the point size travels in the texture coordinate";
}

// Checks the corners of a border: mitred ends of neighbouring edges meet in a shared point, and
// the border lies half inside and half outside the outline.
TEST_F(DrawNodeBufferTest, PolygonBorderIsMitredAndReachesBothSides) {
    MOSAIC_REQUIRE_NODE_GL();
    DrawNodeProbe* node = DrawNodeProbe::create();
    // A border width of 1 reaches 1 unit to each side of the outline, so the band is 2 units wide.
    node->drawPolygon(kDrawNodeSquare, 4, kDrawNodeRed, 1, Color4F(0, 0, 1, 1));
    ASSERT_EQ(node->triangles(), 30);
    // The extremes start out reversed, so the first border vertex replaces all four.
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    bool innerCorner = false;
    // The fill comes first with 6 vertices, so the border takes up indices 6 to 29.
    for (int i = 6; i < 30; ++i) {
        const V2F_C4B_T2F& v = node->triangle(i);
        EXPECT_EQ(v.colors, Color4B(0, 0, 255, 255));
        // Every border vertex sits diagonally one unit off a corner.
        bool nearCorner = false;
        for (const Vec2& corner : kDrawNodeSquare) {
            const Vec2 d = v.vertices - corner;
            // Both differences must be 1 in size: for corner (10,0), the outer point (11,-1) and
            // the inner (9,1) pass. An edge end without a mitre, such as (10,-1), differs by 0 in
            // x and fails.
            if (std::fabs(std::fabs(d.x) - 1) < 1e-4f && std::fabs(std::fabs(d.y) - 1) < 1e-4f) nearCorner = true;
        }
        EXPECT_TRUE(nearCorner) << "border vertex " << i << " at " << v.vertices.x << "," << v.vertices.y;
        EXPECT_NEAR(std::hypot(v.texCoords.u, v.texCoords.v), 1.0f, 1e-4f) << "a unit edge normal";
        minX = std::min(minX, v.vertices.x);
        minY = std::min(minY, v.vertices.y);
        maxX = std::max(maxX, v.vertices.x);
        maxY = std::max(maxY, v.vertices.y);
        // The extremes below prove only the outer side; (1,1), the inward offset of corner (0,0),
        // proves the inner one.
        if (v.vertices == Vec2(1, 1)) innerCorner = true;
    }
    EXPECT_NEAR(minX, -1, 1e-4f);
    EXPECT_NEAR(minY, -1, 1e-4f);
    EXPECT_NEAR(maxX, 11, 1e-4f);
    EXPECT_NEAR(maxY, 11, 1e-4f);
    EXPECT_TRUE(innerCorner);
}

// The width that clear goes back to is the one given at creation: 2 when create gets no argument,
// else the argument.
TEST_F(DrawNodeBufferTest, ClearRestoresTheDefaultLineWidth) {
    MOSAIC_REQUIRE_NODE_GL();
    DrawNode* node = DrawNode::create();
    EXPECT_EQ(node->getLineWidth(), 2.0f);
    node->setLineWidth(5);
    EXPECT_EQ(node->getLineWidth(), 5.0f);
    node->clear();
    EXPECT_EQ(node->getLineWidth(), 2.0f);
    DrawNode* thick = DrawNode::create(3);
    // Sets a width that differs from both 2 and 3, so the check after clear can tell the creation
    // value from the general default.
    thick->setLineWidth(1);
    thick->clear();
    EXPECT_EQ(thick->getLineWidth(), 3.0f);
    EXPECT_EQ(node->getBlendFunc(), BlendFunc::ALPHA_PREMULTIPLIED);
}

// ---------------------------------------------------------------- pixels

using DrawNodeRenderTest = NodeRenderTest;

// What a pixel reads where nothing was drawn: the background is opaque, so alpha is 255 and not 0.
const Rgba kDrawNodeBlack{0, 0, 0, 255};
const Rgba kDrawNodeRedPixel{255, 0, 0, 255};

TEST_F(DrawNodeRenderTest, AFilledRectShowsRedExactlyWhereItIs) {
    MOSAIC_REQUIRE_NODE_GL();
    Scene* scene = Scene::create();
    DrawNode* node = DrawNode::create();
    node->drawSolidRect({10, 10}, {30, 30}, kDrawNodeRed);
    scene->addChild(node);
    harness->run(scene);
    EXPECT_EQ(harness->pixel(20, 20), kDrawNodeRedPixel);
    // The probes stay at least a whole pixel inside or outside the edges at 10 and 30, so they
    // don't depend on how an edge pixel is rasterized.
    EXPECT_EQ(harness->pixel(11, 11), kDrawNodeRedPixel);
    EXPECT_EQ(harness->pixel(28, 28), kDrawNodeRedPixel);
    EXPECT_EQ(harness->pixel(5, 5), kDrawNodeBlack);
    EXPECT_EQ(harness->pixel(35, 20), kDrawNodeBlack);
    EXPECT_EQ(harness->pixel(20, 35), kDrawNodeBlack);

    // Moving the node moves the drawing; clearing it removes it.
    node->setPosition(20, 0);
    // Moves show up with the next frame. The rectangle now spans x 30 to 50, so 15 has become
    // background and 40 red.
    harness->step();
    EXPECT_EQ(harness->pixel(15, 20), kDrawNodeBlack);
    EXPECT_EQ(harness->pixel(40, 20), kDrawNodeRedPixel);
    node->clear();
    harness->step();
    EXPECT_EQ(harness->pixel(40, 20), kDrawNodeBlack);
}

TEST_F(DrawNodeRenderTest, HalfTransparentColourBlendsOverWhatIsBelow) {
    MOSAIC_REQUIRE_NODE_GL();
    Scene* scene = Scene::create();
    DrawNode* below = DrawNode::create();
    below->drawSolidRect({0, 0}, {64, 32}, Color4F(0, 0, 1, 1));
    DrawNode* above = DrawNode::create();
    // Overlaps the blue rectangle for y 16 to 32 and the black background for y 32 to 48, so one
    // drawing gives both blends.
    above->drawSolidRect({16, 16}, {48, 48}, Color4F(1, 0, 0, 0.5f));
    // Both nodes have the default Z order, so the order of adding puts the red one on top.
    scene->addChild(below);
    scene->addChild(above);
    harness->run(scene);
    // Over blue: half red, half blue; over black: half red.
    const Rgba overBlue = harness->pixel(32, 24);
    // Red at alpha 0.5 gives about 127, and the blue below keeps the other half, about 128. A red
    // that was not scaled by its alpha would read 255.
    EXPECT_NEAR(overBlue[0], 127, 3);
    EXPECT_NEAR(overBlue[2], 128, 3);
    const Rgba overBlack = harness->pixel(32, 40);
    EXPECT_NEAR(overBlack[0], 127, 3);
    EXPECT_EQ(overBlack[1], 0);
    EXPECT_EQ(overBlack[2], 0);
    EXPECT_EQ(harness->pixel(8, 24), (Rgba{0, 0, 255, 255}));
}

TEST_F(DrawNodeRenderTest, DotsAreRoundAndLinesAndPointsDraw) {
    MOSAIC_REQUIRE_NODE_GL();
    Scene* scene = Scene::create();
    DrawNode* node = DrawNode::create();
    node->drawDot({20, 44}, 10, Color4F(1, 1, 1, 1));
    // y 10.5 is the centre of pixel row 10, so the line covers that row without depending on
    // rounding.
    node->drawLine({2, 10.5f}, {60, 10.5f}, Color4F(0, 1, 0, 1));
    node->drawPoint({50, 44}, 6, Color4F(0, 0, 1, 1));
    scene->addChild(node);
    harness->run(scene);
    EXPECT_EQ(harness->pixel(20, 44), (Rgba{255, 255, 255, 255}));
    // 7 units from the centre, well within the radius of 10.
    EXPECT_EQ(harness->pixel(27, 44), (Rgba{255, 255, 255, 255}));
    // The corners of the dot's square lie outside the disc.
    EXPECT_EQ(harness->pixel(28, 52), kDrawNodeBlack);
    // The centre of this pixel, (11.5, 35.5), is 8.5 away in both x and y, a distance of about 12:
    // outside the radius of 10 but inside the square of 2 triangles that carries the dot. Without
    // the cut to a disc it would be white.
    EXPECT_EQ(harness->pixel(11, 35), kDrawNodeBlack);
    EXPECT_EQ(harness->pixel(30, 10), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(harness->pixel(30, 20), kDrawNodeBlack);
    EXPECT_EQ(harness->pixel(50, 44), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(harness->pixel(50, 30), kDrawNodeBlack);
}

// Compares the renderer's batch count from frame to frame, always against a frame of the empty
// scene, so batches that don't come from the node cancel out.
TEST_F(DrawNodeRenderTest, OneDrawCallPerNonEmptyBuffer) {
    MOSAIC_REQUIRE_NODE_GL();
    Scene* scene = Scene::create();
    harness->run(scene);
    const int64_t base = harness->director()->getRenderer()->getDrawnBatches();

    DrawNode* node = DrawNode::create();
    scene->addChild(node);
    harness->step();
    EXPECT_EQ(harness->director()->getRenderer()->getDrawnBatches(), base) << "an empty node queues nothing";

    // 20 triangles share one buffer and therefore cost a single batch, not 20.
    for (int i = 0; i < 20; ++i) node->drawTriangle({0, 0}, {5, 0}, {0, 5}, kDrawNodeRed);
    harness->step();
    EXPECT_EQ(harness->director()->getRenderer()->getDrawnBatches(), base + 1);

    node->drawLine({0, 0}, {5, 5}, kDrawNodeRed);
    node->drawPoint({3, 3}, 2, kDrawNodeRed);
    // Triangles, lines and points now all hold vertices, which makes three batches.
    harness->step();
    EXPECT_EQ(harness->director()->getRenderer()->getDrawnBatches(), base + 3);

    node->clear();
    harness->step();
    // The count is back at the base, which also shows that it covers one frame and does not add
    // up.
    EXPECT_EQ(harness->director()->getRenderer()->getDrawnBatches(), base);
}

// The node tree whose children at local Z -1, 0 and 1 overlap under a parent
// that is anchored, scaled, rotated and skewed.
TEST_F(DrawNodeRenderTest, ChildrenOverlapInZOrderUnderATransformedParent) {
    MOSAIC_REQUIRE_NODE_GL();
    Scene* scene = Scene::create();
    DrawNode* parent = DrawNode::create();
    parent->setContentSize(Size(20, 20));
    // The anchor is a fraction of the content size, so (0.5, 0.5) of 20 by 20 is the local point
    // (10, 10). The content size must therefore be set for the anchor to mean anything.
    parent->setAnchorPoint(Vec2(0.5f, 0.5f));
    // With skew and rotation together the anchor lands off the position (by
    // the scaled anchor minus its rotation); this position centres the content.
    parent->setPosition(39.32f, 19.32f);
    parent->setScale(2);
    parent->setRotation(30);
    parent->setSkewX(10);
    // A node's own drawing falls between its children of negative Z and the rest; this half is
    // what makes that visible.
    parent->drawSolidRect({0, 0}, {10, 20}, Color4F(0, 1, 0, 1));  // the parent itself: green left half

    DrawNode* below = DrawNode::create();
    below->drawSolidRect({0, 0}, {20, 20}, Color4F(0, 0, 1, 1));  // blue, all of it
    DrawNode* level = DrawNode::create();
    level->drawSolidRect({4, 4}, {16, 16}, Color4F(1, 1, 0, 1));  // yellow middle
    DrawNode* above = DrawNode::create();
    above->drawSolidRect({9, 9}, {13, 13}, Color4F(1, 0, 0, 1));  // red centre
    // Added out of order on purpose: the Z order decides.
    parent->addChild(above, 1);
    parent->addChild(level, 0);
    parent->addChild(below, -1);
    scene->addChild(parent);
    harness->run(scene);
    // All four corners must land within the 64 by 64 surface; if one fell outside, the pixel
    // probes below could not be relied on, so the test stops here.
    for (const Vec2& local : {Vec2(0, 0), Vec2(20, 0), Vec2(0, 20), Vec2(20, 20)}) {
        const Vec2 world = parent->convertToWorldSpace(local);
        ASSERT_TRUE(world.x > 0 && world.y > 0 && world.x < 64 && world.y < 64) << world.x << "," << world.y;
    }

    // pixelAt takes points in the parent's local space, so the probes read like the rectangles
    // above. (18, 2) is right of the green half and outside the yellow square from 4 to 16.
    EXPECT_EQ(pixelAt(parent, {18, 2}), (Rgba{0, 0, 255, 255})) << "only the z -1 child";
    EXPECT_EQ(pixelAt(parent, {2, 18}), (Rgba{0, 255, 0, 255})) << "the parent over its z -1 child";
    EXPECT_EQ(pixelAt(parent, {6, 6}), (Rgba{255, 255, 0, 255})) << "the z 0 child over the parent";
    EXPECT_EQ(pixelAt(parent, {11, 11}), (Rgba{255, 0, 0, 255})) << "the z 1 child on top";
    EXPECT_EQ(pixelAt(parent, {-3, 10}), kDrawNodeBlack) << "outside the content";
    // The transform really turned and stretched things.
    const Vec2 centre = parent->convertToWorldSpace(Vec2(10, 10));
    // The middle of the content, local (10, 10), must sit at the centre of the surface.
    EXPECT_NEAR(centre.x, 32, 0.05f);
    EXPECT_NEAR(centre.y, 32, 0.05f);
    const Vec2 corner = parent->convertToWorldSpace(Vec2(20, 0));
    // With the scale of 2 alone, the corner would sit at 32 + 20 and 32 - 20, which is (52, 12).
    // Lying more than 5 units from there proves that rotation and skew took effect.
    EXPECT_GT(std::hypot(corner.x - 52, corner.y - 12), 5.0f) << "not a plain translation";
    // Unscaled, the distance from centre to corner is 10 times the root of 2, about 14.1. The
    // limit of 1.5 times that, about 21.2, leaves room for the skew to shorten the doubled
    // distance.
    EXPECT_GT(centre.distance(corner), 10 * std::sqrt(2.0f) * 1.5f) << "scaled up";

    // Reordering the top child below the parent hides it under the parent's green.
    parent->reorderChild(above, -1);
    harness->step();
    // Local (11, 11) lies to the right of the green half, which ends at x 10, so the colour that
    // covers the red square here is the yellow of the Z 0 child.
    EXPECT_EQ(pixelAt(parent, {11, 11}), (Rgba{255, 255, 0, 255}));
}

// Runs a function with GL when the renderer reaches the node.
class DrawNodeTestImmediate : public Node {
public:
    static DrawNodeTestImmediate* create(std::function<void()> body) {
        auto* node = new DrawNodeTestImmediate();
        node->_body = std::move(body);
        node->autorelease();
        return node;
    }
    // Only queues the command; the body runs later, when the renderer executes it, so its drawing
    // falls into the queue's order.
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override {
        _command.init(_globalZOrder, transform, flags);
        _command.func = _body;
        renderer->addCommand(&_command);
    }

private:
    std::function<void()> _body;
    // A member and not a local, because the renderer is given its address and runs it after draw
    // has returned.
    CustomCommand _command;
};

TEST_F(DrawNodeRenderTest, ImmediatePrimitivesDrawAtOnceInTheCurrentColour) {
    MOSAIC_REQUIRE_NODE_GL();
    Scene* scene = Scene::create();
    // Both start at the same value: if the body never ran, the difference would be 0 and the check
    // for 3 would fail.
    int64_t batchesBefore = -1, batchesAfter = -1;
    // The body writes to this function's locals by reference, so it may run only while the test
    // body is active, as it does within run below.
    scene->addChild(DrawNodeTestImmediate::create([&] {
        Renderer* renderer = Director::getInstance()->getRenderer();
        batchesBefore = renderer->getDrawnBatches();
        primitives::setDrawColor4B(255, 0, 0, 255);
        primitives::drawLine(Vec2(2, 10.5f), Vec2(60, 10.5f));
        primitives::setDrawColor4B(0, 0, 255, 255);
        primitives::setPointSize(7);
        primitives::drawPoint(Vec2(48.5f, 48.5f));
        // Coordinates on half units lie on pixel centres, so the four edges fall on columns 10 and
        // 30 and rows 30 and 50.
        const Vec2 square[] = {{10.5f, 30.5f}, {30.5f, 30.5f}, {30.5f, 50.5f}, {10.5f, 50.5f}};
        primitives::setDrawColor4B(0, 255, 0, 255);
        primitives::drawPolyOutline(square, 4, true);
        primitives::drawPolyOutline(square, 1, true);  // nothing to draw
        batchesAfter = renderer->getDrawnBatches();
    }));
    harness->run(scene);
    // One batch each for the line, the point and the outline of four corners; the outline of a
    // single corner adds none. The count rises as soon as a primitive is called.
    EXPECT_EQ(batchesAfter - batchesBefore, 3);
    EXPECT_EQ(harness->pixel(30, 10), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(harness->pixel(48, 48), (Rgba{0, 0, 255, 255}));
    // A size of 7 around 48.5 covers 45 to 52, so pixel 46 is inside; a point of size 1 would miss
    // it.
    EXPECT_EQ(harness->pixel(46, 46), (Rgba{0, 0, 255, 255})) << "the point has its size";
    EXPECT_EQ(harness->pixel(20, 30), (Rgba{0, 255, 0, 255}));
    // Column 10 is the edge from the last corner back to the first, which exists only because the
    // outline is closed.
    EXPECT_EQ(harness->pixel(10, 40), (Rgba{0, 255, 0, 255})) << "the loop closes";
    EXPECT_EQ(harness->pixel(20, 40), kDrawNodeBlack) << "an outline, not a fill";
}

// Follows a screen point through the camera and into the node's own space, where it is compared
// with the rectangle.
TEST_F(DrawNodeRenderTest, ScreenPointHitsTheRectangleOfANode) {
    MOSAIC_REQUIRE_NODE_GL();
    Scene* scene = Scene::create();
    Node* node = Node::create();
    node->setContentSize(Size(20, 10));
    node->setPosition(30, 30);
    scene->addChild(node);
    harness->run(scene);
    const Camera* camera = scene->getDefaultCamera();
    // Read after run, with the node in its final place. It takes the node's position off again, so
    // the rectangle is given from (0, 0).
    const Mat4 worldToNode = node->getWorldToNodeTransform();
    const Rect rect(0, 0, 20, 10);
    Vec3 hit;
    EXPECT_TRUE(screenPointHitsRect(Vec2(35, 32), camera, worldToNode, rect, &hit));
    // Screen (35, 32) minus the position (30, 30) is (5, 2) in the node, which lies within 20 by
    // 10.
    EXPECT_NEAR(hit.x, 5, 1e-2f);
    EXPECT_NEAR(hit.y, 2, 1e-2f);
    // The hit pointer may be left out. This point maps to (-20, -20), outside the rectangle.
    EXPECT_FALSE(screenPointHitsRect(Vec2(10, 10), camera, worldToNode, rect));
    EXPECT_FALSE(screenPointHitsRect(Vec2(35, 32), nullptr, worldToNode, rect));
    // A rectangle of width 0 counts as no target, and a missing camera above gives a miss instead
    // of a crash.
    EXPECT_FALSE(screenPointHitsRect(Vec2(35, 32), camera, worldToNode, Rect(0, 0, 0, 10)));
}

}  // namespace draw_node_test
}  // namespace mosaic
