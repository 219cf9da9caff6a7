/*
 * Stores the keys of one track in two flat arrays and samples them at a given time. Sampling
 * clamps outside the key range, finds the enclosing segment by binary search and then interpolates
 * in the mode passed by the caller. Key times are expected in ascending order, which the search
 * depends on. Instances come from create, which guarantees at least one key, and are reference
 * counted.
 */
#pragma once

#include <cmath>
#include <cstring>
#include <functional>
#include <new>

#include "engine/foundation/Quaternion.h"
#include "engine/foundation/Ref.h"

namespace mosaic {

// The keys of one animation curve, componentSize floats per key, sampled on
// a time scale of fractions of the animation's length.
template <int componentSize>
class AnimationCurve : public Ref {
public:
    enum class EvaluateType { LINEAR = 0, NEAREST = 1, QUAT_SLERP = 2, USER_FUNCTION = 3 };

    // Copies count times and count * componentSize values; null for count < 1.
    static AnimationCurve* create(const float* keytime, const float* value, int count) {
        // At least one key is required because evaluate, getStartTime and getEndTime read the
        // arrays without checking the count.
        if (keytime == nullptr || value == nullptr || count < 1) return nullptr;
        auto* curve = new (std::nothrow) AnimationCurve();
        if (curve == nullptr) return nullptr;
        curve->_keyTimes = new (std::nothrow) float[count];
        curve->_values = new (std::nothrow) float[static_cast<std::size_t>(count) * componentSize];
        if (curve->_keyTimes == nullptr || curve->_values == nullptr) {
            // The destructor frees whichever array was allocated; delete[] on the null one does
            // nothing.
            delete curve;
            return nullptr;
        }
        std::memcpy(curve->_keyTimes, keytime, sizeof(float) * count);
        std::memcpy(curve->_values, value, sizeof(float) * count * componentSize);
        curve->_count = count;
        // The caller receives no reference of its own and must retain the curve to keep it.
        curve->autorelease();
        return curve;
    }

    // Writes componentSize floats to dst. Times at or beyond either end yield the first or last
    // key unchanged, whatever the mode. Between keys at 0 and 0.5, a component going from 10 to 20
    // sampled linearly at 0.25 has t = 0.5 and gives 15.
    void evaluate(float time, float* dst, EvaluateType type) const {
        if (_count == 1 || time <= _keyTimes[0]) {
            std::memcpy(dst, _values, _componentSizeBytes);
            return;
        }
        if (time >= _keyTimes[_count - 1]) {
            std::memcpy(dst, &_values[(_count - 1) * componentSize], _componentSizeBytes);
            return;
        }
        const int index = determineIndex(time);
        // Keys out of order leave no segment: take the first value rather
        // than read outside the arrays.
        if (index < 0 || index + 1 >= _count) {
            std::memcpy(dst, _values, _componentSizeBytes);
            return;
        }
        const float span = _keyTimes[index + 1] - _keyTimes[index];
        // Two neighbouring keys may share a time; t is then 0, which avoids a division by zero and
        // picks the earlier key.
        const float t = span != 0.0f ? (time - _keyTimes[index]) / span : 0.0f;
        const float* from = &_values[index * componentSize];
        const float* to = from + componentSize;
        switch (type) {
            case EvaluateType::LINEAR:
                for (int i = 0; i < componentSize; ++i) dst[i] = from[i] + (to[i] - from[i]) * t;
                break;
            case EvaluateType::NEAREST:
                // Exactly halfway still takes the earlier key, as the comparison is strict.
                std::memcpy(dst, std::fabs(t) > 0.5f ? to : from, _componentSizeBytes);
                break;
            case EvaluateType::QUAT_SLERP: slerpInto(from, to, t, dst); break;
            case EvaluateType::USER_FUNCTION:
                // The function gets the original time, not the segment's t, and has to fill dst
                // itself; with none set, dst keeps its old contents.
                if (_evaluateFunction) _evaluateFunction(time, dst);
                break;
        }
    }

    // The segment [keytime[i], keytime[i + 1]] that holds time, or -1.
    int determineIndex(float time) const {
        // Binary search over segments. With times 0, 0.25, 0.5, 1 and time 0.7, the first mid is
        // 1, whose segment ends at 0.5, so low becomes 2 and mid 2 matches 0.5 to 1. Both ends
        // count as inside, so a time equal to an inner key may give either neighbour;
        // interpolation reaches the same key from both.
        int low = 0;
        int high = _count - 1;
        while (low <= high) {
            const int mid = (low + high) / 2;
            // The last key starts no segment, and reading mid + 1 there would run past the array.
            if (mid + 1 >= _count) return -1;
            if (time >= _keyTimes[mid] && time <= _keyTimes[mid + 1]) return mid;
            if (time < _keyTimes[mid])
                high = mid - 1;
            else
                low = mid + 1;
        }
        return -1;
    }

    void setEvaluateFun(std::function<void(float, float*)> fun) { _evaluateFunction = std::move(fun); }

    float getStartTime() const { return _keyTimes[0]; }
    float getEndTime() const { return _keyTimes[_count - 1]; }
    int getCount() const { return _count; }

    ~AnimationCurve() override {
        delete[] _keyTimes;
        delete[] _values;
    }

protected:
    AnimationCurve() = default;

private:
    static void slerpInto(const float* from, const float* to, float t, float* dst) {
        // Decided at compile time, so the reads of a fourth component are not instantiated for
        // three-component curves, which fall back to linear interpolation.
        if constexpr (componentSize == 4) {
            const Quaternion a(from[0], from[1], from[2], from[3]);
            const Quaternion b(to[0], to[1], to[2], to[3]);
            Quaternion out;
            if (t >= 0.0f)
                Quaternion::slerp(a, b, t, &out);
            else
                Quaternion::slerp(b, a, t, &out);
            dst[0] = out.x;
            dst[1] = out.y;
            dst[2] = out.z;
            dst[3] = out.w;
        } else {
            for (int i = 0; i < componentSize; ++i) dst[i] = from[i] + (to[i] - from[i]) * t;
        }
    }

    float* _values = nullptr;
    float* _keyTimes = nullptr;
    int _count = 0;
    // 12 bytes for three components and 16 for four, with four-byte floats; used for copying whole
    // keys.
    int _componentSizeBytes = componentSize * static_cast<int>(sizeof(float));
    std::function<void(float, float*)> _evaluateFunction;
};

}  // namespace mosaic
