/*
 * Checks loading, path finding, membership and tile-cache helpers of NavMesh against real nav-mesh
 * files. The load fixture builds one 2 × 2 tile set for the suite, and each test serialises it,
 * often after changing a copy or some bytes, to its own scratch file and loads that together with
 * a geometry file. Meshes and components made by create() belong to an autorelease pool, and many
 * checks depend on exact reference counts, so the order of retain, pool reset and release matters.
 * Tests at the end exercise the linear allocator and MeshProcess without files.
 */
#include <gtest/gtest.h>

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourTileCache.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/AutoreleasePool.h"
#include "engine/navmesh/LinearAllocator.h"
#include "engine/navmesh/MeshProcess.h"
#include "engine/navmesh/NavMesh.h"
#include "engine/navmesh/NavMeshAgent.h"
#include "engine/navmesh/NavMeshObstacle.h"
#include "tests/navmesh/NavMeshFixture.h"

namespace mosaic {
namespace nav_mesh_test {

namespace fx = navmesh_fixture;

// Walks the whole capacity, since Detour may place tiles in any slot and leaves the header of an
// empty one null. Tiles without polygons are not counted, so a mesh that did not load and one with
// nothing walkable both give 0.
int navMeshTestBuiltTiles(const NavMesh& mesh) {
    const dtNavMesh* nav = mesh.getDetourNavMesh();
    if (!nav) return 0;
    int n = 0;
    for (int i = 0; i < nav->getMaxTiles(); ++i) {
        const dtMeshTile* tile = nav->getTile(i);
        if (tile && tile->header && tile->header->polyCount > 0) ++n;
    }
    return n;
}

// One 2 × 2 tile fixture for the whole suite; each test writes its own files.
class NavMeshLoadTest : public ::testing::Test {
protected:
    // Rasterising is done once for the suite. The result is only stored here and asserted in
    // SetUp, so a failed build fails each test instead of leaving them to run on incomplete data.
    // Tests that change tiles must work on a copy of the shared data.
    static void SetUpTestSuite() {
        s_data = new fx::NavMeshFixtureData();
        s_built = fx::buildNavMeshFixture(2, 2, *s_data);
    }
    static void TearDownTestSuite() {
        delete s_data;
        s_data = nullptr;
    }

    void SetUp() override {
        ASSERT_TRUE(s_built);
        // Tests address tiles by index and shrink the list to three, so they rely on at least one
        // layer for each of the four tiles.
        ASSERT_GE(s_data->tiles.size(), 4u);
        _pool.reset(new AutoreleasePool("navmesh-test"));
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char& c : name)
            if (c == '/') c = '_';  // parameterised names
        _navPath = fx::fixturePath(name + ".bin");
        _geomPath = fx::fixturePath(name + ".gset");
        // A geometry file with no connection in it. It cannot simply be left empty, because an
        // empty geometry file makes the load fail.
        fx::writeFixtureFile(_geomPath, std::string("s 0 0 0\n"));
    }

    void TearDown() override {
        // Releases the meshes and components of the test before their files go away.
        _pool.reset();
        std::remove(_navPath.c_str());
        std::remove(_geomPath.c_str());
    }

    // Rewrites only the nav-mesh file, so a test can put its own geometry file in place before
    // calling this. The returned mesh is owned by the pool; a test that resets the pool early must
    // retain it first.
    NavMesh* load(const std::vector<unsigned char>& file) {
        fx::writeFixtureFile(_navPath, file);
        return NavMesh::create(_navPath, _geomPath);
    }
    NavMesh* loadGood() { return load(s_data->serialize()); }

    static fx::NavMeshFixtureData* s_data;
    static bool s_built;
    std::unique_ptr<AutoreleasePool> _pool;
    std::string _navPath;
    std::string _geomPath;
};

fx::NavMeshFixtureData* NavMeshLoadTest::s_data = nullptr;
bool NavMeshLoadTest::s_built = false;

TEST_F(NavMeshLoadTest, LoadsEveryTileAndSetsUpTheDetourObjects) {
    NavMesh* mesh = loadGood();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(navMeshTestBuiltTiles(*mesh), 4);
    EXPECT_NE(mesh->getCrowd(), nullptr);
    EXPECT_NE(mesh->getNavMeshQuery(), nullptr);
    ASSERT_NE(mesh->getTileCache(), nullptr);
    EXPECT_EQ(mesh->getTileCache()->getParams()->maxObstacles, 128);
    // The agent capacity is 128 as well, although the header only states the number of obstacles.
    EXPECT_EQ(mesh->getAgentSlots().size(), 128u);
    EXPECT_EQ(mesh->getObstacleSlots().size(), 128u);
    EXPECT_EQ(mesh->getOffMeshConnections()->count, 0);
    EXPECT_EQ(mesh->getNavMeshFilePath(), _navPath);
    EXPECT_EQ(mesh->getGeomFilePath(), _geomPath);
    // Detour's getAgentCount() returns the size of the agent pool, not the number of active
    // agents, so it is 128 with no agent added.
    EXPECT_EQ(mesh->getCrowd()->getAgentCount(), 128);
}

TEST_F(NavMeshLoadTest, FindsAPathAcrossTheQuadAndTheTiles) {
    NavMesh* mesh = loadGood();
    ASSERT_NE(mesh, nullptr);
    // Two tiles of 32 cells of 0.3 units are 19.2 wide, so the goal is at 17.2 on both axes. The
    // diagonal passes (9.6, 9.6), the corner where the four tiles meet, and works only if their
    // borders are linked.
    const float far = 2 * fx::fixtureTileWorldSize() - 2.0f;
    const std::vector<Vec3> path = mesh->findPath(Vec3(2, 0, 2), Vec3(far, 0, far));
    ASSERT_GE(path.size(), 2u);
    EXPECT_NEAR(path.front().x, 2.0f, 0.05f);
    EXPECT_NEAR(path.front().z, 2.0f, 0.05f);
    EXPECT_NEAR(path.back().x, far, 0.05f);
    EXPECT_NEAR(path.back().z, far, 0.05f);
    // Far off the quad there is no polygon to start from.
    EXPECT_TRUE(mesh->findPath(Vec3(-50, 0, -50), Vec3(far, 0, far)).empty());
}

TEST_F(NavMeshLoadTest, UpdateRebuildsTilesAroundANewObstacle) {
    NavMesh* mesh = loadGood();
    ASSERT_NE(mesh, nullptr);
    // The border between the tiles, at 9.6. The walk goes from (2, 9.6) to (17.2, 9.6), and an
    // obstacle of radius 2 in the middle of it touches all four tiles.
    const float mid = fx::fixtureTileWorldSize();
    const Vec3 a(2, 0, mid), b(2 * mid - 2, 0, mid);
    ASSERT_EQ(mesh->findPath(a, b).size(), 2u);  // a straight walk

    dtTileCache* cache = mesh->getTileCache();
    const float pos[3] = {mid, 0, mid};
    dtObstacleRef ref = 0;
    // Goes straight to the tile cache, without a NavMeshObstacle, so that only the mesh's own
    // update is under test. Detour just queues the request here, which is why the state is still
    // PROCESSING and the path unchanged.
    ASSERT_TRUE(dtStatusSucceed(cache->addObstacle(pos, 2.0f, 2.0f, &ref)));
    ASSERT_NE(cache->getObstacleByRef(ref), nullptr);
    EXPECT_EQ(cache->getObstacleByRef(ref)->state, DT_OBSTACLE_PROCESSING);
    EXPECT_EQ(mesh->findPath(a, b).size(), 2u);  // nothing changes before the step

    // Detour rebuilds at most one tile per update, so the four touched tiles need several calls;
    // eight leave a margin.
    for (int i = 0; i < 8; ++i) mesh->update(0.1f);
    EXPECT_EQ(cache->getObstacleByRef(ref)->state, DT_OBSTACLE_PROCESSED);
    const std::vector<Vec3> around = mesh->findPath(a, b);
    EXPECT_GT(around.size(), 2u);
    EXPECT_NEAR(around.back().x, b.x, 0.05f);
}

// The header promises three tiles, but the second record is empty. Reading stops there, so the
// third one is not loaded although it is sound, and one tile remains.
TEST_F(NavMeshLoadTest, HeaderClaimingMoreTilesStopsAtAnEmptyRecord) {
    fx::NavMeshFixtureData d = *s_data;
    d.tiles.resize(3);
    d.tiles[1].bytes.clear();  // dataSize 0
    d.header.numTiles = 3;
    NavMesh* mesh = load(d.serialize());
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(navMeshTestBuiltTiles(*mesh), 1);
}

// A reference of 0 marks the end. Tiles 0 and 1 come before it and are kept; the fourth record is
// never reached.
TEST_F(NavMeshLoadTest, ZeroTileRefEndsTheTiles) {
    fx::NavMeshFixtureData d = *s_data;
    d.tiles[2].tileRef = 0;
    NavMesh* mesh = load(d.serialize());
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(navMeshTestBuiltTiles(*mesh), 2);
}

// The last record still states its full size while only about half of its bytes are left. The load
// drops that tile and does not fail as a whole.
TEST_F(NavMeshLoadTest, RecordRunningPastTheEndKeepsTheTilesBefore) {
    std::vector<unsigned char> file = s_data->serialize();
    // Cut the file in the middle of the last tile's bytes.
    file.resize(file.size() - s_data->tiles.back().bytes.size() / 2);
    NavMesh* mesh = load(file);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(navMeshTestBuiltTiles(*mesh), static_cast<int>(s_data->tiles.size()) - 1);
}

TEST_F(NavMeshLoadTest, HugeDataSizeIsNotReadPastTheFile) {
    std::vector<unsigned char> file = s_data->serialize();
    // Claims 2147483647 bytes of data while 16 follow. The reader has to compare the size with
    // what is left in the file before it copies or allocates anything.
    NavMeshTileRecordHeader rec{7, 0x7fffffff};
    const size_t at = file.size();
    file.resize(at + sizeof(rec) + 16, 0xab);
    std::memcpy(file.data() + at, &rec, sizeof(rec));
    // The count must go up by one, or the reader would stop before it meets the added record. The
    // field lies 8 bytes into the file.
    const int32_t numTiles = s_data->header.numTiles + 1;
    std::memcpy(file.data() + 8, &numTiles, sizeof(numTiles));
    NavMesh* mesh = load(file);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(navMeshTestBuiltTiles(*mesh), static_cast<int>(s_data->tiles.size()));
}

// A tile that does not decompress is skipped and reading goes on, unlike a bad record, which ends
// it. Here the first tile is the broken one and the ones after it must still be built.
TEST_F(NavMeshLoadTest, CorruptCompressedTileIsSkipped) {
    fx::NavMeshFixtureData d = *s_data;
    // Keep the layer header, garble the compressed grids behind it.
    auto& bytes = d.tiles[0].bytes;
    // Detour starts the compressed data at the header size rounded up to a multiple of 4: 53 would
    // become 56, and 56 stays 56. Starting earlier would damage the header and test something
    // else.
    const size_t headerSize = (sizeof(dtTileCacheLayerHeader) + 3) & ~size_t(3);
    ASSERT_GT(bytes.size(), headerSize + 2);
    for (size_t i = headerSize; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(0xe0 | (i & 7));
    NavMesh* mesh = load(d.serialize());
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(navMeshTestBuiltTiles(*mesh), static_cast<int>(s_data->tiles.size()) - 1);
}

// The function edits the serialised bytes of a good file in place, so each case differs from a
// loadable file in one respect.
struct NavMeshBadFileCase {
    std::string name;
    std::function<void(std::vector<unsigned char>&)> mutate;
};

class NavMeshBadFileTest : public NavMeshLoadTest, public ::testing::WithParamInterface<NavMeshBadFileCase> {};

TEST_P(NavMeshBadFileTest, CreateReturnsNull) {
    std::vector<unsigned char> file = s_data->serialize();
    GetParam().mutate(file);
    EXPECT_EQ(load(file), nullptr);
}

// Overwrites sizeof(T) bytes at a byte offset of the file. Callers name T explicitly because it
// decides the width written, and the offset plus that width must lie within the file. Both
// arguments are captured by value, as the returned function runs long after this call.
template <typename T>
std::function<void(std::vector<unsigned char>&)> navMeshTestSetField(size_t offset, T value) {
    return [offset, value](std::vector<unsigned char>& f) { std::memcpy(f.data() + offset, &value, sizeof(T)); };
}

// The numbers are byte offsets into the file header. The last field starts at 88 and takes 4
// bytes, which makes the header 92 bytes, so 91 is one byte short. 1 << 30 polygons need 30 bits
// and the fixture's 64 tiles need 6: together more than a 32-bit Detour polygon reference has,
// even before its salt.
INSTANTIATE_TEST_SUITE_P(
    Cases, NavMeshBadFileTest,
    mosaic_params::Values(
        NavMeshBadFileCase{"Empty", [](std::vector<unsigned char>& f) { f.clear(); }},
        NavMeshBadFileCase{"ShorterThanHeader", [](std::vector<unsigned char>& f) { f.resize(91); }},
        NavMeshBadFileCase{"OnlyMagic", [](std::vector<unsigned char>& f) { f.resize(4); }},
        NavMeshBadFileCase{"BadMagic", navMeshTestSetField<uint32_t>(0, 0x54534555)},
        NavMeshBadFileCase{"BadVersion", navMeshTestSetField<int32_t>(4, 2)},
        NavMeshBadFileCase{"ZeroMeshMaxTiles", navMeshTestSetField<int32_t>(32, 0)},
        NavMeshBadFileCase{"NegativeMeshMaxPolys", navMeshTestSetField<int32_t>(36, -1)},
        NavMeshBadFileCase{"TooManyPolyBits", navMeshTestSetField<int32_t>(36, 1 << 30)},
        NavMeshBadFileCase{"ZeroCellSize", navMeshTestSetField<float>(52, 0.0f)},
        NavMeshBadFileCase{"NegativeTileWidth", navMeshTestSetField<int32_t>(60, -32)},
        NavMeshBadFileCase{"ZeroCacheMaxTiles", navMeshTestSetField<int32_t>(84, 0)},
        NavMeshBadFileCase{"NegativeMaxObstacles", navMeshTestSetField<int32_t>(88, -5)},
        NavMeshBadFileCase{"HugeMaxObstacles", navMeshTestSetField<int32_t>(88, 0x7fffffff)}),
    [](const ::testing::TestParamInfo<NavMeshBadFileCase>& info) { return info.param.name; });

TEST_F(NavMeshLoadTest, MissingOrEmptyFilesFailTheLoad) {
    // A good nav-mesh file and a good geometry file come first, so each failure below has a single
    // cause: one path that does not exist, then the other, then a geometry file of zero bytes.
    fx::writeFixtureFile(_navPath, s_data->serialize());
    EXPECT_EQ(NavMesh::create(_navPath + ".absent", _geomPath), nullptr);
    EXPECT_EQ(NavMesh::create(_navPath, _geomPath + ".absent"), nullptr);
    fx::writeFixtureFile(_geomPath, std::string());
    EXPECT_EQ(NavMesh::create(_navPath, _geomPath), nullptr);
}

// The mesh process offers the whole connection set to each tile, and Detour's builder stores a
// connection in the tile where it starts. This one runs from (3, 3) in the first tile to (12, 12)
// in the diagonal one, past the border at 9.6, so the sum over the tiles is 1 and not 2.
TEST_F(NavMeshLoadTest, MeshProcessHandsTheConnectionsToRebuiltTiles) {
    // Written before loadGood(), which leaves the geometry file alone. The connections have to be
    // known when the tiles are built.
    fx::writeFixtureFile(_geomPath, std::string("c 3 0 3  12 0 12 0.5 1 2 5\n"));
    NavMesh* mesh = loadGood();
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->getOffMeshConnections()->count, 1);
    // Each tile that holds the connection's start gets an off-mesh polygon.
    int offMeshCons = 0;
    const dtNavMesh* nav = mesh->getDetourNavMesh();
    for (int i = 0; i < nav->getMaxTiles(); ++i) {
        const dtMeshTile* tile = nav->getTile(i);
        if (tile && tile->header) offMeshCons += tile->header->offMeshConCount;
    }
    EXPECT_EQ(offMeshCons, 1);
}

// ---------------------------------------------------------------- geometry file

struct NavMeshGeomCase {
    std::string name;
    std::string text;
    // Number of connections kept, which can be lower than the number of rows. With 0 the test ends
    // after the count and the values below are not used.
    int count;
    // Expected values of the first connection when count > 0.
    float verts[6];
    float rad;
    int dir;
    int area;
    int flags;
};

class NavMeshGeomTest : public NavMeshLoadTest, public ::testing::WithParamInterface<NavMeshGeomCase> {};

// Each text is loaded next to the same good nav-mesh file, so the count and the first connection
// depend on the geometry parser alone.
TEST_P(NavMeshGeomTest, ReadsTheConnections) {
    const NavMeshGeomCase& c = GetParam();
    fx::writeFixtureFile(_geomPath, c.text);
    NavMesh* mesh = loadGood();
    ASSERT_NE(mesh, nullptr);
    const OffMeshConnectionSet* set = mesh->getOffMeshConnections();
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->count, c.count);
    if (c.count == 0) return;
    // A connection takes six floats: the start point, then the end point.
    for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(set->verts[i], c.verts[i]) << i;
    EXPECT_FLOAT_EQ(set->rads[0], c.rad);
    EXPECT_EQ(set->dirs[0], c.dir);
    EXPECT_EQ(set->areas[0], c.area);
    EXPECT_EQ(set->flags[0], c.flags);
}

// The start x of a row is its index, so a test can tell from the stored values which row a
// connection came from.
std::string navMeshGeomRows(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "c " + std::to_string(i) + " 0 1  2 0 3 0.5 0 1 1\n";
    return s;
}

std::string navMeshGeomSplitRow() {
    // 511 characters of a vertex row, then the same line goes on with a
    // connection that must be read as a row of its own.
    std::string row = "v 1 2 3";
    // Pads with blanks to 511 characters, so the connection starts exactly where the reader's line
    // buffer is full. A reader that splits only at newlines would see one long vertex row and find
    // no connection.
    row.resize(511, ' ');
    // Ends the first piece with something other than a blank, so the split is due to the length
    // and not to white space.
    row.back() = 'x';
    return row + "c 1 2 3 4 5 6 0.25 1 7 9\n";
}

// A row needs eight values: two points, radius and direction; area and flags default to 0. Larger
// values are cut to the stored width: area 300 becomes 300 - 256 = 44, flags 70000 become 70000 -
// 65536 = 4464, and direction 257 becomes 1. A carriage return counts as a blank even inside a
// row, an upper-case C is no connection, and of 300 rows the first 256 stay.
INSTANTIATE_TEST_SUITE_P(
    Cases, NavMeshGeomTest,
    mosaic_params::Values(
        NavMeshGeomCase{"TenValues", "c 1 2 3  4 5 6 0.5 1 7 300\n", 1, {1, 2, 3, 4, 5, 6}, 0.5f, 1, 7, 300},
        NavMeshGeomCase{"BlanksAndCarriageReturn", "\t  c 1 2 3  4 5 6 0.5 1 7 300\r\n", 1, {1, 2, 3, 4, 5, 6}, 0.5f, 1,
                        7, 300},
        NavMeshGeomCase{"NoTrailingNewline", "c 1 2 3 4 5 6 0.5 0 7 3", 1, {1, 2, 3, 4, 5, 6}, 0.5f, 0, 7, 3},
        NavMeshGeomCase{"EightValuesLeaveAreaAndFlagsZero", "c -1 0 -2 3 0.5 4 1.5 1\n", 1, {-1, 0, -2, 3, 0.5f, 4},
                        1.5f, 1, 0, 0},
        NavMeshGeomCase{"TruncatedToStoredTypes", "c 0 0 0 1 1 1 1 257 300 70000\n", 1, {0, 0, 0, 1, 1, 1}, 1.0f, 1, 44,
                        70000 & 0xffff},
        NavMeshGeomCase{"TooFewValuesIsNoConnection", "c 1 2 3 4 5\nc\nc x y z\n", 0, {}, 0, 0, 0, 0},
        NavMeshGeomCase{"OtherRowsIgnored", "# comment\nv 1 2 3\nf 1 2 3\n\n\n   \nC 1 2 3 4 5 6 1 1\n", 0, {}, 0, 0, 0,
                        0},
        NavMeshGeomCase{"MixedRows", "v 0 0 0\nc 9 8 7 6 5 4 3 0 1 2\n# c\nc 1 1 1 1 1 1 1 1\n", 2, {9, 8, 7, 6, 5, 4},
                        3.0f, 0, 1, 2},
        NavMeshGeomCase{"CarriageReturnInsideRow", "c 1 2\r 3 4 5 6 0.5 1 7 8\n", 1, {1, 2, 3, 4, 5, 6}, 0.5f, 1, 7, 8},
        NavMeshGeomCase{"LongRowIsSplit", navMeshGeomSplitRow(), 1, {1, 2, 3, 4, 5, 6}, 0.25f, 1, 7, 9},
        NavMeshGeomCase{"KeepsTheFirst256", navMeshGeomRows(300), 256, {0, 0, 1, 2, 0, 3}, 0.5f, 0, 1, 1}),
    [](const ::testing::TestParamInfo<NavMeshGeomCase>& info) { return info.param.name; });

TEST_F(NavMeshLoadTest, The256thConnectionIsTheLastKept) {
    fx::writeFixtureFile(_geomPath, navMeshGeomRows(300));
    NavMesh* mesh = loadGood();
    ASSERT_NE(mesh, nullptr);
    // With six floats per connection, index 255 * 6 = 1530 is the start x of the 256th. Row 255
    // wrote 255 there, so the rows after it were dropped and did not overwrite earlier ones.
    EXPECT_FLOAT_EQ(mesh->getOffMeshConnections()->verts[255 * 6], 255.0f);
}

// ---------------------------------------------------------------- agents and obstacles

TEST_F(NavMeshLoadTest, AgentSlotsFillUpAndFreedSlotsAreReused) {
    NavMesh* mesh = loadGood();
    ASSERT_NE(mesh, nullptr);
    std::vector<NavMeshAgent*> agents;
    // One more agent than the mesh has slots. Each is retained so that its reference count can be
    // read after the mesh has let go of it.
    for (int i = 0; i < 129; ++i) {
        NavMeshAgent* a = NavMeshAgent::create(NavMeshAgentParam());
        ASSERT_NE(a, nullptr);
        a->retain();
        agents.push_back(a);
    }
    for (int i = 0; i < 128; ++i) {
        mesh->addNavMeshAgent(agents[i]);
        EXPECT_EQ(agents[i]->getReferenceCount(), 3u);  // ours, the pool's, the mesh's
        EXPECT_EQ(agents[i]->getCrowd(), mesh->getCrowd());
    }
    // Adding returns null on success and a message on refusal. A refused agent must come back
    // unchanged: two references and no crowd.
    const char* full = mesh->addNavMeshAgent(agents[128]);
    ASSERT_NE(full, nullptr) << "a full mesh says so";
    EXPECT_NE(std::string(full).find("holds 128 agents already"), std::string::npos) << full;
    EXPECT_EQ(agents[128]->getReferenceCount(), 2u);
    EXPECT_EQ(agents[128]->getCrowd(), nullptr);

    mesh->removeNavMeshAgent(agents[5]);
    EXPECT_EQ(agents[5]->getReferenceCount(), 2u);
    EXPECT_EQ(agents[5]->getCrowd(), nullptr);
    EXPECT_EQ(mesh->getAgentSlots()[5], nullptr);
    // The freed slot 5 is the only empty one, so the agent refused before must end up in it.
    mesh->addNavMeshAgent(agents[128]);
    EXPECT_EQ(mesh->getAgentSlots()[5], agents[128]);

    // Removing what is not there and null are no-ops.
    mesh->removeNavMeshAgent(agents[5]);
    mesh->removeNavMeshAgent(nullptr);
    mesh->addNavMeshAgent(nullptr);
    EXPECT_EQ(agents[5]->getReferenceCount(), 2u);
    // Gives back the test's own references. The mesh still holds its agents and drops them when
    // the pool releases it.
    for (NavMeshAgent* a : agents) a->release();
}

// The second add must notice that the agent is already in this mesh. Otherwise it would take
// another slot, another crowd agent and a third reference; the two expected are the pool's and the
// mesh's.
TEST_F(NavMeshLoadTest, AddingAnAgentTwiceKeepsOneSlot) {
    NavMesh* mesh = loadGood();
    ASSERT_NE(mesh, nullptr);
    NavMeshAgent* a = NavMeshAgent::create(NavMeshAgentParam());
    mesh->addNavMeshAgent(a);
    const int index = a->getCrowdAgentIndex();
    mesh->addNavMeshAgent(a);
    EXPECT_EQ(a->getCrowdAgentIndex(), index);
    int slots = 0;
    // The comparison adds 1 for each slot that holds the agent.
    for (NavMeshAgent* s : mesh->getAgentSlots()) slots += s == a;
    EXPECT_EQ(slots, 1);
    EXPECT_EQ(a->getReferenceCount(), 2u);
}

// Follows one obstacle through the slots without a single update: joining, a repeated add that
// must leave slot 1 empty, and leaving. The reference count goes from 1 to 2 and back to 1.
TEST_F(NavMeshLoadTest, ObstaclesJoinAndLeaveTheTileCache) {
    NavMesh* mesh = loadGood();
    ASSERT_NE(mesh, nullptr);
    NavMeshObstacle* ob = NavMeshObstacle::create(1.0f, 2.0f);
    mesh->addNavMeshObstacle(ob);
    EXPECT_EQ(mesh->getObstacleSlots()[0], ob);
    EXPECT_EQ(ob->getReferenceCount(), 2u);
    EXPECT_NE(ob->getObstacleRef(), NavMeshObstacle::kNoObstacle);
    mesh->addNavMeshObstacle(ob);
    EXPECT_EQ(mesh->getObstacleSlots()[1], nullptr);
    mesh->removeNavMeshObstacle(ob);
    EXPECT_EQ(mesh->getObstacleSlots()[0], nullptr);
    EXPECT_EQ(ob->getReferenceCount(), 1u);
    EXPECT_EQ(ob->getObstacleRef(), NavMeshObstacle::kNoObstacle);
}

TEST_F(NavMeshLoadTest, DestroyedMeshLetsGoOfItsMembers) {
    NavMesh* mesh = loadGood();
    ASSERT_NE(mesh, nullptr);
    // Without this the pool reset below would already destroy the mesh, and the release after it
    // would act on freed memory. With it, the release is the moment of destruction.
    mesh->retain();
    NavMeshAgent* a = NavMeshAgent::create(NavMeshAgentParam());
    NavMeshObstacle* ob = NavMeshObstacle::create(1.0f, 2.0f);
    a->retain();
    ob->retain();
    mesh->addNavMeshAgent(a);
    mesh->addNavMeshObstacle(ob);
    _pool.reset();  // drops the pool's references, the mesh's own included
    mesh->release();
    // Only the test's reference is left: the pool's went with the reset and the mesh's with its
    // destruction.
    EXPECT_EQ(a->getReferenceCount(), 1u);
    EXPECT_EQ(ob->getReferenceCount(), 1u);
    // Nothing of the freed crowd or tile cache stays behind in the members.
    EXPECT_EQ(a->getCrowd(), nullptr);
    EXPECT_EQ(a->getCrowdAgentIndex(), -1);
    EXPECT_EQ(ob->getTileCache(), nullptr);
    EXPECT_EQ(a->getNavMesh(), nullptr);
    EXPECT_EQ(ob->getNavMesh(), nullptr);
    a->release();
    ob->release();
}

// An agent or obstacle is in one mesh at a time: a second mesh refuses it,
// naming the mesh it is in, and leaves both as they were; taken out of the
// first, it goes into the second.
TEST_F(NavMeshLoadTest, AMemberIsInOneMeshAtATime) {
    NavMesh* first = loadGood();
    ASSERT_NE(first, nullptr);
    // A path of its own, so that the refusal message can be checked to name the first mesh and not
    // the second.
    const std::string secondPath = _navPath + ".second.bin";
    fx::writeFixtureFile(secondPath, s_data->serialize());
    NavMesh* second = NavMesh::create(secondPath, _geomPath);
    ASSERT_NE(second, nullptr);
    NavMeshAgent* a = NavMeshAgent::create(NavMeshAgentParam());
    NavMeshObstacle* ob = NavMeshObstacle::create(1.0f, 2.0f);
    EXPECT_EQ(first->addNavMeshAgent(a), nullptr);
    EXPECT_EQ(first->addNavMeshObstacle(ob), nullptr);
    // Kept to show later that the refusal did not move the agent to another place in the first
    // crowd.
    const int index = a->getCrowdAgentIndex();
    const char* agentWhy = second->addNavMeshAgent(a);
    ASSERT_NE(agentWhy, nullptr);
    EXPECT_EQ(std::string(agentWhy),
              "the agent is in another navigation mesh (the one of \"" + _navPath +
                  "\"): it is in one mesh at a time; take it out of that one first "
                  "(removeNavMeshAgent)");
    const char* obstacleWhy = second->addNavMeshObstacle(ob);
    ASSERT_NE(obstacleWhy, nullptr);
    EXPECT_NE(
        std::string(obstacleWhy)
            .find("the obstacle is in another navigation mesh (the one of \"" + _navPath + "\")"),
        std::string::npos)
        << obstacleWhy;
    // The refusal must come before anything is changed, so the agent still points at the first
    // crowd with its old index, and no slot of the second mesh holds either member.
    EXPECT_EQ(a->getCrowd(), first->getCrowd());
    EXPECT_EQ(a->getCrowdAgentIndex(), index);
    EXPECT_EQ(ob->getTileCache(), first->getTileCache());
    for (NavMeshAgent* slot : second->getAgentSlots()) EXPECT_NE(slot, a);
    for (NavMeshObstacle* slot : second->getObstacleSlots()) EXPECT_NE(slot, ob);
    // The second mesh taking out what it does not hold changes nothing.
    second->removeNavMeshAgent(a);
    second->removeNavMeshObstacle(ob);
    // Removal checks that the member really is in the mesh that was asked, so the first mesh keeps
    // both.
    EXPECT_EQ(a->getNavMesh(), first);
    EXPECT_EQ(ob->getNavMesh(), first);
    first->removeNavMeshAgent(a);
    first->removeNavMeshObstacle(ob);
    EXPECT_EQ(second->addNavMeshAgent(a), nullptr);
    EXPECT_EQ(second->addNavMeshObstacle(ob), nullptr);
    EXPECT_EQ(a->getCrowd(), second->getCrowd());
    EXPECT_EQ(ob->getNavMesh(), second);
    // An empty mesh takes none and says why.
    NavMesh empty;
    const char* emptyWhy = empty.addNavMeshAgent(NavMeshAgent::create(NavMeshAgentParam()));
    ASSERT_NE(emptyWhy, nullptr);
    EXPECT_NE(std::string(emptyWhy).find("no mesh loaded"), std::string::npos) << emptyWhy;
    // TearDown knows only the two standard paths, so the extra file is deleted here.
    std::remove(secondPath.c_str());
}

TEST_F(NavMeshLoadTest, AnAgentRemovedFromInsideItsOwnStepSurvivesTheCall) {
    NavMesh* mesh = loadGood();
    ASSERT_NE(mesh, nullptr);
    // The pool is reset before the steps, and the mesh has to outlive that.
    mesh->retain();
    NavMeshAgent* a = NavMeshAgent::create(NavMeshAgentParam());
    a->retain();
    mesh->addNavMeshAgent(a);
    int calls = 0;
    // Removes the agent from within its own move callback. The mesh then gives up the last
    // reference while the agent's code is still running, so the update has to hold on to the agent
    // until the call returns.
    a->move(Vec3(5, 0, 5), [mesh, &calls](NavMeshAgent* self, float) {
        ++calls;
        mesh->removeNavMeshAgent(self);
    });
    // The agent has three references at this point: the pool's, the test's and the mesh's. This
    // line and the next take it down to the one in the slot.
    _pool.reset();
    a->release();  // the mesh's slot holds the last reference
    mesh->update(0.1f);
    EXPECT_EQ(calls, 1);
    for (NavMeshAgent* slot : mesh->getAgentSlots()) EXPECT_EQ(slot, nullptr);
    // A second step shows that nothing still calls the removed agent: the counter stays at 1.
    mesh->update(0.1f);
    EXPECT_EQ(calls, 1);
    mesh->release();
}

// The two loaders behave differently when called again. The nav-mesh file is refused and the
// Detour mesh stays the same object, while the geometry file is read anew into the existing
// connection set, taking it from one connection to two. Tiles already built are not touched by
// that.
TEST_F(NavMeshLoadTest, LoadingAgainIsRefusedAndKeepsTheMesh) {
    fx::writeFixtureFile(_geomPath, std::string("c 1 0 1 2 0 2 0.5 1\n"));
    NavMesh* mesh = loadGood();
    ASSERT_NE(mesh, nullptr);
    const dtNavMesh* nav = mesh->getDetourNavMesh();
    EXPECT_FALSE(mesh->loadNavMeshFile());
    EXPECT_EQ(mesh->getDetourNavMesh(), nav);
    const OffMeshConnectionSet* set = mesh->getOffMeshConnections();
    fx::writeFixtureFile(_geomPath, std::string("c 1 0 1 2 0 2 0.5 1\nc 3 0 3 4 0 4 0.5 0\n"));
    EXPECT_TRUE(mesh->loadGeomFile());
    EXPECT_EQ(mesh->getOffMeshConnections(), set);  // the mesh process still points at it
    EXPECT_EQ(set->count, 2);
    EXPECT_EQ(navMeshTestBuiltTiles(*mesh), 4);
}

// Made with new, so no file is read and there is no crowd or tile cache. Adding, stepping and path
// finding must all cope with that: the agent keeps only the pool's reference and the path is
// empty.
TEST(NavMeshEmptyTest, UnloadedMeshTakesNoMembersAndStepsNothing) {
    // A plain TEST has no fixture pool, so the agent made by create() needs this one.
    AutoreleasePool pool("navmesh-empty");
    NavMesh* mesh = new NavMesh();
    NavMeshAgent* a = NavMeshAgent::create(NavMeshAgentParam());
    mesh->addNavMeshAgent(a);
    EXPECT_TRUE(mesh->getAgentSlots().empty());
    EXPECT_EQ(a->getReferenceCount(), 1u);
    mesh->update(0.016f);
    EXPECT_TRUE(mesh->findPath(Vec3(), Vec3(1, 0, 1)).empty());
    EXPECT_FALSE(mesh->isDebugDrawEnabled());
    mesh->release();
}

// ---------------------------------------------------------------- tile-cache plug-ins

TEST(NavMeshLinearAllocatorTest, BumpsUntilFullAndComesBackOnReset) {
    // Of the 32000 bytes the first request leaves 12000. The second does not fit and must leave
    // the top at 20000, or the exact fit of 12000 that follows would fail.
    LinearAllocator alloc(32000);
    void* first = alloc.alloc(20000);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(alloc.alloc(20000), nullptr);
    EXPECT_EQ(alloc.getTop(), 20000);
    void* rest = alloc.alloc(12000);  // exactly the remaining bytes
    // Blocks follow each other without padding or bookkeeping between them.
    EXPECT_EQ(static_cast<unsigned char*>(rest), static_cast<unsigned char*>(first) + 20000);
    EXPECT_EQ(alloc.alloc(1), nullptr);
    alloc.free(first);  // nothing comes back one by one
    EXPECT_EQ(alloc.alloc(1), nullptr);
    alloc.reset();
    EXPECT_EQ(alloc.getHigh(), 32000);
    // After a reset the same address is handed out again, so pointers taken before it must no
    // longer be used.
    EXPECT_EQ(alloc.alloc(20000), first);
    alloc.reset();
    EXPECT_EQ(alloc.getHigh(), 32000);
}

// The mark is taken at reset and only ever rises: 20000 from the first round, unchanged by the 100
// of the second. Resizing changes the capacity to 10 but keeps the mark, so it can exceed the
// capacity.
TEST(NavMeshLinearAllocatorTest, HighIsTheLargestTopAtReset) {
    LinearAllocator alloc(32000);
    ASSERT_NE(alloc.alloc(20000), nullptr);
    alloc.reset();
    EXPECT_EQ(alloc.getHigh(), 20000);
    ASSERT_NE(alloc.alloc(100), nullptr);
    alloc.reset();
    EXPECT_EQ(alloc.getHigh(), 20000);
    alloc.resize(10);
    EXPECT_EQ(alloc.getCapacity(), 10);
    EXPECT_EQ(alloc.getHigh(), 20000);
    EXPECT_EQ(alloc.alloc(11), nullptr);
    EXPECT_NE(alloc.alloc(10), nullptr);
}

// Area 0 and the walkable area both end as area 0 with flag 1. Area 5 is neither, so its area and
// its flag 7 stay as they were.
TEST(NavMeshMeshProcessTest, WalkableAreasBecomeGroundWithFlagOne) {
    OffMeshConnectionSet set;
    set.count = 2;
    set.rads[1] = 0.75f;
    MeshProcess process(&set);
    dtNavMeshCreateParams params;
    // Starts from zero so that the connection fields checked below can only have been filled by
    // process().
    std::memset(&params, 0, sizeof(params));
    params.polyCount = 3;
    unsigned char areas[3] = {0, DT_TILECACHE_WALKABLE_AREA, 5};
    unsigned short flags[3] = {0, 0, 7};
    process.process(&params, areas, flags);
    EXPECT_EQ(areas[0], 0);
    EXPECT_EQ(areas[1], 0);
    EXPECT_EQ(areas[2], 5);
    EXPECT_EQ(flags[0], 1);
    EXPECT_EQ(flags[1], 1);
    EXPECT_EQ(flags[2], 7);
    EXPECT_EQ(params.offMeshConCount, 2);
    // These compare addresses: the parameters point into the set and nothing is copied, so the set
    // must outlive the tile build that uses them.
    EXPECT_EQ(params.offMeshConVerts, set.verts);
    EXPECT_EQ(params.offMeshConRad, set.rads);
    EXPECT_EQ(params.offMeshConDir, set.dirs);
    EXPECT_EQ(params.offMeshConAreas, set.areas);
    EXPECT_EQ(params.offMeshConFlags, set.flags);
    EXPECT_EQ(params.offMeshConUserID, set.userIds);
}

}  // namespace nav_mesh_test
}  // namespace mosaic
