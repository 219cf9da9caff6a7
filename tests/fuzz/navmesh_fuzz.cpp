// seeds: fixtures/navmesh
// Nav-mesh files and their geometry files, built into Detour objects and
// walked once. Input: a 16-bit length, the geometry file, the nav-mesh file.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/foundation/Vec3.h"
#include "engine/navmesh/NavMesh.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/navmesh/NavMeshFuzzInput.h"

static const bool navMeshFuzzQuiet = fuzz_support::silenceStandardOutput();

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto files = navmesh_fuzz_input::splitNavMeshFuzzInput(data, size);
    const std::string geometry = fuzz_support::writeScratch(
        "input.gset", reinterpret_cast<const uint8_t*>(files.geometry.data()), files.geometry.size());
    const std::string navMesh = fuzz_support::writeScratch(
        "input.bin", reinterpret_cast<const uint8_t*>(files.navMesh.data()), files.navMesh.size());
    if (mosaic::NavMesh* mesh = mosaic::NavMesh::create(navMesh, geometry)) {
        mesh->update(0.1f);
        const std::vector<mosaic::Vec3> path = mesh->findPath(mosaic::Vec3(1, 0, 1), mosaic::Vec3(8, 0, 8));
        volatile size_t sink = path.size();
        (void)sink;
    }
    fuzz_support::endFrame();
    return 0;
}
