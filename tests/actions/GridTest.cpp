// Grid meshes and the capture texture, built on a real headless GL view.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/actions/Grid3D.h"
#include "engine/actions/GridBase.h"
#include "engine/actions/TiledGrid3D.h"
#include "engine/foundation/AutoreleasePool.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/Texture2D.h"
#include "support/SceneRenderHarness.h"

namespace mosaic {
namespace grid_test {

using testing::SceneRenderHarness;

// Each test gets a fresh 96 x 48 window, so a grid created without a rect or texture has known
// dimensions. Textures come from makeTexture as autoreleased objects, and TearDown drains the pool
// between tests.
class GridTestFixture : public ::testing::Test {
protected:
    void SetUp() override { harness = std::make_unique<SceneRenderHarness>(96, 48); }
    void TearDown() override {
        // Drained while the harness still holds the GL context, because releasing textures and
        // grids deletes GL objects. With the harness reset first, those deletions would run
        // without a context.
        PoolManager::getInstance()->getCurrentPool()->clear();
        harness.reset();
        // The programs belong to the context that is now gone.
        GLProgramStateCache::destroyInstance();
        GLProgramCache::destroyInstance();
    }
    // A 128 x 64 texture (its content is all of it).
    Texture2D* makeTexture() {
        // Four bytes per RGBA8888 pixel, so 128 * 64 * 4 = 32768 bytes. Both sides are already
        // powers of two, which lets texture coordinates reach exactly 1 at the far edges.
        std::vector<unsigned char> pixels(128 * 64 * 4, 0x80);
        auto* texture = new Texture2D();
        texture->initWithData(pixels.data(), static_cast<ssize_t>(pixels.size()), Texture2D::PixelFormat::RGBA8888,
                              128, 64, Size(128, 64));
        // Hands the creating reference to the pool, so callers must not release the texture
        // themselves.
        texture->autorelease();
        return texture;
    }
    std::unique_ptr<SceneRenderHarness> harness;
};

// Goes first in each test body, before any texture or grid is made, because those need a working
// context.
#define GRID_TEST_REQUIRE_GL() MOSAIC_REQUIRE_SCENE_GL(*harness)

// Copies a raw array into a vector, so that EXPECT_EQ compares and prints element by element. The
// copy also serves as a snapshot that later writes to the mesh can't change. Nothing checks the
// bounds: count must not exceed the array, for example 6 vertices * 3 floats = 18.
std::vector<float> gridTestFloats(const float* data, size_t count) { return std::vector<float>(data, data + count); }

TEST_F(GridTestFixture, Grid3DLaysOutVerticesColumnByColumnAndCellsRowByRow) {
    GRID_TEST_REQUIRE_GL();
    // Two columns and one row need (2 + 1) * (1 + 1) = 6 vertices, and each cell measures 128 / 2
    // by 64 / 1.
    Grid3D* grid = Grid3D::create(Size(2, 1), makeTexture(), false);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->getGridRect(), Rect(0, 0, 128, 64));
    EXPECT_EQ(grid->getStep(), Vec2(64, 64));
    ASSERT_EQ(grid->getVertexCount(), 6u);
    // Vertex (x, y) is stored at x * (rows + 1) + y. Vertex (1, 0) is therefore number 2 and its
    // floats start at 6: 64, 0, 0.
    EXPECT_EQ(gridTestFloats(grid->getVertices(), 18),
              (std::vector<float>{0, 0, 0, 0, 64, 0, 64, 0, 0, 64, 64, 0, 128, 0, 0, 128, 64, 0}));
    EXPECT_EQ(gridTestFloats(grid->getOriginalVertices(), 18), gridTestFloats(grid->getVertices(), 18));
    const std::vector<unsigned short> indices(grid->getIndices(), grid->getIndices() + 12);
    // Each cell is two triangles: bottom-left, bottom-right, top-left, then bottom-right,
    // top-right, top-left. The second cell repeats the pattern one column further, with every
    // index 2 higher.
    EXPECT_EQ(indices, (std::vector<unsigned short>{0, 2, 1, 2, 3, 1, 2, 4, 3, 4, 5, 3}));
    EXPECT_EQ(gridTestFloats(grid->getTexCoordinates(), 12),
              (std::vector<float>{0, 0, 0, 1, 0.5f, 0, 0.5f, 1, 1, 0, 1, 1}));
    EXPECT_EQ(grid->getVertex(Vec2(2, 1)), Vec3(128, 64, 0));
}

TEST_F(GridTestFixture, FlippedGridsRunTextureCoordinatesTopDown) {
    GRID_TEST_REQUIRE_GL();
    Grid3D* grid = Grid3D::create(Size(2, 1), makeTexture(), true);
    ASSERT_NE(grid, nullptr);
    // Only v changes against the unflipped mesh: the bottom vertices now read 1 and the top ones
    // 0, while u still runs 0, 0.5, 1.
    EXPECT_EQ(gridTestFloats(grid->getTexCoordinates(), 12),
              (std::vector<float>{0, 1, 0, 0, 0.5f, 1, 0.5f, 0, 1, 1, 1, 0}));
    TiledGrid3D* tiled = TiledGrid3D::create(Size(2, 1), makeTexture(), true);
    ASSERT_NE(tiled, nullptr);
    // The first tile only, as four u, v pairs in the order bottom-left, bottom-right, top-left,
    // top-right.
    EXPECT_EQ(gridTestFloats(tiled->getTexCoordinates(), 8), (std::vector<float>{0, 1, 0.5f, 1, 0, 0, 0.5f, 0}));
}

TEST_F(GridTestFixture, TiledGridKeepsFourCornersPerTileInTileQuadOrder) {
    GRID_TEST_REQUIRE_GL();
    TiledGrid3D* grid = TiledGrid3D::create(Size(2, 1), makeTexture(), false);
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->getTileCount(), 2u);
    // Each tile owns 4 corners * 3 floats = 12 values. The shared edge at x = 64 is stored twice,
    // once per tile, which is what lets a tile move without dragging its neighbour along.
    EXPECT_EQ(gridTestFloats(grid->getVertices(), 24),
              (std::vector<float>{0, 0, 0, 64, 0, 0, 0, 64, 0, 64, 64, 0,  //
                                  64, 0, 0, 128, 0, 0, 64, 64, 0, 128, 64, 0}));
    const std::vector<unsigned short> indices(grid->getIndices(), grid->getIndices() + 12);
    // Tile n uses vertices 4n to 4n + 3, so the second tile repeats the first one's pattern with 4
    // added.
    EXPECT_EQ(indices, (std::vector<unsigned short>{0, 1, 2, 1, 2, 3, 4, 5, 6, 5, 6, 7}));
    EXPECT_EQ(gridTestFloats(grid->getTexCoordinates(), 8), (std::vector<float>{0, 0, 0.5f, 0, 0, 1, 0.5f, 1}));
    const TileQuad tile = grid->getTile(Vec2(1, 0));
    EXPECT_EQ(tile.bl, Vec3(64, 0, 0));
    EXPECT_EQ(tile.tr, Vec3(128, 64, 0));
}

TEST_F(GridTestFixture, CaptureTextureIsTheWindowRoundedUpToPowersOfTwo) {
    GRID_TEST_REQUIRE_GL();
    // Without a texture argument the grid makes its own from the window size: 96 goes up to 128
    // and 48 up to 64.
    Grid3D* grid = Grid3D::create(Size(4, 2));
    ASSERT_NE(grid, nullptr);
    ASSERT_NE(grid->getTexture(), nullptr);
    EXPECT_EQ(grid->getTexture()->getPixelsWide(), 128);
    EXPECT_EQ(grid->getTexture()->getPixelsHigh(), 64);
    // The mesh covers the window, so its right edge samples at 96 / 128.
    EXPECT_EQ(grid->getGridRect(), Rect(0, 0, 96, 48));
    EXPECT_EQ(grid->getStep(), Vec2(24, 24));
    const float* tex = grid->getTexCoordinates();
    // With two rows a column holds 3 vertices, so (4, 2) is number 14 and its u, v pair sits at
    // floats 28 and 29. Its v is 48 / 64 = 0.75.
    const unsigned int topRight = 4 * 3 + 2;  // vertex (4, 2)
    EXPECT_FLOAT_EQ(tex[topRight * 2], 0.75f);
    EXPECT_FLOAT_EQ(tex[topRight * 2 + 1], 0.75f);
    EXPECT_FALSE(grid->isActive());
    EXPECT_EQ(grid->getReuseGrid(), 0);

    grid->setTextureFlipped(true);
    // Float 1 is the v of vertex (0, 0). The flip mirrors within the 48 pixels the window covers,
    // not the full 64 of the texture. It therefore gives 0.75 and not 1, and the unused strip is
    // never sampled.
    EXPECT_FLOAT_EQ(grid->getTexCoordinates()[1], 48.0f / 64.0f) << "bottom-left vertex of a flipped grid";
}

TEST_F(GridTestFixture, ExplicitRectPlacesTheMesh) {
    GRID_TEST_REQUIRE_GL();
    Grid3D* grid = Grid3D::create(Size(2, 2), Rect(10, 20, 40, 20));
    ASSERT_NE(grid, nullptr);
    // The step comes from the rect's size alone, 40 / 2 by 20 / 2, and its origin is added to each
    // vertex. The last one lands at 10 + 2 * 20 = 50 and 20 + 2 * 10 = 40.
    EXPECT_EQ(grid->getStep(), Vec2(20, 10));
    EXPECT_EQ(grid->getVertex(Vec2(0, 0)), Vec3(10, 20, 0));
    EXPECT_EQ(grid->getVertex(Vec2(2, 2)), Vec3(50, 40, 0));
}

TEST_F(GridTestFixture, SettingTheSameFlipKeepsTheMeshAndAChangeRebuildsIt) {
    GRID_TEST_REQUIRE_GL();
    Grid3D* grid = Grid3D::create(Size(2, 1), makeTexture(), false);
    // A position the layout would not produce, so it shows whether the mesh was rebuilt. Code that
    // deforms a grid relies on a redundant flip call leaving its vertices alone.
    grid->setVertex(Vec2(1, 1), Vec3(1, 2, 3));
    grid->setTextureFlipped(false);
    EXPECT_EQ(grid->getVertex(Vec2(1, 1)), Vec3(1, 2, 3));
    // A real change recomputes positions as well as texture coordinates, so earlier vertex edits
    // are lost and (1, 1) is back at its laid-out place.
    grid->setTextureFlipped(true);
    EXPECT_EQ(grid->getVertex(Vec2(1, 1)), Vec3(64, 64, 0));
}

TEST_F(GridTestFixture, ReuseCopiesTheDrawnMeshWhileTheCountLasts) {
    GRID_TEST_REQUIRE_GL();
    Grid3D* grid = Grid3D::create(Size(2, 1), makeTexture(), false);
    grid->setVertex(Vec2(0, 0), Vec3(5, 5, 5));
    // reuse() makes the current vertices the new originals, but only while the reuse count is
    // above zero, and each successful call takes one off it.
    grid->reuse();
    EXPECT_EQ(grid->getOriginalVertex(Vec2(0, 0)), Vec3(0, 0, 0)) << "count 0 changes nothing";

    // Two copies are allowed: the first stores 5 and leaves the count at 1, the second stores 6
    // and leaves it at 0.
    grid->setReuseGrid(2);
    grid->reuse();
    EXPECT_EQ(grid->getOriginalVertex(Vec2(0, 0)), Vec3(5, 5, 5));
    EXPECT_EQ(grid->getReuseGrid(), 1);
    grid->setVertex(Vec2(0, 0), Vec3(6, 6, 6));
    grid->reuse();
    EXPECT_EQ(grid->getOriginalVertex(Vec2(0, 0)), Vec3(6, 6, 6));
    EXPECT_EQ(grid->getReuseGrid(), 0);
    // With the count used up, this third edit stays in the current mesh and the originals keep 6.
    grid->setVertex(Vec2(0, 0), Vec3(7, 7, 7));
    grid->reuse();
    EXPECT_EQ(grid->getOriginalVertex(Vec2(0, 0)), Vec3(6, 6, 6));

    TiledGrid3D* tiled = TiledGrid3D::create(Size(2, 1), makeTexture(), false);
    // getTile returns a value, so changing it does nothing to the grid until setTile writes it
    // back.
    TileQuad moved = tiled->getTile(Vec2(0, 0));
    moved.bl.z = 9;
    tiled->setTile(Vec2(0, 0), moved);
    tiled->setReuseGrid(1);
    tiled->reuse();
    EXPECT_EQ(tiled->getOriginalTile(Vec2(0, 0)).bl.z, 9.0f);
    EXPECT_EQ(tiled->getReuseGrid(), 0);
}

TEST_F(GridTestFixture, PositionsOutsideTheMeshReadZeroAndWriteNothing) {
    GRID_TEST_REQUIRE_GL();
    Grid3D* grid = Grid3D::create(Size(2, 1), makeTexture(), false);
    const std::vector<float> before = gridTestFloats(grid->getVertices(), 18);
    // A script's position may be any number: past the grid whatever it is.
    const std::vector<Vec2> hostile = {Vec2(1e30f, 0),        Vec2(0, 1e30f),          Vec2(INFINITY, 0),
                                       Vec2(0, -INFINITY),    Vec2(NAN, 0),            Vec2(-1e30f, -1e30f),
                                       Vec2(2147483648.0f, 0), Vec2(0, 4294967296.0f)};
    // Vertices run to column 2 and row 1 here, so (3, 0) and (0, 2) are the nearest misses.
    std::vector<Vec2> outsideMesh = {Vec2(3, 0), Vec2(0, 2), Vec2(-1, 0), Vec2(100, 100)};
    outsideMesh.insert(outsideMesh.end(), hostile.begin(), hostile.end());
    for (const Vec2& outside : outsideMesh) {
        EXPECT_EQ(grid->getVertex(outside), Vec3::ZERO);
        grid->setVertex(outside, Vec3(1, 1, 1));
    }
    // Comparing the whole mesh catches a write that landed on some other vertex, which reading
    // back the same position would not reveal.
    EXPECT_EQ(gridTestFloats(grid->getVertices(), 18), before);

    TiledGrid3D* tiled = TiledGrid3D::create(Size(2, 1), makeTexture(), false);
    const std::vector<float> tilesBefore = gridTestFloats(tiled->getVertices(), 24);
    TileQuad q;
    q.bl = Vec3(1, 1, 1);
    // Tiles number one fewer per axis than vertices: (2, 0) and (0, 1) are valid for the mesh
    // above but outside a 2 x 1 set of tiles.
    std::vector<Vec2> outsideTiles = {Vec2(2, 0), Vec2(0, 1), Vec2(-1, -1)};
    outsideTiles.insert(outsideTiles.end(), hostile.begin(), hostile.end());
    for (const Vec2& outside : outsideTiles) {
        EXPECT_EQ(tiled->getTile(outside).tr, Vec3::ZERO);
        tiled->setTile(outside, q);
    }
    EXPECT_EQ(gridTestFloats(tiled->getVertices(), 24), tilesBefore);
}

// One grid size and whether each kind of grid accepts it. The two answers differ because a mesh
// shares vertices between cells while a tiled grid stores four per tile.
struct GridSizeCase {
    Size size;
    bool mesh3DFits;
    bool tiledFits;
};

// GoogleTest finds this through the argument's namespace and prints a failing case as, say,
// 129x128 rather than as raw bytes.
void PrintTo(const GridSizeCase& c, std::ostream* os) { *os << c.size.width << "x" << c.size.height; }

class GridSizeLimits : public GridTestFixture, public ::testing::WithParamInterface<GridSizeCase> {};

TEST_P(GridSizeLimits, SizesBeyondSixteenBitIndicesAreRefused) {
    GRID_TEST_REQUIRE_GL();
    const GridSizeCase& c = GetParam();
    Texture2D* texture = makeTexture();
    Grid3D* grid = Grid3D::create(c.size, texture, false);
    EXPECT_EQ(grid != nullptr, c.mesh3DFits);
    if (grid) {
        const unsigned int w = static_cast<unsigned int>(c.size.width);
        const unsigned int h = static_cast<unsigned int>(c.size.height);
        EXPECT_EQ(grid->getVertexCount(), (w + 1) * (h + 1));
        // The last cell's indices address the last vertex.
        if (w > 0 && h > 0) {
            // Offset 4 within a cell's six indices is its top-right corner. For 255 x 255 that is
            // 256 * 256 - 1 = 65535, the largest value an unsigned short holds. With a zero side,
            // w * h - 1 would wrap around as unsigned, hence the guard.
            EXPECT_EQ(grid->getIndices()[(w * h - 1) * 6 + 4], (w + 1) * (h + 1) - 1);
        }
    }
    TiledGrid3D* tiled = TiledGrid3D::create(c.size, texture, false);
    EXPECT_EQ(tiled != nullptr, c.tiledFits);
}

// The limit is 65536 vertices. A mesh of 256 x 255 needs 257 * 256 = 65792 and fails. Tiles need w
// * h * 4: 128 x 128 gives exactly 65536 and fits, 129 x 128 gives 66048 and doesn't. A zero side
// is accepted as an empty grid, a negative one is refused.
INSTANTIATE_TEST_SUITE_P(Sizes, GridSizeLimits,
                         mosaic_params::Values(GridSizeCase{Size(255, 255), true, false},
                                           GridSizeCase{Size(256, 255), false, false},
                                           GridSizeCase{Size(128, 128), true, true},
                                           GridSizeCase{Size(129, 128), true, false},
                                           GridSizeCase{Size(0, 4), true, true},
                                           GridSizeCase{Size(-1, 4), false, false}));

TEST_F(GridTestFixture, ATextureThatCannotBeDrawnIntoMakesNoGrid) {
    GRID_TEST_REQUIRE_GL();
    // Never uploaded: no GL texture to attach, the capture could never complete.
    Texture2D* empty = new Texture2D();
    empty->autorelease();
    EXPECT_EQ(Grid3D::create(Size(2, 2), empty, false), nullptr);
    EXPECT_EQ(TiledGrid3D::create(Size(2, 2), empty, false), nullptr);
    // Alpha-only textures are not colour-renderable in OpenGL ES 2.
    std::vector<unsigned char> alpha(16 * 16, 0xFF);
    Texture2D* alphaOnly = new Texture2D();
    alphaOnly->autorelease();
    // Asserted so that the refusal below can only be put down to the pixel format, not to an
    // upload that failed.
    ASSERT_TRUE(alphaOnly->initWithData(alpha.data(), static_cast<ssize_t>(alpha.size()), Texture2D::PixelFormat::A8,
                                        16, 16, Size(16, 16)));
    EXPECT_EQ(Grid3D::create(Size(2, 2), alphaOnly, false), nullptr);
    // An explicit null texture is refused, unlike the overload without a texture argument, which
    // makes its own.
    EXPECT_EQ(GridBase::create(Size(2, 2), nullptr, false), nullptr);
    // A renderable texture is fine.
    EXPECT_NE(Grid3D::create(Size(2, 2), makeTexture(), false), nullptr);
}

TEST_F(GridTestFixture, AGridOfWidthZeroDrawsNothing) {
    GRID_TEST_REQUIRE_GL();
    // No cells, yet still one column of 3 + 1 = 4 vertices, so (0, 3) is inside the mesh and its
    // zero is a stored value. A laid-out vertex would have y = 64.
    Grid3D* grid = Grid3D::create(Size(0, 3), makeTexture(), false);
    ASSERT_NE(grid, nullptr);
    // Never touched by a cell, the column of vertices stays zeroed.
    EXPECT_EQ(grid->getVertex(Vec2(0, 3)), Vec3::ZERO);
    grid->blit();
    // GL keeps an error flag until it is read, so this also covers the calls made while the grid
    // was being set up.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GridTestFixture, DeactivatingRestoresTheDirectorsProjection) {
    GRID_TEST_REQUIRE_GL();
    GridBase* grid = GridBase::create(Size(2, 2));
    ASSERT_NE(grid, nullptr);
    Director* director = harness->director();
    grid->setActive(true);
    // Replaces the projection while the grid is active, and the matrix is copied at once because
    // deactivating overwrites it.
    grid->set2DProjection();
    const Mat4 ortho = director->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
    grid->setActive(false);
    EXPECT_FALSE(grid->isActive());
    const Mat4 restored = director->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
    // Shows that deactivating really changed the matrix. Without this, the last check could pass
    // even if set2DProjection had done nothing.
    EXPECT_NE(std::memcmp(ortho.m, restored.m, sizeof(ortho.m)), 0);
    // Setting the director's own projection mode again rebuilds its matrix from scratch, giving a
    // reference that must match the restored one byte for byte.
    director->setProjection(director->getProjection());
    EXPECT_EQ(std::memcmp(restored.m, director->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION).m,
                          sizeof(restored.m)),
              0);
}

}  // namespace grid_test
}  // namespace mosaic
