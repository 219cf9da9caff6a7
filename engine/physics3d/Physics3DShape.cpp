/*
 * Builds Bullet collision shapes from plain sizes, point lists, triangles or height samples, and
 * frees them together with the data they read. A create call makes an empty object and hands it to
 * the matching init, which checks its input before it allocates anything from Bullet. An init
 * stores the Bullet shape and then the type tag as its last steps, so a non-null _btShape marks a
 * finished object and makes a further init return false. Bullet allocations may throw
 * std::bad_alloc, so the longer inits hold their parts in owners until nothing more can fail.
 */
#include "engine/physics3d/Physics3DShape.h"

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

#include "engine/physics3d/Physics3DAllocation.h"
#include "engine/physics3d/Physics3DConversions.h"

namespace mosaic {

namespace {

// Zero passes, so a box with one flat side is accepted. The finite test is needed besides the sign
// test, because infinity is also >= 0.
bool physics3DShapeIsSize(float value) {
    return std::isfinite(value) && value >= 0.0f;
}

bool physics3DShapeIsFinite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// 16-bit indices address at most this many vertices; a mesh with more would
// have its indices silently truncated, so it gets 32-bit indices instead.
constexpr long long kPhysics3DShapeMax16BitVertices = 65536;

}  // namespace

Physics3DShape* Physics3DShape::createBox(const Vec3& extent) {
    return initAutoreleased(new (std::nothrow) Physics3DShape(),
                            [&](Physics3DShape& s) { return s.initBox(extent); });
}

Physics3DShape* Physics3DShape::createSphere(float radius) {
    return initAutoreleased(new (std::nothrow) Physics3DShape(),
                            [&](Physics3DShape& s) { return s.initSphere(radius); });
}

Physics3DShape* Physics3DShape::createCylinder(float radius, float height) {
    return initAutoreleased(new (std::nothrow) Physics3DShape(),
                            [&](Physics3DShape& s) { return s.initCylinder(radius, height); });
}

Physics3DShape* Physics3DShape::createCapsule(float radius, float height) {
    return initAutoreleased(new (std::nothrow) Physics3DShape(),
                            [&](Physics3DShape& s) { return s.initCapsule(radius, height); });
}

Physics3DShape* Physics3DShape::createConvexHull(const Vec3* points, int numPoints) {
    return initAutoreleased(new (std::nothrow) Physics3DShape(),
                            [&](Physics3DShape& s) { return s.initConvexHull(points, numPoints); });
}

Physics3DShape* Physics3DShape::createMesh(const Vec3* triangles, int numTriangles) {
    return initAutoreleased(new (std::nothrow) Physics3DShape(),
                            [&](Physics3DShape& s) { return s.initMesh(triangles, numTriangles); });
}

Physics3DShape* Physics3DShape::createHeightfield(int heightStickWidth, int heightStickLength,
                                                  const void* heightfieldData, float heightScale,
                                                  float minHeight, float maxHeight, bool useFloatDatas,
                                                  bool flipQuadEdges, bool useDiamondSubdivision) {
    return initAutoreleased(new (std::nothrow) Physics3DShape(), [&](Physics3DShape& s) {
        return s.initHeightfield(heightStickWidth, heightStickLength, heightfieldData, heightScale, minHeight,
                                 maxHeight, useFloatDatas, flipQuadEdges, useDiamondSubdivision);
    });
}

// The allocation hook goes in here, before an init can run, so that the Bullet objects made by the
// inits come after it.
Physics3DShape::Physics3DShape() { physics3dInstallAllocation(); }

Physics3DShape::~Physics3DShape() {
    // The Bullet shape reads from the triangle store and the sample copy, so
    // it goes first.
    delete _btShape;
    // Bullet's mesh shape only borrows a tree given through setOptimizedBvh, so deleting the shape
    // leaves the tree to be freed here. For the other kinds both pointers are null and the deletes
    // do nothing.
    delete _meshTree;
    delete _triangleMesh;
}

bool Physics3DShape::initBox(const Vec3& extent) {
    if (_btShape) return false;
    if (!physics3DShapeIsSize(extent.x) || !physics3DShapeIsSize(extent.y) || !physics3DShapeIsSize(extent.z)) {
        return false;
    }
    // Bullet takes half extents: an extent of (2, 4, 6) becomes (1, 2, 3).
    _btShape = new btBoxShape(vec3ToBtVector3(extent * 0.5f));
    _shapeType = BOX;
    return true;
}

bool Physics3DShape::initSphere(float radius) {
    if (_btShape || !physics3DShapeIsSize(radius)) return false;
    _btShape = new btSphereShape(radius);
    _shapeType = SPHERE;
    return true;
}

bool Physics3DShape::initCylinder(float radius, float height) {
    if (_btShape || !physics3DShapeIsSize(radius) || !physics3DShapeIsSize(height)) return false;
    // With radius 2 and height 6 the half extents are (1, 3, 1), a cylinder 2 across and 6 tall.
    _btShape = new btCylinderShape(btVector3(radius * 0.5f, height * 0.5f, radius * 0.5f));
    _shapeType = CYLINDER;
    return true;
}

bool Physics3DShape::initCapsule(float radius, float height) {
    if (_btShape || !physics3DShapeIsSize(radius) || !physics3DShapeIsSize(height)) return false;
    // Bullet's capsule height is the distance between the centres of the two caps, not the total:
    // radius 1 and height 2 stand 4 tall.
    _btShape = new btCapsuleShape(radius, height);
    _shapeType = CAPSULE;
    return true;
}

bool Physics3DShape::initConvexHull(const Vec3* points, int numPoints) {
    if (_btShape || !points || numPoints <= 0) return false;
    for (int i = 0; i < numPoints; ++i) {
        if (!physics3DShapeIsFinite(points[i])) return false;
    }
    // Bullet's allocations throw when memory runs out: the part-made hull
    // goes with the exception.
    std::unique_ptr<btConvexHullShape> hull(new btConvexHullShape());
    for (int i = 0; i < numPoints; ++i) {
        // False puts off the bounds update, which would otherwise run over the points again for
        // each one added; recalcLocalAabb then does it once and must not be dropped.
        hull->addPoint(vec3ToBtVector3(points[i]), false);
    }
    hull->recalcLocalAabb();
    _btShape = hull.release();
    _shapeType = CONVEX;
    return true;
}

bool Physics3DShape::initMesh(const Vec3* triangles, int numTriangles) {
    if (_btShape || !triangles || numTriangles <= 0) return false;
    const long long vertexCount = 3LL * numTriangles;
    // Counted in 64 bits, then held to int so that 3 * i below cannot overflow: 715827882
    // triangles give 2147483646 vertices and pass, one more gives 2147483649 and is refused.
    if (vertexCount > INT_MAX) return false;
    for (long long i = 0; i < vertexCount; ++i) {
        if (!physics3DShapeIsFinite(triangles[i])) return false;
    }
    // 21845 triangles have 65535 vertices and keep 16-bit indices; 21846 have 65538 and get 32-bit
    // ones.
    const bool use32BitIndices = vertexCount > kPhysics3DShapeMax16BitVertices;
    // Owned by the shape from the start: a mesh shape that could not be
    // built leaves its triangles to the destructor.
    auto* mesh = new btTriangleMesh(use32BitIndices, true);
    _triangleMesh = mesh;
    for (int i = 0; i < numTriangles; ++i) {
        const Vec3* t = triangles + 3 * i;
        // False skips the search for duplicate vertices, so each triangle adds three of its own
        // and the count above is exact.
        mesh->addTriangle(vec3ToBtVector3(t[0]), vec3ToBtVector3(t[1]), vec3ToBtVector3(t[2]), false);
    }
    // The shape without its tree first (it takes its bounds from the
    // triangles), then the tree over those bounds, held here as it grows, as
    // Bullet's own constructor builds it.
    std::unique_ptr<btBvhTriangleMeshShape> shape(new btBvhTriangleMeshShape(mesh, true, false));
    std::unique_ptr<btOptimizedBvh> tree(new btOptimizedBvh());
    // The nodes are quantized relative to these bounds, which is why the shape has to exist before
    // its tree. The true matches the compression flag given to the shape.
    tree->build(mesh, true, shape->getLocalAabbMin(), shape->getLocalAabbMax());
    shape->setOptimizedBvh(tree.get());
    // Neither release can throw, so the tree and the shape pass to the members together.
    _meshTree = tree.release();
    _btShape = shape.release();
    _shapeType = MESH;
    return true;
}

bool Physics3DShape::initHeightfield(int heightStickWidth, int heightStickLength, const void* heightfieldData,
                                     float heightScale, float minHeight, float maxHeight, bool useFloatDatas,
                                     bool flipQuadEdges, bool useDiamondSubdivision) {
    if (_btShape || !heightfieldData) return false;
    // Bullet needs at least one quad and builds its bounds from the height range.
    if (heightStickWidth < 2 || heightStickLength < 2) return false;
    // NaN compares false, so the range test alone would let it through. Equal heights are allowed
    // and give a flat field.
    if (!std::isfinite(heightScale) || !std::isfinite(minHeight) || !std::isfinite(maxHeight) ||
        minHeight > maxHeight) {
        return false;
    }
    const size_t sampleSize = useFloatDatas ? sizeof(float) : sizeof(unsigned char);
    // Widened before multiplying, as 50000 x 50000 overflows int. With 4-byte floats the limit is
    // 536870911 samples: 23170 x 23170 fits, 23171 x 23171 does not.
    const long long sampleCount = static_cast<long long>(heightStickWidth) * heightStickLength;
    // Bullet indexes samples with int byte offsets.
    if (sampleCount > INT_MAX / static_cast<long long>(sampleSize)) return false;

    const size_t byteCount = static_cast<size_t>(sampleCount) * sampleSize;
    std::unique_ptr<unsigned char[]> copy(new (std::nothrow) unsigned char[byteCount]);
    if (!copy) return false;
    // The caller's buffer must hold width x length samples of the chosen format; its real length
    // cannot be checked here.
    std::memcpy(copy.get(), heightfieldData, byteCount);

    // Bullet keeps the pointer to the samples instead of copying them, and the 1 selects Y as the
    // up axis. It centres the shape on the middle of the height range: with heights from 0 to 10,
    // a sample of 5 lies at local Y 0.
    auto* terrain = new btHeightfieldTerrainShape(heightStickWidth, heightStickLength, copy.get(), heightScale,
                                                  minHeight, maxHeight, 1, useFloatDatas ? PHY_FLOAT : PHY_UCHAR,
                                                  flipQuadEdges);
    terrain->setUseDiamondSubdivision(useDiamondSubdivision);
    // Moving the owner leaves the array at the same address, so the terrain's pointer stays valid.
    // Until this line the local owner frees the copy if the terrain's construction throws.
    _heightfieldData = std::move(copy);
    _heightfieldDataSize = byteCount;
    _btShape = terrain;
    _shapeType = HEIGHT_FIELD;
    return true;
}

}  // namespace mosaic
