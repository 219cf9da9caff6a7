// seeds: fixtures/3d/models
// Feeds arbitrary text to the Wavefront OBJ path (shapes, materials, triangle list).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/3d/Bundle3D.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/mosaic-obj-fuzz-" + std::to_string(::getpid()) + ".obj";
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    mosaic::MeshDatas meshes;
    mosaic::MaterialDatas materials;
    mosaic::NodeDatas nodes;
    mosaic::Bundle3D::loadObj(meshes, materials, nodes, path);
    mosaic::Bundle3D::getTrianglesList(path);
    return 0;
}
