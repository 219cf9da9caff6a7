/*
 * Turns a coverage image into distances to the shape's edge by passing nearest-edge offsets from
 * pixel to pixel. The gradients from computeGradient feed distanceTransform, which seeds each
 * pixel from its own coverage and then sweeps the image down and up until nothing improves. A
 * sweep step asks candidateDistance what a neighbour's edge pixel would give, and that uses
 * edgeDistance for the sub-pixel part. All results live in the caller's arrays and are updated in
 * place, so later pixels of a sweep build on earlier ones.
 */
#include "engine/scene/DistanceFieldTransform.h"

#include <cmath>
#include <utility>

namespace mosaic {

namespace {

// Also returned for a candidate without an edge, which then cannot win: 1000000 is not below
// 1000000 - 0.001.
constexpr double kDistanceFieldFar = 1000000.0;
// An improvement must exceed this to count, so rounding noise cannot keep the sweeps running.
constexpr double kDistanceFieldEpsilon = 1e-3;

}  // namespace

void computeGradient(const double* image, int width, int height, double* gradientX, double* gradientY) {
    if (width < 3 || height < 3) return;
    const double s = 1.4142136;
    for (int y = 1; y < height - 1; ++y) {
        for (int x = 1; x < width - 1; ++x) {
            const int k = y * width + x;
            const double c = image[k];
            // The negated form also skips a NaN coverage.
            if (!(c > 0.0 && c < 1.0)) continue;
            const double gx = -image[k - width - 1] - s * image[k - 1] - image[k + width - 1] + image[k - width + 1] +
                              s * image[k + 1] + image[k + width + 1];
            const double gy = -image[k - width - 1] - s * image[k - width] - image[k - width + 1] +
                              image[k + width - 1] + s * image[k + width] + image[k + width + 1];
            // Stored unscaled first: a zero gradient stays zero and is not divided by its length.
            gradientX[k] = gx;
            gradientY[k] = gy;
            const double lengthSquared = gx * gx + gy * gy;
            if (lengthSquared > 0.0) {
                const double length = std::sqrt(lengthSquared);
                gradientX[k] = gx / length;
                gradientY[k] = gy / length;
            }
        }
    }
}

double edgeDistance(double gx, double gy, double a) {
    // With an axis-aligned or missing normal, distance is linear in coverage: 0.25 gives 0.25, and
    // full coverage gives -0.5.
    if (gx == 0.0 || gy == 0.0) return 0.5 - a;
    const double length = std::sqrt(gx * gx + gy * gy);
    if (length > 0.0) {
        gx /= length;
        gy /= length;
    }
    // The pixel square is symmetric, so the remaining normals fold into the one case gx >= gy > 0.
    gx = std::fabs(gx);
    gy = std::fabs(gy);
    if (gx < gy) std::swap(gx, gy);
    // Coverage at which the edge stops cutting off just a corner. For the normal (0.8, 0.6) a1 is
    // 0.375, where the corner formula and the linear one both give 0.1, so the pieces join without
    // a jump.
    const double a1 = 0.5 * gy / gx;
    if (a < a1) return 0.5 * (gx + gy) - std::sqrt(2.0 * gx * gy * a);
    if (a < 1.0 - a1) return (0.5 - a) * gx;
    return -0.5 * (gx + gy) + std::sqrt(2.0 * gx * gy * (1.0 - a));
}

double candidateDistance(const double* image, const double* gradientX, const double* gradientY, int width,
                         int candidate, int candidateX, int candidateY, int newX, int newY) {
    // Offsets point from the edge pixel to the candidate, so subtracting them leads back: with
    // width 10, candidate 34 at offsets (1, 1) gives 23.
    const int edge = candidate - candidateX - candidateY * width;
    double a = image[edge];
    if (a > 1.0) a = 1.0;
    if (a < 0.0) a = 0.0;
    // A background pixel that has found no edge still has offsets (0, 0), and so refers to its own
    // zero coverage.
    if (a == 0.0) return kDistanceFieldFar;
    const double di = std::sqrt(double(newX) * newX + double(newY) * newY);
    // Away from the edge pixel the direction towards it stands in for the normal; at the edge
    // pixel itself there is no such direction, so its gradient is used.
    const double df = di == 0.0 ? edgeDistance(gradientX[edge], gradientY[edge], a) : edgeDistance(newX, newY, a);
    return di + df;
}

namespace {

// One relaxation step of pixel i against neighbour c with the step (sx, sy)
// added to the neighbour's offsets. Answers whether the pixel improved.
inline bool distanceFieldRelax(const double* image, const double* gradientX, const double* gradientY, int width,
                               int16_t* offsetX, int16_t* offsetY, double* distance, int i, int c, int sx, int sy) {
    const int cx = offsetX[c];
    const int cy = offsetY[c];
    const int nx = cx + sx;
    const int ny = cy + sy;
    const double candidate = candidateDistance(image, gradientX, gradientY, width, c, cx, cy, nx, ny);
    if (candidate < distance[i] - kDistanceFieldEpsilon) {
        offsetX[i] = static_cast<int16_t>(nx);
        offsetY[i] = static_cast<int16_t>(ny);
        distance[i] = candidate;
        return true;
    }
    return false;
}

}  // namespace

void distanceTransform(const double* image, const double* gradientX, const double* gradientY, int width, int height,
                       int16_t* offsetX, int16_t* offsetY, double* distance) {
    if (width <= 0 || height <= 0) return;
    const int total = width * height;
    for (int i = 0; i < total; ++i) {
        offsetX[i] = 0;
        offsetY[i] = 0;
        const double c = image[i];
        if (c <= 0.0)
            distance[i] = kDistanceFieldFar;
        else if (c < 1.0)
            distance[i] = edgeDistance(gradientX[i], gradientY[i], c);
        else
            distance[i] = 0.0;
    }

    auto relax = [&](int i, int c, int sx, int sy) {
        return distanceFieldRelax(image, gradientX, gradientY, width, offsetX, offsetY, distance, i, c, sx, sy);
    };

    bool changed;
    // An offset taken over late in a pass can still improve pixels visited before it, so passes
    // repeat until one changes nothing.
    do {
        changed = false;

        // Downward sweep: rows 1 .. height - 1.
        for (int y = 1; y < height; ++y) {
            // The outer columns are handled apart because they lack a neighbour on one side; the
            // middle loop then needs no bounds tests.
            int i = y * width;
            // Leftmost pixel.
            if (distance[i] > 0.0) {
                changed |= relax(i, i - width, 0, 1);
                if (width > 1) changed |= relax(i, i - width + 1, -1, 1);
            }
            ++i;
            for (int x = 1; x < width - 1; ++x, ++i) {
                // Pixels at least half covered have a distance of zero or less and keep their
                // seed.
                if (distance[i] <= 0.0) continue;
                // The step is the way from the neighbour to this pixel: from the left neighbour,
                // one to the right.
                changed |= relax(i, i - 1, 1, 0);
                changed |= relax(i, i - width - 1, 1, 1);
                changed |= relax(i, i - width, 0, 1);
                changed |= relax(i, i - width + 1, -1, 1);
            }
            // Rightmost pixel.
            if (width > 1) {
                i = y * width + width - 1;
                if (distance[i] > 0.0) {
                    changed |= relax(i, i - 1, 1, 0);
                    changed |= relax(i, i - width - 1, 1, 1);
                    changed |= relax(i, i - width, 0, 1);
                }
            }
            // Back along the row.
            for (int x = width - 2; x >= 0; --x) {
                // Carries edges leftwards along the row, which the left-to-right run above cannot
                // do.
                i = y * width + x;
                if (distance[i] <= 0.0) continue;
                changed |= relax(i, i + 1, -1, 0);
            }
        }

        // Upward sweep: rows height - 2 .. 0.
        for (int y = height - 2; y >= 0; --y) {
            // Mirrors the downward sweep with the row below as source, so edges also reach the
            // pixels above them.
            int i = y * width + width - 1;
            // Rightmost pixel.
            if (distance[i] > 0.0) {
                changed |= relax(i, i + width, 0, -1);
                if (width > 1) changed |= relax(i, i + width - 1, 1, -1);
            }
            --i;
            for (int x = width - 2; x > 0; --x, --i) {
                if (distance[i] <= 0.0) continue;
                changed |= relax(i, i + 1, -1, 0);
                changed |= relax(i, i + width + 1, -1, -1);
                changed |= relax(i, i + width, 0, -1);
                changed |= relax(i, i + width - 1, 1, -1);
            }
            // Leftmost pixel.
            if (width > 1) {
                i = y * width;
                if (distance[i] > 0.0) {
                    changed |= relax(i, i + 1, -1, 0);
                    changed |= relax(i, i + width + 1, -1, -1);
                    changed |= relax(i, i + width, 0, -1);
                }
            }
            // Forward along the row.
            for (int x = 1; x < width; ++x) {
                i = y * width + x;
                if (distance[i] <= 0.0) continue;
                changed |= relax(i, i - 1, 1, 0);
            }
        }
    } while (changed);
}

}  // namespace mosaic
