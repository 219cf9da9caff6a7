/*
 * Carries component vectors into world space through a technique's derived transform, a null
 * technique acting as the identity.
 */
#include "engine/particle3d/system/PUTechniqueSpace.h"

#include "engine/foundation/Mat4.h"
#include "engine/particle3d/system/PUParticleSystem3D.h"

namespace mosaic {

Vec3 rotatedByTechnique(PUParticleSystem3D* technique, const Vec3& v) {
    if (!technique) return v;
    Mat4 rotation;
    Mat4::createRotation(technique->getDerivedOrientation(), &rotation);
    Vec3 out;
    rotation.transformVector(v, &out);
    return out;
}

Vec3 techniqueWorldPosition(PUParticleSystem3D* technique, const Vec3& local, const Vec3& scale) {
    if (!technique) return local;
    // Scale applies before rotation: local (1, 0, 0) with scale (2, 1, 1) is turned as (2, 0, 0).
    return technique->getDerivedPosition() +
           rotatedByTechnique(technique, Vec3(local.x * scale.x, local.y * scale.y, local.z * scale.z));
}

}  // namespace mosaic
