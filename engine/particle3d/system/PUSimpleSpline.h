#pragma once

#include <vector>

#include "engine/foundation/Mat4.h"
#include "engine/foundation/Vec3.h"

namespace mosaic {

// A cubic Hermite spline through a list of points with automatic tangents;
// used by curved dynamic attributes, the path follower and the beam renderer.
class PUSimpleSpline {
public:
    PUSimpleSpline();

    // The most points a spline holds: its count is 16 bits wide.
    static const unsigned int MAX_POINTS = 0xFFFF;

    // Appends a point (the tangents follow when automatic tangents are on);
    // false, with a message, when the spline already holds MAX_POINTS.
    bool addPoint(const Vec3& p);
    // The caller keeps index below the count.
    const Vec3& getPoint(unsigned short index) const;
    unsigned short getNumPoints() const;
    void clear();
    void computeTangents() const;

    // The point at t in [0, 1] over the whole spline; t outside that range
    // (NaN as 0) gives the nearer end point, an empty spline the origin.
    Vec3 interpolate(float t) const;
    // The point at t in [0, 1] between point fromIndex and the next one,
    // held to the points the same way: an index past the last segment gives
    // the last point.
    Vec3 interpolate(unsigned int fromIndex, float t) const;

    void setAutoCalculate(bool autoCalc) { _autoCalc = autoCalc; }
    bool isAutoCalculate() const { return _autoCalc; }
    const std::vector<Vec3>& getTangents() const;

    // Copies points, tangents, the coefficient matrix and the automatic flag.
    void copyFrom(const PUSimpleSpline& other);

private:
    // Recomputes the tangents if points were added since they were last made.
    void refreshTangents() const;

    bool _autoCalc = true;
    std::vector<Vec3> _points;
    // Made on first use after additions, so a long list of points costs one
    // pass instead of one per point.
    mutable std::vector<Vec3> _tangents;
    mutable bool _tangentsStale = false;
    // The Hermite basis, one row per power of t (t^3, t^2, t, 1).
    Mat4 _coeffs;
};

}  // namespace mosaic
