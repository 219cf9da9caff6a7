#pragma once

#include <string>
#include <vector>

#include "engine/particle3d/renderers/PURender.h"

namespace mosaic {

class Sprite3D;

// Draws every live particle as a 3D model: one sprite per quota slot,
// placed, scaled and tinted per particle.
class PUParticle3DModelRender : public PURender {
public:
    static PUParticle3DModelRender* create(const std::string& modelFile, const std::string& texFile = "");

    void render(Renderer* renderer, const Mat4& transform, ParticleSystem3D* particleSystem) override;
    void reset() override;
    PUParticle3DModelRender* clone() override;
    // A model sprite with its meshes per particle, and a draw of its own of
    // every vertex its model's meshes draw.
    PUCost costPerParticle() const override;
    // The vertices one particle draws: what the model's meshes index, once
    // the model is read (at least the cost of a draw of its own).
    size_t modelVertices() const;

    // The model matrix of a particle for a system turned by `systemRotation`;
    // an axis on which the model has no extent is not scaled.
    static Mat4 particleTransform(const Quaternion& systemRotation, const Quaternion& orientation,
                                  const Vec3& position, const Vec3& particleSize, const Vec3& modelSize);

    const std::vector<Sprite3D*>& getSprites() const { return _spriteList; }
    const Vec3& getModelSize() const { return _spriteSize; }
    // How many sprites the last render visited.
    size_t getDrawnSpriteCount() const { return _drawnSprites; }
    const std::string& getModelFile() const { return _modelFile; }
    const std::string& getTextureFile() const { return _texFile; }

    PUParticle3DModelRender() { _appliesSystemRotation = true; }
    ~PUParticle3DModelRender() override;

private:
    std::vector<Sprite3D*> _spriteList;
    std::string _modelFile;
    std::string _texFile;
    Vec3 _spriteSize;
    // The model's box, where the screen area a sprite covers is weighed.
    Vec3 _spriteMin;
    Vec3 _spriteMax;
    size_t _drawnSprites = 0;
    // The model's vertices, read once when the budget first asks.
    mutable size_t _modelVertices = 0;
};

}  // namespace mosaic
