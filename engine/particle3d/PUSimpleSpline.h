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

    // Appends a point; recomputes the tangents when automatic tangents are on.
    void addPoint(const Vec3& p);
    // The caller keeps index below the count.
    const Vec3& getPoint(unsigned short index) const;
    unsigned short getNumPoints() const;
    void clear();
    void computeTangents();

    // The point at t in [0, 1] over the whole spline.
    Vec3 interpolate(float t) const;
    // The point at t in [0, 1] between point fromIndex and the next one.
    Vec3 interpolate(unsigned int fromIndex, float t) const;

    void setAutoCalculate(bool autoCalc) { _autoCalc = autoCalc; }
    bool isAutoCalculate() const { return _autoCalc; }
    const std::vector<Vec3>& getTangents() const { return _tangents; }

    // Copies points, tangents, the coefficient matrix and the automatic flag.
    void copyFrom(const PUSimpleSpline& other);

private:
    bool _autoCalc = true;
    std::vector<Vec3> _points;
    std::vector<Vec3> _tangents;
    // The Hermite basis, one row per power of t (t^3, t^2, t, 1).
    Mat4 _coeffs;
};

}  // namespace mosaic
