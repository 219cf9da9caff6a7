/*
 * Computes the values that particle components read from a time or life fraction: a constant, a
 * random draw, a curve through control points or an oscillation. The kinds are copied in the same
 * way: clone makes a default object of its own kind and hands it to copyAttributesTo, which checks
 * the kind before it casts. A curve needs prepareCurve after its last control point and before the
 * first getValue, since the lookup relies on sorted points.
 */
#include "engine/particle3d/system/PUDynamicAttribute.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/particle3d/system/PURandom.h"

namespace mosaic {

float PUDynamicAttributeFixed::getValue(float) { return _value; }

void PUDynamicAttributeFixed::copyAttributesTo(PUDynamicAttribute* target) {
    if (!target || target->getType() != getType()) return;
    static_cast<PUDynamicAttributeFixed*>(target)->_value = _value;
}

PUDynamicAttribute* PUDynamicAttributeFixed::clone() {
    auto* copy = new (std::nothrow) PUDynamicAttributeFixed();
    if (copy) copyAttributesTo(copy);
    return copy;
}

float PUDynamicAttributeRandom::getValue(float) { return _min + (_max - _min) * PURandom::engine01(); }

void PUDynamicAttributeRandom::copyAttributesTo(PUDynamicAttribute* target) {
    if (!target || target->getType() != getType()) return;
    auto* t = static_cast<PUDynamicAttributeRandom*>(target);
    t->_min = _min;
    t->_max = _max;
}

PUDynamicAttribute* PUDynamicAttributeRandom::clone() {
    auto* copy = new (std::nothrow) PUDynamicAttributeRandom();
    if (copy) copyAttributesTo(copy);
    return copy;
}

void PUDynamicAttributeCurved::addControlPoint(float x, float y) { _controlPoints.emplace_back(x, y); }

void PUDynamicAttributeCurved::prepareCurve() {
    if (_controlPoints.empty()) return;
    std::sort(_controlPoints.begin(), _controlPoints.end(),
              [](const Vec2& a, const Vec2& b) { return a.x < b.x; });
    // The span of x, not its end: points at 2 and 5 give 3. Points that share a single x give 0,
    // which getValue checks before it divides.
    _range = _controlPoints.back().x - _controlPoints.front().x;
    if (_interpolationType == IT_SPLINE) {
        _spline.clear();
        for (const Vec2& p : _controlPoints) _spline.addPoint(Vec3(p.x, p.y, 0.0f));
    }
}

float PUDynamicAttributeCurved::getValue(float x) {
    if (_interpolationType == IT_SPLINE) {
        if (_spline.getNumPoints() == 0) return 0.0f;
        // The spline holds t to [0, 1] itself (NaN as 0).
        return _spline.interpolate(_range != 0.0f ? x / _range : 1.0f).y;
    }
    if (_interpolationType != IT_LINEAR || _controlPoints.empty()) return 0.0f;
    size_t start = _controlPoints.size() - 1;
    // Finds the last point at or before x; past the last point the curve stays at that point's y.
    // With points (0, 0) and (2, 10) and x 0.5, start is 0 and the result is 0 + 10 * 0.5 / 2 =
    // 2.5.
    for (size_t i = 0; i < _controlPoints.size(); ++i) {
        if (_controlPoints[i].x > x) {
            start = i == 0 ? 0 : i - 1;
            break;
        }
    }
    if (start == _controlPoints.size() - 1) return _controlPoints[start].y;
    const Vec2& a = _controlPoints[start];
    const Vec2& b = _controlPoints[start + 1];
    return a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
}

void PUDynamicAttributeCurved::copyAttributesTo(PUDynamicAttribute* target) {
    if (!target || target->getType() != getType()) return;
    auto* t = static_cast<PUDynamicAttributeCurved*>(target);
    // Copying onto itself would append to the very list the loop below is reading.
    if (t == this) return;
    t->_interpolationType = _interpolationType;
    t->_spline.copyFrom(_spline);
    t->_range = _range;
    for (const Vec2& p : _controlPoints) t->_controlPoints.push_back(p);
    t->prepareCurve();
}

PUDynamicAttribute* PUDynamicAttributeCurved::clone() {
    auto* copy = new (std::nothrow) PUDynamicAttributeCurved();
    if (copy) copyAttributesTo(copy);
    return copy;
}

float PUDynamicAttributeOscillate::getValue(float x) {
    // The phase is in radians and the frequency in cycles per unit of x: frequency 0.5 at x 0.5 is
    // a quarter cycle, so with a phase of 0 the sine is 1.
    const double s = std::sin(static_cast<double>(_phase) + static_cast<double>(_frequency * x) * M_PI * 2.0);
    switch (_oscillationType) {
        case OSCT_SINE:
            return static_cast<float>(_base + _amplitude * s);
        case OSCT_SQUARE: {
            float square = static_cast<float>(s);
            if (std::fabs(square) < 0.00001f) square = square > 0.0f ? 1.0f : -1.0f;
            return _base + square * _amplitude;
        }
        default:
            return 0.0f;
    }
}

void PUDynamicAttributeOscillate::copyAttributesTo(PUDynamicAttribute* target) {
    if (!target || target->getType() != getType()) return;
    auto* t = static_cast<PUDynamicAttributeOscillate*>(target);
    t->_oscillationType = _oscillationType;
    t->_frequency = _frequency;
    t->_phase = _phase;
    t->_base = _base;
    t->_amplitude = _amplitude;
}

PUDynamicAttribute* PUDynamicAttributeOscillate::clone() {
    auto* copy = new (std::nothrow) PUDynamicAttributeOscillate();
    if (copy) copyAttributesTo(copy);
    return copy;
}

}  // namespace mosaic
