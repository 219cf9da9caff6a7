#pragma once

#include <vector>

#include "engine/3d/AABB.h"

namespace mosaic {

// Reads 3D model files into the records of Bundle3DData.h.
class Bundle3D {
public:
    // The box of the positions (the first three floats of a vertex) that the
    // index list reaches; stride is the vertex size in bytes. An empty list
    // gives the empty box. Indices whose position would lie outside the
    // vertex array are skipped.
    static AABB calculateAABB(const std::vector<float>& vertex, int stride, const std::vector<unsigned short>& index);
};

}  // namespace mosaic
