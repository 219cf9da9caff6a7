/*
 * Sums octaves of gradient noise, each taken as an absolute value, for a point in space. The sum
 * scales the point by a frequency that doubles per octave and weighs each result by an amplitude
 * that persistence multiplies. One octave hashes the corners of the point's lattice cell through
 * the permutation table and blends their gradients. Evaluation changes neither the settings nor
 * the table, so equal input gives equal output until initialise is called again.
 */
#include "engine/particle3d/system/PUNoise3D.h"

#include <cmath>

namespace mosaic {

namespace {

// Ken Perlin's reference permutation of 0..255.
const int kPermutation[256] = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,  69,  142,
    8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,  94,  252, 219, 203,
    117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136, 171, 168, 68,  175, 74,  165,
    71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122, 60,  211, 133, 230, 220, 105, 92,  41,
    55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161, 1,   216, 80,  73,  209, 76,  132, 187, 208, 89,
    18,  169, 200, 196, 135, 130, 116, 188, 159, 86,  164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250,
    124, 123, 5,   202, 38,  147, 118, 126, 255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189,
    28,  42,  223, 183, 170, 213, 119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,
    129, 22,  39,  253, 19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,
    242, 193, 238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
    181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,  222, 114,
    67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180};

// Eases t so that slope and curvature are 0 at both ends, which hides the seams between cells;
// 0.25 becomes about 0.104 and 0.5 stays 0.5.
double fade(double t) { return t * t * t * (t * (t * 6.0 - 15.0) + 10.0); }

double lerp(double t, double a, double b) { return a + t * (b - a); }

// The low four bits pick a gradient along a cell edge, so the dot product needs no multiplication:
// hash 0 gives x + y, hash 3 gives -x - y.
double grad(int hash, double x, double y, double z) {
    const int h = hash & 15;
    const double first = h < 8 ? x : y;
    const double second = h < 4 ? y : (h == 12 || h == 14 ? x : z);
    return ((h & 1) ? -first : first) + ((h & 2) ? -second : second);
}

// True when a coordinate has no fractional part left (or is not a number).
bool integral(double v) { return !std::isfinite(v) || std::fabs(v) >= 4503599627370496.0 || v == 0.0; }

// The lattice cell of v, modulo 256 (any finite v; no integer overflow).
int latticeIndex(double floored) { return static_cast<int>(floored - 256.0 * std::floor(floored / 256.0)) & 255; }

}  // namespace

PUNoise3D::PUNoise3D() {
    // The table is held twice over so that a hash plus a cell index needs no wrap: 255 + 255 + 1
    // is 511, its last entry.
    for (int i = 0; i < 256; ++i) _p[i] = _p[i + 256] = kPermutation[i];
}

void PUNoise3D::initialise(unsigned short octaves, double frequency, double amplitude, double persistence) {
    _octaves = octaves;
    _frequency = frequency;
    _amplitude = amplitude;
    _persistence = persistence;
    for (int i = 0; i < 256; ++i) _p[i] = _p[i + 256] = kPermutation[i];
}


double PUNoise3D::noise(double x, double y, double z) const {
    double sum = 0.0;
    double a = _amplitude;
    double f = _frequency;
    // With amplitude 1, frequency 1 and persistence 0.5, three octaves weigh 1, 0.5 and 0.25 at
    // frequencies 1, 2 and 4.
    for (unsigned short i = 0; i < _octaves; ++i) {
        const double fx = f * x, fy = f * y, fz = f * z;
        // Once every coordinate is a whole number each later octave sits on
        // the lattice, where the noise is 0: a script asking for thousands of
        // octaves costs no more than the octaves that add something.
        if (integral(fx) && integral(fy) && integral(fz)) break;
        sum += a * noiseOctave(fx, fy, fz);
        a *= _persistence;
        f *= 2.0;
    }
    return sum;
}

double PUNoise3D::noiseOctave(double x, double y, double z) const {
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) return 0.0;
    // Floor, not truncation, keeps the fraction from turning negative below zero: -0.25 lies in
    // cell 255 with fraction 0.75.
    const double flx = std::floor(x), fly = std::floor(y), flz = std::floor(z);
    const int X = latticeIndex(flx);
    const int Y = latticeIndex(fly);
    const int Z = latticeIndex(flz);
    x -= flx;
    y -= fly;
    z -= flz;
    const double u = fade(x), v = fade(y), w = fade(z);
    // Hashes of the cell's corners: A and B differ in x, the second letter in y, and the corners
    // at z + 1 are one entry further on.
    const int A = _p[X] + Y, AA = _p[A] + Z, AB = _p[A + 1] + Z;
    const int B = _p[X + 1] + Y, BA = _p[B] + Z, BB = _p[B + 1] + Z;
    const double result =
        lerp(w,
             lerp(v, lerp(u, grad(_p[AA], x, y, z), grad(_p[BA], x - 1, y, z)),
                  lerp(u, grad(_p[AB], x, y - 1, z), grad(_p[BB], x - 1, y - 1, z))),
             lerp(v, lerp(u, grad(_p[AA + 1], x, y, z - 1), grad(_p[BA + 1], x - 1, y, z - 1)),
                  lerp(u, grad(_p[AB + 1], x, y - 1, z - 1), grad(_p[BB + 1], x - 1, y - 1, z - 1))));
    return std::fabs(result);
}

}  // namespace mosaic
