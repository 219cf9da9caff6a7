#pragma once

#include "engine/foundation/Vec3.h"

namespace mosaic {

class PUParticleSystem3D;

// v turned by the technique's derived orientation (v itself without a technique).
Vec3 rotatedByTechnique(PUParticleSystem3D* technique, const Vec3& v);

// The world position of a component at `local` (scaled per axis) in the
// technique; `local` itself without a technique.
Vec3 techniqueWorldPosition(PUParticleSystem3D* technique, const Vec3& local, const Vec3& scale);

}  // namespace mosaic
