/*
 * Builds renderer geometry for known particles and compares vertices, indices and texture
 * coordinates with numbers worked out by hand. The geometry tests set up a technique with a quota
 * and some live particles, pass it to buildGeometry with an identity camera matrix and read the
 * result back from the renderer. The storage tests call prepareStorage directly and use
 * splitParticleItems to learn which stretch of the indices belongs to which draw. The model tests
 * need no scene, as the transform is a static function of its arguments.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/particle3d/renderers/PUParticle3DBoxRender.h"
#include "engine/particle3d/renderers/PUParticle3DModelRender.h"
#include "engine/particle3d/renderers/PUParticle3DQuadRender.h"
#include "engine/particle3d/renderers/PUSphereRender.h"
#include "tests/particle3d/ParticleTestSupport.h"

namespace pu_render_geometry_test {

using namespace mosaic;
using mosaic::testing::TechniqueWithParticles;

::testing::AssertionResult near(const Vec3& actual, const Vec3& expected) {
    // A NaN in a component of the actual vector fails too, since a comparison with NaN is false.
    if (std::fabs(actual.x - expected.x) < 1e-4f && std::fabs(actual.y - expected.y) < 1e-4f &&
        std::fabs(actual.z - expected.z) < 1e-4f) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") vs ("
                                         << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

class RendererTest : public ::testing::Test {
protected:
    void SetUp() override { MOSAIC_REQUIRE_SCENE_GL(harness); }
    mosaic::testing::SceneRenderHarness harness{16, 16};
};

// One particle at (1, 2, 3), 2 wide and 4 high, seen by a camera whose
// node-to-world matrix is the identity (right x, up y, axis z).
struct QuadCase {
    const char* name;
    int type;
    // The anchor that sits on the particle's position: 0 is the top left, 4 the centre and 8 the
    // bottom right.
    int origin;
    // Matters to the common types 1 and 4; the self types 2 and 5 go by the particle's direction
    // and type 3 by its orientation.
    Vec3 commonDirection;
    Vec3 particleDirection;
    Quaternion orientation;
    Vec3 first;  // vertex 0 (lower left before turning)
    Vec3 last;   // vertex 3 (upper right)
};

class QuadCorners : public RendererTest, public ::testing::WithParamInterface<QuadCase> {};

TEST_P(QuadCorners, FollowTheBillboardTypeAndOrigin) {
    const QuadCase& c = GetParam();
    TechniqueWithParticles scene(4, 1);
    PUParticle3D* particle = scene.particles[0];
    particle->position.set(1, 2, 3);
    particle->width = 2;
    particle->height = 4;
    particle->direction = c.particleDirection;
    particle->orientation = c.orientation;
    PUParticle3DQuadRender* render = PUParticle3DQuadRender::create();
    render->setType(c.type);
    render->setOrigin(c.origin);
    render->setCommonDirection(c.commonDirection);
    ASSERT_EQ(render->buildGeometry(scene.technique, Mat4()), 1u);
    ASSERT_EQ(render->getVertices().size(), 4u);
    EXPECT_TRUE(near(render->getVertices()[0].position, c.first));
    EXPECT_TRUE(near(render->getVertices()[3].position, c.last));
}

// In PointCentre the half sizes are 1 and 2, so the corners are (1-1, 2-2) and (1+1, 2+2).
// PointTopLeft hangs the quad below its anchor: y runs from 2-4 = -2 to 2. OrientedCommon takes +x
// as up, which makes right point along -y, so vertex 0 is (1-2, 2+1) = (-1, 3).
// PerpendicularCommon faces along x with right along -z, so vertex 0 lies at z 3+1 = 4. The
// particle directions of length 5 and 2 must not change the quad's size.
INSTANTIATE_TEST_SUITE_P(
    Types, QuadCorners,
    mosaic_params::Values(
        QuadCase{"PointCentre", 0, 4, Vec3(0, 0, 1), Vec3(), Quaternion(), Vec3(0, 0, 3), Vec3(2, 4, 3)},
        QuadCase{"PointTopLeft", 0, 0, Vec3(0, 0, 1), Vec3(), Quaternion(), Vec3(1, -2, 3), Vec3(3, 2, 3)},
        QuadCase{"PointBottomRight", 0, 8, Vec3(0, 0, 1), Vec3(), Quaternion(), Vec3(-1, 2, 3), Vec3(1, 6, 3)},
        QuadCase{"OrientedCommon", 1, 4, Vec3(1, 0, 0), Vec3(), Quaternion(), Vec3(-1, 3, 3), Vec3(3, 1, 3)},
        QuadCase{"OrientedSelf", 2, 4, Vec3(0, 0, 1), Vec3(0, 5, 0), Quaternion(), Vec3(0, 0, 3), Vec3(2, 4, 3)},
        QuadCase{"OrientedShape", 3, 4, Vec3(0, 0, 1), Vec3(), Quaternion(1, 0, 0, 0), Vec3(-1, 3, 3),
                 Vec3(3, 1, 3)},
        QuadCase{"PerpendicularCommon", 4, 4, Vec3(1, 0, 0), Vec3(), Quaternion(), Vec3(1, 0, 4), Vec3(1, 4, 2)},
        QuadCase{"PerpendicularSelf", 5, 4, Vec3(0, 0, 1), Vec3(0, 0, 2), Quaternion(), Vec3(0, 0, 3),
                 Vec3(2, 4, 3)}),
    [](const ::testing::TestParamInfo<QuadCase>& info) { return info.param.name; });

TEST_F(RendererTest, QuadIndicesAndCullingFollowTheType) {
    TechniqueWithParticles scene(4, 2);
    PUParticle3DQuadRender* render = PUParticle3DQuadRender::create();
    ASSERT_EQ(render->buildGeometry(scene.technique, Mat4()), 2u);
    // Both triangles share the diagonal from vertex 0 to vertex 3, and the second quad repeats the
    // pattern with 4 added.
    const std::vector<unsigned short> expected = {0, 1, 3, 0, 3, 2, 4, 5, 7, 4, 7, 6};
    EXPECT_EQ(render->getIndices(), expected);
    render->setType(PUParticle3DQuadRender::PERPENDICULAR_SELF);
    // A perpendicular quad keeps its own facing and can show its back to the camera, so culling is
    // off; the change back to an oriented type must switch it on again.
    EXPECT_FALSE(render->getDrawStateBlock()->getCullFace());
    render->setType(PUParticle3DQuadRender::ORIENTED_SELF);
    EXPECT_TRUE(render->getDrawStateBlock()->getCullFace());
}

TEST_F(RendererTest, TextureCellsOfATwoByTwoGrid) {
    PUParticle3DQuadRender* render = PUParticle3DQuadRender::create();
    render->setTextureCoordsRows(2);
    render->setTextureCoordsColumns(2);
    Vec2 lb, rt;
    // Cells are numbered from the top left along the row while v grows upwards: cell 0 covers u 0
    // to 0.5 and v 0.5 to 1, and cell 3 is the second row's second column.
    render->determineUVCoords(0, lb, rt);
    EXPECT_EQ(lb, Vec2(0, 0.5f));
    EXPECT_EQ(rt, Vec2(0.5f, 1));
    render->determineUVCoords(3, lb, rt);
    EXPECT_EQ(lb, Vec2(0.5f, 0));
    EXPECT_EQ(rt, Vec2(1, 0.5f));

    TechniqueWithParticles scene(2, 1);
    // Cell 1 is the right one of the top row; buildGeometry stores its two corners in the
    // particle.
    scene.particles[0]->textureCoordsCurrent = 1;
    render->buildGeometry(scene.technique, Mat4());
    EXPECT_EQ(scene.particles[0]->lb_uv, Vec2(0.5f, 0.5f));
    EXPECT_EQ(scene.particles[0]->rt_uv, Vec2(1, 1));
}

TEST_F(RendererTest, ZeroRowsOrColumnsKeepOneCell) {
    PUParticle3DQuadRender* render = PUParticle3DQuadRender::create();
    // A count of 0 is stored as 1. A cell's size is one over the count, so a 0 let through would
    // put infinities into the coordinates.
    render->setTextureCoordsRows(0);
    render->setTextureCoordsColumns(0);
    EXPECT_EQ(render->getTextureCoordsRows(), 1);
    EXPECT_EQ(render->getTextureCoordsColumns(), 1);
    TechniqueWithParticles scene(2, 1);
    // A 1 x 1 grid has no cell 5, and the particle must still get the whole texture.
    scene.particles[0]->textureCoordsCurrent = 5;
    render->buildGeometry(scene.technique, Mat4());
    EXPECT_EQ(scene.particles[0]->lb_uv, Vec2(0, 0));
    EXPECT_EQ(scene.particles[0]->rt_uv, Vec2(1, 1));
    for (const VertexInfo& vertex : render->getVertices()) {
        EXPECT_TRUE(std::isfinite(vertex.uv.u) && std::isfinite(vertex.uv.v));
    }
}

TEST_F(RendererTest, TexcoordRotationTurnsTheCoordinatesAboutTheCellCentre) {
    TechniqueWithParticles scene(2, 1);
    scene.particles[0]->zRotation = float(M_PI / 2);
    PUParticle3DQuadRender* render = PUParticle3DQuadRender::create();
    render->buildGeometry(scene.technique, Mat4());
    const auto& v = render->getVertices();
    // (u, v) -> (0.5 + (v - 0.5), 0.5 - (u - 0.5)); the corners stay.
    EXPECT_NEAR(v[0].uv.u, 0.0f, 1e-5f);
    EXPECT_NEAR(v[0].uv.v, 1.0f, 1e-5f);
    // Vertex 1 is the lower right corner, (1, 0) before turning: 0.5 + (0 - 0.5) = 0 and 0.5 - (1
    // - 0.5) = 0.
    EXPECT_NEAR(v[1].uv.u, 0.0f, 1e-5f);
    EXPECT_NEAR(v[1].uv.v, 0.0f, 1e-5f);
    EXPECT_TRUE(near(v[0].position, Vec3(-0.5f, -0.5f, 0)));

    // From here the same angle moves the corners instead of the texture coordinates.
    render->setRotateType(PUParticle3DQuadRender::VERTEX);
    render->buildGeometry(scene.technique, Mat4());
    // Corners turn by -90 degrees about the view axis: (-0.5, -0.5) -> (-0.5, 0.5).
    EXPECT_TRUE(near(render->getVertices()[0].position, Vec3(-0.5f, 0.5f, 0)));
    EXPECT_FLOAT_EQ(render->getVertices()[0].uv.u, 0.0f);
}

// Every index of a draw names one of that draw's own vertices.
::testing::AssertionResult indicesWithinTheirDraws(const std::vector<unsigned short>& indices,
                                                   const std::vector<ParticleMeshRange>& ranges) {
    for (size_t r = 0; r < ranges.size(); ++r) {
        // Checked before the inner loop, which would otherwise read past the end of the vector.
        if (ranges[r].firstIndex + ranges[r].indexCount > indices.size()) {
            return ::testing::AssertionFailure() << "draw " << r << " runs past the indices";
        }
        for (size_t i = ranges[r].firstIndex; i < ranges[r].firstIndex + ranges[r].indexCount; ++i) {
            // Indices count from the draw's first vertex, so the limit is the draw's own vertex
            // count and firstVertex plays no part.
            if (indices[i] >= ranges[r].vertexCount) {
                return ::testing::AssertionFailure() << "draw " << r << ": index " << i << " is " << indices[i]
                                                     << ", past its " << ranges[r].vertexCount << " vertices";
            }
        }
    }
    return ::testing::AssertionSuccess();
}

TEST_F(RendererTest, QuadIndicesCountFromEachDrawsFirstQuad) {
    // One quad more than a draw takes: 10922 quads need 65532 indices, while 10923 need 65538,
    // over the 65535 that 16 bits can count. The last quad therefore falls into a second draw.
    TechniqueWithParticles scene(10923, 10923);
    PUParticle3DQuadRender* render = PUParticle3DQuadRender::create();
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(render->buildGeometry(scene.technique, Mat4()), 10923u);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "") << "every quad is drawn, nothing to say";
    const auto& indices = render->getIndices();
    ASSERT_EQ(indices.size(), 10923u * 6);
    // That quad has the zero-based number 10921, and its sixth index is its vertex 2: 43684 + 2 =
    // 43686.
    EXPECT_EQ(indices[10921 * 6 + 5], 10921 * 4 + 2) << "the last quad of the first draw";
    EXPECT_EQ(std::vector<unsigned short>(indices.end() - 6, indices.end()),
              (std::vector<unsigned short>{0, 1, 3, 0, 3, 2}))
        << "the first quad of the second draw";
    // The arguments are the item count, the vertices per item and the indices per item.
    const std::vector<ParticleMeshRange> ranges = splitParticleItems(10923, 4, 6);
    ASSERT_EQ(ranges.size(), 2u);
    EXPECT_EQ(ranges[1].firstVertex, 10922u * 4);
    EXPECT_EQ(ranges[1].vertexCount, 4u);
    EXPECT_EQ(ranges[1].firstIndex, 10922u * 6);
    EXPECT_TRUE(indicesWithinTheirDraws(indices, ranges));
}

TEST_F(RendererTest, BoxStorageFollowsTheQuotaAndBoxesKeepTheirAxes) {
    TechniqueWithParticles scene(3, 1);
    PUParticle3D* particle = scene.particles[0];
    particle->width = 2;
    particle->height = 4;
    particle->depth = 6;
    // This turn must leave no trace: the bounds below still match a box parallel to the axes.
    particle->orientation = Quaternion(Vec3(0, 1, 0), 0.7f);
    PUParticle3DBoxRender* render = PUParticle3DBoxRender::create();
    ASSERT_EQ(render->buildGeometry(scene.technique, Mat4()), 1u);
    // Storage covers the quota of 3 boxes, 3 x 8 vertices and 3 x 36 indices, though one box is
    // built.
    EXPECT_EQ(render->getVertices().size(), 24u);
    EXPECT_EQ(render->getIndices().size(), 108u);
    // Low starts far above the box and high far below it, so the first vertex replaces both.
    Vec3 low(1e9f, 1e9f, 1e9f), high(-1e9f, -1e9f, -1e9f);
    // The first 8 vertices are the live box; the other 16 are spare storage and do not belong in
    // the bounds.
    for (int i = 0; i < 8; ++i) {
        const Vec3& p = render->getVertices()[i].position;
        low.set(std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z));
        high.set(std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z));
    }
    EXPECT_TRUE(near(low, Vec3(-1, -2, -3)));
    EXPECT_TRUE(near(high, Vec3(1, 2, 3)));
    // No z rotation: the table's texture coordinates.
    EXPECT_FLOAT_EQ(render->getVertices()[0].uv.v, 0.75f);
    EXPECT_FLOAT_EQ(render->getVertices()[6].uv.u, 0.5f);
    EXPECT_EQ(render->getIndices()[36], 8);  // the second box starts at vertex 8
}

TEST_F(RendererTest, BoxStorageHoldsTheWholeQuotaInDrawsOf1820) {
    PUParticle3DBoxRender* render = PUParticle3DBoxRender::create();
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(render->prepareStorage(5000), 5000u);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    const std::vector<ParticleMeshRange> ranges = splitParticleItems(5000, 8, 36);
    // A draw takes 1820 boxes, as 1820 x 36 = 65520 indices fit 16 bits and 1821 x 36 = 65556 do
    // not. 5000 boxes split into 1820, 1820 and 1360, so the last draw has 1360 x 8 = 10880
    // vertices.
    ASSERT_EQ(ranges.size(), 3u);
    EXPECT_EQ(ranges[2].vertexCount, (5000u - 2 * 1820) * 8);
    EXPECT_TRUE(indicesWithinTheirDraws(render->getIndices(), ranges));
    EXPECT_EQ(render->getIndices()[1820 * 36 + 1], render->getIndices()[1]) << "the second draw starts again at 0";
}

TEST_F(RendererTest, SphereCountsAndRadius) {
    TechniqueWithParticles scene(1, 1);
    PUParticle3D* particle = scene.particles[0];
    // The width acts as the diameter, giving the radius of 5 expected below.
    particle->width = 10;
    particle->position.set(1, 1, 1);
    particle->orientation = Quaternion(Vec3(1, 0, 0), 0.5f);
    PUSphereRender* render = PUSphereRender::create();
    // 16 rings and 16 segments make 17 x 17 = 289 vertices and 16 x 17 x 6 = 1632 indices.
    EXPECT_EQ(render->verticesPerSphere(), 289u);
    EXPECT_EQ(render->indicesPerSphere(), 1632u);
    ASSERT_EQ(render->buildGeometry(scene.technique, Mat4()), 1u);
    ASSERT_EQ(render->getVertices().size(), 289u);
    EXPECT_EQ(render->getIndices().size(), 1632u);
    for (const VertexInfo& vertex : render->getVertices()) {
        EXPECT_NEAR((vertex.position - Vec3(1, 1, 1)).length(), 5.0f, 1e-4f);
    }
    // The pole (ring 0) is turned by the orientation: (0, 1, 0) about x by 0.5.
    EXPECT_TRUE(near(render->getVertices()[0].position, Vec3(1, 1 + 5 * std::cos(0.5f), 1 + 5 * std::sin(0.5f))));
    EXPECT_EQ(render->getIndices()[0], 17);  // n + segments + 1
}

TEST_F(RendererTest, SphereStorageGrowsInDrawsOfFortySpheres) {
    PUSphereRender* render = PUSphereRender::create();
    ::testing::internal::CaptureStdout();
    // Forty spheres use 40 x 1632 = 65280 indices; a 41st would make 66912, so it goes into a
    // second draw.
    EXPECT_EQ(render->prepareStorage(41), 41u);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    const std::vector<ParticleMeshRange> ranges = splitParticleItems(41, 289, 1632);
    ASSERT_EQ(ranges.size(), 2u);
    EXPECT_TRUE(indicesWithinTheirDraws(render->getIndices(), ranges));
    const auto& indices = render->getIndices();
    // The highest index of the full draw is its last vertex, 11559.
    EXPECT_EQ(*std::max_element(indices.begin(), indices.begin() + 40 * 1632), 40 * 289 - 1);
    EXPECT_TRUE(std::equal(indices.begin() + 40 * 1632, indices.end(), indices.begin()))
        << "the 41st sphere is the first of its draw";
    // The return value is the capacity held and not the request, so asking for 3 reports 41.
    EXPECT_EQ(render->prepareStorage(3), 41u) << "storage only grows";
}

TEST(ModelRenderTest, ScaleByModelExtentAndGuardAZeroExtent) {
    // The arguments are system rotation, particle orientation, position, particle size and model
    // extent. The scale is size over extent: 10 / 2 = 5 on x and 6 / 3 = 2 on z. On y, 4 / 0 would
    // be infinite, so the scale stays 1.
    const Mat4 model = PUParticle3DModelRender::particleTransform(Quaternion(), Quaternion(), Vec3(7, 8, 9),
                                                                  Vec3(10, 4, 6), Vec3(2, 0, 3));
    EXPECT_FLOAT_EQ(model.m[0], 5.0f);
    EXPECT_FLOAT_EQ(model.m[5], 1.0f) << "no extent on y: not scaled";
    EXPECT_FLOAT_EQ(model.m[10], 2.0f);
    // Elements 12 to 14 hold the translation, which the scale must leave alone.
    EXPECT_FLOAT_EQ(model.m[12], 7.0f);
    EXPECT_FLOAT_EQ(model.m[14], 9.0f);
    for (float value : model.m) EXPECT_TRUE(std::isfinite(value));
}

TEST(ModelRenderTest, SystemRotationCombinesWithTheParticleOrientation) {
    // The particle itself is not turned here, so the quarter turn about z that carries +x to +y
    // comes from the system alone.
    const Quaternion system(Vec3(0, 0, 1), float(M_PI / 2));
    const Mat4 model =
        PUParticle3DModelRender::particleTransform(system, Quaternion(), Vec3(), Vec3(1, 1, 1), Vec3(1, 1, 1));
    Vec3 x(1, 0, 0);
    model.transformVector(&x);
    EXPECT_TRUE(near(x, Vec3(0, 1, 0)));
}

}  // namespace pu_render_geometry_test
