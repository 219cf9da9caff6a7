/*
 * Declares the segment emitter, which keeps each setting twice: as given, for the getters and for
 * copying, and scaled, for placing particles. A change to a setting or to the emitter scale must
 * refresh the scaled one.
 */
#pragma once

#include "engine/particle3d/emitters/PUEmitter.h"

namespace mosaic {

// Emits along the segment from the emitter to an end point: at random
// places, or walking it in increments once per start, optionally scattered
// sideways.
class PULineEmitter : public PUEmitter {
public:
    static PULineEmitter* create();
    PUEmitter* clone() override;
    void copyAttributesTo(PUEmitter* emitter) override;
    void notifyStart() override;
    void notifyRescaled(const Vec3& scale) override;
    unsigned short calculateRequestedParticles(float timeElapsed) override;
    void initParticlePosition(PUParticle3D* particle) override;
    void initParticleDirection(PUParticle3D* particle) override;

    const Vec3& getEnd() const { return _end; }
    void setEnd(const Vec3& end);
    float getMaxIncrement() const { return _maxIncrement; }
    void setMaxIncrement(float maxIncrement);
    float getMinIncrement() const { return _minIncrement; }
    void setMinIncrement(float minIncrement);
    float getMaxDeviation() const { return _maxDeviation; }
    void setMaxDeviation(float maxDeviation);

private:
    Vec3 _end;
    // Unit vector shared between the position and direction steps of one particle.
    Vec3 _perpendicular;
    float _maxDeviation = 0.0f;
    float _minIncrement = 0.0f;
    float _maxIncrement = 0.0f;
    // Distance walked since the last start, in scaled units.
    float _increment = 0.0f;
    float _length = 0.0f;
    // Stays true in random mode, where no walk can finish.
    bool _incrementsLeft = true;
    bool _first = true;
    Vec3 _scaledEnd;
    float _scaledMaxDeviation = 0.0f;
    float _scaledMinIncrement = 0.0f;
    float _scaledMaxIncrement = 0.0f;
    // Length of the scaled end, against which the walk is measured.
    float _scaledLength = 0.0f;
};

}  // namespace mosaic
