// seeds: fixtures/3d/heightmaps
// Feeds arbitrary bytes as a terrain height map (decoded as an image) and
// queries the terrain that results.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/3d/Ray.h"
#include "engine/3d/Terrain.h"
#include "engine/foundation/AutoreleasePool.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz_support::writeScratch("heightmap.png", data, size);
    mosaic::Terrain::TerrainData terrainData;
    terrainData.heightMap = path;
    terrainData.chunkSize = mosaic::Size(8, 8);
    if (mosaic::Terrain* terrain = mosaic::Terrain::create(terrainData, mosaic::Terrain::CrackFixType::SKIRTS)) {
        terrain->getHeight(0.3f, -0.7f);
        terrain->getNormal(-1, 100000);
        mosaic::Vec3 point;
        terrain->getIntersectionPoint(mosaic::Ray(mosaic::Vec3(0, 10, 0), mosaic::Vec3(0.1f, -1, 0.2f)), point);
    }
    mosaic::PoolManager::getInstance()->getCurrentPool()->clear();
    return 0;
}
