#pragma once

#include "engine/foundation/Vec3.h"

namespace mosaic {

// An oriented box, described twice: by its axes with their half sizes
// (xAxis.., extents) and by its half-edge vectors (extentX..). The corners
// use only the half-edge vectors; the ray test uses only the axes and extents.
// Whoever fills a box keeps the two descriptions consistent; nothing here
// derives one from the other. A new box is all zeros.
class OBB {
public:
    OBB() = default;

    // Eight corners in the order of AABB::getCorners: the +z face, then the -z face.
    void getCorners(Vec3* dst) const;

    // Separating-axis test over the 3 + 3 face normals and the 9 edge cross
    // products; ranges that only touch do not separate.
    bool intersects(const OBB& box) const;

    // Range of the box's corners projected on the axis, each value scaled
    // by the axis' length.
    void getProjectionRange(const OBB& box, const Vec3& axis, float& min, float& max) const;
    // The unit edge directions +x (0), +y (1), +z (2); zero for other indices.
    Vec3 getEdgeAxis(int index) const;
    // The unit face normals of the +z face (0), the +x face (1) and the -y face (2);
    // zero for other indices.
    Vec3 getFaceNormal(int index) const;

    Vec3 center;
    Vec3 xAxis;
    Vec3 yAxis;
    Vec3 zAxis;
    Vec3 extentX;
    Vec3 extentY;
    Vec3 extentZ;
    Vec3 extents;
};

}  // namespace mosaic
