#pragma once

// The nav-mesh fuzz input and its hostile fixtures (.navfuzz): a 16-bit
// little-endian length, that many bytes of geometry file, then the nav-mesh
// file.

#include <cstddef>
#include <cstdint>
#include <string>

namespace navmesh_fuzz_input {

struct NavMeshFuzzFiles {
    std::string geometry;
    std::string navMesh;
};

inline NavMeshFuzzFiles splitNavMeshFuzzInput(const uint8_t* data, size_t size) {
    NavMeshFuzzFiles files;
    if (size < 2) return files;
    size_t geometryLength = size_t(data[0]) | (size_t(data[1]) << 8);
    if (geometryLength > size - 2) geometryLength = size - 2;
    files.geometry.assign(reinterpret_cast<const char*>(data + 2), geometryLength);
    files.navMesh.assign(reinterpret_cast<const char*>(data + 2 + geometryLength), size - 2 - geometryLength);
    return files;
}

}  // namespace navmesh_fuzz_input
