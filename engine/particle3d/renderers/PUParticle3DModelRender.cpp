/*
 * Draws particles with a pool of sprites made from one model file. The first visible render()
 * fills the pool up to the system's capacity; after that each frame hands sprites out in list
 * order, gives each the matrix from particleTransform() and the particle's colour, and visits it.
 * A ParticleFillMeter can end the loop early when the screen area is used up. reset() empties the
 * pool, and a later render() builds it again.
 */
#include "engine/particle3d/renderers/PUParticle3DModelRender.h"

#include <algorithm>
#include <new>

#include "engine/3d/Mesh.h"
#include "engine/3d/Sprite3D.h"
#include "engine/particle3d/renderers/PUParticleMesh.h"
#include "engine/particle3d/system/PUCosts.h"
#include "engine/particle3d/system/PUParticleSystem3D.h"

namespace mosaic {

namespace {

uint8_t channelByte(float value) {
    // Channels outside 0..1 would wrap in the byte.
    const float clamped = value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
    // The cast cuts the fraction off: 0.5 gives 127.5 and so 127.
    return static_cast<uint8_t>(clamped * 255.0f);
}

// A particle 10 wide on a model 4 wide gives 2.5. A flat model has size 0 on one axis, where
// dividing would give no usable scale, so it keeps 1.
float axisScale(float particleSize, float modelSize) { return modelSize != 0.0f ? particleSize / modelSize : 1.0f; }

// The screen pixels a model inside the box covers, at most: every face of
// the box, as its sprite draws both sides of its triangles.
double boxArea(const ParticleFillMeter& meter, const Mat4& model, const Vec3& min, const Vec3& max) {
    Vec3 corners[8];
    for (int i = 0; i < 8; ++i) {
        // The bits of i pick the side on each axis: corner 5 (binary 101) is max x, min y, max z.
        const Vec3 local((i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 4) ? max.z : min.z);
        model.transformPoint(local, &corners[i]);
    }
    // Two triangles a face, corners named by their bits (x 1, y 2, z 4).
    static const int kFaces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
    double pixels = 0.0;
    for (const auto& face : kFaces) {
        pixels += meter.triangleArea(corners[face[0]], corners[face[1]], corners[face[2]]);
        pixels += meter.triangleArea(corners[face[0]], corners[face[2]], corners[face[3]]);
    }
    return pixels;
}

}  // namespace

PUParticle3DModelRender* PUParticle3DModelRender::create(const std::string& modelFile, const std::string& texFile) {
    return initAutoreleased(new (std::nothrow) PUParticle3DModelRender(), [&](PUParticle3DModelRender& render) {
        render._modelFile = modelFile;
        render._texFile = texFile;
        return true;
    });
}

// Inside a destructor the call resolves to this class's own reset(), which drops the references
// taken in render().
PUParticle3DModelRender::~PUParticle3DModelRender() { reset(); }

void PUParticle3DModelRender::reset() {
    for (Sprite3D* sprite : _spriteList) sprite->release();
    _spriteList.clear();
}

Mat4 PUParticle3DModelRender::particleTransform(const Quaternion& systemRotation, const Quaternion& orientation,
                                                const Vec3& position, const Vec3& particleSize,
                                                const Vec3& modelSize) {
    Quaternion rotation;
    Quaternion::multiply(systemRotation, orientation, &rotation);
    Mat4 rotationMatrix;
    Mat4::createRotation(rotation, &rotationMatrix);
    Mat4 scale;
    Mat4::createScale(axisScale(particleSize.x, modelSize.x), axisScale(particleSize.y, modelSize.y),
                      axisScale(particleSize.z, modelSize.z), &scale);
    // The scale acts first, along the model's own axes, and the rotation after it; the other way
    // round a turned model with uneven scale would be sheared.
    Mat4 model = rotationMatrix * scale;
    // The position is written in as it is, so the translation of the system's transform plays no
    // part.
    model.m[12] = position.x;
    model.m[13] = position.y;
    model.m[14] = position.z;
    return model;
}

void PUParticle3DModelRender::render(Renderer* renderer, const Mat4& transform, ParticleSystem3D* particleSystem) {
    if (!_isVisible || !particleSystem) return;
    if (_spriteList.empty()) {
        for (size_t i = 0; i < particleSystem->getVisualCapacity(); ++i) {
            Sprite3D* sprite = Sprite3D::create(_modelFile);
            // A failed sprite is skipped, which can leave fewer sprites than the capacity.
            if (!sprite) continue;
            if (!_texFile.empty()) sprite->setTexture(_texFile);
            sprite->setBlendFunc(particleSystem->getBlendFunc());
            sprite->setCullFaceEnabled(false);
            sprite->retain();
            _spriteList.push_back(sprite);
        }
        if (_spriteList.empty()) {
            // Without a single sprite the renderer hides itself, so that the file is not tried
            // again on each frame.
            _isVisible = false;
            return;
        }
        const AABB& box = _spriteList.front()->getAABB();
        _spriteSize = box.max - box.min;
        _spriteMin = box.min;
        _spriteMax = box.max;
    }
    _drawnSprites = 0;
    // The identity matrix fits here because boxArea() already moves the corners by the particle's
    // own model matrix.
    ParticleFillMeter meter(particleSystem, Mat4());
    Quaternion systemRotation;
    transform.decompose(nullptr, &systemRotation, nullptr);
    size_t index = 0;
    for (Particle3D* item : particleSystem->getParticlePool().getActiveDataList()) {
        if (index >= _spriteList.size()) break;
        auto* particle = static_cast<PUParticle3D*>(item);
        const Mat4 model = particleTransform(systemRotation, particle->orientation, particle->position,
                                             Vec3(particle->width, particle->height, particle->depth), _spriteSize);
        // A refused particle ends the loop, and those after it in the pool go undrawn too.
        if (meter.isActive() && !meter.take(boxArea(meter, model, _spriteMin, _spriteMax))) break;
        if (meter.isActive() && !meter.takeVertices(costPerParticle().vertices)) break;
        Sprite3D* sprite = _spriteList[index++];
        ++_drawnSprites;
        if (sprite->getCameraMask() != particleSystem->getCameraMask()) {
            sprite->setCameraMask(particleSystem->getCameraMask(), true);
        }
        sprite->setColor(Color3B(channelByte(particle->colour.x), channelByte(particle->colour.y),
                                 channelByte(particle->colour.z)));
        sprite->setOpacity(channelByte(particle->colour.w));
        sprite->visit(renderer, model, Node::FLAG_TRANSFORM_DIRTY | Node::FLAG_CONTENT_SIZE_DIRTY);
    }
}

PUParticle3DModelRender* PUParticle3DModelRender::clone() {
    PUParticle3DModelRender* render = create(_modelFile, _texFile);
    if (render) PURender::copyAttributesTo(render);
    return render;
}

size_t PUParticle3DModelRender::modelVertices() const {
    // 0 stands for not counted yet. A model that cannot be created counts as 0 vertices and so
    // gets the minimum, which is then kept as well.
    if (_modelVertices != 0) return _modelVertices;
    size_t vertices = 0;
    if (Sprite3D* model =
            _spriteList.empty() ? Sprite3D::create(_modelFile) : _spriteList.front()) {
        // Indices are counted, not distinct vertices: a box of 12 triangles adds 36. A negative
        // count adds nothing.
        for (Mesh* mesh : model->getMeshes())
            if (mesh) vertices += static_cast<size_t>(std::max<ssize_t>(mesh->getIndexCount(), 0));
    }
    // A draw of its own costs a software rasterizer this much whatever it holds.
    _modelVertices = std::max(vertices, PUCosts::kModelDrawVertices);
    return _modelVertices;
}

PUCost PUParticle3DModelRender::costPerParticle() const {
    return {sizeof(Sprite3D) + PUCosts::kModelSpriteExtra, 1, modelVertices()};
}

}  // namespace mosaic
