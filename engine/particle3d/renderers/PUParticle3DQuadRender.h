#pragma once

#include <string>

#include "engine/particle3d/renderers/PUParticle3DEntityRender.h"

namespace mosaic {

class ParticleSystem3D;

// Draws every live particle as one textured quad, all in one mesh, drawn in
// as many draws as its 16-bit indices need.
class PUParticle3DQuadRender : public PUParticle3DEntityRender {
public:
    enum Type { POINT = 0, ORIENTED_COMMON, ORIENTED_SELF, ORIENTED_SHAPE, PERPENDICULAR_COMMON, PERPENDICULAR_SELF };
    enum Origin {
        TOP_LEFT = 0, TOP_CENTER, TOP_RIGHT, CENTER_LEFT, CENTER, CENTER_RIGHT, BOTTOM_LEFT, BOTTOM_CENTER, BOTTOM_RIGHT
    };
    enum RotateType { TEXCOORD = 0, VERTEX };

    static PUParticle3DQuadRender* create(const std::string& texFile = "");

    void render(Renderer* renderer, const Mat4& transform, ParticleSystem3D* particleSystem) override;
    PUParticle3DQuadRender* clone() override;
    PUCost costPerParticle() const override {
        PUCost cost = particleMeshCost(4, 6, 1);
        cost.bytes +=
            PUCosts::kDrawnQuadExtraCopies * (particleMeshBytes(4, 6) / PUCosts::kUploadCopies);
        return cost;
    }
    void copyAttributesTo(PUParticle3DQuadRender* render);

    // Fills the vertex and index vectors for the system's live particles as
    // seen by a camera with this node-to-world matrix; the particle count drawn.
    size_t buildGeometry(ParticleSystem3D* particleSystem, const Mat4& cameraWorld);

    void setType(int type);
    int getType() const { return _type; }
    void setOrigin(int origin) { _origin = origin; }
    int getOrigin() const { return _origin; }
    void setRotateType(int type) { _rotateType = type; }
    int getRotateType() const { return _rotateType; }
    void setCommonDirection(const Vec3& dir) { _commonDir = dir; }
    const Vec3& getCommonDirection() const { return _commonDir; }
    void setCommonUpVector(const Vec3& up) { _commonUp = up; }
    const Vec3& getCommonUpVector() const { return _commonUp; }
    // 0 is ignored: a cell of infinite size means nothing.
    void setTextureCoordsRows(unsigned short rows);
    unsigned short getTextureCoordsRows() const { return _textureCoordsRows; }
    void setTextureCoordsColumns(unsigned short columns);
    unsigned short getTextureCoordsColumns() const { return _textureCoordsColumns; }

    // The lower-left and upper-right corners of cell `index` of the grid.
    void determineUVCoords(unsigned short index, Vec2& lowerLeft, Vec2& upperRight) const;

    PUParticle3DQuadRender() = default;

private:
    int _type = POINT;
    int _origin = CENTER;
    int _rotateType = TEXCOORD;
    Vec3 _commonDir{0.0f, 0.0f, 1.0f};
    Vec3 _commonUp{0.0f, 1.0f, 0.0f};
    unsigned short _textureCoordsRows = 1;
    unsigned short _textureCoordsColumns = 1;
    float _textureCoordsRowStep = 1.0f;
    float _textureCoordsColStep = 1.0f;
};

}  // namespace mosaic
