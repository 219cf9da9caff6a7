#pragma once

#include "engine/particle3d/affectors/PUAffector.h"
#include "engine/particle3d/affectors/PUForceField.h"

namespace mosaic {

// Pushes particles through a noise-driven force field in a box around the
// affector; the box may sway along a movement vector.
class PUForceFieldAffector : public PUAffector {
public:
    static PUForceFieldAffector* create();

    void notifyStart() override { _movementFrequencyCount = 0.0f; }
    void prepare() override;
    void preUpdateAffector(float deltaTime) override;
    void updatePUAffector(PUParticle3D* particle, float deltaTime) override;
    void copyAttributesTo(PUAffector* affector) override;
    // A call samples the noise six times an octave it keeps.
    size_t callWeight() const override;
    // The octaves the noise sums: the script's, held to what its frequency
    // resolves over the world size.
    unsigned short getKeptOctaves() const;

    int getForceFieldType() const { return _forceFieldType; }
    void setForceFieldType(int type);
    float getDelta() const { return _delta; }
    void setDelta(float delta) { _delta = delta; }
    float getForce() const { return _scaleForce; }
    void setForce(float force) { _scaleForce = force; }
    unsigned short getOctaves() const { return _octaves; }
    void setOctaves(unsigned short octaves);
    double getFrequency() const { return _frequency; }
    void setFrequency(double frequency);
    double getAmplitude() const { return _amplitude; }
    void setAmplitude(double amplitude);
    double getPersistence() const { return _persistence; }
    void setPersistence(double persistence);
    unsigned int getForceFieldSize() const { return _forceFieldSize; }
    void setForceFieldSize(unsigned int size);
    const Vec3& getWorldSize() const { return _worldSize; }
    void setWorldSize(const Vec3& worldSize);
    bool getIgnoreNegativeX() const { return _ignoreNegativeX; }
    void setIgnoreNegativeX(bool ignore) { _ignoreNegativeX = ignore; }
    bool getIgnoreNegativeY() const { return _ignoreNegativeY; }
    void setIgnoreNegativeY(bool ignore) { _ignoreNegativeY = ignore; }
    bool getIgnoreNegativeZ() const { return _ignoreNegativeZ; }
    void setIgnoreNegativeZ(bool ignore) { _ignoreNegativeZ = ignore; }
    const Vec3& getMovement() const { return _movement; }
    void setMovement(const Vec3& movement);
    float getMovementFrequency() const { return _movementFrequency; }
    void setMovementFrequency(float frequency);
    bool isMovementSet() const { return _movementSet; }
    // While set, setters only store their value; the field is built at prepare.
    void setSuppressGeneration(bool suppress) { _suppressGeneration = suppress; }

    PUForceField& getForceField() { return _forceField; }

private:
    PUForceField _forceField;
    int _forceFieldType = PUForceField::FF_REALTIME_CALC;
    float _delta = 1.0f;
    Vec3 _force;
    float _scaleForce = 400.0f;
    unsigned short _octaves = 2;
    double _frequency = 1.0;
    double _amplitude = 1.0;
    double _persistence = 3.0;
    unsigned int _forceFieldSize = 64;
    Vec3 _worldSize{500.0f, 500.0f, 500.0f};
    bool _ignoreNegativeX = false;
    bool _ignoreNegativeY = false;
    bool _ignoreNegativeZ = false;
    Vec3 _movement{500.0f, 0.0f, 0.0f};
    bool _movementSet = false;
    float _movementFrequency = 5.0f;
    float _movementFrequencyCount = 0.0f;
    Vec3 _displacement;
    Vec3 _basePosition;
    bool _suppressGeneration = false;
};

}  // namespace mosaic
