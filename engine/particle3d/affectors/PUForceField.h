#pragma once

#include "engine/foundation/Vec3.h"
#include "engine/particle3d/system/PUNoise3D.h"

namespace mosaic {

// Turns a position inside the field's box into a force.
class PUForceFieldCalculationFactory {
public:
    PUForceFieldCalculationFactory() = default;
    virtual ~PUForceFieldCalculationFactory() = default;

    virtual void generate(unsigned int forceFieldSize, unsigned short octaves, double frequency, double amplitude,
                          double persistence, const Vec3& worldSize) = 0;
    // position is relative to the field's minimum corner.
    virtual void determineForce(const Vec3& position, Vec3& force, float delta) = 0;

    virtual unsigned short getOctaves() const { return _octaves; }
    virtual void setOctaves(unsigned short octaves);
    virtual double getFrequency() const { return _frequency; }
    virtual void setFrequency(double frequency);
    virtual double getAmplitude() const { return _amplitude; }
    virtual void setAmplitude(double amplitude);
    virtual double getPersistence() const { return _persistence; }
    virtual void setPersistence(double persistence);
    // The octaves the noise sums: what was asked, held to what it resolves.
    unsigned short getNoiseOctaves() const { return _noise.getOctaves(); }
    // The size is not kept: always 1.
    virtual unsigned int getForceFieldSize() const { return 1; }
    // 0 is ignored.
    virtual void setForceFieldSize(unsigned int size);
    virtual Vec3 getWorldSize() const { return _worldSize; }
    // The zero vector is ignored.
    virtual void setWorldSize(const Vec3& worldSize);

    const Vec3& getMapScale() const { return _mapScale; }

    // How many of `octaves` the noise can resolve at `frequency` over a box
    // of `worldSize`. A position in the box reaches the noise scaled by
    // 1 / size into [0, 1], so it keeps no finer step than a float there
    // (2^-24, coarser when 1 / size is subnormal); an octave whose lattice
    // cells are narrower than that step adds only aliasing, and the
    // frequency doubles from one octave to the next. At least one octave
    // stays when any was asked for and the field can push at all (a zero or
    // not finite frequency, or a box no position maps into, pushes nothing).
    static unsigned short resolvableOctaves(unsigned short octaves, double frequency, const Vec3& worldSize);
    // What the noise samples for one force: a central difference per axis.
    static constexpr unsigned int kSamplesPerForce = 6;

protected:
    void regenerate() { generate(getForceFieldSize(), _octaves, _frequency, _amplitude, _persistence, _worldSize); }

    PUNoise3D _noise;
    unsigned short _octaves = 2;
    double _frequency = 1.0;
    double _amplitude = 1.0;
    double _persistence = 1.0;
    Vec3 _mapScale;
    Vec3 _worldSize{500.0f, 500.0f, 500.0f};
    Vec3 _mappedPosition;
};

// Samples the noise at every request: the force per axis is the central
// difference of the noise around the position mapped into the unit cube.
class PURealTimeForceFieldCalculationFactory : public PUForceFieldCalculationFactory {
public:
    void generate(unsigned int forceFieldSize, unsigned short octaves, double frequency, double amplitude,
                  double persistence, const Vec3& worldSize) override;
    void determineForce(const Vec3& position, Vec3& force, float delta) override;
};

// The field a force-field affector owns: its parameters, its box and the
// calculation that computes forces.
class PUForceField {
public:
    enum ForceFieldType { FF_REALTIME_CALC = 0, FF_MATRIX_CALC = 1 };

    PUForceField() = default;
    virtual ~PUForceField();
    PUForceField(const PUForceField&) = delete;
    PUForceField& operator=(const PUForceField&) = delete;

    // Makes the calculation for type and generates it; centres the box on position.
    virtual void initialise(int type, const Vec3& position, unsigned int forceFieldSize, unsigned short octaves,
                            double frequency, double amplitude, double persistence, const Vec3& worldSize);
    virtual void initialise(int type, unsigned int forceFieldSize, unsigned short octaves, double frequency,
                            double amplitude, double persistence, const Vec3& worldSize);

    virtual unsigned short getOctaves() const { return _octaves; }
    virtual void setOctaves(unsigned short octaves);
    virtual double getFrequency() const { return _frequency; }
    virtual void setFrequency(double frequency);
    virtual double getAmplitude() const { return _amplitude; }
    virtual void setAmplitude(double amplitude);
    virtual double getPersistence() const { return _persistence; }
    virtual void setPersistence(double persistence);
    virtual unsigned int getForceFieldSize() const { return _forceFieldSize; }
    virtual void setForceFieldSize(unsigned int size);
    virtual Vec3 getWorldSize() const { return _worldSize; }
    virtual void setWorldSize(const Vec3& worldSize);

    // The real-time calculation for any type but the matrix one; the matrix
    // type keeps the current calculation, or falls back to a real-time one
    // when the field has none (there is no matrix calculation).
    PUForceFieldCalculationFactory* createCalculationFactory(int type);
    PUForceFieldCalculationFactory* getCalculationFactory() const { return _calculation; }
    const Vec3& getForceFieldPosition() const { return _position; }
    void setForceFieldPosition(const Vec3& position) { _position = position; }
    // Zero, or the calculation's force at position − the field's minimum corner.
    void determineForce(const Vec3& position, Vec3& force, float delta);
    void setForceFieldType(int type);
    int getForceFieldType() const { return _type; }

private:
    unsigned short _octaves = 2;
    double _frequency = 1.0;
    double _amplitude = 1.0;
    double _persistence = 1.0;
    Vec3 _worldSize{500.0f, 500.0f, 500.0f};
    unsigned int _forceFieldSize = 64;
    PUForceFieldCalculationFactory* _calculation = nullptr;
    Vec3 _position;
    int _type = FF_REALTIME_CALC;
};

}  // namespace mosaic
