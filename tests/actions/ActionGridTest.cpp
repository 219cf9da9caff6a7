// Grid actions on a NodeGrid: installing, reusing and stopping grids, the
// vertex and tile math of the effects, and the captured picture as drawn.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/actions/ActionGrid.h"
#include "engine/actions/ActionGrid3D.h"
#include "engine/actions/ActionPageTurn3D.h"
#include "engine/actions/ActionRepeat.h"
#include "engine/actions/ActionTiledGrid.h"
#include "engine/actions/Grid3D.h"
#include "engine/actions/TiledGrid3D.h"
#include "engine/foundation/AutoreleasePool.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/NodeGrid.h"
#include "engine/scene/Scene.h"
#include "support/SceneRenderHarness.h"

namespace mosaic {
namespace action_grid_test {

using testing::Rgba;
using testing::SceneRenderHarness;

// The phase expressions in the tests multiply this by double literals such as 0.1, so they are
// carried out in double. The tolerances of the comparisons absorb the rounding of the float value.
constexpr float kGridActionPi = 3.1415927f;

// The tests drive the actions by hand: a test creates a host, starts an action on it and calls
// update with a progress t, then reads vertices or tiles back from the grid that the start
// installed on the host. No action manager or clock takes part, so the results depend on the
// arguments, on t and, for the random effects, on the generator.
class GridActionFixture : public ::testing::Test {
protected:
    // Several tests rely on the 64 x 64 window: the row split slides by 64 points and the picture
    // tests address pixels in this range.
    void SetUp() override { harness = std::make_unique<SceneRenderHarness>(64, 64); }
    // The order matters. The hosts are released and the pool is drained while the harness still
    // exists, so objects that die here can still reach the renderer and its context. The harness
    // goes next, and the program caches last.
    void TearDown() override {
        for (Node* node : retained) node->release();
        PoolManager::getInstance()->getCurrentPool()->clear();
        harness.reset();
        // The programs belong to the context that is now gone.
        GLProgramStateCache::destroyInstance();
        GLProgramCache::destroyInstance();
    }
    // A grid host whose cells are 10 x 10 points for a grid of the given size.
    NodeGrid* makeHost(const Size& gridSize) {
        // With cells of 10 points vertex (i, j) starts at (10 i, 10 j, 0), which is the base that
        // the expected values in the tests add their offsets to. A 4 x 3 grid gives a rect of 40 x
        // 30.
        NodeGrid* host = NodeGrid::create(Rect(0, 0, gridSize.width * 10, gridSize.height * 10));
        // The extra reference keeps the host alive when the autorelease pool is drained; TearDown
        // gives it back through the retained list. Hosts made without this helper have to do both
        // steps themselves.
        host->retain();
        retained.push_back(host);
        return host;
    }
    // Starts the action on the host and updates it once at t.
    void startAt(ActionInterval* action, Node* host, float t) {
        // A fatal assertion in a helper returns from the helper only. After a null action the
        // calling test carries on with a host that has no grid from this call.
        ASSERT_NE(action, nullptr);
        action->startWithTarget(host);
        action->update(t);
    }
    // Gives null when the host has no grid or holds one of the other kind. The tests that
    // dereference the result directly depend on having started a vertex effect, or a tiled one for
    // the function below.
    static Grid3D* grid3D(NodeGrid* host) { return dynamic_cast<Grid3D*>(host->getGrid()); }
    static TiledGrid3D* tiled(NodeGrid* host) { return dynamic_cast<TiledGrid3D*>(host->getGrid()); }

    std::unique_ptr<SceneRenderHarness> harness;
    // Holds one reference per entry. A node pushed here without a retain before it would be
    // released once too often in TearDown.
    std::vector<Node*> retained;
};

// Expands to a use of the harness member, so it works only in tests whose class derives from the
// fixture. It stands first in those tests, before any grid is made.
#define GRID_ACTION_REQUIRE_GL() MOSAIC_REQUIRE_SCENE_GL(*harness)

// A hidden tile is one whose four corners have collapsed into the origin, which leaves no area to
// draw. A visible tile cannot be mistaken for it: even tile (0, 0) of a flat grid has its right
// corners at x = 10.
bool gridActionTileIsOff(const TileQuad& q) {
    return q.bl == Vec3::ZERO && q.br == Vec3::ZERO && q.tl == Vec3::ZERO && q.tr == Vec3::ZERO;
}

// Compares corner by corner and adds no tolerance of its own, since the callers use it to tell
// whether an effect left a tile as it was.
bool gridActionTileEquals(const TileQuad& a, const TileQuad& b) {
    return a.bl == b.bl && a.br == b.br && a.tl == b.tl && a.tr == b.tr;
}

// --- installing, reusing, stopping ---

TEST_F(GridActionFixture, StartingInstallsAnActiveGridOfTheActionsSize) {
    GRID_ACTION_REQUIRE_GL();
    NodeGrid* host = makeHost(Size(4, 3));
    // The amplitude of 0 keeps the mesh flat, so this start is about the installation alone.
    startAt(Waves3D::create(1, Size(4, 3), 1, 0), host, 0);
    Grid3D* grid = grid3D(host);
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(grid->isActive());
    EXPECT_EQ(grid->getGridSize(), Size(4, 3));
    EXPECT_EQ(grid->getGridRect(), Rect(0, 0, 40, 30));

    // A tiled effect needs another kind of grid than the one in place, and no reuse was asked for,
    // so the host must end up with a new grid.
    startAt(ShakyTiles3D::create(1, Size(4, 3), 2, false), host, 0);
    ASSERT_NE(tiled(host), nullptr);
    EXPECT_TRUE(tiled(host)->isActive());
    EXPECT_FALSE(grid->isActive()) << "the replaced grid is turned off";
}

TEST_F(GridActionFixture, ASecondEffectWithoutReuseStartsFromAFlatMesh) {
    GRID_ACTION_REQUIRE_GL();
    NodeGrid* host = makeHost(Size(2, 2));
    // At t = 0.3 with 2 waves the phase is pi * 0.3 * 2 * 2 = 3.77, plus 0.2 for vertex (1, 1).
    // The sine of 3.97 times 30 is about -22, so the mesh is clearly bent before the second effect
    // starts.
    startAt(Waves3D::create(1, Size(2, 2), 2, 30), host, 0.3f);
    GridBase* first = host->getGrid();
    ASSERT_NE(grid3D(host)->getVertex(Vec2(1, 1)).z, 0.0f);

    startAt(Waves3D::create(1, Size(2, 2), 2, 30), host, 0.0f);
    EXPECT_NE(host->getGrid(), first);
    // Reads the original vertex, not the current one: the update at t = 0 has already lifted the
    // current vertex by sin(0.2) * 30, about 6. The original is the shape that the effect starts
    // from.
    EXPECT_EQ(grid3D(host)->getOriginalVertex(Vec2(1, 1)), Vec3(10, 10, 0));
}

TEST_F(GridActionFixture, ReuseGridKeepsTheDeformedShapeForTheNextEffect) {
    GRID_ACTION_REQUIRE_GL();
    NodeGrid* host = makeHost(Size(2, 2));
    startAt(Waves3D::create(1, Size(2, 2), 2, 30), host, 0.3f);
    GridBase* grid = host->getGrid();
    const Vec3 deformed = grid3D(host)->getVertex(Vec2(1, 1));

    ReuseGrid* reuse = ReuseGrid::create(1);
    reuse->startWithTarget(host);
    // The action only leaves a count on the grid. The next grid action that starts on the host
    // uses it up, which is why it reads 0 further down.
    EXPECT_EQ(grid->getReuseGrid(), 1);

    // A lens of radius 1 at (1000, 1000) reaches no vertex of a 20 x 20 mesh, so it adds no change
    // of its own. What the test then sees as the original shape can come only from the waves.
    startAt(Lens3D::create(1, Size(2, 2), Vec2(1000, 1000), 1), host, 0);
    EXPECT_EQ(host->getGrid(), grid);
    EXPECT_EQ(grid->getReuseGrid(), 0);
    EXPECT_EQ(grid3D(host)->getOriginalVertex(Vec2(1, 1)), deformed);
}

TEST_F(GridActionFixture, ReuseOfAGridOfAnotherSizeKeepsItAndInstallsNothing) {
    GRID_ACTION_REQUIRE_GL();
    NodeGrid* host = makeHost(Size(2, 2));
    startAt(Waves3D::create(1, Size(2, 2), 2, 30), host, 0.3f);
    GridBase* grid = host->getGrid();
    ReuseGrid::create(1)->startWithTarget(host);
    // A 3 x 3 effect on the 2 x 2 mesh: kept, and its updates stay inside it.
    startAt(Waves3D::create(1, Size(3, 3), 2, 30), host, 0.5f);
    EXPECT_EQ(host->getGrid(), grid);
    // The count is still 1 because the reuse did not take place; a refused grid does not use it
    // up.
    EXPECT_EQ(grid->getReuseGrid(), 1);
}

TEST_F(GridActionFixture, StopGridTurnsTheGridOffAndLeavesItInstalled) {
    GRID_ACTION_REQUIRE_GL();
    NodeGrid* host = makeHost(Size(2, 2));
    startAt(Waves3D::create(1, Size(2, 2), 2, 30), host, 0.3f);
    GridBase* grid = host->getGrid();
    StopGrid::create()->startWithTarget(host);
    EXPECT_EQ(host->getGrid(), grid);
    EXPECT_FALSE(grid->isActive());

    // The next effect replaces it with a fresh flat mesh.
    startAt(Waves3D::create(1, Size(2, 2), 2, 0), host, 0);
    // Being inactive is enough for the grid to be replaced, even though the new effect has the
    // same size and kind.
    EXPECT_NE(host->getGrid(), grid);
    EXPECT_TRUE(host->getGrid()->isActive());
    // With amplitude 0 the far corner shows the plain position, 2 cells of 10 points on each axis.
    // Nothing of the earlier deformation has carried over.
    EXPECT_EQ(grid3D(host)->getVertex(Vec2(2, 2)), Vec3(20, 20, 0));
}

TEST_F(GridActionFixture, StopAndReuseOnAHostWithoutActiveGridChangeNothing) {
    GRID_ACTION_REQUIRE_GL();
    NodeGrid* host = makeHost(Size(2, 2));
    // First case: the host has no grid at all, and neither action may create one.
    StopGrid::create()->startWithTarget(host);
    ReuseGrid::create(3)->startWithTarget(host);
    EXPECT_EQ(host->getGrid(), nullptr);

    startAt(Waves3D::create(1, Size(2, 2), 2, 30), host, 0.3f);
    // Second case: a grid is installed but turned off. Asking for its reuse then must leave the
    // count at 0, where an active grid would have got the 3.
    StopGrid::create()->startWithTarget(host);
    ReuseGrid::create(3)->startWithTarget(host);
    EXPECT_EQ(host->getGrid()->getReuseGrid(), 0);
}

// The effects cast their target and do nothing on a node that is no host.
struct GridActionMaker {
    const char* name;
    ActionInterval* (*make)();
};

// GoogleTest finds this by argument type and prints the name in its messages, where it would
// otherwise dump the bytes of the struct.
void PrintTo(const GridActionMaker& m, std::ostream* os) { *os << m.name; }

class GridActionWrongTarget : public GridActionFixture, public ::testing::WithParamInterface<GridActionMaker> {};

TEST_P(GridActionWrongTarget, PlainNodeIsLeftAlone) {
    GRID_ACTION_REQUIRE_GL();
    Node* plain = Node::create();
    plain->setPosition(Vec2(5, 6));
    ActionInterval* action = GetParam().make();
    ASSERT_NE(action, nullptr);
    // The target is a Node but not a NodeGrid, so the cast inside the effect fails. Start and
    // updates, including the last one at t = 1, have to cope with having no grid to work on.
    action->startWithTarget(plain);
    action->update(0.5f);
    action->update(1.0f);
    EXPECT_EQ(plain->getPosition(), Vec2(5, 6));
    StopGrid::create()->startWithTarget(plain);
    ReuseGrid::create(1)->startWithTarget(plain);
}

// The name of a row becomes part of the test name, so it has to be unique in the list and free of
// spaces and punctuation. The rows mix vertex effects, a flip, a page turn and tiled effects.
INSTANTIATE_TEST_SUITE_P(
    Effects, GridActionWrongTarget,
    mosaic_params::Values(
        GridActionMaker{"Waves3D", []() -> ActionInterval* { return Waves3D::create(1, Size(2, 2), 1, 5); }},
        GridActionMaker{"FlipX3D", []() -> ActionInterval* { return FlipX3D::create(1); }},
        GridActionMaker{"Lens3D", []() -> ActionInterval* { return Lens3D::create(1, Size(2, 2), Vec2(5, 5), 10); }},
        GridActionMaker{"PageTurn3D", []() -> ActionInterval* { return PageTurn3D::create(1, Size(2, 2)); }},
        GridActionMaker{"ShuffleTiles", []() -> ActionInterval* { return ShuffleTiles::create(1, Size(2, 2), 3); }},
        GridActionMaker{"TurnOffTiles", []() -> ActionInterval* { return TurnOffTiles::create(1, Size(2, 2)); }},
        GridActionMaker{"FadeOutTRTiles", []() -> ActionInterval* { return FadeOutTRTiles::create(1, Size(2, 2)); }},
        GridActionMaker{"SplitRows", []() -> ActionInterval* { return SplitRows::create(1, 3); }}),
    [](const ::testing::TestParamInfo<GridActionMaker>& info) { return std::string(info.param.name); });

TEST_F(GridActionFixture, ReverseOfAnEffectIsATimeReversedClone) {
    GRID_ACTION_REQUIRE_GL();
    Waves3D* waves = Waves3D::create(2, Size(2, 2), 1, 10);
    ActionInterval* reversed = waves->reverse();
    ASSERT_NE(reversed, nullptr);
    EXPECT_EQ(typeid(*reversed), typeid(ReverseTime));
    EXPECT_FLOAT_EQ(reversed->getDuration(), 2.0f);

    NodeGrid* host = makeHost(Size(2, 2));
    startAt(reversed, host, 0.0f);  // the effect at t = 1
    NodeGrid* other = makeHost(Size(2, 2));
    startAt(Waves3D::create(2, Size(2, 2), 1, 10), other, 1.0f);
    // Both sides do the same calculation with the same arguments, so no tolerance is needed. At t
    // = 1 the phase is a full turn and vertex (1, 2) stands at about sin(0.3) * 10 = 2.96, so two
    // flat meshes cannot pass by accident.
    EXPECT_EQ(grid3D(host)->getVertex(Vec2(1, 2)), grid3D(other)->getVertex(Vec2(1, 2)));
}

TEST_F(GridActionFixture, ClonesKeepTheCreationArgumentsAndResetTheRest) {
    GRID_ACTION_REQUIRE_GL();
    Waves3D* waves = Waves3D::create(2, Size(3, 2), 4, 12);
    // Changed after creation, so it is not among the arguments that a clone is built from: the
    // copy is back at a rate of 1 while the original keeps 0.25. The lens effect below behaves the
    // same way and returns to 0.7.
    waves->setAmplitudeRate(0.25f);
    Waves3D* copy = waves->clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getGridSize(), Size(3, 2));
    EXPECT_FLOAT_EQ(copy->getAmplitude(), 12.0f);
    EXPECT_FLOAT_EQ(copy->getAmplitudeRate(), 1.0f);
    EXPECT_FLOAT_EQ(copy->getDuration(), 2.0f);

    Lens3D* lens = Lens3D::create(1, Size(2, 2), Vec2(3, 4), 9);
    lens->setLensEffect(2.0f);
    lens->setConcave(true);
    Lens3D* lensCopy = lens->clone();
    EXPECT_EQ(lensCopy->getPosition(), Vec2(3, 4));
    EXPECT_FLOAT_EQ(lensCopy->getLensEffect(), 0.7f);

    auto* flipCopy = FlipY3D::create(1)->clone();
    auto* fadeCopy = FadeOutDownTiles::create(1, Size(2, 2))->clone();
    // The typeid of a dereferenced polymorphic object is its real class. A clone inherited from a
    // parent effect that built the parent's class would compile but fail here.
    EXPECT_EQ(typeid(*flipCopy), typeid(FlipY3D));
    EXPECT_EQ(typeid(*fadeCopy), typeid(FadeOutDownTiles));
}

// --- 3D effects ---

TEST_F(GridActionFixture, Waves3DOffsetsDepthByTheDiagonalPhase) {
    GRID_ACTION_REQUIRE_GL();
    NodeGrid* host = makeHost(Size(3, 3));
    startAt(Waves3D::create(1, Size(3, 3), 2, 8), host, 0.0f);
    for (int i = 0; i <= 3; ++i)
        for (int j = 0; j <= 3; ++j) {
            const Vec3 v = grid3D(host)->getVertex(Vec2(float(i), float(j)));
            EXPECT_FLOAT_EQ(v.x, i * 10.0f);
            EXPECT_FLOAT_EQ(v.y, j * 10.0f);
            // The phase grows with x + y, a hundredth per point, so vertices on one diagonal share
            // their depth. At t = 0 vertex (2, 1) gets sin(0.3) * 8, about 2.36.
            EXPECT_NEAR(v.z, std::sin((i * 10.0f + j * 10.0f) * 0.01f) * 8, 1e-5) << i << "," << j;
        }
    Waves3D* waves = Waves3D::create(1, Size(3, 3), 2, 8);
    NodeGrid* other = makeHost(Size(3, 3));
    startAt(waves, other, 0.1f);
    // The factors are t, the wave count and the 2 of a full turn: pi * 0.1 * 2 * 2 = 1.257. With
    // 0.3 for vertex (2, 1) the sine is almost 1, so the expected depth is close to 8.
    const double phase = kGridActionPi * 0.1 * 2 * 2;
    EXPECT_NEAR(grid3D(other)->getVertex(Vec2(2, 1)).z, std::sin(phase + 0.3) * 8, 1e-4);
    // The amplitude rate scales the offset.
    waves->setAmplitudeRate(0.5f);
    // The same t is applied again to a mesh that is already bent. The depth becomes 4 and not 8 +
    // 4, which shows that each update starts from the original vertices and does not add up.
    waves->update(0.1f);
    EXPECT_NEAR(grid3D(other)->getVertex(Vec2(2, 1)).z, std::sin(phase + 0.3) * 4, 1e-4);
}

TEST_F(GridActionFixture, Ripple3DLeavesEverythingBeyondTheRadiusAlone) {
    GRID_ACTION_REQUIRE_GL();
    NodeGrid* host = makeHost(Size(4, 4));
    const float radius = 15;
    startAt(Ripple3D::create(1, Size(4, 4), Vec2(20, 20), radius, 1, 10), host, 0.2f);
    const double phase = kGridActionPi * 0.2 * 1 * 2;
    for (int i = 0; i <= 4; ++i)
        for (int j = 0; j <= 4; ++j) {
            const Vec3 v = grid3D(host)->getVertex(Vec2(float(i), float(j)));
            const double d = std::hypot(i * 10.0 - 20, j * 10.0 - 20);
            // With cells of 10 and a radius of 15 the centre, its four direct neighbours at 10 and
            // the four diagonal ones at 14.1 are inside. The other sixteen vertices must stay
            // flat.
            if (d >= radius) {
                EXPECT_EQ(v.z, 0.0f) << i << "," << j;
            } else {
                const double e = radius - d;
                // The offset fades with the square of the depth into the circle. A direct
                // neighbour has e = 5, so its share is (5 / 15) squared, or 1/9, of the 10 points:
                // sin(1.257 + 0.5) * 10 / 9 is about 1.09.
                EXPECT_NEAR(v.z, std::sin(phase + e * 0.1) * 10 * (e / radius) * (e / radius), 1e-4) << i << "," << j;
            }
        }
    // At the centre itself: the full amplitude of the phase plus radius / 10.
    EXPECT_NEAR(grid3D(host)->getVertex(Vec2(2, 2)).z, std::sin(phase + 1.5) * 10, 1e-4);
}

TEST_F(GridActionFixture, Lens3DDeformsOncePerPosition) {
    GRID_ACTION_REQUIRE_GL();
    NodeGrid* host = makeHost(Size(4, 4));
    Lens3D* lens = Lens3D::create(1, Size(4, 4), Vec2(20, 20), 25);
    startAt(lens, host, 0.0f);
    Grid3D* grid = grid3D(host);
    // The height formula used below would give 25 * 0.7 = 17.5 at distance 0, so a depth of 0 here
    // shows that the centre is treated apart.
    EXPECT_EQ(grid->getVertex(Vec2(2, 2)).z, 0.0f) << "the centre is not moved";
    const float r = 10;  // vertex (1, 2)
    // The height falls with the distance from the centre: (15 / 25) to the power 0.7 is about
    // 0.70, and times 25 * 0.7 that makes about 12.2.
    const float expected = std::pow((25 - r) / 25, 0.7f) * 25 * 0.7f;
    EXPECT_NEAR(grid->getVertex(Vec2(1, 2)).z, expected, 1e-4);
    EXPECT_EQ(grid->getVertex(Vec2(0, 0)).z, 0.0f) << "beyond the radius";

    // Not dirty any more: a scribble on the mesh survives the next update.
    grid->setVertex(Vec2(0, 0), Vec3(0, 0, 42));
    lens->update(0.5f);
    EXPECT_EQ(grid->getVertex(Vec2(0, 0)).z, 42.0f);
    // Moving the lens deforms afresh.
    lens->setPosition(Vec2(0, 0));
    // Vertex (0, 0) is now the centre itself, so its scribble is replaced by 0, while vertex (1,
    // 0) at distance 10 is raised.
    lens->update(0.6f);
    EXPECT_EQ(grid->getVertex(Vec2(0, 0)).z, 0.0f);
    EXPECT_GT(grid->getVertex(Vec2(1, 0)).z, 0.0f);
}

TEST_F(GridActionFixture, Shaky3DShakesByWholePointsWithinTheRange) {
    GRID_ACTION_REQUIRE_GL();
    NodeGrid* host = makeHost(Size(4, 4));
    // A fixed seed makes the shake the same on every run with a given C library, so the count of
    // distinct offsets below cannot fail now and then.
    std::srand(7);
    startAt(Shaky3D::create(1, Size(4, 4), 3, true), host, 0.5f);
    std::set<float> offsets;
    for (int i = 0; i <= 4; ++i)
        for (int j = 0; j <= 4; ++j) {
            const Vec3 v = grid3D(host)->getVertex(Vec2(float(i), float(j)));
            // The depth counts as an offset too because the last argument turns shaking in z on;
            // its base is 0.
            for (float d : {v.x - i * 10.0f, v.y - j * 10.0f, v.z}) {
                EXPECT_EQ(d, std::floor(d));
                EXPECT_GE(d, -3.0f);
                // The range is not symmetric: for 3 the offsets are the six whole numbers from -3
                // to 2, and 3 itself does not occur.
                EXPECT_LE(d, 2.0f);
                offsets.insert(d);
            }
        }
    EXPECT_GT(offsets.size(), 3u) << "the vertices are actually shaken";
}

TEST_F(GridActionFixture, ShakyEffectsWithRangeZeroOrBelowStayStill) {
    GRID_ACTION_REQUIRE_GL();
    // Neither value leaves a span to draw a random number from, so the effects must treat both as
    // no shake at all. Three effects are checked, each on a host of its own so that none sees the
    // grid of another.
    for (int range : {0, -4}) {
        NodeGrid* host = makeHost(Size(2, 2));
        startAt(Shaky3D::create(1, Size(2, 2), range, true), host, 0.5f);
        EXPECT_EQ(grid3D(host)->getVertex(Vec2(1, 1)), Vec3(10, 10, 0)) << range;

        NodeGrid* tiles = makeHost(Size(2, 2));
        startAt(ShakyTiles3D::create(1, Size(2, 2), range, true), tiles, 0.5f);
        EXPECT_TRUE(gridActionTileEquals(tiled(tiles)->getTile(Vec2(1, 1)), tiled(tiles)->getOriginalTile(Vec2(1, 1))));

        NodeGrid* shattered = makeHost(Size(2, 2));
        startAt(ShatteredTiles3D::create(1, Size(2, 2), range, true), shattered, 0.5f);
        EXPECT_TRUE(
            gridActionTileEquals(tiled(shattered)->getTile(Vec2(0, 1)), tiled(shattered)->getOriginalTile(Vec2(0, 1))));
    }
}

TEST_F(GridActionFixture, LiquidNeverMovesTheBorder) {
    GRID_ACTION_REQUIRE_GL();
    NodeGrid* host = makeHost(Size(4, 4));
    startAt(Liquid::create(1, Size(4, 4), 3, 20), host, 0.13f);
    for (int i = 0; i <= 4; ++i)
        for (int j = 0; j <= 4; ++j) {
            const Vec3 v = grid3D(host)->getVertex(Vec2(float(i), float(j)));
            // In a 4 x 4 grid there are five vertices per axis, so the border has index 0 or 4 and
            // the nine vertices in between are free to move.
            const bool border = i == 0 || j == 0 || i == 4 || j == 4;
            if (border) {
                EXPECT_EQ(v, Vec3(i * 10.0f, j * 10.0f, 0)) << i << "," << j;
            } else {
                const double phase = kGridActionPi * 0.13 * 3 * 2;
                // Each axis takes its phase from its own coordinate, a hundredth per point, which
                // makes 0.1 per cell. For i = 1 the phase is 2.45 + 0.1, and x goes from 10 to
                // about 21.1.
                EXPECT_NEAR(v.x, i * 10 + std::sin(phase + i * 0.1) * 20, 1e-3) << i << "," << j;
                EXPECT_NEAR(v.y, j * 10 + std::sin(phase + j * 0.1) * 20, 1e-3) << i << "," << j;
            }
        }
}

TEST_F(GridActionFixture, WavesWithBothFlagsDisplacesYFromTheDisplacedX) {
    GRID_ACTION_REQUIRE_GL();
    NodeGrid* host = makeHost(Size(2, 2));
    startAt(Waves::create(1, Size(2, 2), 1, 30, true, true), host, 0.1f);
    const double phase = kGridActionPi * 0.1 * 2;
    const double x = 10 + std::sin(phase + 20 * 0.01) * 30;  // vertex (1, 2)
    // The order of the two steps shows in the result. x moves first, from 10 to about 32.1, and y
    // then uses that x and lands near 44.4. Working from the original x of 10 would give about
    // 40.0.
    const double y = 20 + std::sin(phase + x * 0.01) * 30;
    const Vec3 v = grid3D(host)->getVertex(Vec2(1, 2));
    EXPECT_NEAR(v.x, x, 1e-3);
    EXPECT_NEAR(v.y, y, 1e-3);

    NodeGrid* horizontalOnly = makeHost(Size(2, 2));
    // With the first flag alone x stays at 10 and only y moves, so here the phase of y uses the
    // original x, which adds 0.1.
    startAt(Waves::create(1, Size(2, 2), 1, 30, true, false), horizontalOnly, 0.1f);
    EXPECT_EQ(grid3D(horizontalOnly)->getVertex(Vec2(1, 2)).x, 10.0f);
    EXPECT_NEAR(grid3D(horizontalOnly)->getVertex(Vec2(1, 2)).y, 20 + std::sin(phase + 0.1) * 30, 1e-3);
}

TEST_F(GridActionFixture, TwirlTurnsVerticesAboutThePosition) {
    GRID_ACTION_REQUIRE_GL();
    NodeGrid* host = makeHost(Size(2, 2));
    // At t = 0.25 with one twirl the cosine is -1: the angle is -0.1 A r.
    startAt(Twirl::create(1, Size(2, 2), Vec2(10, 10), 1, 5), host, 0.25f);
    // The distance is counted in cells from the centre of the grid, not in points, so it is the
    // square root of 2 here. The angle is about -0.707, which takes vertex (0, 0) from the origin
    // to roughly (8.9, -4.1).
    const double a = -0.1 * 5 * std::sqrt(2.0);  // vertex (0, 0): r = |(-1, -1)|
    const double dx = -10, dy = -10;
    const Vec3 v = grid3D(host)->getVertex(Vec2(0, 0));
    EXPECT_NEAR(v.x, 10 + std::sin(a) * dy + std::cos(a) * dx, 1e-3);
    EXPECT_NEAR(v.y, 10 + std::cos(a) * dy - std::sin(a) * dx, 1e-3);
    EXPECT_EQ(grid3D(host)->getVertex(Vec2(1, 1)), Vec3(10, 10, 0)) << "the centre of the grid does not turn";
}

TEST_F(GridActionFixture, FlipX3DMirrorsThePictureAtTheEnd) {
    GRID_ACTION_REQUIRE_GL();
    // Built by hand because the effect uses a single cell, for which the helper would make a
    // square of 10 x 10. Unequal sides let a mix-up of width and height show.
    NodeGrid* host = NodeGrid::create(Rect(0, 0, 40, 20));
    host->retain();
    retained.push_back(host);
    startAt(FlipX3D::create(1), host, 1.0f);
    Grid3D* grid = grid3D(host);
    // The columns have changed places: the left vertices are at the right edge and the right ones
    // at 0, while y keeps its value. The tolerance covers the trigonometry at half a turn.
    EXPECT_NEAR(grid->getVertex(Vec2(0, 0)).x, 40, 1e-3);
    EXPECT_NEAR(grid->getVertex(Vec2(0, 1)).x, 40, 1e-3);
    EXPECT_NEAR(grid->getVertex(Vec2(1, 0)).x, 0, 1e-3);
    EXPECT_NEAR(grid->getVertex(Vec2(1, 1)).x, 0, 1e-3);
    EXPECT_EQ(grid->getVertex(Vec2(0, 1)).y, 20.0f);

    NodeGrid* vertical = NodeGrid::create(Rect(0, 0, 40, 20));
    vertical->retain();
    retained.push_back(vertical);
    startAt(FlipY3D::create(1), vertical, 1.0f);
    EXPECT_NEAR(grid3D(vertical)->getVertex(Vec2(0, 0)).y, 20, 1e-3);
    EXPECT_NEAR(grid3D(vertical)->getVertex(Vec2(1, 1)).y, 0, 1e-3);
}

TEST_F(GridActionFixture, FlipX3DNeedsAOneByOneGrid) {
    GRID_ACTION_REQUIRE_GL();
    // A derived class can reach the initializer even if it is not public. The probe lives on the
    // stack and is only initialized, never started or handed to the pool.
    class FlipSizeProbe : public FlipX3D {
    public:
        bool tryInit(const Size& size) { return initWithSize(size, 1); }
    } probe;
    EXPECT_FALSE(probe.tryInit(Size(2, 1)));
    EXPECT_TRUE(probe.tryInit(Size(1, 1)));
}

TEST_F(GridActionFixture, PageTurnKeepsThePageAtTheStartAndMirrorsItAtTheEnd) {
    GRID_ACTION_REQUIRE_GL();
    // The second origin tells a turn about the left edge of the page from one about x = 0. With
    // origin 12 the last column, at 52, must end at 12 - 40 = -28, where a mirror about 0 would
    // put it at -52.
    for (float originX : {0.0f, 12.0f}) {
        NodeGrid* host = NodeGrid::create(Rect(originX, 0, 40, 30));
        host->retain();
        retained.push_back(host);
        PageTurn3D* turn = PageTurn3D::create(1, Size(4, 3));
        startAt(turn, host, 0.0f);
        Grid3D* grid = grid3D(host);
        ASSERT_NE(grid, nullptr);
        // A turning page lies partly over itself, so drawing it needs the depth test to let the
        // nearer part cover the other.
        EXPECT_TRUE(grid->getNeedDepthTestForBlit());
        for (int i = 0; i <= 4; ++i)
            for (int j = 0; j <= 3; ++j) {
                const Vec3 v = grid->getVertex(Vec2(float(i), float(j)));
                EXPECT_NEAR(v.x, originX + i * 10, 1e-3) << i << "," << j;
                EXPECT_NEAR(v.y, j * 10, 1e-3) << i << "," << j;
                EXPECT_FLOAT_EQ(v.z, 0.5f);
            }
        turn->update(1.0f);
        for (int i = 0; i <= 4; ++i)
            for (int j = 0; j <= 3; ++j) {
                const Vec3 v = grid->getVertex(Vec2(float(i), float(j)));
                EXPECT_NEAR(v.x, originX - i * 10, 1e-3) << "mirrored about the left edge " << originX;
                EXPECT_NEAR(v.y, j * 10, 1e-3);
                EXPECT_FLOAT_EQ(v.z, 0.5f);
            }
    }
}

TEST_F(GridActionFixture, PageTurnLeavesAVertexOnTheApexUndeformed) {
    GRID_ACTION_REQUIRE_GL();
    // The grid rect reaches down to y = -100: vertex (0, 0) sits on the apex.
    NodeGrid* host = NodeGrid::create(Rect(0, -100, 20, 20));
    host->retain();
    retained.push_back(host);
    startAt(PageTurn3D::create(1, Size(2, 2)), host, 0.1f);
    const Vec3 apex = grid3D(host)->getVertex(Vec2(0, 0));
    // At distance 0 from the apex there is no direction to turn the vertex in, so it is left as it
    // was. Its depth shows this: it stays at 0, where the test above finds 0.5 on every vertex of
    // a processed page.
    EXPECT_EQ(apex, Vec3(0, -100, 0));
    EXPECT_TRUE(std::isfinite(grid3D(host)->getVertex(Vec2(1, 1)).y));
}

// --- tiled effects ---

TEST_F(GridActionFixture, TurnOffTilesHidesItsShareOfTilesInASeededOrder) {
    GRID_ACTION_REQUIRE_GL();
    struct Phase {
        float t;
        int off;
    };
    std::vector<std::vector<bool>> runs;
    for (int run = 0; run < 2; ++run) {
        NodeGrid* host = makeHost(Size(4, 4));
        TurnOffTiles* action = TurnOffTiles::create(1, Size(4, 4));
        // Starts the action directly because the updates follow one by one in the loop, with the
        // extra draw from the generator placed between start and first update.
        action->startWithTarget(host);
        std::rand();  // other users of the generator do not change the order
        // The number of hidden tiles is t times the 16 tiles, so half the time hides 8. The phases
        // run on one action, each building on the state that the one before it left.
        for (const Phase& p : {Phase{0.0f, 0}, Phase{0.5f, 8}, Phase{1.0f, 16}}) {
            action->update(p.t);
            int off = 0;
            for (int i = 0; i < 4; ++i)
                for (int j = 0; j < 4; ++j) off += gridActionTileIsOff(tiled(host)->getTile(Vec2(float(i), float(j))));
            EXPECT_EQ(off, p.off) << "t = " << p.t;
        }
        // Goes back from t = 1, where all tiles are hidden, so half of them have to come back. The
        // pattern, not just the count, is then kept for comparison with the other run.
        action->update(0.5f);
        std::vector<bool> hidden;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) hidden.push_back(gridActionTileIsOff(tiled(host)->getTile(Vec2(float(i), float(j)))));
        runs.push_back(hidden);
    }
    EXPECT_EQ(runs[0], runs[1]) << "seed 0 gives the same tiles every run";
}

TEST_F(GridActionFixture, ShuffleTilesSendsEveryTileToItsShuffledPlace) {
    GRID_ACTION_REQUIRE_GL();
    NodeGrid* host = makeHost(Size(3, 2));
    ShuffleTiles* shuffle = ShuffleTiles::create(1, Size(3, 2), 5);
    startAt(shuffle, host, 0.0f);
    TiledGrid3D* grid = tiled(host);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 2; ++j)
            EXPECT_TRUE(gridActionTileEquals(grid->getTile(Vec2(float(i), float(j))),
                                             grid->getOriginalTile(Vec2(float(i), float(j)))));

    shuffle->update(1.0f);
    const unsigned int* order = shuffle->getTilesOrder();
    ASSERT_NE(order, nullptr);
    // The raw array has one entry per tile, 3 * 2 = 6, and carries no length of its own. A set of
    // the same size shows that no entry occurs twice.
    std::set<unsigned int> seen(order, order + 6);
    EXPECT_EQ(seen.size(), 6u) << "a permutation";
    std::set<std::pair<float, float>> places;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 2; ++j) {
            // Tiles are numbered column by column: index = i * rows + j with 2 rows. Taking a
            // number apart again is division and remainder, so 5 stands for column 2, row 1 and
            // the corner (20, 10).
            const unsigned int k = order[i * 2 + j];
            const TileQuad q = grid->getTile(Vec2(float(i), float(j)));
            EXPECT_EQ(q.bl, Vec3(float(k / 2) * 10, float(k % 2) * 10, 0)) << i << "," << j;
            places.insert({q.bl.x, q.bl.y});
        }
    EXPECT_EQ(places.size(), 6u) << "every place is taken once";
}

TEST_F(GridActionFixture, FadeOutTilesEdgeCases) {
    GRID_ACTION_REQUIRE_GL();
    NodeGrid* tr = makeHost(Size(3, 3));
    startAt(FadeOutTRTiles::create(1, Size(3, 3)), tr, 0.0f);
    NodeGrid* up = makeHost(Size(3, 3));
    startAt(FadeOutUpTiles::create(1, Size(3, 3)), up, 0.0f);
    NodeGrid* down = makeHost(Size(3, 3));
    // Down is taken at the end and not at the start, so one loop can check both limits: nothing
    // hidden at t = 0 and everything hidden at t = 1.
    startAt(FadeOutDownTiles::create(1, Size(3, 3)), down, 1.0f);
    NodeGrid* bl = makeHost(Size(3, 3));
    startAt(FadeOutBLTiles::create(1, Size(3, 3)), bl, 0.9f);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const Vec2 p{float(i), float(j)};
            EXPECT_TRUE(gridActionTileEquals(tiled(tr)->getTile(p), tiled(tr)->getOriginalTile(p))) << "TR at t = 0";
            EXPECT_TRUE(gridActionTileEquals(tiled(up)->getTile(p), tiled(up)->getOriginalTile(p))) << "Up at t = 0";
            EXPECT_TRUE(gridActionTileIsOff(tiled(down)->getTile(p))) << "Down at t = 1";
        }
    // At t = 0.9 this fade is nearly done, yet tile (0, 0) is still whole while the opposite
    // corner has already changed. That fixes the direction in which it runs.
    EXPECT_TRUE(gridActionTileEquals(tiled(bl)->getTile(Vec2(0, 0)), tiled(bl)->getOriginalTile(Vec2(0, 0))));
    EXPECT_FALSE(gridActionTileEquals(tiled(bl)->getTile(Vec2(2, 2)), tiled(bl)->getOriginalTile(Vec2(2, 2))));
}

TEST_F(GridActionFixture, FadeOutTilesShrinkTowardsTheirCentre) {
    GRID_ACTION_REQUIRE_GL();
    NodeGrid* host = makeHost(Size(2, 2));
    FadeOutTRTiles* fade = FadeOutTRTiles::create(1, Size(2, 2));
    // The start gives the action a grid to write to, and t = 0 leaves the tiles whole.
    // transformTile can then be called on one tile with a chosen share.
    startAt(fade, host, 0.0f);
    fade->transformTile(Vec2(1, 1), 0.5f);
    const TileQuad q = tiled(host)->getTile(Vec2(1, 1));
    // Tile (1, 1) covers 10 to 20 on both axes. A share of 0.5 pulls each side in by half of its 5
    // points to the middle, which gives 12.5 to 17.5.
    EXPECT_EQ(q.bl, Vec3(12.5f, 12.5f, 0));
    EXPECT_EQ(q.tr, Vec3(17.5f, 17.5f, 0));

    NodeGrid* upHost = makeHost(Size(2, 2));
    FadeOutUpTiles* up = FadeOutUpTiles::create(1, Size(2, 2));
    startAt(up, upHost, 0.0f);
    up->transformTile(Vec2(1, 1), 0.5f);
    const TileQuad u = tiled(upHost)->getTile(Vec2(1, 1));
    // This variant narrows the tile in y only: x keeps the full 10 to 20, so the tiles close like
    // slats.
    EXPECT_EQ(u.bl, Vec3(10, 12.5f, 0));
    EXPECT_EQ(u.tr, Vec3(20, 17.5f, 0));
}

TEST_F(GridActionFixture, JumpTilesMoveNeighboursInOppositePhases) {
    GRID_ACTION_REQUIRE_GL();
    NodeGrid* host = makeHost(Size(2, 2));
    startAt(JumpTiles3D::create(1, Size(2, 2), 1, 10), host, 0.2f);
    // The parity of i + j picks the phase. Tiles (0, 0) and (1, 1) rise to about 9.5 while (1, 0)
    // sinks by as much. A different corner is read from each tile, so a corner left behind would
    // show.
    const float even = tiled(host)->getTile(Vec2(0, 0)).bl.z;
    const float odd = tiled(host)->getTile(Vec2(1, 0)).tr.z;
    EXPECT_NEAR(even, std::sin(kGridActionPi * 0.4) * 10, 1e-4);
    EXPECT_NEAR(odd, -even, 1e-4);
    EXPECT_EQ(tiled(host)->getTile(Vec2(1, 1)).tl.z, even);
}

TEST_F(GridActionFixture, WavesTilesLiftWholeTilesFlat) {
    GRID_ACTION_REQUIRE_GL();
    NodeGrid* host = makeHost(Size(2, 2));
    startAt(WavesTiles3D::create(1, Size(2, 2), 1, 10), host, 0.1f);
    const TileQuad q = tiled(host)->getTile(Vec2(1, 1));
    // The bottom left corner at (10, 10) sets the phase for the whole tile, 0.628 + 0.2, for a
    // lift of about 7.4. If the top right corner used its own position it would be at about 8.6
    // and the tile would tilt.
    EXPECT_NEAR(q.bl.z, std::sin(kGridActionPi * 0.2 + 0.2) * 10, 1e-4);
    EXPECT_EQ(q.bl.z, q.br.z);
    EXPECT_EQ(q.bl.z, q.tl.z);
    EXPECT_EQ(q.bl.z, q.tr.z);
}

TEST_F(GridActionFixture, SplitRowsSlidesAlternateRowsByTheWindowWidth) {
    GRID_ACTION_REQUIRE_GL();
    NodeGrid* host = NodeGrid::create(Rect(0, 0, 64, 30));
    host->retain();
    retained.push_back(host);
    startAt(SplitRows::create(1, 3), host, 1.0f);
    EXPECT_EQ(tiled(host)->getGridSize(), Size(1, 3));
    EXPECT_EQ(tiled(host)->getTile(Vec2(0, 0)).bl.x, -64.0f);
    EXPECT_EQ(tiled(host)->getTile(Vec2(0, 1)).bl.x, 64.0f);
    // Row 2 moves the same way as row 0. Its right edge goes from 64 to 0, so at t = 1 the row has
    // just left the host.
    EXPECT_EQ(tiled(host)->getTile(Vec2(0, 2)).br.x, 0.0f);

    NodeGrid* cols = NodeGrid::create(Rect(0, 0, 30, 64));
    cols->retain();
    retained.push_back(cols);
    startAt(SplitCols::create(1, 2), cols, 0.5f);
    EXPECT_EQ(tiled(cols)->getTile(Vec2(0, 0)).bl.y, -32.0f);
    // Half the time gives half of the 64 points of height. Column 1 moves against column 0, so its
    // top edge rises from 64 to 96.
    EXPECT_EQ(tiled(cols)->getTile(Vec2(1, 0)).tl.y, 64.0f + 32.0f);
}

TEST_F(GridActionFixture, ShatteredTilesShatterOnceAndStaySo) {
    GRID_ACTION_REQUIRE_GL();
    NodeGrid* host = makeHost(Size(3, 3));
    ShatteredTiles3D* shatter = ShatteredTiles3D::create(1, Size(3, 3), 4, false);
    startAt(shatter, host, 0.1f);
    // Nine tiles with four corners of three floats each make 9 * 12 = 108 values. The vector
    // copies them, so the next update cannot change what is compared.
    std::vector<float> first(tiled(host)->getVertices(), tiled(host)->getVertices() + 9 * 12);
    shatter->update(0.7f);
    std::vector<float> second(tiled(host)->getVertices(), tiled(host)->getVertices() + 9 * 12);
    EXPECT_EQ(first, second);
    std::vector<float> flat(tiled(host)->getOriginalVertices(), tiled(host)->getOriginalVertices() + 9 * 12);
    // Without this check an effect that never moved a tile would also pass the comparison above.
    EXPECT_NE(first, flat);
}

// --- the picture as drawn ---

// Fills a window rectangle with a colour, wherever drawing currently goes
// (the screen, or the grid's capture).
class GridActionFill : public Node {
public:
    // The new node is handed to the autorelease pool, so a caller that wants to keep it must add
    // it to a parent or retain it.
    static GridActionFill* create(int x, int y, int w, int h) {
        auto* fill = new GridActionFill();
        fill->init();
        fill->_rect[0] = x;
        fill->_rect[1] = y;
        fill->_rect[2] = w;
        fill->_rect[3] = h;
        fill->autorelease();
        return fill;
    }
    // Nothing is drawn here. The function runs later, when the renderer carries out its commands,
    // and so lands in whatever target is bound at that moment. The transform is not used: the
    // rectangle is in window pixels.
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override {
        _command.init(_globalZOrder);
        _command.func = [this]() {
            GLfloat saved[4];
            glGetFloatv(GL_COLOR_CLEAR_VALUE, saved);
            // glClear ignores the geometry and the viewport but does respect the scissor box,
            // which is what turns a clear into a filled rectangle.
            glEnable(GL_SCISSOR_TEST);
            glScissor(_rect[0], _rect[1], _rect[2], _rect[3]);
            glClearColor(1, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            glDisable(GL_SCISSOR_TEST);
            // The clear colour is global GL state; leaving it red would colour the next clear of
            // the frame as well.
            glClearColor(saved[0], saved[1], saved[2], saved[3]);
        };
        renderer->addCommand(&_command);
    }

private:
    // A member and not a local, since the renderer is given its address and uses it after draw has
    // returned. The node must therefore stay alive until the frame is rendered.
    CustomCommand _command;
    int _rect[4] = {0, 0, 0, 0};
};

class GridActionRender : public GridActionFixture {
protected:
    // A scene whose host draws red over the left quarter of the window.
    NodeGrid* showScene() {
        Scene* scene = Scene::create();
        NodeGrid* host = NodeGrid::create();
        host->addChild(GridActionFill::create(0, 0, 16, 64));
        scene->addChild(host);
        harness->run(scene);
        // The host belongs to the scene and is not put on the retained list, so the pointer is
        // good only as long as the scene keeps it.
        return host;
    }
    static std::string describe(const Rgba& c) {
        std::ostringstream out;
        testing::operator<<(out, c);
        return out.str();
    }
    // The wide margins let a pixel count as red or black even when the projection blends in a
    // little of its neighbour.
    static bool isRed(const Rgba& c) { return c[0] > 200 && c[1] < 50 && c[2] < 50; }
    static bool isBlack(const Rgba& c) { return c[0] < 50 && c[1] < 50 && c[2] < 50; }
};

TEST_F(GridActionRender, ACapturedSceneReappearsUnchangedUnderAFlatEffect) {
    GRID_ACTION_REQUIRE_GL();
    NodeGrid* host = showScene();
    // Takes a copy, so the reference picture stays as it is while later frames are drawn.
    const std::vector<uint8_t> plain = harness->pixels();
    ASSERT_TRUE(isRed(harness->pixel(8, 32)));
    ASSERT_TRUE(isBlack(harness->pixel(40, 32)));

    startAt(Waves3D::create(1, Size(8, 8), 3, 0.0f), host, 0.4f);
    harness->step(2);
    ASSERT_TRUE(host->getGrid()->isActive());
    const std::vector<uint8_t>& grabbed = harness->pixels();
    ASSERT_EQ(grabbed.size(), plain.size());
    // The perspective projection lands texels a fraction of a pixel off
    // centre, so edge pixels blend a few percent of their neighbour.
    int differing = 0;
    // The buffer holds four bytes per pixel and 64 pixels per row, and the message counts rows
    // from the other end. Index 1030 is pixel 257, reported as 1,59 channel 2.
    for (size_t i = 0; i < plain.size(); ++i) {
        // A difference of up to 10 in 255 is accepted per channel. Only the first eight larger
        // ones are listed, so a wholly wrong picture does not flood the log, but all are counted.
        if (std::abs(int(plain[i]) - int(grabbed[i])) > 10) {
            if (differing < 8)
                ADD_FAILURE() << "pixel " << (i / 4) % 64 << "," << 63 - (i / 4) / 64 << " channel " << i % 4 << ": "
                              << int(plain[i]) << " became " << int(grabbed[i]);
            ++differing;
        }
    }
    EXPECT_EQ(differing, 0);
}

TEST_F(GridActionRender, FlipX3DShowsTheMirroredPicture) {
    GRID_ACTION_REQUIRE_GL();
    NodeGrid* host = showScene();
    startAt(FlipX3D::create(1), host, 1.0f);
    harness->step(2);
    // Red fills columns 0 to 15, so its mirror image fills 48 to 63. Pixel 56 is in the middle of
    // that band and pixel 8 in the middle of the one that was left.
    EXPECT_TRUE(isRed(harness->pixel(56, 32))) << describe(harness->pixel(56, 32));
    EXPECT_TRUE(isBlack(harness->pixel(8, 32))) << describe(harness->pixel(8, 32));

    // StopGrid: the plain picture is back.
    StopGrid::create()->startWithTarget(host);
    harness->step(2);
    EXPECT_TRUE(isRed(harness->pixel(8, 32)));
    EXPECT_TRUE(isBlack(harness->pixel(56, 32)));
}

TEST_F(GridActionRender, TiledEffectsDrawTheirTiles) {
    GRID_ACTION_REQUIRE_GL();
    NodeGrid* host = showScene();
    TurnOffTiles* off = TurnOffTiles::create(1, Size(4, 4));
    off->retain();  // the frames below drain the autorelease pool
    startAt(off, host, 0.0f);
    harness->step(2);
    EXPECT_TRUE(isRed(harness->pixel(8, 32))) << "all tiles on at t = 0";
    // Called by hand between the frames, which is why the action has to outlive the pool that step
    // drains.
    off->update(1.0f);
    harness->step(2);
    EXPECT_TRUE(isBlack(harness->pixel(8, 32))) << "all tiles off at t = 1";
    off->release();
}

// Wrappers hold their inner action as an ActionInterval: the amplitude rate
// must reach the grid action through that base, not stop at its no-op.
struct ActionGridAmplitudeCase {
    const char* name;
    std::function<ActionInterval*()> make;
    // False for an action without an amplitude: there the setter of the base does nothing and the
    // getter answers 0.
    bool keepsRate;
};

void PrintTo(const ActionGridAmplitudeCase& c, std::ostream* out) { *out << c.name; }

// Uses no fixture with a harness, since setting and reading a rate needs neither a host nor a
// scene.
class ActionGridAmplitude : public ::testing::TestWithParam<ActionGridAmplitudeCase> {};

TEST_P(ActionGridAmplitude, RateSetThroughTheIntervalBaseReachesTheAction) {
    const ActionGridAmplitudeCase& c = GetParam();
    ActionInterval* action = c.make();
    ASSERT_NE(action, nullptr);
    // The variable has the base type, so the call reaches the grid action only if the setter is
    // virtual and overridden there. A setter that merely hid the base one would leave the rate
    // unset.
    action->setAmplitudeRate(0.25f);
    EXPECT_FLOAT_EQ(action->getAmplitudeRate(), c.keepsRate ? 0.25f : 0.0f);
    // There is no TearDown here to drain the pool, so the test releases the action it made by
    // itself.
    PoolManager::getInstance()->getCurrentPool()->clear();
}

INSTANTIATE_TEST_SUITE_P(
    Actions, ActionGridAmplitude,
    mosaic_params::Values(
        ActionGridAmplitudeCase{"Waves3D", [] { return static_cast<ActionInterval*>(Waves3D::create(1, Size(2, 2), 1, 5)); }, true},
        ActionGridAmplitudeCase{"Liquid", [] { return static_cast<ActionInterval*>(Liquid::create(1, Size(2, 2), 1, 5)); }, true},
        ActionGridAmplitudeCase{"Waves",
                                [] { return static_cast<ActionInterval*>(Waves::create(1, Size(2, 2), 1, 5, true, true)); },
                                true},
        ActionGridAmplitudeCase{"WavesTiles3D",
                                [] { return static_cast<ActionInterval*>(WavesTiles3D::create(1, Size(2, 2), 1, 5)); }, true},
        ActionGridAmplitudeCase{"JumpTiles3D",
                                [] { return static_cast<ActionInterval*>(JumpTiles3D::create(1, Size(2, 2), 1, 5)); }, true},
        ActionGridAmplitudeCase{"DelayTime", [] { return static_cast<ActionInterval*>(DelayTime::create(1)); }, false}),
    [](const ::testing::TestParamInfo<ActionGridAmplitudeCase>& info) { return std::string(info.param.name); });

}  // namespace action_grid_test
}  // namespace mosaic
