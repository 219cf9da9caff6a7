#pragma once

#include <string>
#include <vector>

#include "engine/particle3d/emitters/PUEmitter.h"

namespace mosaic {

// How the mesh-surface emitter picks a triangle and a point on it.
struct PUMeshSurfaceDistribution {
    enum : unsigned int {
        Homogeneous = 0,
        Heterogeneous1 = 1,
        Heterogeneous2 = 2,
        Vertex = 3,
        Edge = 4,
    };
};

struct PUMeshSurfacePoint {
    Vec3 position;
    Vec3 normal;
};

// One triangle of the emitting mesh with its normals.
struct PUMeshTriangle {
    // A triangle whose vertex and edge normals are its surface normal.
    static PUMeshTriangle fromVertices(const Vec3& v1, const Vec3& v2, const Vec3& v3);

    Vec3 getRandomTrianglePosition() const;
    PUMeshSurfacePoint getRandomEdgePosition() const;
    PUMeshSurfacePoint getRandomVertexAndNormal() const;

    float surfaceArea = 0.0f;
    Vec3 surfaceNormal;
    Vec3 vertex1, vertex2, vertex3;
    Vec3 vertexNormal1, vertexNormal2, vertexNormal3;
    Vec3 edgeNormal1, edgeNormal2, edgeNormal3;
};

struct PUMeshTriangleSet {
    size_t getRandomTriangleIndex() const;
    PUMeshSurfacePoint getRandomPositionAndNormal(size_t index) const;
    void addTriangle(const PUMeshTriangle& triangle) { triangles.push_back(triangle); }

    std::vector<PUMeshTriangle> triangles;
    unsigned int distribution = PUMeshSurfaceDistribution::Homogeneous;
};

// Emits on the triangles of a mesh: those of the named model (a ".c3b",
// ".c3t" or ".obj" file) once the set is built, and any added to the set.
class PUMeshSurfaceEmitter : public PUEmitter {
public:
    static PUMeshSurfaceEmitter* create();
    ~PUMeshSurfaceEmitter() override;

    PUEmitter* clone() override;
    void copyAttributesTo(PUEmitter* emitter) override;
    void prepare() override;
    unsigned short calculateRequestedParticles(float timeElapsed) override;
    void initParticlePosition(PUParticle3D* particle) override;
    void initParticleDirection(PUParticle3D* particle) override;

    const std::string& getMeshName() const { return _meshName; }
    // Builds a new triangle set from the named model when `build` is set.
    void setMeshName(const std::string& name, bool build = true);
    unsigned int getDistribution() const { return _distribution; }
    void setDistribution(unsigned int distribution) { _distribution = distribution; }
    const Vec3& getMeshScale() const { return _meshScale; }
    void setMeshScale(const Vec3& scale) { _meshScale = scale; }
    void buildTriangleSet();
    PUMeshTriangleSet* getTriangleSet() const { return _triangleSet; }

private:
    void addMeshTriangles(const std::string& meshName);

    std::string _meshName;
    Quaternion _orientation;
    Vec3 _meshScale{1.0f, 1.0f, 1.0f};
    unsigned int _distribution = PUMeshSurfaceDistribution::Homogeneous;
    PUMeshTriangleSet* _triangleSet = nullptr;
    size_t _triangleIndex = 0;
    bool _directionSet = false;
};

}  // namespace mosaic
