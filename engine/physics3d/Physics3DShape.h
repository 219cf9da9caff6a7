#pragma once

#include <memory>

#include "engine/foundation/Ref.h"
#include "engine/foundation/Vec3.h"

class btCollisionShape;
class btOptimizedBvh;
class btTriangleMesh;

namespace mosaic {

// One Bullet collision shape that rigid bodies are built from. The shape owns
// its Bullet shape and whatever the Bullet shape reads from (the triangle
// store of a mesh, the sample copy of a height field).
class Physics3DShape : public Ref {
public:
    enum ShapeType {
        UNKNOWN = 0,
        BOX = 1,
        SPHERE = 2,
        CYLINDER = 3,
        CAPSULE = 4,
        CONVEX = 5,
        MESH = 6,
        HEIGHT_FIELD = 7,
    };

    // Each create returns an autoreleased shape, or null for input Bullet
    // cannot build a shape from (negative or non-finite sizes, an empty point
    // or triangle list, a height field smaller than 2 x 2 samples).

    // extent is the full size; the box's half extents are extent / 2.
    static Physics3DShape* createBox(const Vec3& extent);
    static Physics3DShape* createSphere(float radius);
    // A Y-axis cylinder with half extents (radius / 2, height / 2, radius / 2):
    // both arguments are halved, so the real radius is radius / 2.
    static Physics3DShape* createCylinder(float radius, float height);
    // A Y-axis capsule; radius and height as Bullet takes them.
    static Physics3DShape* createCapsule(float radius, float height);
    // The hull of numPoints points.
    static Physics3DShape* createConvexHull(const Vec3* points, int numPoints);
    // numTriangles triangles, three consecutive Vec3 each (3 * numTriangles points).
    static Physics3DShape* createMesh(const Vec3* triangles, int numTriangles);
    // heightStickWidth x heightStickLength samples, floats when useFloatDatas,
    // unsigned bytes (scaled by heightScale) otherwise. The samples are copied,
    // so the caller's buffer may be freed afterwards. Y is up.
    static Physics3DShape* createHeightfield(int heightStickWidth, int heightStickLength,
                                             const void* heightfieldData, float heightScale,
                                             float minHeight, float maxHeight, bool useFloatDatas,
                                             bool flipQuadEdges, bool useDiamondSubdivision = false);

    Physics3DShape();
    ~Physics3DShape() override;

    // Each init replaces nothing: it returns false on an already built shape
    // or on input the matching create rejects.
    bool initBox(const Vec3& extent);
    bool initSphere(float radius);
    bool initCylinder(float radius, float height);
    bool initCapsule(float radius, float height);
    bool initConvexHull(const Vec3* points, int numPoints);
    bool initMesh(const Vec3* triangles, int numTriangles);
    bool initHeightfield(int heightStickWidth, int heightStickLength, const void* heightfieldData,
                         float heightScale, float minHeight, float maxHeight, bool useFloatDatas,
                         bool flipQuadEdges, bool useDiamondSubdivision = false);

    // One of ShapeType; UNKNOWN until an initialiser succeeds.
    virtual int getShapeType() const { return _shapeType; }
    // Owned by the shape; null until an initialiser succeeds.
    btCollisionShape* getbtShape() const { return _btShape; }

    // The byte size of the height-field sample copy (0 for other kinds).
    size_t getHeightfieldDataSize() const { return _heightfieldDataSize; }
    const unsigned char* getHeightfieldData() const { return _heightfieldData.get(); }

protected:
    int _shapeType = UNKNOWN;
    btCollisionShape* _btShape = nullptr;
    std::unique_ptr<unsigned char[]> _heightfieldData;
    size_t _heightfieldDataSize = 0;
    // The triangle store a mesh shape reads from; Bullet's mesh shape does not own it.
    btTriangleMesh* _triangleMesh = nullptr;
    // A mesh shape's tree, built here and lent to Bullet's mesh shape: its
    // constructor, building the tree itself, loses it when a block after it
    // cannot be had.
    btOptimizedBvh* _meshTree = nullptr;
};

}  // namespace mosaic
