/*
 * Draws particles as spheres by copying one unit sphere into a shared vertex array for each of
 * them. render calls buildGeometry, which has prepareStorage make room for the active particles,
 * then writes each particle's transformed vertices, texture coordinates and colour. Indices depend
 * only on a sphere's place in the array, so they are written once as storage grows, while vertices
 * are rewritten on each draw.
 */
#include "engine/particle3d/renderers/PUSphereRender.h"

#include <cmath>
#include <new>

#include "engine/particle3d/system/PUParticleSystem3D.h"

namespace mosaic {

PUSphereRender* PUSphereRender::create(const std::string& texFile) {
    return initAutoreleased(new (std::nothrow) PUSphereRender(), [&](PUSphereRender& render) {
        render.initRender(texFile);
        render._texFile = texFile;
        return true;
    });
}

size_t PUSphereRender::prepareStorage(size_t count) {
    // Storage never shrinks, so a drop from 50 particles to 10 costs nothing and a return to 50
    // needs no new indices.
    if (count <= _capacity) return _capacity;
    const size_t perVertices = verticesPerSphere();
    const size_t perIndices = indicesPerSphere();
    // Built once and then reused, so the ring and segment counts must be settled before the first
    // call. clone sets them on a fresh object for this reason.
    if (_vertexTemplate.empty()) {
        // One unit sphere, and the indices of its triangles.
        _vertexTemplate.assign(perVertices, VertexInfo());
        _sphereIndices.clear();
        _sphereIndices.reserve(perIndices);
        const float ringStep = static_cast<float>(M_PI / _numberOfRings);
        const float segmentStep = static_cast<float>(2.0 * M_PI / _numberOfSegments);
        const unsigned short segments = _numberOfSegments;
        size_t n = 0;
        for (unsigned short ring = 0; ring <= _numberOfRings; ++ring) {
            const float phi = ring * ringStep;
            // Runs to segments inclusive: the first and last vertex of a ring share a position but
            // differ in u, 0 and 1, so the texture closes at the seam. With 16 rings and 16
            // segments that makes 17 * 17 = 289 vertices.
            for (unsigned short segment = 0; segment <= segments; ++segment) {
                const float theta = segment * segmentStep;
                VertexInfo& vertex = _vertexTemplate[n];
                vertex.position.set(std::sin(phi) * std::sin(theta), std::cos(phi), std::sin(phi) * std::cos(theta));
                vertex.color.set(1.0f, 1.0f, 1.0f, 1.0f);
                vertex.uv = Tex2F(float(segment) / segments, 1.0f - float(ring) / _numberOfRings);
                if (ring != _numberOfRings) {
                    const auto at = static_cast<unsigned short>(n);
                    // A ring has segments + 1 vertices, so next + 1 lies straight below at, and
                    // next one segment before it. With 16 segments, vertex 1 gives the triangles
                    // (18, 1, 17) and (18, 2, 1).
                    const auto next = static_cast<unsigned short>(n + segments);
                    const unsigned short six[6] = {static_cast<unsigned short>(next + 1), at, next,
                                                   static_cast<unsigned short>(next + 1),
                                                   static_cast<unsigned short>(at + 1), at};
                    _sphereIndices.insert(_sphereIndices.end(), six, six + 6);
                }
                ++n;
            }
        }
    }
    // Storage grows with the live spheres, not the quota: a sphere is some
    // 10 KB of vertices. Each draw's indices count from its own first sphere.
    const size_t spheresPerDraw = itemsPerParticleDraw(perVertices, perIndices);
    _vertices.resize(count * perVertices);
    _indices.resize(count * perIndices);
    // Starts at the old capacity because resize keeps the indices already written.
    for (size_t sphere = _capacity; sphere < count; ++sphere) {
        // The base returns to 0 at the start of each draw, which keeps it within 16 bits. If a
        // draw held 100 spheres, sphere 100 would start at vertex 0 again and sphere 101 at 289.
        const size_t base = (sphere % spheresPerDraw) * perVertices;
        for (size_t i = 0; i < perIndices; ++i) {
            _indices[sphere * perIndices + i] = static_cast<unsigned short>(base + _sphereIndices[i]);
        }
    }
    _capacity = count;
    return _capacity;
}

size_t PUSphereRender::buildGeometry(ParticleSystem3D* particleSystem, const Mat4& cameraWorld) {
    prepareStorage(particleSystem->getParticlePool().activeCount());
    // The third column of the camera's world matrix is its z axis, about which the texture
    // coordinates are turned below.
    const Vec3 axis(cameraWorld.m[8], cameraWorld.m[9], cameraWorld.m[10]);
    const size_t perVertices = verticesPerSphere();
    size_t p = 0;
    for (Particle3D* item : particleSystem->getParticlePool().getActiveDataList()) {
        if (p == _capacity) break;
        auto* particle = static_cast<PUParticle3D*>(item);
        Mat4 rotation;
        Mat4::createRotation(particle->orientation, &rotation);
        Mat4 scale;
        // The template has radius 1, so half the width is the scale: a width of 10 gives a radius
        // of 5.
        Mat4::createScale(Vec3(particle->width * 0.5f, particle->width * 0.5f, particle->width * 0.5f), &scale);
        Mat4 model = rotation * scale;
        // The position is written straight into the translation column after rotation and scale
        // are combined, so neither of them affects it.
        model.m[12] = particle->position.x;
        model.m[13] = particle->position.y;
        model.m[14] = particle->position.z;
        Mat4 turn;
        Mat4::createRotation(axis, particle->zRotation, &turn);
        for (size_t i = 0; i < perVertices; ++i) {
            const VertexInfo& source = _vertexTemplate[i];
            VertexInfo& vertex = _vertices[p * perVertices + i];
            model.transformPoint(source.position, &vertex.position);
            vertex.uv = turnTextureCoordinate(turn, source.uv.u, source.uv.v);
            vertex.color = particle->colour;
        }
        ++p;
    }
    return p;
}

void PUSphereRender::render(Renderer* renderer, const Mat4& transform, ParticleSystem3D* particleSystem) {
    if (!_isVisible || !particleSystem || particleSystem->getParticlePool().empty()) return;
    const size_t spheres = buildGeometry(particleSystem, visitingCameraTransform());
    // The split must break at the same spheres where prepareStorage restarts its index base, hence
    // the same vertex and index counts.
    queueParticleMeshRanges(_mesh, renderer, transform, particleSystem->getBlendFunc(), _vertices, _indices,
                            splitParticleItems(spheres, verticesPerSphere(), indicesPerSphere()), particleSystem);
}

PUSphereRender* PUSphereRender::clone() {
    PUSphereRender* render = create(_texFile);
    if (!render) return nullptr;
    PURender::copyAttributesTo(render);
    render->_numberOfRings = _numberOfRings;
    render->_numberOfSegments = _numberOfSegments;
    return render;
}

}  // namespace mosaic
