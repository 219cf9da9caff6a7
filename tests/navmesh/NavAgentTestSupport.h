#pragma once

// Shared by the agent and obstacle tests: a real NavMesh loaded from files
// made at test time (a flat square of tiles from NavMeshFixture.h), and small
// helpers to read the Detour side.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include <DetourCrowd.h>
#include <DetourTileCache.h>

#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/Vec3.h"
#include "engine/navmesh/NavMesh.h"
#include "navmesh/NavMeshFixture.h"

namespace mosaic {
namespace navagent_test {

// The loaded mesh, retained (the caller releases it); null when the fixture
// cannot be built or loaded.
inline NavMesh* loadFlatNavMesh(const std::string& tag, int tiles = 2, const std::string& geomText = "v 0 0 0\n") {
    navmesh_fixture::NavMeshFixtureData data;
    if (!navmesh_fixture::buildNavMeshFixture(tiles, tiles, data)) return nullptr;
    const std::string navPath = navmesh_fixture::fixturePath("navagent_" + tag + ".bin");
    const std::string geomPath = navmesh_fixture::fixturePath("navagent_" + tag + ".gset");
    navmesh_fixture::writeFixtureFile(navPath, data.serialize());
    navmesh_fixture::writeFixtureFile(geomPath, geomText);
    NavMesh* navMesh = NavMesh::create(navPath, geomPath);
    std::remove(navPath.c_str());
    std::remove(geomPath.c_str());
    if (navMesh) navMesh->retain();
    return navMesh;
}

// The number of agents the crowd is managing.
inline int activeCrowdAgents(dtCrowd* crowd) {
    int count = 0;
    for (int i = 0; i < crowd->getAgentCount(); ++i) {
        if (crowd->getAgent(i)->active) ++count;
    }
    return count;
}

// The number of tile-cache obstacles that exist and are not being removed.
inline int liveObstacles(dtTileCache* tileCache) {
    int count = 0;
    for (int i = 0; i < tileCache->getObstacleCount(); ++i) {
        const unsigned char state = tileCache->getObstacle(i)->state;
        if (state == DT_OBSTACLE_PROCESSING || state == DT_OBSTACLE_PROCESSED) ++count;
    }
    return count;
}

inline Vec3 toVec3(const float* v) { return Vec3(v[0], v[1], v[2]); }

inline float horizontalDistance(const Vec3& a, const Vec3& b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

// Loads the mesh before each test and drops it (and the frame's autoreleased
// objects) after.
class NavAgentMeshTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tag = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(tag.begin(), tag.end(), '/', '_');
        navMesh = loadFlatNavMesh(tag);
        ASSERT_NE(navMesh, nullptr);
        ASSERT_NE(navMesh->getCrowd(), nullptr);
        ASSERT_NE(navMesh->getTileCache(), nullptr);
    }
    void TearDown() override {
        PoolManager::getInstance()->getCurrentPool()->clear();
        if (navMesh) navMesh->release();
        navMesh = nullptr;
    }
    void step(int frames, float dt = 0.05f) {
        for (int i = 0; i < frames; ++i) navMesh->update(dt);
    }

    NavMesh* navMesh = nullptr;
};

}  // namespace navagent_test
}  // namespace mosaic
