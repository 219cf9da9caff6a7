// seeds: fixtures/3d/models
// Feeds arbitrary text to the Wavefront OBJ path (shapes, materials, triangle list).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/3d/Bundle3D.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz_support::writeScratch("input.obj", data, size);
    mosaic::MeshDatas meshes;
    mosaic::MaterialDatas materials;
    mosaic::NodeDatas nodes;
    mosaic::Bundle3D::loadObj(meshes, materials, nodes, path);
    mosaic::Bundle3D::getTrianglesList(path);
    return 0;
}
