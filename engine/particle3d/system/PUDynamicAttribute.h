#pragma once

#include <initializer_list>
#include <vector>

#include "engine/foundation/Ref.h"
#include "engine/foundation/Vec2.h"
#include "engine/particle3d/system/PUCosts.h"
#include "engine/particle3d/system/PUSimpleSpline.h"

namespace mosaic {

// A value that depends on an input x (a time or a life fraction): fixed,
// random between bounds, curved through control points, or oscillating.
// Owners hold attributes by plain pointer and delete the one they replace.
class PUDynamicAttribute : public Ref {
public:
    enum DynamicAttributeType { DAT_FIXED = 0, DAT_RANDOM = 1, DAT_CURVED = 2, DAT_OSCILLATE = 3 };

    ~PUDynamicAttribute() override = default;

    virtual float getValue(float x = 0.0f) = 0;
    // Does nothing for a null target or a target of another kind.
    virtual void copyAttributesTo(PUDynamicAttribute* target) = 0;
    // A new attribute of the same kind and values, owned by the caller.
    virtual PUDynamicAttribute* clone() = 0;
    // The bytes a clone holds (its allocation and what it owns).
    virtual size_t footprint() const { return PUCosts::kDynamicAttribute; }
    static size_t footprintOf(const PUDynamicAttribute* attribute) {
        return attribute ? attribute->footprint() : 0;
    }
    // The bytes of all the attributes given (null ones hold none).
    static size_t footprintOf(std::initializer_list<const PUDynamicAttribute*> attributes) {
        size_t bytes = 0;
        for (const PUDynamicAttribute* attribute : attributes) bytes += footprintOf(attribute);
        return bytes;
    }

    int getType() const { return _type; }

protected:
    explicit PUDynamicAttribute(int type) : _type(type) {}

private:
    int _type;
};

class PUDynamicAttributeFixed : public PUDynamicAttribute {
public:
    PUDynamicAttributeFixed() : PUDynamicAttribute(DAT_FIXED) {}
    explicit PUDynamicAttributeFixed(float value) : PUDynamicAttribute(DAT_FIXED), _value(value) {}

    float getValue(float x = 0.0f) override;
    virtual void setValue(float value) { _value = value; }
    void copyAttributesTo(PUDynamicAttribute* target) override;
    PUDynamicAttribute* clone() override;

private:
    float _value = 0.0f;
};

class PUDynamicAttributeRandom : public PUDynamicAttribute {
public:
    PUDynamicAttributeRandom() : PUDynamicAttribute(DAT_RANDOM) {}

    // min + (max - min) × u, u a Mersenne Twister draw scaled by 2^-32; x is ignored.
    float getValue(float x = 0.0f) override;
    void setMin(float min) { _min = min; }
    float getMin() const { return _min; }
    void setMax(float max) { _max = max; }
    float getMax() const { return _max; }
    void copyAttributesTo(PUDynamicAttribute* target) override;
    PUDynamicAttribute* clone() override;

private:
    float _min = 0.0f;
    float _max = 0.0f;
};

class PUDynamicAttributeCurved : public PUDynamicAttribute {
public:
    enum InterpolationType { IT_LINEAR = 0, IT_SPLINE = 1 };

    PUDynamicAttributeCurved() : PUDynamicAttribute(DAT_CURVED) {}
    explicit PUDynamicAttributeCurved(int interpolationType)
        : PUDynamicAttribute(DAT_CURVED), _interpolationType(interpolationType) {}

    float getValue(float x = 0.0f) override;
    virtual void addControlPoint(float x, float y);
    // Sorts the control points by x and rebuilds the range and the spline.
    void prepareCurve();
    void setInterpolationType(int type) { _interpolationType = type; }
    int getInterpolationType() const { return _interpolationType; }
    const std::vector<Vec2>& getControlPoints() const { return _controlPoints; }
    void copyAttributesTo(PUDynamicAttribute* target) override;
    PUDynamicAttribute* clone() override;
    // Each control point is held twice more by the spline (point and tangent).
    size_t footprint() const override {
        const size_t perPoint = sizeof(Vec2) + 2 * sizeof(Vec3);
        return PUCosts::kCurvedAttribute + _controlPoints.size() * perPoint;
    }

private:
    float _range = 0.0f;
    PUSimpleSpline _spline;
    int _interpolationType = IT_LINEAR;
    std::vector<Vec2> _controlPoints;
};

class PUDynamicAttributeOscillate : public PUDynamicAttribute {
public:
    enum OscillationType { OSCT_SINE = 0, OSCT_SQUARE = 1 };

    PUDynamicAttributeOscillate() : PUDynamicAttribute(DAT_OSCILLATE) {}

    float getValue(float x = 0.0f) override;
    void setOscillationType(int type) { _oscillationType = type; }
    int getOscillationType() const { return _oscillationType; }
    void setFrequency(float v) { _frequency = v; }
    float getFrequency() const { return _frequency; }
    void setPhase(float v) { _phase = v; }
    float getPhase() const { return _phase; }
    void setBase(float v) { _base = v; }
    float getBase() const { return _base; }
    void setAmplitude(float v) { _amplitude = v; }
    float getAmplitude() const { return _amplitude; }
    void copyAttributesTo(PUDynamicAttribute* target) override;
    PUDynamicAttribute* clone() override;

private:
    int _oscillationType = OSCT_SINE;
    float _frequency = 1.0f;
    float _phase = 0.0f;
    float _base = 0.0f;
    float _amplitude = 1.0f;
};

// Evaluates an optional attribute with a fallback.
class PUDynamicAttributeHelper {
public:
    float evaluate(PUDynamicAttribute* attribute, float x, float fallback) const {
        return attribute ? attribute->getValue(x) : fallback;
    }
};

// Replaces an owned attribute, deleting the one held before.
inline void replaceDynamicAttribute(PUDynamicAttribute*& slot, PUDynamicAttribute* value) {
    if (slot == value) return;
    if (slot) slot->release();
    slot = value;
}

}  // namespace mosaic
