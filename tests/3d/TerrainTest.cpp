/*
 * Builds terrains from generated height maps and checks heights, normals, chunks, indices, picking
 * and drawn pixels. Maps are written as raw bytes and converted to PNG by ImageMagick, then handed
 * by path to Terrain::create, so a test begins with a file and a TerrainData. Expected heights are
 * worked out here from the pixel bytes rather than taken from the terrain. Three fixtures build on
 * one another: one for the data, one with a camera and a texture for drawing, and one that adds a
 * sky box.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/3d/Skybox.h"
#include "engine/3d/Terrain.h"
#include "engine/foundation/AutoreleasePool.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"
#include "support/SceneRenderHarness.h"
#include "tests/3d/CubeFaceFixtures.h"

namespace terrain_test {

using namespace mosaic;

// The values serve as indices into the tables in HeightMaps::make, so the order here and there
// must stay the same.
enum class MapKind { Gray, GrayAlpha, Rgb, Rgba };

// Height maps written as raw bytes and turned into PNG files by ImageMagick,
// in the colour type asked for. The first channel carries value(x, y); the
// other channels hold different bytes, so reading the wrong ones shows. RGBA
// alpha stays opaque: the image loader premultiplies colour by alpha.
class HeightMaps {
public:
    // The directory is made with the object and removed with it, so paths returned by make are
    // good as long as the object lives.
    HeightMaps() {
        dir = std::string(MOSAIC_TEST_TMP_DIR) + "/terrain-" + std::to_string(::getpid()) + "/";
        std::filesystem::create_directories(dir);
    }
    ~HeightMaps() { std::filesystem::remove_all(dir); }

    // Returns the path of the PNG, or an empty string if the conversion failed. A name used twice
    // overwrites the earlier file.
    std::string make(const std::string& name, int width, int height, MapKind kind,
                     const std::function<int(int, int)>& value) {
        static const char* const raw[] = {"gray", "graya", "rgb", "rgba"};
        static const char* const out[] = {"-define png:color-type=0", "-define png:color-type=4", "PNG24:",
                                          "PNG32:"};
        static const int channels[] = {1, 2, 3, 4};
        const int k = static_cast<int>(kind);
        // Pixels go in row by row with their channels side by side, the layout ImageMagick expects
        // of raw input. For Rgb with a value of 0 a pixel becomes 0, 17, 17.
        std::string bytes;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                for (int c = 0; c < channels[k]; ++c)
                    bytes.push_back(static_cast<char>(c == 0 ? value(x, y) : (c == 3 ? 255 : (k == 1 ? 200 : 17))));
        const std::string rawPath = dir + name + "." + raw[k];
        // The stream is a temporary, closed at the end of this statement, so the bytes are
        // complete before the command reads them.
        std::ofstream(rawPath, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        const std::string png = dir + name + ".png";
        // One table holds two sorts of text: "PNG24:" and "PNG32:" must stand directly before the
        // output name, while the color-type settings are options of their own. The two strings
        // below put the entry in its place and leave the other empty.
        const std::string prefix = kind == MapKind::Rgb || kind == MapKind::Rgba ? out[k] : "";
        const std::string define = kind == MapKind::Gray || kind == MapKind::GrayAlpha ? out[k] : "";
        const std::string command = "convert -size " + std::to_string(width) + "x" + std::to_string(height) +
                                    " -depth 8 " + raw[k] + ":" + rawPath + " " + define +
                                    " -define png:bit-depth=8 " + prefix + png + " 2>/dev/null";
        if (std::system(command.c_str()) != 0) return std::string();
        return png;
    }

    std::string dir;
};

bool haveImageMagick() { return std::system("convert -version >/dev/null 2>&1") == 0; }

// Different steps in x and y make swapped axes show. Values wrap at 256: (40, 0) gives 280 and so
// 24.
int slopeValue(int x, int y) { return (x * 7 + y * 3) % 256; }

// Maps bytes 0 to 255 onto a range centred on zero: with a map height of 10, byte 0 gives -5 and
// byte 255 gives 5.
float expectedHeight(int byte, float mapHeight) {
    return static_cast<float>(byte / 255.0 * mapHeight - 0.5 * mapHeight);
}

// The harness is made in SetUp rather than as a plain member, so a test skipped for want of
// ImageMagick does not create one. Resetting the empty pointer in TearDown does nothing.
class TerrainTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!haveImageMagick()) GTEST_SKIP() << "ImageMagick convert is not installed";
        harness = std::make_unique<mosaic::testing::SceneRenderHarness>(64, 64);
    }
    void TearDown() override {
        harness.reset();
        PoolManager::getInstance()->getCurrentPool()->clear();
    }
    // The defaults are the common case, so a test names only what it varies. Null comes back when
    // the terrain refuses the data.
    Terrain* make(const std::string& path, Size chunk = Size(32, 32),
                  Terrain::CrackFixType type = Terrain::CrackFixType::EDGE_STITCH, float mapHeight = 10,
                  float mapScale = 1) {
        Terrain::TerrainData data;
        data.heightMap = path;
        data.chunkSize = chunk;
        data.mapHeight = mapHeight;
        data.mapScale = mapScale;
        data.skirtHeightRatio = 1.0f;
        return Terrain::create(data, type);
    }
    HeightMaps maps;
    std::unique_ptr<mosaic::testing::SceneRenderHarness> harness;
};

struct SizeCase {
    int width;
    int height;
    bool accepted;
};

// Both sides have to be of one kind: 65 x 129 is a power plus one twice, 64 x 128 a power twice.
// 128 x 129 mixes the two and is refused.
class TerrainSizeTest : public TerrainTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(TerrainSizeTest, OnlyPowersOfTwoOrPowersPlusOne) {
    const SizeCase& c = GetParam();
    const std::string path = maps.make("size", c.width, c.height, MapKind::Gray, slopeValue);
    ASSERT_FALSE(path.empty());
    // Compares the outcome with the table, so accepted and refused sizes go through the same line.
    EXPECT_EQ(make(path) != nullptr, c.accepted) << c.width << "x" << c.height;
}

INSTANTIATE_TEST_SUITE_P(Cases, TerrainSizeTest,
                         mosaic_params::Values(SizeCase{129, 129, true}, SizeCase{128, 128, true},
                                           SizeCase{65, 129, true}, SizeCase{64, 128, true},
                                           SizeCase{100, 100, false}, SizeCase{128, 129, false}));

class TerrainFormatTest : public TerrainTest, public ::testing::WithParamInterface<MapKind> {};

// Every colour type reads its first channel at its real stride.
TEST_P(TerrainFormatTest, HeightsComeFromTheFirstChannel) {
    const std::string path = maps.make("format", 65, 65, GetParam(), slopeValue);
    ASSERT_FALSE(path.empty());
    Terrain* terrain = make(path);
    ASSERT_NE(terrain, nullptr);
    const std::vector<float> heights = terrain->getHeightData();
    // One height for each pixel, stored by rows, so pixel (x, y) is at y * 65 + x.
    ASSERT_EQ(heights.size(), 65u * 65u);
    for (int y = 0; y < 65; ++y)
        for (int x = 0; x < 65; ++x)
            ASSERT_FLOAT_EQ(heights[y * 65 + x], expectedHeight(slopeValue(x, y), 10)) << x << "," << y;
    EXPECT_FLOAT_EQ(terrain->getImageHeight(10, 20), expectedHeight(slopeValue(10, 20), 10));
}

INSTANTIATE_TEST_SUITE_P(Kinds, TerrainFormatTest,
                         mosaic_params::Values(MapKind::Gray, MapKind::GrayAlpha, MapKind::Rgb, MapKind::Rgba));

TEST_F(TerrainTest, UniformMapIsFlatAtHalfTheRange) {
    // White everywhere: 255 / 255 * 10 - 5 = 5 at each pixel, so lowest and highest are equal.
    const std::string path = maps.make("flat", 129, 129, MapKind::Gray, [](int, int) { return 255; });
    Terrain* terrain = make(path);
    ASSERT_NE(terrain, nullptr);
    EXPECT_FLOAT_EQ(terrain->getMinHeight(), 5.0f);
    EXPECT_FLOAT_EQ(terrain->getMaxHeight(), 5.0f);
    // The node's scale goes into the height, 5 * 2 = 10, while the normal of flat ground stays
    // straight up.
    terrain->setScaleY(2.0f);
    Vec3 normal;
    EXPECT_FLOAT_EQ(terrain->getHeight(3.3f, -7.1f, &normal), 10.0f);
    EXPECT_EQ(normal, Vec3(0, 1, 0));
    EXPECT_EQ(terrain->getNormal(4, 4), Vec3(0, 1, 0));
}

struct HeightCase {
    float x;
    float z;
};

class TerrainHeightQueryTest : public TerrainTest, public ::testing::WithParamInterface<HeightCase> {};

// Bilinear heights against an interpolation computed here from the pixel
// values alone.
TEST_P(TerrainHeightQueryTest, BilinearBetweenPixels) {
    const std::string path = maps.make("slope", 65, 65, MapKind::Gray, slopeValue);
    // A map scale of 2 puts neighbouring pixels two units apart, so an implementation that forgets
    // the scale reads other pixels.
    Terrain* terrain = make(path, Size(16, 16), Terrain::CrackFixType::EDGE_STITCH, 10, 2);
    ASSERT_NE(terrain, nullptr);
    const HeightCase& c = GetParam();
    // World x = (u - 32.5) * 2 for mapScale 2 and 65 pixels: u = x / 2 + 32.5.
    const double u = c.x / 2.0 + 32.5;
    const double v = c.z / 2.0 + 32.5;
    // The cast truncates, which equals rounding down because u and v are positive: the lowest
    // point, -60, gives 2.5.
    const int i = static_cast<int>(u);
    const int j = static_cast<int>(v);
    const double fu = u - i;
    const double fv = v - j;
    auto h = [](int a, int b) { return static_cast<double>(expectedHeight(slopeValue(a, b), 10)); };
    // At (0, 0) u and v are 32.5, so each corner counts a quarter. The bytes there are 64, 67, 71
    // and 74, their mean is 69, and the height is 69 / 255 * 10 - 5, about -2.29.
    const double expected = (1 - fu) * (1 - fv) * h(i, j) + (1 - fu) * fv * h(i, j + 1) + fu * (1 - fv) * h(i + 1, j) +
                            fu * fv * h(i + 1, j + 1);
    EXPECT_NEAR(terrain->getHeight(c.x, c.z), expected, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Points, TerrainHeightQueryTest,
                         mosaic_params::Values(HeightCase{0, 0}, HeightCase{1.3f, -4.7f}, HeightCase{-60, -60},
                                           HeightCase{60.9f, 20.25f}, HeightCase{-10.5f, 55}));

// A height needs a pixel on both sides, so with 65 pixels u must lie from 0 up to but not
// including 64. Outside that the answer is a height of zero and a zero normal.
TEST_F(TerrainTest, QueriesOutsideTheGridGiveZero) {
    const std::string path = maps.make("edge", 65, 65, MapKind::Gray, [](int, int) { return 255; });
    Terrain* terrain = make(path);
    ASSERT_NE(terrain, nullptr);
    // Starts with a value no query gives, so the zero vector checked below must have been written
    // by the call.
    Vec3 normal(9, 9, 9);
    // u = imageWidth - 1 exactly: outside.
    EXPECT_FLOAT_EQ(terrain->getHeight(64 - 32.5f, 0, &normal), 0.0f);
    EXPECT_EQ(normal, Vec3(0, 0, 0));
    // u is 63.9 here, just inside the last cell, and the map's real height comes back.
    EXPECT_FLOAT_EQ(terrain->getHeight(63.9f - 32.5f, 0), 5.0f);
    // u is -7.5, outside on the low side.
    EXPECT_FLOAT_EQ(terrain->getHeight(-40, 0), 0.0f);
    // Pixel reads at and past the border are clamped, never outside the map.
    EXPECT_FLOAT_EQ(terrain->getImageHeight(-5, 1000), 5.0f);
    EXPECT_EQ(terrain->getNormal(64, 64), Vec3(0, 1, 0));
    EXPECT_EQ(terrain->getNormal(-3, 70), Vec3(0, 1, 0));
}

// 129 pixels are 128 steps, four chunks of 32 each way. A chunk has 33 vertices to a side because
// it includes the line where the next one begins.
TEST_F(TerrainTest, ChunksGridAndSkirts) {
    const std::string path = maps.make("chunks", 129, 129, MapKind::Gray, slopeValue);
    Terrain* stitched = make(path);
    ASSERT_NE(stitched, nullptr);
    EXPECT_EQ(stitched->getChunkRows(), 4);
    EXPECT_EQ(stitched->getChunkCols(), 4);
    EXPECT_EQ(stitched->getChunk(3, 3)->baseVertices.size(), 33u * 33u);
    // A row past the grid gives null, and so does the missing neighbour above the first row.
    EXPECT_EQ(stitched->getChunk(4, 0), nullptr);
    // Arguments are row then column: left is one column less, bottom one row more.
    EXPECT_EQ(stitched->getChunk(1, 2)->left, stitched->getChunk(1, 1));
    EXPECT_EQ(stitched->getChunk(1, 2)->bottom, stitched->getChunk(2, 2));
    EXPECT_EQ(stitched->getChunk(0, 0)->top, nullptr);
    // The default distances grow with the chunk: once its width of 32 for the first, three times
    // that for the third.
    EXPECT_FLOAT_EQ(stitched->getLODDistance()[0], 32.0f);
    EXPECT_FLOAT_EQ(stitched->getLODDistance()[2], 96.0f);
    // Neighbouring chunks share their border line.
    EXPECT_EQ(stitched->getChunk(0, 0)->baseVertices[32].position, stitched->getChunk(0, 1)->baseVertices[0].position);

    Terrain* skirted = make(path, Size(32, 32), Terrain::CrackFixType::SKIRTS, 10, 2);
    ASSERT_NE(skirted, nullptr);
    const Terrain::Chunk* chunk = skirted->getChunk(1, 1);
    // The grid's 1089 vertices come first and four skirts of 33 follow, so an index into the grid
    // means the same with and without skirts.
    ASSERT_EQ(chunk->baseVertices.size(), 33u * 33u + 4u * 33u);
    EXPECT_EQ(skirted->getSkirtVertexOffset()[0], 33 * 33);
    EXPECT_EQ(skirted->getSkirtVertexOffset()[3], 33 * 33 + 3 * 33);
    // The right skirt hangs 1 x 2 x 8 = 16 below the right border.
    const Terrain::TerrainVertex& border = chunk->baseVertices[32];
    const Terrain::TerrainVertex& skirt = chunk->baseVertices[33 * 33];
    EXPECT_FLOAT_EQ(border.position.y - skirt.position.y, 16.0f);
    EXPECT_FLOAT_EQ(border.position.x, skirt.position.x);
}

// 128 pixels give only 127 steps, one short of four chunks of 32. The missing last line is filled
// by repeating the one before.
TEST_F(TerrainTest, PowerOfTwoMapsRepeatTheirLastLine) {
    const std::string path = maps.make("pow2", 128, 128, MapKind::Gray, slopeValue);
    Terrain* terrain = make(path, Size(32, 32), Terrain::CrackFixType::SKIRTS);
    ASSERT_NE(terrain, nullptr);
    // The last chunk keeps the full layout: its last column repeats column 127.
    const Terrain::Chunk* last = terrain->getChunk(3, 3);
    ASSERT_EQ(last->baseVertices.size(), 33u * 33u + 4u * 33u);
    // Chunk column 3 starts at pixel 96, so its vertex 31 is pixel 127, and vertex 32 would be
    // pixel 128, which is taken from 127 again.
    EXPECT_EQ(last->baseVertices[32].position, last->baseVertices[31].position);
    // The full 32 x 32 cells with two triangles each are kept, 2048 in all, including the cells
    // the repeated line makes flat.
    EXPECT_EQ(last->triangles.size(), 32u * 32u * 2u);
}


TEST_F(TerrainTest, CommittedSeedMapsLoad) {
    // The fuzz harness starts from these: a 17-pixel grey gradient (black at
    // the top row, white at the bottom) and a 16-pixel flat RGB map.
    const std::string seeds = std::string(MOSAIC_FIXTURES_DIR) + "/3d/heightmaps/";
    // 17 pixels are 16 steps, so chunks of 8 give the two rows expected below.
    Terrain* gradient = make(seeds + "gradient17.png", Size(8, 8));
    ASSERT_NE(gradient, nullptr);
    // Black is the bottom of the default range of 10, and white in the last row is the top.
    EXPECT_FLOAT_EQ(gradient->getImageHeight(3, 0), -5.0f);
    EXPECT_FLOAT_EQ(gradient->getImageHeight(3, 16), 5.0f);
    EXPECT_EQ(gradient->getChunkRows(), 2);
    Terrain* flat = make(seeds + "flat16.png", Size(8, 8));
    ASSERT_NE(flat, nullptr);
    EXPECT_FLOAT_EQ(flat->getMinHeight(), flat->getMaxHeight());
}

// A chunk size the terrain must refuse on a map that is fine in itself.
struct LimitCase {
    const char* name;
    int mapSize;
    Size chunk;
    Terrain::CrackFixType type;
};

void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }

class TerrainLimitTest : public TerrainTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(TerrainLimitTest, RefusedWithoutTouchingMemory) {
    const LimitCase& c = GetParam();
    // The map sizes in the table are powers of two plus one, so the map passes and the refusal has
    // to come from the chunk size.
    const std::string path = maps.make("limit", c.mapSize, c.mapSize, MapKind::Gray, slopeValue);
    EXPECT_EQ(make(path, c.chunk, c.type), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TerrainLimitTest,
    mosaic_params::Values(LimitCase{"ChunkSizeZero", 65, Size(0, 0), Terrain::CrackFixType::EDGE_STITCH},
                      LimitCase{"ChunkHeightZero", 65, Size(16, 0), Terrain::CrackFixType::EDGE_STITCH},
                      LimitCase{"ChunkLargerThanTheMap", 65, Size(80, 80), Terrain::CrackFixType::EDGE_STITCH},
                      // 513 rows of one-pixel chunks: beyond the 256 x 256 grid.
                      LimitCase{"GridAbove256", 513, Size(1, 1), Terrain::CrackFixType::EDGE_STITCH},
                      // 257 x 257 vertices do not fit 16-bit indices.
                      LimitCase{"ChunkOf66049Vertices", 257, Size(256, 256), Terrain::CrackFixType::EDGE_STITCH},
                      // 251 x 251 fits, but not with its skirts.
                      LimitCase{"SkirtsPushPast65535", 257, Size(254, 254), Terrain::CrackFixType::SKIRTS},
                      // A script's chunk size is any number.
                      LimitCase{"ChunkOf1e30", 65, Size(1e30f, 1e30f), Terrain::CrackFixType::EDGE_STITCH},
                      LimitCase{"ChunkOfMinus1e30", 65, Size(-1e30f, 16), Terrain::CrackFixType::EDGE_STITCH},
                      LimitCase{"ChunkOfNaN", 65, Size(NAN, 16), Terrain::CrackFixType::EDGE_STITCH},
                      LimitCase{"ChunkOfInfinity", 65, Size(16, INFINITY), Terrain::CrackFixType::SKIRTS},
                      LimitCase{"ChunkOfTwoTo31", 65, Size(2147483648.0f, 16), Terrain::CrackFixType::SKIRTS},
                      LimitCase{"ChunkNegative", 65, Size(16, -16), Terrain::CrackFixType::EDGE_STITCH}));

// The counterpart of the refusals above: the limit must not turn away a chunk that still fits.
TEST_F(TerrainTest, LargestChunkThatFitsIsAccepted) {
    const std::string path = maps.make("fits", 257, 257, MapKind::Gray, slopeValue);
    EXPECT_NE(make(path, Size(128, 128)), nullptr);
    // 255 x 255 = 65025 vertices stay within the 65535 of a 16-bit index; four skirts of 255 would
    // bring them to 66045 and past it.
    EXPECT_NE(make(path, Size(254, 254)), nullptr) << "255 x 255 vertices without skirts";
}

// A ray and whether it should meet the one triangle used by the test.
struct TriangleCase {
    const char* name;
    Vec3 origin;
    Vec3 direction;
    bool hit;
};

void PrintTo(const TriangleCase& c, std::ostream* os) { *os << c.name; }

class TerrainTriangleTest : public ::testing::TestWithParam<TriangleCase> {};

TEST_P(TerrainTriangleTest, HitsOnlyInFront) {
    const TriangleCase& c = GetParam();
    // The triangle lies in the plane y = 0 and covers the points where x and z are not negative
    // and add up to at most 10. So (2, 2) is inside, and (9, 9), adding up to 18, is outside.
    const Terrain::Triangle triangle(Vec3(0, 0, 0), Vec3(0, 0, 10), Vec3(10, 0, 0));
    Vec3 point(-1, -1, -1);
    // Rays from above and from below both count, so the side the triangle faces plays no part; a
    // triangle behind the origin does not count.
    EXPECT_EQ(triangle.intersect(Ray(c.origin, c.direction), &point), c.hit);
    // The point is looked at on a hit alone, as the test expects nothing of it after a miss.
    if (c.hit) {
        EXPECT_NEAR(point.y, 0.0f, 1e-5f);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TerrainTriangleTest,
                         mosaic_params::Values(TriangleCase{"FromAbove", Vec3(2, 5, 2), Vec3(0, -1, 0), true},
                                           TriangleCase{"FromBelow", Vec3(2, -5, 2), Vec3(0, 1, 0), true},
                                           TriangleCase{"BehindTheOrigin", Vec3(2, 5, 2), Vec3(0, 1, 0), false},
                                           TriangleCase{"Parallel", Vec3(2, 1, 2), Vec3(1, 0, 0), false},
                                           TriangleCase{"OutsideTheTriangle", Vec3(9, 5, 9), Vec3(0, -1, 0), false}));

TEST_F(TerrainTest, RayPicksTheTerrainInFrontOnly) {
    const std::string path = maps.make("pick", 65, 65, MapKind::Gray, [](int, int) { return 255; });
    Terrain* terrain = make(path, Size(16, 16));
    ASSERT_NE(terrain, nullptr);
    Vec3 point;
    // The ray falls from 50 to the ground at 5, 45 down, and moves 0.2 along x for each unit, so
    // it lands at x = 3 + 9 = 12.
    ASSERT_TRUE(terrain->getIntersectionPoint(Ray(Vec3(3, 50, 4), Vec3(0.2f, -1, 0.1f)), point));
    EXPECT_NEAR(point.y, 5.0f, 1e-3);
    EXPECT_NEAR(point.x, 3 + 0.2f * 45, 1e-2);
    // Straight down: a direction with no horizontal part still ends.
    ASSERT_TRUE(terrain->getIntersectionPoint(Ray(Vec3(-7, 50, 2), Vec3(0, -1, 0)), point));
    EXPECT_NEAR(point.x, -7.0f, 1e-3);
    // Looking up from above the ground: the ground is behind.
    EXPECT_FALSE(terrain->getIntersectionPoint(Ray(Vec3(3, 50, 4), Vec3(0.1f, 1, 0)), point));
    // The overload that returns the point has no flag to report a miss, so it answers with the
    // zero vector, which a caller can't tell from a hit at the origin.
    EXPECT_EQ(terrain->getIntersectionPoint(Ray(Vec3(3, 50, 4), Vec3(0, 1, 0))), Vec3(0, 0, 0));
    // Outside the grid and pointing away.
    EXPECT_FALSE(terrain->getIntersectionPoint(Ray(Vec3(500, 50, 0), Vec3(1, -0.1f, 0)), point));
}

TEST_F(TerrainTest, RefusedResetKeepsTheOldMap) {
    const std::string good = maps.make("good", 65, 65, MapKind::Gray, [](int, int) { return 255; });
    // 100 pixels are neither a power of two nor one more, so this map is readable but refused.
    const std::string bad = maps.make("bad", 100, 100, MapKind::Gray, slopeValue);
    Terrain* terrain = make(good, Size(16, 16));
    ASSERT_NE(terrain, nullptr);
    EXPECT_FALSE(terrain->resetHeightMap(bad));
    EXPECT_FALSE(terrain->resetHeightMap(maps.dir + "missing.png"));
    // After two failed resets the quad tree, the heights and the picking must all still be those
    // of the first map; a reset that cleared them before checking the new file would fail here.
    EXPECT_NE(terrain->getQuadRoot(), nullptr);
    EXPECT_FLOAT_EQ(terrain->getHeight(0, 0), 5.0f);
    Vec3 point;
    EXPECT_TRUE(terrain->getIntersectionPoint(Ray(Vec3(0, 20, 0), Vec3(0, -1, 0)), point));
    Scene* scene = Scene::create();
    scene->addChild(terrain);
    // Drawing shows that the vertex data on the GL side has survived the refusals as well.
    harness->run(scene, 2);

    const std::string other = maps.make("other", 65, 65, MapKind::Gray, [](int, int) { return 0; });
    // A good map is still taken after the failures, and byte 0 brings the ground down to -5.
    EXPECT_TRUE(terrain->resetHeightMap(other));
    EXPECT_FLOAT_EQ(terrain->getHeight(0, 0), -5.0f);
    harness->step(1);
}

TEST_F(TerrainTest, DetailMapCountIsClampedToTheTexturesLoaded) {
    const std::string path = maps.make("detail", 65, 65, MapKind::Gray, slopeValue);
    const std::string texture = maps.make("grass", 8, 8, MapKind::Rgb, [](int x, int) { return 40 * x; });
    Terrain::TerrainData data;
    data.heightMap = path;
    data.chunkSize = Size(16, 16);
    // The first slot alone is filled, so the count set below promises two textures more than there
    // are.
    data.detailMap[0] = Terrain::DetailMap(texture, 10);
    data.detailMapCount = 3;  // only one file exists
    Terrain* terrain = Terrain::create(data);
    ASSERT_NE(terrain, nullptr);
    EXPECT_EQ(terrain->getLoadedDetailMapCount(), 1);
    // Raising the maximum must not raise the count either, since no further texture has been
    // loaded.
    terrain->setMaxDetailMapAmount(4);
    EXPECT_EQ(terrain->getLoadedDetailMapCount(), 1);
    // An alpha map on a terrain made without one: the draw binds only the
    // one detail texture that exists.
    Texture2D* alpha = new Texture2D();
    terrain->setAlphaMap(alpha);
    // Gives up the test's own reference, so the frames below draw with the one the terrain holds.
    alpha->release();
    Scene* scene = Scene::create();
    scene->addChild(terrain);
    harness->run(scene, 2);
    EXPECT_EQ(terrain->getLoadedDetailMapCount(), 1);
}

}  // namespace terrain_test

namespace terrain_draw_test {

using namespace mosaic;
using terrain_test::HeightMaps;
using terrain_test::MapKind;

// Adds what a picture needs: a flat map at height 5, a small texture and a camera. ImageMagick is
// looked for first, as both images depend on it.
class TerrainDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!terrain_test::haveImageMagick()) GTEST_SKIP() << "ImageMagick convert is not installed";
        MOSAIC_REQUIRE_SCENE_GL(harness);
        flat = maps.make("flat", 65, 65, MapKind::Gray, [](int, int) { return 255; });
        // Zero in the first channel and 17 in the other two, so the texture is a very dark 0, 17,
        // 17.
        green = maps.make("green", 4, 4, MapKind::Rgb, [](int, int) { return 0; });
    }
    void TearDown() override { PoolManager::getInstance()->getCurrentPool()->clear(); }

    // Flat ground under one plain texture: neither slope nor texture position can alter the
    // colour, which leaves the light and the coverage to be seen.
    Terrain* flatTerrain(Size chunk, Terrain::CrackFixType type) {
        Terrain::TerrainData data;
        data.heightMap = flat;
        data.chunkSize = chunk;
        data.mapHeight = 10;
        data.mapScale = 1;
        data.detailMap[0] = Terrain::DetailMap(green, 1);
        data.detailMapCount = 1;
        return Terrain::create(data, type);
    }

    // A perspective camera high above the centre, looking straight down.
    Scene* sceneFromAbove(Terrain* terrain, Camera** cameraOut = nullptr) {
        Scene* scene = Scene::create();
        Camera* camera = Camera::createPerspective(60.0f, 1.0f, 1.0f, 500.0f);
        camera->setCameraFlag(CameraFlag::USER1);
        camera->setPosition3D(Vec3(0, 40, 0));
        // The view is straight down, so up has to be a horizontal axis; -Z puts row 0 of the
        // chunks at the top of the picture.
        camera->lookAt(Vec3(0, 0, 0), Vec3(0, 0, -1));
        scene->addChild(camera);
        terrain->setCameraMask(static_cast<unsigned short>(CameraFlag::USER1));
        scene->addChild(terrain);
        if (cameraOut) *cameraOut = camera;
        return scene;
    }

    mosaic::testing::SceneRenderHarness harness{32, 32};
    HeightMaps maps;
    std::string flat;
    std::string green;
};

TEST_F(TerrainDrawTest, FlatTerrainSeenFromAboveShowsItsLitTexture) {
    Terrain* terrain = flatTerrain(Size(16, 16), Terrain::CrackFixType::EDGE_STITCH);
    ASSERT_NE(terrain, nullptr);
    harness.run(sceneFromAbove(terrain), 2);
    // The texture (0, 17, 17) times white light times a light factor of 1
    // for the default direction on a flat ground.
    const mosaic::testing::Rgba centre = harness.pixel(16, 16);
    EXPECT_EQ(centre[0], 0);
    EXPECT_NEAR(centre[1], 17, 2);
    EXPECT_NEAR(centre[2], 17, 2);
}

// A chunk's place in the 4 x 4 grid and the level of detail it should end up with.
struct LodCase {
    int row;
    int col;
    int lod;
};

class TerrainLodTest : public TerrainDrawTest, public ::testing::WithParamInterface<LodCase> {};

// The camera is 40 up, further than the last limit of 30. If height counted, every chunk would be
// at level 3, so the levels 1 and 2 expected show that only the distance along the ground is used.
TEST_P(TerrainLodTest, DistanceInTheGroundPlanePicksTheLevel) {
    Terrain* terrain = flatTerrain(Size(16, 16), Terrain::CrackFixType::SKIRTS);
    ASSERT_NE(terrain, nullptr);
    // Chunk centres lie 8, 24 units from the axes: distances 11.3, 25.3, 33.9.
    terrain->setLODDistance(10, 20, 30);
    // The level is chosen while the terrain is drawn, so currentLod means nothing before a frame
    // has run.
    harness.run(sceneFromAbove(terrain), 2);
    const LodCase& c = GetParam();
    EXPECT_EQ(terrain->getChunk(c.row, c.col)->currentLod, c.lod);
}

INSTANTIATE_TEST_SUITE_P(Cases, TerrainLodTest,
                         mosaic_params::Values(LodCase{1, 1, 1}, LodCase{0, 1, 2}, LodCase{0, 0, 3}, LodCase{2, 2, 1},
                                           LodCase{3, 3, 3}));

// The level of a chunk and of its left neighbour with the number of indices expected. Level 0 has
// 32 x 32 cells of 6 indices, 6144; skirts add 4 x 32 x 6 = 768, which makes 6912. At level 3 a
// cell spans 8 steps: 4 x 4 x 6 = 96 for the ground and 96 for the skirts.
struct IndexCountCase {
    Terrain::CrackFixType type;
    int lod;
    int leftLod;  // -1: as the chunk
    int count;
};

class TerrainIndexCountTest : public TerrainDrawTest, public ::testing::WithParamInterface<IndexCountCase> {};

TEST_P(TerrainIndexCountTest, IndicesPerLevel) {
    const IndexCountCase& c = GetParam();
    const std::string map = maps.make("big", 129, 129, MapKind::Gray, terrain_test::slopeValue);
    Terrain::TerrainData data;
    data.heightMap = map;
    data.chunkSize = Size(32, 32);
    Terrain* terrain = Terrain::create(data, c.type);
    ASSERT_NE(terrain, nullptr);
    // All chunks get the same level first, so that no border needs stitching except the one
    // changed below.
    for (int r = 0; r < 4; ++r)
        for (int col = 0; col < 4; ++col) terrain->getChunk(r, col)->currentLod = c.lod;
    Terrain::Chunk* chunk = terrain->getChunk(1, 1);
    // With a coarser left neighbour, two cells along that border need three triangles instead of
    // four. That saves 3 indices for each of 16 pairs: 6144 - 48 = 6096.
    if (c.leftLod >= 0) chunk->left->currentLod = c.leftLod;
    // The builders are called directly, without a frame, so the levels set by hand are not
    // replaced by ones chosen from a camera.
    if (c.type == Terrain::CrackFixType::SKIRTS)
        chunk->buildSkirtIndices();
    else
        chunk->buildStitchedIndices();
    EXPECT_EQ(chunk->indices.count, c.count);
    // Zero is no buffer in GL, so this shows that one was made.
    ASSERT_NE(chunk->indices.buffer, 0u);
    // Every index stays inside the chunk's vertices.
    for (GLushort i : chunk->lodIndices[c.lod]) ASSERT_LT(i, chunk->baseVertices.size());
    // Another chunk in the same situation shares the element buffer.
    Terrain::Chunk* twin = terrain->getChunk(2, 1);
    // The twin's left neighbour is another chunk, (2, 0), and needs the same level before the two
    // situations are alike.
    if (c.leftLod >= 0) twin->left->currentLod = c.leftLod;
    if (c.type == Terrain::CrackFixType::SKIRTS)
        twin->buildSkirtIndices();
    else
        twin->buildStitchedIndices();
    // Sharing is possible because indices count within a chunk's own vertices, and all chunks are
    // laid out alike.
    EXPECT_EQ(twin->indices.buffer, chunk->indices.buffer);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TerrainIndexCountTest,
    mosaic_params::Values(IndexCountCase{Terrain::CrackFixType::SKIRTS, 0, -1, 6912},
                      IndexCountCase{Terrain::CrackFixType::SKIRTS, 1, -1, 1920},
                      IndexCountCase{Terrain::CrackFixType::SKIRTS, 3, -1, 192},
                      IndexCountCase{Terrain::CrackFixType::EDGE_STITCH, 0, -1, 6144},
                      IndexCountCase{Terrain::CrackFixType::EDGE_STITCH, 0, 1, 6096},
                      IndexCountCase{Terrain::CrackFixType::EDGE_STITCH, 1, -1, 1536}));

TEST_F(TerrainDrawTest, PickingThroughTheCameraFindsTheGroundBelow) {
    Terrain* terrain = flatTerrain(Size(16, 16), Terrain::CrackFixType::EDGE_STITCH);
    ASSERT_NE(terrain, nullptr);
    Camera* camera = nullptr;
    harness.run(sceneFromAbove(terrain, &camera), 1);
    Vec3 point;
    // The ray falls 35, from the camera at 40 to the ground at 5, and moves 0.1 along x for each
    // unit, so it lands at x = 3.5.
    ASSERT_TRUE(terrain->getIntersectionPoint(Ray(camera->getPosition3D(), Vec3(0.1f, -1, 0.05f)), point));
    EXPECT_NEAR(point.y, 5.0f, 1e-3);
    EXPECT_NEAR(point.x, 0.1f * 35, 1e-2);
}

}  // namespace terrain_draw_test

namespace terrain_skybox_test {

using namespace mosaic;

// Takes over the terrain fixture with its flat map and texture; the cube faces are made in the
// test that needs them.
class TerrainSkyboxTest : public terrain_draw_test::TerrainDrawTest {};

// A terrain under the sky box: looking down past the terrain's far edge,
// the lower rows show the ground and the upper rows the sky's -Z face.
TEST_F(TerrainSkyboxTest, TerrainUnderTheSkyBox) {
    mosaic::testing::CubeFaceFiles files("terrain-sky");
    const std::array<std::string, 6> faces = files.six("face", 8);
    Skybox* sky = Skybox::create(faces[0], faces[1], faces[2], faces[3], faces[4], faces[5]);
    ASSERT_NE(sky, nullptr);
    Terrain* terrain = flatTerrain(Size(16, 16), Terrain::CrackFixType::SKIRTS);
    ASSERT_NE(terrain, nullptr);
    Scene* scene = Scene::create();
    Camera* camera = Camera::createPerspective(60.0f, 1.0f, 1.0f, 500.0f);
    camera->setCameraFlag(CameraFlag::USER1);
    // From 15 up, the ground's far edge lies 64 ahead and 10 below, about 9 degrees under the
    // horizon. The view is tilted down by some 13 degrees and opens 30 to each side, so both the
    // ground and the sky above its edge are in the picture.
    camera->setPosition3D(Vec3(0, 15, 32));
    camera->lookAt(Vec3(0, 5, -10), Vec3(0, 1, 0));
    scene->addChild(camera);
    // Both nodes need the camera's flag, or one of them would be missing from the picture.
    for (Node* node : {static_cast<Node*>(sky), static_cast<Node*>(terrain)}) {
        node->setCameraMask(static_cast<unsigned short>(CameraFlag::USER1));
        scene->addChild(node);
    }
    harness.run(scene, 2);
    const Color4B skyColour = mosaic::testing::cubeFaceColours()[5];
    // Pixel rows count from the bottom. Row 30 looks about 14 degrees above the horizon, where
    // only the sky can be, so its colour is compared exactly.
    EXPECT_EQ(harness.pixel(16, 30), (mosaic::testing::Rgba{skyColour.r, skyColour.g, skyColour.b, 255}));
    // Row 2 looks about 39 degrees down and meets the ground some 12 units ahead, well within the
    // terrain. A sky drawn over it would bring in the colour of a cube face.
    const mosaic::testing::Rgba ground = harness.pixel(16, 2);
    EXPECT_EQ(ground[0], 0);
    EXPECT_NEAR(ground[1], 17, 3);
}

}  // namespace terrain_skybox_test
