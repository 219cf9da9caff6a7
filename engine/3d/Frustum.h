#pragma once

#include "engine/3d/AABB.h"
#include "engine/3d/Plane.h"

namespace mosaic {

class Camera;

// A camera's view volume as six planes whose normals point outwards, in the
// order left, right, bottom, top, near, far. Until first built it culls
// nothing.
class Frustum {
public:
    enum PlaneIndex { LEFT = 0, RIGHT = 1, BOTTOM = 2, TOP = 3, NEAR_PLANE = 4, FAR_PLANE = 5, PLANE_COUNT = 6 };

    Frustum() = default;

    // Rebuilds the planes from the camera's view-projection matrix. Without a
    // camera nothing changes and the result is false.
    bool initFrustum(const Camera* camera);
    // The plane extraction behind initFrustum; expects a camera.
    void createPlane(const Camera* camera);

    // True only when the box lies wholly on the outer side of one tested
    // plane. A box near an edge or corner of the volume, outside it but not
    // wholly beyond any single plane, is not out.
    bool isOutOfFrustum(const AABB& aabb) const;

    // Off: only the four side planes are tested.
    void setClipZ(bool clipZ) { clipNearFar = clipZ; }
    bool isClipZ() const { return clipNearFar; }
    bool isInitialized() const { return initialized; }
    const Plane& getPlane(int index) const { return planes[index]; }

    Plane planes[PLANE_COUNT];
    bool clipNearFar = true;
    bool initialized = false;
};

}  // namespace mosaic
