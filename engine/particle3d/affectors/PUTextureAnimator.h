/*
 * Declares the cell range, animation type and timing state of a texture animator. Settings are
 * shared by all its particles, while the current cell, sweep direction and own clock live in the
 * particle.
 */
#pragma once

#include "engine/particle3d/affectors/PUAffector.h"

namespace mosaic {

// Steps each particle through a range of texture-atlas cells.
class PUTextureAnimator : public PUAffector {
public:
    enum TextureAnimationType { ANIMATION_LOOP = 0, ANIMATION_UP_DOWN = 1, ANIMATION_RANDOM = 2 };

    static PUTextureAnimator* create();
    void initParticleForEmission(PUParticle3D* particle) override;
    void preUpdateAffector(float deltaTime) override;
    void updatePUAffector(PUParticle3D* particle, float deltaTime) override;
    void copyAttributesTo(PUAffector* affector) override;

    float getAnimationTimeStep() const { return _animationTimeStep; }
    // One global step for all particles from now on.
    void setAnimationTimeStep(float step);
    int getTextureAnimationType() const { return _textureAnimationType; }
    // Not checked against the enum: with another value the cells do not advance.
    void setTextureAnimationType(int type) { _textureAnimationType = type; }
    unsigned short getTextureCoordsStart() const { return _textureCoordsStart; }
    void setTextureCoordsStart(unsigned short start) { _textureCoordsStart = start; }
    unsigned short getTextureCoordsEnd() const { return _textureCoordsEnd; }
    // The end cell is included in the range.
    void setTextureCoordsEnd(unsigned short end) { _textureCoordsEnd = end; }
    bool isStartRandom() const { return _startRandom; }
    // When false, particles start at the first cell of the range.
    void setStartRandom(bool startRandom) { _startRandom = startRandom; }

private:
    unsigned short randomCell() const;
    void advanceTextureCoords(PUParticle3D* particle);

    float _animationTimeStep = 0.0f;
    // Clock of the global mode; per-particle steps leave it untouched.
    float _animationTimeStepCount = 0.0f;
    bool _startRandom = true;
    // Selects the global mode. Setting a time step of 0 raises it too, and only copyAttributesTo
    // can lower it again.
    bool _animationTimeStepSet = false;
    // Written by preUpdateAffector and read in the particle pass that follows.
    bool _nextIndex = false;
    int _textureAnimationType = ANIMATION_LOOP;
    unsigned short _textureCoordsStart = 0;
    unsigned short _textureCoordsEnd = 0;
};

}  // namespace mosaic
