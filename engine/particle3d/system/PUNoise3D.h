#pragma once

namespace mosaic {

// Fractal sum of the absolute value of Ken Perlin's improved noise (2002).
class PUNoise3D {
public:
    PUNoise3D();
    virtual ~PUNoise3D() = default;

    void initialise(unsigned short octaves, double frequency = 1.0, double amplitude = 1.0,
                    double persistence = 1.0);
    // Sum over the octaves of a × |n(f x, f y, f z)|; 0 with no octaves.
    double noise(double x, double y, double z) const;
    // One octave of the improved noise, as its absolute value.
    double noiseOctave(double x, double y, double z) const;

    unsigned short getOctaves() const { return _octaves; }
    double getFrequency() const { return _frequency; }
    double getAmplitude() const { return _amplitude; }
    double getPersistence() const { return _persistence; }
    const int* getPermutation() const { return _p; }

private:
    int _p[512];
    unsigned short _octaves = 2;
    double _frequency = 1.0;
    double _amplitude = 1.0;
    double _persistence = 1.0;
};

}  // namespace mosaic
