/*
 * Tests two oriented boxes for overlap by searching for an axis on which their projected ranges
 * part. Face normals and edge directions are both differences of the corners from getCorners, so
 * the index choices in the other methods depend on its corner order.
 */
#include "engine/3d/OBB.h"

namespace mosaic {
namespace {

Vec3 obbCross(const Vec3& a, const Vec3& b) {
    return Vec3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

Vec3 obbNormalized(Vec3 v) {
    v.normalize();
    return v;
}

}  // namespace

void OBB::getCorners(Vec3* dst) const {
    dst[0] = center - extentX + extentY + extentZ;
    dst[1] = center - extentX - extentY + extentZ;
    dst[2] = center + extentX - extentY + extentZ;
    dst[3] = center + extentX + extentY + extentZ;
    dst[4] = center + extentX + extentY - extentZ;
    dst[5] = center + extentX - extentY - extentZ;
    dst[6] = center - extentX - extentY - extentZ;
    dst[7] = center - extentX + extentY - extentZ;
}

// Reads the box argument and not this object, so intersects can measure both boxes through it. The
// range starts at the first corner rather than at 0, which keeps it right for a box lying wholly
// on one side of the origin.
void OBB::getProjectionRange(const OBB& box, const Vec3& axis, float& min, float& max) const {
    Vec3 corners[8];
    box.getCorners(corners);
    const float scale = axis.length();
    min = max = Vec3::dot(corners[0], axis) * scale;
    for (int i = 1; i < 8; ++i) {
        const float value = Vec3::dot(corners[i], axis) * scale;
        if (value < min) min = value;
        if (value > max) max = value;
    }
}

Vec3 OBB::getEdgeAxis(int index) const {
    Vec3 corners[8];
    getCorners(corners);
    // Corner 6 is the one at minus all three half-edges, and 5, 7 and 1 each differ from it in one
    // sign: 5 minus 6 is twice extentX.
    switch (index) {
        case 0: return obbNormalized(corners[5] - corners[6]);
        case 1: return obbNormalized(corners[7] - corners[6]);
        case 2: return obbNormalized(corners[1] - corners[6]);
        default: return Vec3(0.0f, 0.0f, 0.0f);
    }
}

Vec3 OBB::getFaceNormal(int index) const {
    Vec3 corners[8];
    getCorners(corners);
    switch (index) {
        case 0: return obbNormalized(obbCross(corners[2] - corners[1], corners[0] - corners[1]));
        // From corner 2, corner 5 lies along -z and corner 3 along +y, and their cross product
        // points to +x; swapping the operands would flip the normal.
        case 1: return obbNormalized(obbCross(corners[5] - corners[2], corners[3] - corners[2]));
        case 2: return obbNormalized(obbCross(corners[1] - corners[2], corners[5] - corners[2]));
        default: return Vec3(0.0f, 0.0f, 0.0f);
    }
}

bool OBB::intersects(const OBB& box) const {
    const auto separates = [this, &box](const Vec3& axis) {
        float min1 = 0.0f, max1 = 0.0f, min2 = 0.0f, max2 = 0.0f;
        getProjectionRange(*this, axis, min1, max1);
        getProjectionRange(box, axis, min2, max2);
        return max1 < min2 || max2 < min1;
    };
    for (int i = 0; i < 3; ++i) {
        if (separates(getFaceNormal(i))) return false;
    }
    for (int i = 0; i < 3; ++i) {
        if (separates(box.getFaceNormal(i))) return false;
    }
    // Parallel edges give a zero cross product. Both ranges are then 0 to 0, which does not
    // separate, so such a pair decides nothing.
    for (int i = 0; i < 3; ++i) {
        for (int k = 0; k < 3; ++k) {
            if (separates(obbCross(getEdgeAxis(i), box.getEdgeAxis(k)))) return false;
        }
    }
    return true;
}

}  // namespace mosaic
