/*
 * Checks how an image's opaque pixels become a textured triangle mesh, both in one call and stage
 * by stage: trace, reduce, expand, triangulate. The images are small PNGs painted from a per-pixel
 * function, so the expected shape is known by arithmetic; where tracing offsets matter, the tests
 * compare ranges and areas instead of exact vertices. A shared mesh check covers index bounds,
 * winding and texture range. The last test uses no image and covers who owns the arrays when a
 * PolygonInfo is assigned, copied, moved or released.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/foundation/AutoreleasePool.h"
#include "engine/scene/AutoPolygon.h"
#include "scene/NodeTestSupport.h"

namespace mosaic {
namespace auto_polygon_test {

using testing::NodeTestPixel;
using testing::nodeTestTmpPath;
using testing::nodeTestWritePng;

const NodeTestPixel kAutoPolygonClear{0, 0, 0, 0};
const NodeTestPixel kAutoPolygonSolid{255, 255, 255, 255};

// Twice the signed area of a closed outline (counter-clockwise positive).
float autoPolygonOutlineArea(const std::vector<Vec2>& points) {
    // The products are summed in double so that the large terms which cancel each other lose
    // little precision. An empty outline skips the loop and gives 0.
    double sum = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Vec2& a = points[i];
        // The modulo joins the last point back to the first. For (0,0), (10,0), (10,10), (0,10)
        // the terms are 0, 100, 100 and 0, and the result is 200 / 2 = 100; the reverse order
        // gives -100.
        const Vec2& b = points[(i + 1) % points.size()];
        sum += double(a.x) * b.y - double(b.x) * a.y;
    }
    return static_cast<float>(sum / 2);
}

// Needs a mesh that is not empty. A failed ASSERT leaves only this function, so the calling test
// still runs on after it.
void autoPolygonExpectSoundMesh(const PolygonInfo& info) {
    const auto& tris = info.meshTriangles;
    ASSERT_GT(tris.vertCount, 0);
    // The triangle loop reads indices i, i + 1 and i + 2, so a count that is not a multiple of
    // three would take it past the end.
    ASSERT_EQ(tris.indexCount % 3, 0);
    for (int i = 0; i < tris.vertCount; ++i) {
        const V3F_C4B_T2F& v = tris.verts[i];
        EXPECT_GE(v.texCoords.u, 0.0f);
        EXPECT_LE(v.texCoords.u, 1.0f);
        EXPECT_GE(v.texCoords.v, 0.0f);
        EXPECT_LE(v.texCoords.v, 1.0f);
        EXPECT_EQ(v.colors, Color4B(255, 255, 255, 255));
        EXPECT_EQ(v.vertices.z, 0.0f);
    }
    for (int i = 0; i < tris.indexCount; i += 3) {
        // The three indices are checked before they are used, because a bad one would make the
        // reads below leave the vertex array.
        for (int k = 0; k < 3; ++k) ASSERT_LT(tris.indices[i + k], tris.vertCount);
        const Vec3& a = tris.verts[tris.indices[i]].vertices;
        const Vec3& b = tris.verts[tris.indices[i + 1]].vertices;
        const Vec3& c = tris.verts[tris.indices[i + 2]].vertices;
        // Signed area, positive for counter-clockwise corners: (0,0), (10,0), (0,10) gives 10 * 10
        // / 2 = 50, swapping two corners gives -50, and three points on one line give 0.
        const float area = (a.x * (b.y - c.y) + b.x * (c.y - a.y) + c.x * (a.y - b.y)) / 2;
        EXPECT_GT(area, 0.0f) << "triangle " << i / 3 << " is degenerate or clockwise";
    }
}

class AutoPolygonTest : public ::testing::Test {
protected:
    void TearDown() override { PoolManager::getInstance()->getCurrentPool()->clear(); }
    // Returns the path even when writing fails: the EXPECT records the failure, since an ASSERT
    // cannot be used in a function that returns a value. Passing 3 for channels writes an image
    // without alpha.
    std::string png(const std::string& name, int width, int height,
                    const std::function<NodeTestPixel(int, int)>& pixel, int channels = 4) {
        const std::string path = nodeTestTmpPath(name);
        EXPECT_TRUE(nodeTestWritePng(path, width, height, channels, pixel));
        return path;
    }
};

TEST_F(AutoPolygonTest, AnOpaqueSquareBecomesTwoTrianglesGrownByTheMargin) {
    const std::string path = png("square.png", 32, 32, [](int x, int y) {
        return x >= 12 && x < 20 && y >= 12 && y < 20 ? kAutoPolygonSolid : kAutoPolygonClear;
    });
    ::testing::internal::CaptureStdout();
    // Region and margin are left to their defaults. The message checked below shows a default of
    // 2, and that a square which cannot be simplified further still yields a mesh.
    PolygonInfo info = AutoPolygon::generatePolygon(path);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("AUTOPOLYGON: cannot reduce points for " + path + " e: 2.000000"), std::string::npos) << out;

    EXPECT_EQ(info.getVertCount(), 4u);
    EXPECT_EQ(info.getTrianglesCount(), 2u);
    EXPECT_EQ(info.imageFile, path);
    EXPECT_EQ(info.regionInPixels, Rect(0, 0, 32, 32));
    EXPECT_TRUE(info.ownsMesh);
    autoPolygonExpectSoundMesh(info);
    // About (8 + 2 + 2) squared, whatever the exact tracing offsets.
    EXPECT_GT(info.getArea(), 120.0f);
    // Grown by 2 on each side the block covers 12 * 12 = 144. Without the margin it would be 8 * 8
    // = 64, far below the lower bound.
    EXPECT_LT(info.getArea(), 170.0f);
    // The texture coordinates cover the square in the image.
    float minU = 1, maxU = 0;
    // The start values 1 and 0 are the wrong way round on purpose, so that the first vertex
    // replaces them.
    for (unsigned int i = 0; i < info.getVertCount(); ++i) {
        minU = std::min(minU, info.meshTriangles.verts[i].texCoords.u);
        maxU = std::max(maxU, info.meshTriangles.verts[i].texCoords.u);
    }
    EXPECT_LT(minU, 12.0f / 32);
    EXPECT_GT(maxU, 20.0f / 32);
}

TEST_F(AutoPolygonTest, ARoundShapeIsSimplifiedAndItsTrianglesCoverTheGrownOutline) {
    const std::string path = png("disc.png", 48, 48, [](int x, int y) {
        // Adding 0.5 measures from the pixel's centre. The disc reaches from 10 to 38 on both
        // axes, so a margin of 2 stays clear of the image edge and clipping cannot change the
        // area.
        const float dx = x + 0.5f - 24, dy = y + 0.5f - 24;
        return dx * dx + dy * dy < 14 * 14 ? kAutoPolygonSolid : kAutoPolygonClear;
    });
    AutoPolygon ap(path);
    ASSERT_TRUE(ap.isTraceable());
    const Rect region(0, 0, 48, 48);
    const std::vector<Vec2> outline = ap.trace(region, 0.05f);
    ASSERT_GE(outline.size(), 9u);
    const std::vector<Vec2> reduced = ap.reducePoints(outline, region, 2.0f);
    EXPECT_LT(reduced.size(), outline.size());
    EXPECT_GE(reduced.size(), 3u);
    const std::vector<Vec2> grown = ap.expandPoints(reduced, region, 2.0f);
    ASSERT_GE(grown.size(), 3u);
    for (const Vec2& p : grown) {
        EXPECT_GE(p.x, 0.0f);
        EXPECT_LE(p.x, 48.0f);
        EXPECT_GE(p.y, 0.0f);
        EXPECT_LE(p.y, 48.0f);
    }
    // The outline grew: the disc's area is about pi * 14^2 = 616.
    const float grownArea = std::fabs(autoPolygonOutlineArea(grown));
    EXPECT_GT(grownArea, 616.0f);

    // Runs the same stages with default arguments. The area comparison below holds only while
    // those defaults match the region, threshold and margins passed by hand above.
    PolygonInfo info = ap.buildPolygonInfo();
    autoPolygonExpectSoundMesh(info);
    EXPECT_GT(info.getTrianglesCount(), 2u);
    EXPECT_NEAR(info.getArea(), grownArea, 0.5f) << "the triangles cover exactly the grown outline";
}

TEST_F(AutoPolygonTest, AShapeTouchingTheImageEdgeIsClippedToTheImage) {
    const std::string path = png("edge.png", 20, 20, [](int x, int y) {
        return x < 10 ? kAutoPolygonSolid : kAutoPolygonClear;
    });
    // An empty Rect does not mean an empty mesh. The opaque half touches three image edges, so a
    // margin of 3 would put vertices near -3 and 23 if they were not clipped to 0..20.
    PolygonInfo info = AutoPolygon::generatePolygon(path, Rect(), 3.0f);
    autoPolygonExpectSoundMesh(info);
    for (unsigned int i = 0; i < info.getVertCount(); ++i) {
        const Vec3& v = info.meshTriangles.verts[i].vertices;
        EXPECT_GE(v.x, 0.0f);
        EXPECT_LE(v.x, 20.0f);
        EXPECT_GE(v.y, 0.0f);
        EXPECT_LE(v.y, 20.0f);
    }
}

TEST_F(AutoPolygonTest, ARegionLimitsTheTracingToItsPixels) {
    // Two squares; the region holds only the right one.
    const std::string path = png("two.png", 40, 20, [](int x, int y) {
        const bool left = x >= 3 && x < 9 && y >= 7 && y < 13;
        const bool right = x >= 26 && x < 34 && y >= 6 && y < 14;
        return left || right ? kAutoPolygonSolid : kAutoPolygonClear;
    });
    PolygonInfo info = AutoPolygon::generatePolygon(path, Rect(20, 0, 20, 20), 1.0f);
    EXPECT_EQ(info.regionInPixels, Rect(20, 0, 20, 20));
    autoPolygonExpectSoundMesh(info);
    for (unsigned int i = 0; i < info.getVertCount(); ++i) {
        // The region starts at pixel 20 of 40, hence u = 0.5. The left square ends at pixel 9, so
        // its vertices would show up with u near 9 / 40 = 0.225.
        EXPECT_GE(info.meshTriangles.verts[i].texCoords.u, 0.5f) << "only the right half";
    }
}

TEST_F(AutoPolygonTest, ImagesWithoutATraceableOutlineGiveAnEmptyRecord) {
    const std::string empty = png("empty.png", 16, 16, [](int, int) { return kAutoPolygonClear; });
    // Opaque only in the last column, which the square values do not see.
    const std::string lastColumn = png("last-column.png", 16, 16, [](int x, int) {
        return x == 15 ? kAutoPolygonSolid : kAutoPolygonClear;
    });
    const std::string tiny = png("tiny.png", 1, 1, [](int, int) { return kAutoPolygonSolid; });
    // Every pixel is solid, but three channels carry no alpha to trace.
    const std::string rgb = png("rgb.png", 16, 16, [](int, int) { return kAutoPolygonSolid; }, 3);
    const std::string missing = nodeTestTmpPath("no-such-image.png");
    // The result has to be the same for nothing opaque, too small, no alpha and no file: zero
    // counts and a null vertex pointer, which a caller can test without knowing the cause.
    for (const std::string& path : {empty, lastColumn, tiny, rgb, missing}) {
        ::testing::internal::CaptureStdout();
        PolygonInfo info = AutoPolygon::generatePolygon(path);
        ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(info.getVertCount(), 0u) << path;
        EXPECT_EQ(info.getTrianglesCount(), 0u) << path;
        EXPECT_EQ(info.meshTriangles.verts, nullptr) << path;
        EXPECT_EQ(info.getArea(), 0.0f) << path;
    }
}

TEST_F(AutoPolygonTest, TooFewPointsAreReportedAtEveryStage) {
    const std::string path = png("few.png", 16, 16, [](int, int) { return kAutoPolygonClear; });
    AutoPolygon ap(path);
    const Rect region(0, 0, 16, 16);
    // One point short of the smallest polygon. The stages must return nothing instead of handing
    // the two points on.
    const std::vector<Vec2> two = {{0, 0}, {1, 1}};
    ::testing::internal::CaptureStdout();
    EXPECT_TRUE(ap.reducePoints(two, region, 2.0f).empty());
    EXPECT_TRUE(ap.expandPoints(two, region, 2.0f).empty());
    const TrianglesCommand::Triangles none = ap.triangulatePoints(two);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(none.vertCount, 0);
    EXPECT_EQ(none.verts, nullptr);
    EXPECT_NE(out.find("AUTOPOLYGON: cannot reduce points for " + path + " that has less than 3 points in input"),
              std::string::npos);
    EXPECT_NE(out.find("AUTOPOLYGON: cannot expand points for " + path + " with less than 3 points"),
              std::string::npos);
    EXPECT_NE(out.find("AUTOPOLYGON: cannot triangulate " + path + " with less than 3 points"), std::string::npos);
}

TEST_F(AutoPolygonTest, SimplificationDropsPointsCloseToTheLine) {
    // No file is written under this name: reducePoints works on the points it is given.
    AutoPolygon ap(nodeTestTmpPath("unused.png"));
    // A wobbly line of 12 points and one far corner.
    std::vector<Vec2> points;
    for (int i = 0; i < 12; ++i) points.emplace_back(float(i), (i % 2) * 0.4f);
    points.emplace_back(11.0f, 10.0f);
    // The wobble stays within 0.4 of the line from (0,0) to (11,0.4), under the limit of 1, so the
    // points between go. The corner (11,0.4) lies about 7 away from the line between the two end
    // points and must stay.
    const std::vector<Vec2> reduced = ap.reducePoints(points, Rect(0, 0, 40, 40), 1.0f);
    EXPECT_EQ(reduced, (std::vector<Vec2>{{0, 0}, {11, 0.4f}, {11, 10}}));
}

TEST_F(AutoPolygonTest, PolygonInfoCopiesOwnTheirMesh) {
    V3F_C4B_T2F_Quad quad;
    quad.tl.vertices = Vec3(0, 10, 0);
    quad.bl.vertices = Vec3(0, 0, 0);
    quad.tr.vertices = Vec3(10, 10, 0);
    quad.br.vertices = Vec3(10, 0, 0);
    PolygonInfo quadInfo;
    // The info does not own this mesh, so the quad has to stay alive while quadInfo is in use.
    quadInfo.setQuad(&quad);
    EXPECT_FALSE(quadInfo.ownsMesh);
    EXPECT_EQ(quadInfo.getVertCount(), 4u);
    EXPECT_EQ(quadInfo.getTrianglesCount(), 2u);
    EXPECT_FLOAT_EQ(quadInfo.getArea(), 100.0f);

    PolygonInfo copy;
    copy = quadInfo;
    EXPECT_TRUE(copy.ownsMesh);
    EXPECT_NE(copy.meshTriangles.verts, quadInfo.meshTriangles.verts);
    EXPECT_NE(copy.meshTriangles.indices, quadInfo.meshTriangles.indices);
    EXPECT_EQ(copy.meshTriangles.indexCount, 6);
    quad.tr.vertices = Vec3(20, 20, 0);  // the copy does not see later changes
    // With shared vertices the moved corner would raise the area to 200.
    EXPECT_FLOAT_EQ(copy.getArea(), 100.0f);
    // The two triangles share the edge between 1 and 2 and run along it in opposite directions,
    // which gives both the same winding.
    const unsigned short expected[] = {0, 1, 2, 3, 2, 1};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(copy.meshTriangles.indices[i], expected[i]);

    PolygonInfo second(copy);
    const PolygonInfo& same = copy;
    // An assignment that freed its old arrays before copying would here free the very arrays it is
    // about to read.
    copy = same;  // self-assignment keeps the mesh
    EXPECT_EQ(copy.getVertCount(), 4u);
    PolygonInfo moved(std::move(second));
    EXPECT_EQ(moved.getVertCount(), 4u);
    // The source must be left empty, or two objects would release the same arrays.
    EXPECT_EQ(second.getVertCount(), 0u);
    moved.releaseGeometry();
    EXPECT_EQ(moved.meshTriangles.verts, nullptr);
    EXPECT_EQ(moved.getVertCount(), 0u);
    EXPECT_EQ(moved.getArea(), 0.0f);
}

}  // namespace auto_polygon_test
}  // namespace mosaic
