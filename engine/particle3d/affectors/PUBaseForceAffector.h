#pragma once

#include "engine/particle3d/affectors/PUAffector.h"

namespace mosaic {

// Base of the linear and sine force affectors: a force vector, its scaled
// copy for this frame, and how it applies (added or averaged).
class PUBaseForceAffector : public PUAffector {
public:
    enum ForceApplication { FA_AVERAGE = 0, FA_ADD = 1 };

    void copyAttributesTo(PUAffector* affector) override;

    const Vec3& getForceVector() const { return _forceVector; }
    void setForceVector(const Vec3& forceVector) { _forceVector = forceVector; }
    int getForceApplication() const { return _forceApplication; }
    void setForceApplication(int forceApplication) { _forceApplication = forceApplication; }

protected:
    Vec3 _forceVector;
    Vec3 _scaledVector;
    int _forceApplication = FA_ADD;
};

// A constant force, added (scaled by the frame time and the age factor) or
// averaged with the direction.
class PULinearForceAffector : public PUBaseForceAffector {
public:
    static PULinearForceAffector* create();
    void preUpdateAffector(float deltaTime) override;
    void updatePUAffector(PUParticle3D* particle, float deltaTime) override;
};

// A force whose strength follows a sine of time; the frequency may be drawn
// anew each period.
class PUSineForceAffector : public PUBaseForceAffector {
public:
    static PUSineForceAffector* create();
    void preUpdateAffector(float deltaTime) override;
    void updatePUAffector(PUParticle3D* particle, float deltaTime) override;
    void copyAttributesTo(PUAffector* affector) override;

    float getFrequencyMin() const { return _frequencyMin; }
    void setFrequencyMin(float frequencyMin);
    float getFrequencyMax() const { return _frequencyMax; }
    void setFrequencyMax(float frequencyMax);
    float getFrequency() const { return _frequency; }
    float getAngle() const { return _angle; }

private:
    // Starts at 360 so the first frame wraps the phase at once.
    float _angle = 360.0f;
    float _frequencyMin = 1.0f;
    float _frequencyMax = 1.0f;
    float _frequency = 1.0f;
};

}  // namespace mosaic
