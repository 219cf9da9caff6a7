#pragma once

#include <cstdint>

namespace mosaic {

// The anti-aliased Euclidean distance transform: for a coverage image whose
// edge pixels carry partial coverage (1 inside, 0 outside), the distance of
// every pixel to the shape's edge with sub-pixel accuracy. Images are row-major
// arrays of width x height values; nothing is allocated.

// Fills the normalised gradients of the interior edge pixels (0 < coverage < 1);
// other entries keep what the caller put there (normally zeros). Does nothing
// for images narrower or lower than 3 pixels.
void computeGradient(const double* image, int width, int height, double* gradientX, double* gradientY);

// Distance from a pixel centre to an edge crossing the pixel with coverage a
// and normal (gx, gy).
double edgeDistance(double gx, double gy, double a);

// The distance a pixel would get by taking over the nearest edge pixel of the
// candidate neighbour at index `candidate` (whose offsets are candidateX/Y),
// with the new offsets newX/newY.
double candidateDistance(const double* image, const double* gradientX, const double* gradientY, int width,
                         int candidate, int candidateX, int candidateY, int newX, int newY);

// Fills offsetX/offsetY (from each pixel's nearest edge pixel to the pixel)
// and distance (pixels; 0 inside, 1000000.0 where no edge was reached).
void distanceTransform(const double* image, const double* gradientX, const double* gradientY, int width, int height,
                       int16_t* offsetX, int16_t* offsetY, double* distance);

}  // namespace mosaic
