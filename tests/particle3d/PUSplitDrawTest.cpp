#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/particle3d/renderers/PUBillboardChain.h"
#include "engine/particle3d/renderers/PUParticle3DBoxRender.h"
#include "engine/particle3d/renderers/PUParticle3DQuadRender.h"
#include "engine/particle3d/renderers/PUSphereRender.h"
#include "engine/scene/Scene.h"
#include "tests/particle3d/ParticleTestSupport.h"

// More particles than one draw of 16-bit indices can name: the mesh goes out
// in several draws, and every particle shows. Each particle covers one pixel
// of a grid seen by the director's default camera, for which a world unit
// on the z = 0 plane is one pixel.
namespace pu_split_draw_test {

using namespace mosaic;
using mosaic::testing::TechniqueWithParticles;

constexpr int kWidth = 256;
constexpr int kHeight = 200;

bool lit(const mosaic::testing::Rgba& c) { return c[0] + c[1] + c[2] > 300; }

struct SplitCase {
    const char* name;
    size_t count;    // above what one draw holds
    int columns;
    std::function<PURender*()> make;
};

class SplitDraws : public ::testing::TestWithParam<SplitCase> {
protected:
    void SetUp() override { MOSAIC_REQUIRE_SCENE_GL(harness); }
    mosaic::testing::SceneRenderHarness harness{kWidth, kHeight};
};

TEST_P(SplitDraws, EveryLiveParticleIsDrawn) {
    const SplitCase& c = GetParam();
    TechniqueWithParticles grid(static_cast<unsigned int>(c.count), c.count);
    for (size_t i = 0; i < c.count; ++i) {
        PUParticle3D* particle = grid.particles[i];
        particle->position.set(float(i % c.columns) + 0.5f, float(i / c.columns) + 0.5f, 0.0f);
        particle->width = particle->height = particle->depth = 1.0f;
    }
    grid.technique->setRender(c.make());
    Scene* scene = Scene::create();
    scene->addChild(grid.root);
    ::testing::internal::CaptureStdout();
    harness.run(scene);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "") << "nothing is left out, so nothing to say";
    size_t dark = 0;
    size_t firstDark = c.count;
    for (size_t i = 0; i < c.count; ++i) {
        if (!lit(harness.pixel(int(i % c.columns), int(i / c.columns)))) {
            ++dark;
            firstDark = std::min(firstDark, i);
        }
    }
    EXPECT_EQ(dark, 0u) << "of " << c.count << "; the first is particle " << firstDark;
}

INSTANTIATE_TEST_SUITE_P(
    Renderers, SplitDraws,
    mosaic_params::Values(
        // One draw holds 10922 billboards, 1820 boxes or 40 spheres.
        SplitCase{"Billboards", 50000, 250, [] { return PUParticle3DQuadRender::create(); }},
        SplitCase{"Boxes", 2500, 50, [] { return PUParticle3DBoxRender::create(); }},
        SplitCase{"Spheres", 100, 10, [] { return PUSphereRender::create(); }}),
    [](const ::testing::TestParamInfo<SplitCase>& info) { return info.param.name; });

class SplitDrawTest : public ::testing::Test {
protected:
    void SetUp() override { MOSAIC_REQUIRE_SCENE_GL(harness); }
    mosaic::testing::SceneRenderHarness harness{kWidth, kHeight};
};

// Alpha-blended particles are drawn in the order of the pool, from one draw
// to the next: the later of two particles on one pixel is the one seen.
TEST_F(SplitDrawTest, TheDrawsKeepTheOrderOfTheParticles) {
    const size_t perDraw = itemsPerParticleDraw(4, 6);
    TechniqueWithParticles pool(static_cast<unsigned int>(perDraw + 1), perDraw + 1);
    for (PUParticle3D* particle : pool.particles) particle->position.set(-50.0f, -50.0f, 0.0f);
    PUParticle3D* first = pool.particles.front();
    PUParticle3D* last = pool.particles.back();
    first->position.set(10.5f, 10.5f, 0.0f);
    first->colour.set(1, 0, 0, 1);
    last->position.set(10.5f, 10.5f, 0.0f);
    last->colour.set(0, 1, 0, 1);
    pool.technique->setRender(PUParticle3DQuadRender::create());
    Scene* scene = Scene::create();
    scene->addChild(pool.root);
    harness.run(scene);
    const auto seen = harness.pixel(10, 10);
    EXPECT_GT(seen[1], 200) << "the particle of the second draw is drawn over the first";
    EXPECT_LT(seen[0], 50) << "red " << int(seen[0]);
}

// Draws a billboard chain in the scene.
class ChainNode : public Node {
public:
    static ChainNode* create(PUBillboardChain* chain) {
        auto* node = new ChainNode(chain);
        node->autorelease();
        return node;
    }
    void draw(Renderer* renderer, const Mat4& transform, uint32_t) override {
        _chain->render(renderer, transform, nullptr);
    }

private:
    explicit ChainNode(PUBillboardChain* chain) : _chain(chain) {}
    PUBillboardChain* _chain;
};

// The chains of beams and ribbon trails: more chains than one draw's
// vertices, each a ribbon one pixel long and wide.
TEST_F(SplitDrawTest, ChainsPastOneDrawAreAllDrawn) {
    const size_t chains = 20000;
    const int columns = 160;
    PUBillboardChain chain("c", "", 2, chains, false, true, true);
    ASSERT_LT(chain.chainsPerDraw(), chains);
    for (size_t i = 0; i < chains; ++i) {
        const float x = float(i % columns);
        const float y = float(i / columns) + 0.5f;
        chain.addChainElement(i, PUBillboardChain::Element(Vec3(x, y, 0), 1.0f, 0.0f, Vec4(1, 1, 1, 1), Quaternion()));
        chain.addChainElement(i, PUBillboardChain::Element(Vec3(x + 1, y, 0), 1.0f, 0.0f, Vec4(1, 1, 1, 1), Quaternion()));
    }
    Scene* scene = Scene::create();
    scene->addChild(ChainNode::create(&chain));
    ::testing::internal::CaptureStdout();
    harness.run(scene);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(chain.getDrawRanges().size(), (chains + chain.chainsPerDraw() - 1) / chain.chainsPerDraw());
    size_t dark = 0;
    size_t firstDark = chains;
    for (size_t i = 0; i < chains; ++i) {
        if (!lit(harness.pixel(int(i % columns), int(i / columns)))) {
            ++dark;
            firstDark = std::min(firstDark, i);
        }
    }
    EXPECT_EQ(dark, 0u) << "of " << chains << "; the first is chain " << firstDark;
    // Taken out of the scene before the chain goes.
    scene->removeAllChildren();
}

}  // namespace pu_split_draw_test
