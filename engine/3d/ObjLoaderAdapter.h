#pragma once

#include <string>
#include <vector>

namespace mosaic {

// What the OBJ path needs of a Wavefront file, independent of the loader
// library: shapes with their own vertex arrays and 16-bit-ready indices.
struct ObjShape {
    std::string name;
    // 3 floats per vertex.
    std::vector<float> positions;
    // 3 floats per vertex, or empty.
    std::vector<float> normals;
    // 2 floats per vertex, or empty.
    std::vector<float> texcoords;
    // 3 per triangle, each below the vertex count.
    std::vector<unsigned int> indices;
    // One per triangle: an index into the material list, or -1.
    std::vector<int> materialIds;
};

struct ObjMaterial {
    std::string name;
    std::string diffuseTexname;
    // The material library it came from: what its texture names are found from.
    std::string libraryFile;
};

// Reads the file with tinyobjloader, finding material libraries in
// materialFolder, or (when it is empty) from the file as every reader finds
// a neighbour. Corners that share position, normal and texture
// coordinate share a vertex. Returns an error text, empty on success; a
// shape above 65535 vertices or with indices outside the file's arrays is
// an error.
std::string loadObjShapes(const std::string& path, const std::string& materialFolder, std::vector<ObjShape>& shapes,
                          std::vector<ObjMaterial>& materials);

}  // namespace mosaic
