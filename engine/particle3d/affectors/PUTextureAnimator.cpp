/*
 * Moves particles from cell to cell in one of two timing modes. With a global step,
 * preUpdateAffector keeps a single clock and raises _nextIndex, and the particles of that pass
 * advance together. Otherwise initParticleForEmission derives a step from each particle's life,
 * and updatePUAffector runs a clock per particle. Both modes end in advanceTextureCoords, which
 * picks the next cell by animation type.
 */
#include "engine/particle3d/affectors/PUTextureAnimator.h"

#include "engine/particle3d/system/PUCreate.h"
#include "engine/particle3d/system/PUParticleSystem3D.h"
#include "engine/particle3d/system/PURandom.h"

namespace mosaic {

PUTextureAnimator* PUTextureAnimator::create() { return createAutoreleased<PUTextureAnimator>(); }

void PUTextureAnimator::setAnimationTimeStep(float step) {
    _animationTimeStep = step;
    _animationTimeStepSet = true;
}

unsigned short PUTextureAnimator::randomCell() const {
    const float start = _textureCoordsStart;
    const float end = _textureCoordsEnd;
    // The cast truncates, so 0.999 is added to give the last cell a share. For cells 2 to 5, a
    // draw of 0.5 gives 3.9995, hence cell 3, and a draw of 1 gives cell 5.
    return static_cast<unsigned short>(start + (end + 0.999f - start) * PURandom::engine01());
}

void PUTextureAnimator::initParticleForEmission(PUParticle3D* particle) {
    particle->textureCoordsCurrent = _startRandom ? randomCell() : _textureCoordsStart;
    if (_animationTimeStepSet) return;
    // Steps are spread over timeToLive, which must therefore be set before this runs.
    const float cells = static_cast<float>(_textureCoordsEnd) - static_cast<float>(_textureCoordsStart);
    switch (_textureAnimationType) {
        case ANIMATION_LOOP:
            // Cells 0 to 3 are four cells, so a life of 2 gives 0.5 for each.
            particle->textureAnimationTimeStep = particle->timeToLive / (cells + 1.0f);
            break;
        case ANIMATION_UP_DOWN:
            // Going up and back shows 0 1 2 3 2 1 0, seven cells, so a life of 7 gives 1 for each.
            particle->textureAnimationTimeStep = particle->timeToLive / (2.0f * cells + 1.0f);
            break;
        case ANIMATION_RANDOM:
            // One step as long as the life: the particle keeps its first cell.
            particle->textureAnimationTimeStep = particle->timeToLive;
            break;
        default:
            break;
    }
}

void PUTextureAnimator::preUpdateAffector(float deltaTime) {
    if (!_animationTimeStepSet) return;
    // Cleared every frame, so a due step is applied in one pass only.
    _nextIndex = false;
    _animationTimeStepCount += deltaTime;
    if (_animationTimeStepCount > _animationTimeStep) {
        // At most one step is taken per frame and the rest is carried over: with a step of 0.1, a
        // frame of 0.25 leaves 0.15.
        _animationTimeStepCount -= _animationTimeStep;
        _nextIndex = true;
    }
}

void PUTextureAnimator::updatePUAffector(PUParticle3D* particle, float deltaTime) {
    if (_animationTimeStepSet) {
        if (_nextIndex) advanceTextureCoords(particle);
        return;
    }
    particle->textureAnimationTimeStepCount += deltaTime;
    if (particle->textureAnimationTimeStepCount > particle->textureAnimationTimeStep) {
        particle->textureAnimationTimeStepCount -= particle->textureAnimationTimeStep;
        advanceTextureCoords(particle);
    }
}

void PUTextureAnimator::advanceTextureCoords(PUParticle3D* particle) {
    unsigned short& current = particle->textureCoordsCurrent;
    switch (_textureAnimationType) {
        case ANIMATION_LOOP:
            current = current < _textureCoordsEnd ? current + 1 : _textureCoordsStart;
            break;
        case ANIMATION_UP_DOWN:
            if (particle->textureAnimationDirectionUp) {
                if (current < _textureCoordsEnd) {
                    ++current;
                } else {
                    // Turns by stepping back at once, so the end cell is not shown twice: cells 0
                    // to 2 run 0 1 2 1 0 1.
                    --current;
                    particle->textureAnimationDirectionUp = false;
                }
            } else if (current <= _textureCoordsStart) {
                ++current;
                particle->textureAnimationDirectionUp = true;
            } else {
                --current;
            }
            break;
        case ANIMATION_RANDOM:
            current = randomCell();
            break;
        default:
            break;
    }
}

void PUTextureAnimator::copyAttributesTo(PUAffector* affector) {
    PUAffector::copyAttributesTo(affector);
    auto* target = static_cast<PUTextureAnimator*>(affector);
    target->_animationTimeStep = _animationTimeStep;
    // Copied directly, because setAnimationTimeStep would force the global mode on a target whose
    // source uses per-particle steps.
    target->_animationTimeStepSet = _animationTimeStepSet;
    target->_textureAnimationType = _textureAnimationType;
    target->_textureCoordsStart = _textureCoordsStart;
    target->_textureCoordsEnd = _textureCoordsEnd;
    target->_startRandom = _startRandom;
}

}  // namespace mosaic
