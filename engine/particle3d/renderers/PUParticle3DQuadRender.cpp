/*
 * Builds a textured quad per particle and queues the quads in as many draws as needed.
 * buildGeometry() first works out the right, up and turning axes that the type shares between
 * particles, replaces them per particle for the types that follow the particle itself, and then
 * writes four corners and six indices. The rotation goes either into the corners or into the
 * texture coordinates. The lists are cut to the quads written, and render() splits them into
 * ranges.
 */
#include "engine/particle3d/renderers/PUParticle3DQuadRender.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/particle3d/system/PUParticleSystem3D.h"
#include "engine/renderer/VertexIndexBuffer.h"

namespace mosaic {

namespace {

// In the order of the Origin values, in half extents: how far the quad moves so that the named
// point lies on the particle. TOP_LEFT {1, -1} shifts it half a width right and half a height
// down.
const float kOriginOffsets[9][2] = {{1, -1}, {0, -1}, {-1, -1}, {1, 0}, {0, 0}, {-1, 0}, {1, 1}, {0, 1}, {-1, 1}};

Vec3 crossOf(const Vec3& a, const Vec3& b) {
    Vec3 result;
    Vec3::cross(a, b, &result);
    return result;
}

Vec3 normalized(Vec3 v) {
    v.normalize();
    return v;
}

// With cosA 0 and sinA 1 about (0.5, 0.5), the corner (1, 1) goes to (1, 0).
Vec2 turnAbout(const Vec2& uv, const Vec2& centre, float cosA, float sinA) {
    const float du = uv.x - centre.x;
    const float dv = uv.y - centre.y;
    return Vec2(centre.x + cosA * du + sinA * dv, centre.y - sinA * du + cosA * dv);
}

}  // namespace

PUParticle3DQuadRender* PUParticle3DQuadRender::create(const std::string& texFile) {
    return initAutoreleased(new (std::nothrow) PUParticle3DQuadRender(), [&](PUParticle3DQuadRender& render) {
        render.initRender(texFile);
        render._texFile = texFile;
        return true;
    });
}

void PUParticle3DQuadRender::setType(int type) {
    _type = type;
    // Perpendicular quads do not turn to the camera and may be seen from behind, so their back
    // faces are not culled.
    _mesh.stateBlock->setCullFace(type != PERPENDICULAR_COMMON && type != PERPENDICULAR_SELF);
}

void PUParticle3DQuadRender::setTextureCoordsRows(unsigned short rows) {
    if (rows == 0) return;
    _textureCoordsRows = rows;
    _textureCoordsRowStep = 1.0f / rows;
}

void PUParticle3DQuadRender::setTextureCoordsColumns(unsigned short columns) {
    if (columns == 0) return;
    _textureCoordsColumns = columns;
    _textureCoordsColStep = 1.0f / columns;
}

void PUParticle3DQuadRender::determineUVCoords(unsigned short index, Vec2& lowerLeft, Vec2& upperRight) const {
    const unsigned short row = _textureCoordsColumns ? index / _textureCoordsColumns : 0;
    const unsigned short column = index - row * _textureCoordsColumns;
    // Row 0 is the one with the highest v, hence the flip. With 4 columns and 2 rows, index 5 is
    // row 1, column 1, flipped row 0: from (0.25, 0) to (0.5, 0.5).
    const unsigned short flippedRow = static_cast<unsigned short>(_textureCoordsRows - 1 - row);
    lowerLeft.set(column * _textureCoordsColStep, flippedRow * _textureCoordsRowStep);
    upperRight.set(lowerLeft.x + _textureCoordsColStep, lowerLeft.y + _textureCoordsRowStep);
}

size_t PUParticle3DQuadRender::buildGeometry(ParticleSystem3D* particleSystem, const Mat4& cameraWorld) {
    const auto& particles = particleSystem->getParticlePool().getActiveDataList();
    const size_t drawable = particles.size();
    // Every particle is drawn: each draw's indices count from its own first quad.
    const size_t quadsPerDraw = itemsPerParticleDraw(4, 6);
    if (_vertices.size() < drawable * 4) {
        _vertices.resize(drawable * 4);
        _indices.resize(drawable * 6);
    }
    const float* m = cameraWorld.m;
    // Columns of the camera matrix: its x, y and z axes in world space. POINT keeps them, so the
    // quad lies parallel to the view plane.
    Vec3 right(m[0], m[1], m[2]);
    Vec3 up(m[4], m[5], m[6]);
    Vec3 axis(m[8], m[9], m[10]);
    if (_type == ORIENTED_COMMON) {
        up = normalized(_commonDir);
        // right is square to both the given up and the camera's z axis, so the quad keeps its
        // direction and turns about it towards the camera.
        right = normalized(crossOf(up, axis));
    } else if (_type == PERPENDICULAR_COMMON) {
        up = normalized(_commonUp);
        right = normalized(crossOf(up, _commonDir));
        axis = _commonDir;
    }
    // An unknown origin falls back to CENTER, which keeps the table lookup in range.
    const int origin = (_origin >= 0 && _origin < 9) ? _origin : CENTER;
    const float ox = kOriginOffsets[origin][0];
    const float oy = kOriginOffsets[origin][1];

    size_t done = 0;
    for (Particle3D* item : particles) {
        if (done == drawable) break;
        auto* particle = static_cast<PUParticle3D*>(item);
        if (_textureCoordsRows != 1 || _textureCoordsColumns != 1) {
            determineUVCoords(particle->textureCoordsCurrent, particle->lb_uv, particle->rt_uv);
        }
        if (_type == PERPENDICULAR_SELF) {
            const Vec3 d = normalized(particle->direction);
            right = normalized(crossOf(_commonUp, d));
            // The second cross product makes up square to d even when _commonUp is not at right
            // angles to it.
            up = normalized(crossOf(d, right));
            axis = d;
        } else if (_type == ORIENTED_SHAPE) {
            // x, y and z of the orientation are used as a plain direction, without w.
            up = normalized(Vec3(particle->orientation.x, particle->orientation.y, particle->orientation.z));
            right = normalized(crossOf(up, axis));
        } else if (_type == ORIENTED_SELF) {
            up = normalized(particle->direction);
            right = normalized(crossOf(up, axis));
        }
        const Vec3 halfRight = right * (particle->width * 0.5f);
        const Vec3 halfUp = up * (particle->height * 0.5f);
        const Vec3 offset = halfRight * ox + halfUp * oy;
        const Vec3& p = particle->position;
        const Vec2 lb = particle->lb_uv;
        const Vec2 rt = particle->rt_uv;
        const Vec3 corners[4] = {-halfRight - halfUp + offset, halfRight - halfUp + offset,
                                 -halfRight + halfUp + offset, halfRight + halfUp + offset};
        Vec2 uvs[4] = {Vec2(lb.x, lb.y), Vec2(rt.x, lb.y), Vec2(lb.x, rt.y), Vec2(rt.x, rt.y)};
        const size_t n = done * 4;
        const size_t k = done * 6;
        if (_rotateType == VERTEX) {
            Mat4 turn;
            // The offset is already in the corners, so they swing about the particle's position,
            // which is the chosen origin point.
            Mat4::createRotation(axis, -particle->zRotation, &turn);
            for (int c = 0; c < 4; ++c) {
                Vec3 corner;
                turn.transformVector(corners[c], &corner);
                _vertices[n + c].position = p + corner;
            }
        } else {
            const Vec2 centre((lb.x + rt.x) * 0.5f, (lb.y + rt.y) * 0.5f);
            const float cosA = std::cos(particle->zRotation);
            const float sinA = std::sin(particle->zRotation);
            for (int c = 0; c < 4; ++c) {
                _vertices[n + c].position = p + corners[c];
                uvs[c] = turnAbout(uvs[c], centre, cosA, sinA);
            }
        }
        for (int c = 0; c < 4; ++c) {
            _vertices[n + c].uv = Tex2F(uvs[c].x, uvs[c].y);
            _vertices[n + c].color = particle->colour;
        }
        // Restarts at 0 with each draw's first quad; 65535 / 6 allows at most 10922 quads a draw.
        // Corners 0, 1, 3 and 0, 3, 2 run counter-clockwise as seen from the side that axis points
        // to.
        const auto base = static_cast<unsigned short>((done % quadsPerDraw) * 4);
        const unsigned short quad[6] = {base, static_cast<unsigned short>(base + 1), static_cast<unsigned short>(base + 3),
                                        base, static_cast<unsigned short>(base + 3), static_cast<unsigned short>(base + 2)};
        for (int i = 0; i < 6; ++i) _indices[k + i] = quad[i];
        ++done;
    }
    _vertices.resize(done * 4);
    _indices.resize(done * 6);
    return done;
}

void PUParticle3DQuadRender::render(Renderer* renderer, const Mat4& transform, ParticleSystem3D* particleSystem) {
    if (!_isVisible || !particleSystem || particleSystem->getParticlePool().empty()) return;
    const size_t quads = buildGeometry(particleSystem, visitingCameraTransform());
    queueParticleMeshRanges(_mesh, renderer, transform, particleSystem->getBlendFunc(), _vertices, _indices,
                            splitParticleItems(quads, 4, 6), particleSystem);
}

PUParticle3DQuadRender* PUParticle3DQuadRender::clone() {
    PUParticle3DQuadRender* render = create(_texFile);
    if (render) copyAttributesTo(render);
    return render;
}

void PUParticle3DQuadRender::copyAttributesTo(PUParticle3DQuadRender* render) {
    PURender::copyAttributesTo(render);
    // Goes through the setter so that the copy's culling matches its type; the grid setters below
    // likewise recompute the step sizes.
    render->setType(_type);
    render->_origin = _origin;
    render->_rotateType = _rotateType;
    render->_commonDir = _commonDir;
    render->_commonUp = _commonUp;
    render->setTextureCoordsRows(_textureCoordsRows);
    render->setTextureCoordsColumns(_textureCoordsColumns);
}

}  // namespace mosaic
