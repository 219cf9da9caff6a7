/*
 * Evaluates a cubic Hermite curve one segment at a time, from the points and a tangent at each.
 * Adding a point only marks the tangents stale; the next interpolation strictly inside a segment,
 * getTangents or copyFrom recomputes them in one pass, so const reads may write the cached
 * tangents. The whole-curve interpolate turns t into a segment and a remainder and hands both to
 * the segment version.
 */
#include "engine/particle3d/system/PUSimpleSpline.h"

#include <cstddef>

#include "engine/foundation/Log.h"

namespace mosaic {

PUSimpleSpline::PUSimpleSpline() {
    static const float basis[16] = {2, -2, 1, 1, -3, 3, -2, -1, 0, 0, 1, 0, 1, 0, 0, 0};
    for (int i = 0; i < 16; ++i) _coeffs.m[i] = basis[i];
}

bool PUSimpleSpline::addPoint(const Vec3& p) {
    if (_points.size() >= MAX_POINTS) {
        log("PUSimpleSpline: a spline holds at most %u points; point (%g, %g, %g) refused", MAX_POINTS, p.x, p.y, p.z);
        return false;
    }
    _points.push_back(p);
    if (_autoCalc) _tangentsStale = true;
    return true;
}

void PUSimpleSpline::refreshTangents() const {
    if (!_tangentsStale) return;
    _tangentsStale = false;
    computeTangents();
}

const std::vector<Vec3>& PUSimpleSpline::getTangents() const {
    refreshTangents();
    return _tangents;
}

const Vec3& PUSimpleSpline::getPoint(unsigned short index) const { return _points[index]; }

unsigned short PUSimpleSpline::getNumPoints() const { return static_cast<unsigned short>(_points.size()); }

void PUSimpleSpline::clear() {
    _points.clear();
    _tangents.clear();
    _tangentsStale = false;
}

void PUSimpleSpline::computeTangents() const {
    const size_t n = _points.size();
    if (n < 2) return;
    const Vec3& first = _points.front();
    const Vec3& last = _points.back();
    // Ends that are exactly equal make a loop. The tangent at the seam then spans the neighbours
    // on both sides, n - 2 being the point before the repeated one, and both ends share it so that
    // the direction does not jump there.
    const bool closed = first.x == last.x && first.y == last.y && first.z == last.z;
    _tangents.resize(n);
    for (size_t i = 0; i < n; ++i) {
        if (i == 0) {
            _tangents[i] = closed ? (_points[1] - _points[n - 2]) * 0.5f : (_points[1] - _points[0]) * 0.5f;
        } else if (i == n - 1) {
            _tangents[i] = closed ? _tangents[0] : (_points[i] - _points[i - 1]) * 0.5f;
        } else {
            _tangents[i] = (_points[i + 1] - _points[i - 1]) * 0.5f;
        }
    }
}

Vec3 PUSimpleSpline::interpolate(float t) const {
    if (_points.empty()) return Vec3();
    // Outside [0, 1] (or NaN) the spline holds its end points: the index
    // made from t must name a point.
    if (!(t > 0.0f)) return _points.front();
    if (!(t < 1.0f)) return _points.back();
    // Each segment gets an equal share of t, whatever its length: with 5 points, t = 0.6 gives
    // about 2.4, which is segment 2, 0.4 of the way along.
    const float f = static_cast<float>(_points.size() - 1) * t;
    const unsigned int index = static_cast<unsigned int>(f);
    return interpolate(index, f - static_cast<float>(index));
}

Vec3 PUSimpleSpline::interpolate(unsigned int fromIndex, float t) const {
    if (_points.empty()) return Vec3();
    // The size is unsigned, so the empty check above must come first or the subtraction would
    // wrap. A single point also ends here.
    if (fromIndex >= _points.size() - 1) return _points.back();
    if (!(t > 0.0f)) return _points[fromIndex];
    if (!(t < 1.0f)) return _points[fromIndex + 1];
    refreshTangents();
    const float powers[4] = {t * t * t, t * t, t, 1.0f};
    float weight[4];
    // Column k of the basis weighs one input: at t = 0.5 the weights are 0.5 and 0.5 for the
    // points, 0.125 and -0.125 for the tangents.
    for (int k = 0; k < 4; ++k) {
        weight[k] = 0.0f;
        for (int r = 0; r < 4; ++r) weight[k] += powers[r] * _coeffs.m[r * 4 + k];
    }
    // A spline whose tangents were never computed (a single point or
    // automatic tangents off) interpolates with zero tangents.
    const Vec3 zero;
    const Vec3& t0 = fromIndex < _tangents.size() ? _tangents[fromIndex] : zero;
    const Vec3& t1 = fromIndex + 1 < _tangents.size() ? _tangents[fromIndex + 1] : zero;
    return _points[fromIndex] * weight[0] + _points[fromIndex + 1] * weight[1] + t0 * weight[2] + t1 * weight[3];
}

void PUSimpleSpline::copyFrom(const PUSimpleSpline& other) {
    if (&other == this) return;
    other.refreshTangents();
    _autoCalc = other._autoCalc;
    _points = other._points;
    _tangents = other._tangents;
    _tangentsStale = false;
    _coeffs = other._coeffs;
}

}  // namespace mosaic
