#include "engine/3d/Bundle3D.h"

#include <cstddef>

namespace mosaic {

AABB Bundle3D::calculateAABB(const std::vector<float>& vertex, int stride, const std::vector<unsigned short>& index) {
    AABB aabb;
    const int floatStride = stride / 4;
    if (floatStride < 0) return aabb;
    for (unsigned short i : index) {
        // Files are not checked against their vertex count: an index past
        // the end must not read beyond the array.
        const std::size_t at = static_cast<std::size_t>(floatStride) * i;
        if (at + 2 >= vertex.size()) continue;
        const Vec3 point(vertex[at], vertex[at + 1], vertex[at + 2]);
        aabb.updateMinMax(&point, 1);
    }
    return aabb;
}

}  // namespace mosaic
