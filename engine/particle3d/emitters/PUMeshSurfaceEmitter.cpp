/*
 * Turns a model into a list of triangles and emits from random points on them. prepare or
 * setMeshName builds the set; for each particle, initParticlePosition picks a triangle, then a
 * point with its normal, and applies the emitter scale and the technique's rotation. With
 * automatic direction it also writes the direction and raises a flag, so that
 * initParticleDirection leaves it alone. The set takes its own copy of the distribution when
 * built, so later changes to the distribution or mesh scale need a rebuild.
 */
#include "engine/particle3d/emitters/PUMeshSurfaceEmitter.h"

#include <cmath>
#include <new>

#include "engine/3d/Bundle3D.h"
#include "engine/particle3d/system/PUCreate.h"
#include "engine/particle3d/system/PUParticleSystem3D.h"
#include "engine/particle3d/system/PURandom.h"
#include "engine/particle3d/system/PUTechniqueSpace.h"
#include "engine/particle3d/system/PUUtil.h"
#include "engine/platform/FileUtils.h"

namespace mosaic {

PUMeshTriangle PUMeshTriangle::fromVertices(const Vec3& v1, const Vec3& v2, const Vec3& v3) {
    PUMeshTriangle triangle;
    triangle.vertex1 = v1;
    triangle.vertex2 = v2;
    triangle.vertex3 = v3;
    Vec3 normal;
    Vec3::cross(v2 - v1, v3 - v1, &normal);
    // The cross product's length is twice the area, so it must be read before normalising. Corners
    // (0,0,0), (2,0,0), (0,2,0) give (0,0,4): area 2, normal (0,0,1). Swapping two corners flips
    // the normal.
    triangle.surfaceArea = 0.5f * normal.length();
    normal.normalize();
    triangle.surfaceNormal = normal;
    triangle.vertexNormal1 = triangle.vertexNormal2 = triangle.vertexNormal3 = normal;
    triangle.edgeNormal1 = triangle.edgeNormal2 = triangle.edgeNormal3 = normal;
    return triangle;
}

Vec3 PUMeshTriangle::getRandomTrianglePosition() const {
    float a = PURandom::rand01();
    float b = PURandom::rand01();
    // Pairs beyond the diagonal fall outside the triangle and are mirrored back, which keeps the
    // spread even. 0.8 and 0.7 become 0.2 and 0.3, leaving 0.5 for the third corner.
    if (a + b > 1.0f) {
        a = 1.0f - a;
        b = 1.0f - b;
    }
    return vertex1 * a + vertex2 * b + vertex3 * (1.0f - a - b);
}

PUMeshSurfacePoint PUMeshTriangle::getRandomEdgePosition() const {
    const float t = PURandom::rand01();
    // Each edge has the same chance whatever its length. With k at 1.4 and t at 0.25 the point
    // lies a quarter of the way from vertex3 to vertex2.
    const float k = 3.0f * PURandom::rand01();
    if (k < 1.0f) return {vertex2 + (vertex1 - vertex2) * t, edgeNormal1};
    if (k < 2.0f) return {vertex3 + (vertex2 - vertex3) * t, edgeNormal2};
    return {vertex1 + (vertex3 - vertex1) * t, edgeNormal3};
}

PUMeshSurfacePoint PUMeshTriangle::getRandomVertexAndNormal() const {
    const float k = 3.0f * PURandom::rand01();
    if (k < 1.0f) return {vertex1, vertexNormal1};
    if (k < 2.0f) return {vertex2, vertexNormal2};
    return {vertex3, vertexNormal3};
}

size_t PUMeshTriangleSet::getRandomTriangleIndex() const {
    // For an empty set 0 is not a usable index, so callers must test for emptiness before they use
    // the result.
    if (triangles.empty()) return 0;
    const float last = static_cast<float>(triangles.size() - 1);
    // The comparison takes in both Homogeneous and Heterogeneous1.
    if (distribution <= PUMeshSurfaceDistribution::Heterogeneous1) {
        // A half-normal draw (polar method), capped at 4: low indexes are favoured.
        float u1 = 0.0f, u2 = 0.0f, s = 0.0f;
        // The method needs a point inside the unit circle; about one draw in five falls outside
        // and is repeated.
        do {
            u1 = PURandom::rand01();
            u2 = PURandom::rand01();
            s = u1 * u1 + u2 * u2;
        } while (s >= 1.0f);
        // s of exactly 0 would make log(0) / 0; it gives the first triangle.
        float g = s > 0.0f ? static_cast<float>(std::fabs(u1 * std::sqrt(-2.0 * std::log(s) / s))) : 0.0f;
        // The cap keeps the index within the list: with 101 triangles a draw of 1 gives index 25,
        // and 4 gives 100, the last.
        if (g > 4.0f) g = 4.0f;
        return static_cast<size_t>(last * 0.25f * g);
    }
    return static_cast<size_t>(PURandom::rand01() * last);
}

// The index is not checked and must be below the number of triangles.
PUMeshSurfacePoint PUMeshTriangleSet::getRandomPositionAndNormal(size_t index) const {
    const PUMeshTriangle triangle = triangles[index];
    switch (distribution) {
        case PUMeshSurfaceDistribution::Edge:
            return triangle.getRandomEdgePosition();
        case PUMeshSurfaceDistribution::Vertex:
            return triangle.getRandomVertexAndNormal();
        case PUMeshSurfaceDistribution::Homogeneous:
        case PUMeshSurfaceDistribution::Heterogeneous1:
        case PUMeshSurfaceDistribution::Heterogeneous2:
            return {triangle.getRandomTrianglePosition(), triangle.surfaceNormal};
        // setDistribution accepts any number, so a value outside the list ends here with a default
        // point.
        default:
            return {};
    }
}

PUMeshSurfaceEmitter* PUMeshSurfaceEmitter::create() {
    return createAutoreleased<PUMeshSurfaceEmitter>();
}

PUMeshSurfaceEmitter::~PUMeshSurfaceEmitter() { delete _triangleSet; }

void PUMeshSurfaceEmitter::setMeshName(const std::string& name, bool build) {
    _meshName = name;
    if (build) buildTriangleSet();
}

// Replaces the set, so pointers from getTriangleSet become invalid and triangles added by hand are
// lost. Without a mesh name the new set is empty and ready for addTriangle.
void PUMeshSurfaceEmitter::buildTriangleSet() {
    delete _triangleSet;
    _triangleSet = new (std::nothrow) PUMeshTriangleSet();
    if (!_triangleSet) return;
    _triangleSet->distribution = _distribution;
    if (!_meshName.empty()) addMeshTriangles(_meshName);
}

void PUMeshSurfaceEmitter::addMeshTriangles(const std::string& meshName) {
    // The named model's triangles, scaled and turned by the mesh settings. A
    // model that does not load leaves the set empty: the emitter still emits
    // at its rate, and its particles stay where their records lie (the
    // origin, for a record not used before).
    const std::string path = FileUtils::getInstance()->fullPathForLoading(meshName);
    if (path.empty()) return;
    const std::vector<Vec3> corners = Bundle3D::getTrianglesList(path);
    // Scaling comes before turning, so the mesh scale acts along the model's own axes.
    auto place = [this](const Vec3& v) {
        return _orientation * Vec3(v.x * _meshScale.x, v.y * _meshScale.y, v.z * _meshScale.z);
    };
    // Three corners make one triangle; the bound drops an incomplete rest, so 7 corners give two
    // triangles.
    for (size_t i = 0; i + 2 < corners.size(); i += 3) {
        _triangleSet->addTriangle(
            PUMeshTriangle::fromVertices(place(corners[i]), place(corners[i + 1]), place(corners[i + 2])));
    }
}

void PUMeshSurfaceEmitter::prepare() {
    PUEmitter::prepare();
    // A named mesh is rebuilt even if setMeshName has already built it, which picks up settings
    // changed since. Without a name, a set filled by hand is kept.
    if (!_meshName.empty()) buildTriangleSet();
}

unsigned short PUMeshSurfaceEmitter::calculateRequestedParticles(float timeElapsed) {
    // No set exists before the first build or after a failed allocation.
    if (!_triangleSet) return 0;
    return PUEmitter::calculateRequestedParticles(timeElapsed);
}

void PUMeshSurfaceEmitter::initParticlePosition(PUParticle3D* particle) {
    // Cleared before the early returns, or a flag left by the previous particle would make this
    // one skip the base direction.
    _directionSet = false;
    if (!_triangleSet || _triangleSet->triangles.empty()) return;
    const Vec3 derived = getDerivedPosition();
    _triangleIndex = _triangleSet->getRandomTriangleIndex();
    const PUMeshSurfacePoint point = _triangleSet->getRandomPositionAndNormal(_triangleIndex);
    const Vec3 local = rotatedByTechnique(getOwnerTechnique(),
                                          Vec3(point.position.x * _emitterScale.x, point.position.y * _emitterScale.y,
                                               point.position.z * _emitterScale.z));
    if (!_autoDirection) {
        particle->position = derived + local;
        particle->emissionPosition = particle->position;
        return;
    }
    // A zero normal gives no direction to follow, so the flag stays down and the base class
    // supplies one.
    if (!point.normal.isZero()) {
        particle->position = derived + local;
        const float angle = _dynamicAttributeHelper.evaluate(_dynAngle, techniqueTime(), 0.0f);
        particle->direction =
            angle != 0.0f ? PUUtil::randomDeviation(point.normal, _upVector, angle) : point.normal;
        particle->emissionDirection = particle->direction;
        _directionSet = true;
    }
    particle->emissionPosition = particle->position;
}

void PUMeshSurfaceEmitter::initParticleDirection(PUParticle3D* particle) {
    if (!_directionSet) PUEmitter::initParticleDirection(particle);
}

PUEmitter* PUMeshSurfaceEmitter::clone() {
    PUMeshSurfaceEmitter* emitter = create();
    if (emitter) copyAttributesTo(emitter);
    return emitter;
}

// The triangles are not copied. A clone requests no particles until its own set is built, which
// prepare does when there is a mesh name.
void PUMeshSurfaceEmitter::copyAttributesTo(PUEmitter* emitter) {
    PUEmitter::copyAttributesTo(emitter);
    auto* target = static_cast<PUMeshSurfaceEmitter*>(emitter);
    target->_meshName = _meshName;
    target->_distribution = _distribution;
    target->_orientation = _orientation;
    target->_meshScale = _meshScale;
}

}  // namespace mosaic
