/*
 * Loads stored .navfuzz inputs through NavMesh::create and checks that a load either gives null or
 * a mesh whose tile limits stay within what the file really holds. A helper base class splits an
 * input into a geometry file and a nav-mesh file on scratch paths. The parameterised fixture does
 * this in SetUp, from the name in its parameter, while the seed test calls it from its body.
 * Teardown empties the autorelease pool first and then deletes both files.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <DetourNavMesh.h>
#include <DetourTileCache.h>

#include "engine/foundation/AutoreleasePool.h"
#include "engine/navmesh/MeshProcess.h"
#include "engine/navmesh/NavMesh.h"
#include "tests/navmesh/NavMeshFixture.h"
#include "tests/navmesh/NavMeshFuzzInput.h"

namespace navmesh_hostile_test {

using mosaic::NavMesh;

// The name picks the input under fixtures/navmesh/hostile and is also the suffix of the generated
// test name, so it must be unique and made of characters gtest accepts there.
struct HostileNavMesh {
    const char* name;
    // Whether the mesh loads (with what the file holds that is sound).
    bool loads;
};

// Not a gtest fixture itself, so that it can be mixed into both a plain Test and a TestWithParam.
class NavMeshFuzzInputFiles {
protected:
    // Splits fixtures/navmesh/<name>.navfuzz into its two files.
    void writeFiles(const std::string& name) {
        // The pool must exist before a test creates its mesh, because it takes the reference that
        // create() leaves to be released later.
        _pool.reset(new mosaic::AutoreleasePool("navmesh-hostile-test"));
        std::ifstream in(std::string(MOSAIC_FIXTURES_DIR) + "/navmesh/" + name + ".navfuzz", std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A stream that did not open yields no characters, so a missing fixture shows up here as
        // an empty string.
        ASSERT_FALSE(bytes.empty()) << name;
        const auto files = navmesh_fuzz_input::splitNavMeshFuzzInput(
            reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        std::string flat = name;
        // Turns "hostile/zero_radius" into "hostile_zero_radius", since a slash would point the
        // scratch path into a directory that nobody creates.
        for (char& c : flat) {
            if (c == '/') c = '_';
        }
        _geomPath = mosaic::navmesh_fixture::fixturePath("fuzzinput_" + flat + ".gset");
        _navPath = mosaic::navmesh_fixture::fixturePath("fuzzinput_" + flat + ".bin");
        mosaic::navmesh_fixture::writeFixtureFile(_geomPath, files.geometry.data(), files.geometry.size());
        mosaic::navmesh_fixture::writeFixtureFile(_navPath, files.navMesh.data(), files.navMesh.size());
    }
    void removeFiles() {
        _pool.reset();
        std::remove(_navPath.c_str());
        std::remove(_geomPath.c_str());
    }

    std::unique_ptr<mosaic::AutoreleasePool> _pool;
    std::string _geomPath;
    std::string _navPath;
};

class NavMeshHostileFileTest : public ::testing::TestWithParam<HostileNavMesh>, public NavMeshFuzzInputFiles {
protected:
    void SetUp() override { writeFiles(std::string("hostile/") + GetParam().name); }
    void TearDown() override { removeFiles(); }
};

class NavMeshFuzzSeedTest : public ::testing::Test, public NavMeshFuzzInputFiles {
protected:
    void TearDown() override { removeFiles(); }
};

// The sound seed of the nav-mesh fuzzing: one tile and one connection.
TEST_F(NavMeshFuzzSeedTest, OneTileSeedLoadsItsTileAndConnection) {
    writeFiles("one_tile");
    NavMesh* mesh = NavMesh::create(_navPath, _geomPath);
    ASSERT_NE(mesh, nullptr);
    const dtNavMesh* nav = mesh->getDetourNavMesh();
    ASSERT_NE(nav, nullptr);
    int built = 0;
    for (int i = 0; i < nav->getMaxTiles(); ++i) {
        const dtMeshTile* tile = nav->getTile(i);
        // Detour leaves the header of an unused slot null, so the loop counts loaded tiles and not
        // the capacity.
        if (tile && tile->header && tile->header->polyCount > 0) ++built;
    }
    EXPECT_EQ(built, 1);
    EXPECT_EQ(mesh->getOffMeshConnections()->count, 1);
}

// The file's tile records, as the load reads them.
int navMeshHostileTileRecords(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < sizeof(mosaic::NavMeshFileHeader)) return 0;
    size_t offset = sizeof(mosaic::NavMeshFileHeader);
    int count = 0;
    // The subtraction is unsigned and cannot wrap: the offset starts within the file and later
    // grows only by sizes checked against the bytes left.
    while (bytes.size() - offset >= sizeof(mosaic::NavMeshTileRecordHeader)) {
        mosaic::NavMeshTileRecordHeader record;
        std::memcpy(&record, bytes.data() + offset, sizeof(record));
        offset += sizeof(record);
        // The sign is tested before the cast, as a negative size would turn into a huge size_t. A
        // zero reference or a size past the end stops the count.
        if (record.tileRef == 0 || record.dataSize <= 0 || size_t(record.dataSize) > bytes.size() - offset) break;
        offset += size_t(record.dataSize);
        ++count;
    }
    return count;
}

TEST_P(NavMeshHostileFileTest, FailsCleanlyOrKeepsOnlyWhatTheFileHolds) {
    NavMesh* mesh = NavMesh::create(_navPath, _geomPath);
    if (!GetParam().loads) {
        EXPECT_EQ(mesh, nullptr);
        return;
    }
    ASSERT_NE(mesh, nullptr);
    // A file without a single record may still load, and then a limit of one tile is accepted.
    // With one record, a header claiming 2^31 - 1 tiles must also come down to 1.
    const int records = std::max(1, navMeshHostileTileRecords(_navPath));
    ASSERT_NE(mesh->getTileCache(), nullptr);
    EXPECT_LE(mesh->getTileCache()->getParams()->maxTiles, records);
    ASSERT_NE(mesh->getDetourNavMesh(), nullptr);
    EXPECT_LE(mesh->getDetourNavMesh()->getMaxTiles(), records);
}

INSTANTIATE_TEST_SUITE_P(
    NavMeshHostile, NavMeshHostileFileTest,
    mosaic_params::Values(
        // A walking radius of zero or less: the crowd's grid divides by it.
        HostileNavMesh{"zero_radius", false}, HostileNavMesh{"negative_radius", false},
        // Tile caches claiming room for 2^31 - 1, 10 million and 758 million
        // tiles, with one tile or none in the file.
        HostileNavMesh{"maxtiles_2G", true}, HostileNavMesh{"maxtiles_10M", true},
        HostileNavMesh{"maxtiles_758M_min", true},
        // Zeroed bytes in a tile's compressed data.
        HostileNavMesh{"tile_fpe", true},
        // A tile 2.2e-9 high: every path query would walk 1.8e9 grid cells.
        HostileNavMesh{"tile_height_2e_9", false}),
    [](const ::testing::TestParamInfo<HostileNavMesh>& info) { return std::string(info.param.name); });

}  // namespace navmesh_hostile_test
