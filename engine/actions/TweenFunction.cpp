/*
 * Turns a progress value into an eased one: tweenTo() picks a curve by its number, and the curves
 * can also be called directly. They are pure functions with no shared state, meant for times from
 * 0 to 1, and they do not clamp their input. Back and elastic curves leave the 0 to 1 range on
 * purpose of their shape, so a result must not be used as a bounded fraction. Most in-out curves
 * double the time and join two half-size curves at 0.5.
 */
#include "engine/actions/TweenFunction.h"

#include <cmath>

namespace mosaic {
namespace easing {

namespace {

constexpr float tweenPi = 3.1415927f;
constexpr float tweenPiHalf = 1.5707964f;
constexpr float tweenDefaultPeriod = 0.3f;
// Sets the depth of the back curves: with this value backEaseIn dips to about -0.1 near t = 0.42.
constexpr float tweenBackOvershoot = 1.70158f;
// The in-out curve halves its result, so the larger factor is needed to keep the dip at about
// -0.1.
constexpr float tweenBackOvershootInOut = 1.70158f * 1.525f;

}  // namespace

float tweenTo(float time, TweenType type, const float* params, int paramCount) {
    // Guards the read of params[0]: a null pointer or a count of 0 gives the elastic curves the
    // default period.
    const bool hasParams = params != nullptr && paramCount > 0;
    switch (type) {
        case CUSTOM:
            // Too few values to hold four control points: no curve to follow.
            if (params != nullptr && paramCount < CUSTOM_EASE_PARAM_COUNT) return time;
            // Null params get past the count test and are met by customEase, which returns time,
            // so they end up linear too.
            return customEase(time, params);
        case LINEAR:
            return linear(time);
        case SINE_IN:
            return sineEaseIn(time);
        case SINE_OUT:
            return sineEaseOut(time);
        case SINE_IN_OUT:
            return sineEaseInOut(time);
        case QUAD_IN:
            return quadEaseIn(time);
        case QUAD_OUT:
            return quadEaseOut(time);
        case QUAD_IN_OUT:
            return quadEaseInOut(time);
        case CUBIC_IN:
            return cubicEaseIn(time);
        case CUBIC_OUT:
            return cubicEaseOut(time);
        case CUBIC_IN_OUT:
            return cubicEaseInOut(time);
        case QUART_IN:
            return quartEaseIn(time);
        case QUART_OUT:
            return quartEaseOut(time);
        case QUART_IN_OUT:
            return quartEaseInOut(time);
        case QUINT_IN:
            return quintEaseIn(time);
        case QUINT_OUT:
            return quintEaseOut(time);
        case QUINT_IN_OUT:
            return quintEaseInOut(time);
        case EXPO_IN:
            return expoEaseIn(time);
        case EXPO_OUT:
            return expoEaseOut(time);
        case EXPO_IN_OUT:
            return expoEaseInOut(time);
        case CIRC_IN:
            return circEaseIn(time);
        case CIRC_OUT:
            return circEaseOut(time);
        case CIRC_IN_OUT:
            return circEaseInOut(time);
        case ELASTIC_IN:
            return elasticEaseIn(time, hasParams ? params[0] : tweenDefaultPeriod);
        case ELASTIC_OUT:
            return elasticEaseOut(time, hasParams ? params[0] : tweenDefaultPeriod);
        case ELASTIC_IN_OUT:
            return elasticEaseInOut(time, hasParams ? params[0] : tweenDefaultPeriod);
        case BACK_IN:
            return backEaseIn(time);
        case BACK_OUT:
            return backEaseOut(time);
        case BACK_IN_OUT:
            return backEaseInOut(time);
        case BOUNCE_IN:
            return bounceEaseIn(time);
        case BOUNCE_OUT:
            return bounceEaseOut(time);
        case BOUNCE_IN_OUT:
            return bounceEaseInOut(time);
        default:
            return sineEaseInOut(time);
    }
}

float tweenTo(float time, TweenType type, const float* params) {
    // The array's length is unknown here, so any non-null pointer counts as eight values. CUSTOM
    // reads up to index 7, while the elastic curves read only index 0.
    return tweenTo(time, type, params, params ? CUSTOM_EASE_PARAM_COUNT : 0);
}

float linear(float time) { return time; }

float sineEaseIn(float time) { return 1.0f - std::cos(time * tweenPiHalf); }

float sineEaseOut(float time) { return std::sin(time * tweenPiHalf); }

float sineEaseInOut(float time) { return -0.5f * (std::cos(tweenPi * time) - 1.0f); }

float quadEaseIn(float time) { return time * time; }

float quadEaseOut(float time) { return -1.0f * time * (time - 2.0f); }

float quadEaseInOut(float time) {
    time = time * 2.0f;
    if (time < 1.0f) return 0.5f * time * time;
    // The second half is the first one turned upside down: t = 0.75 doubles to 1.5, becomes 0.5
    // here and gives -0.5 * (0.5 * -1.5 - 1) = 0.875.
    --time;
    return -0.5f * (time * (time - 2.0f) - 1.0f);
}

float cubicEaseIn(float time) { return time * time * time; }

float cubicEaseOut(float time) {
    // Moves the time to -1..0, where the cube climbs to 0, and the added 1 lifts it to end at 1: t
    // = 0.5 gives -0.125 + 1 = 0.875.
    time -= 1.0f;
    return time * time * time + 1.0f;
}

float cubicEaseInOut(float time) {
    time = time * 2.0f;
    if (time < 1.0f) return 0.5f * time * time * time;
    time -= 2.0f;
    return 0.5f * (time * time * time + 2.0f);
}

float quartEaseIn(float time) { return time * time * time * time; }

float quartEaseOut(float time) {
    time -= 1.0f;
    // An even power loses the sign of the shifted time, so the curve is negated here, unlike in
    // the cubic: t = 0.5 gives -(0.0625 - 1) = 0.9375.
    return -(time * time * time * time - 1.0f);
}

float quartEaseInOut(float time) {
    time = time * 2.0f;
    if (time < 1.0f) return 0.5f * time * time * time * time;
    time -= 2.0f;
    return -0.5f * (time * time * time * time - 2.0f);
}

float quintEaseIn(float time) { return time * time * time * time * time; }

float quintEaseOut(float time) {
    time -= 1.0f;
    return time * time * time * time * time + 1.0f;
}

float quintEaseInOut(float time) {
    time = time * 2.0f;
    if (time < 1.0f) return 0.5f * time * time * time * time * time;
    time -= 2.0f;
    return 0.5f * (time * time * time * time * time + 2.0f);
}

// At 0 the power is still 2^-10, about 0.00098, so 0 is returned directly; the 0.001 brings values
// just after it down close to 0.
float expoEaseIn(float time) { return time == 0.0f ? 0.0f : std::exp2(10.0f * (time - 1.0f)) - 0.001f; }

// Without the test the end would be 1 - 2^-10, about 0.999, and not exactly 1.
float expoEaseOut(float time) { return time == 1.0f ? 1.0f : 1.0f - std::exp2(-10.0f * time); }

float expoEaseInOut(float time) {
    time = time * 2.0f;
    if (time < 1.0f) return 0.5f * std::exp2(10.0f * (time - 1.0f));
    return 0.5f * (2.0f - std::exp2(-10.0f * (time - 1.0f)));
}

float circEaseIn(float time) {
    // Follows a quarter circle: t = 0.6 gives 1 - 0.8 = 0.2. A time beyond 1 makes this negative,
    // and the square root then yields NaN.
    const float inner = 1.0f - time * time;
    const float shifted = static_cast<float>(std::sqrt(static_cast<double>(inner)) - 1.0);
    return -shifted;
}

float circEaseOut(float time) {
    time = time - 1.0f;
    return std::sqrt(1.0f - time * time);
}

float circEaseInOut(float time) {
    time = time * 2.0f;
    if (time < 1.0f) {
        const float inner = 1.0f - time * time;
        return static_cast<float>(-0.5 * (std::sqrt(static_cast<double>(inner)) - 1.0));
    }
    time -= 2.0f;
    const float inner = 1.0f - time * time;
    return static_cast<float>(0.5 * (std::sqrt(static_cast<double>(inner)) + 1.0));
}

float elasticEaseIn(float time, float period) {
    // The wave is not exactly 0 at the start (about -0.0005 with the default period), so both ends
    // are returned as they are.
    if (time == 0.0f || time == 1.0f) return time;
    // The curve divides by the period; an unset period means the default.
    if (period == 0.0f) period = tweenDefaultPeriod;
    // A quarter period of shift puts the sine at its extreme when t reaches 1, so the curve
    // arrives at 1 there.
    const float s = period / 4.0f;
    time = time - 1.0f;
    return -std::exp2(10.0f * time) * std::sin((time - s) * tweenPi * 2.0f / period);
}

float elasticEaseOut(float time, float period) {
    if (time == 0.0f || time == 1.0f) return time;
    if (period == 0.0f) period = tweenDefaultPeriod;
    const float s = period / 4.0f;
    return std::exp2(-10.0f * time) * std::sin((time - s) * tweenPi * 2.0f / period) + 1.0f;
}

float elasticEaseInOut(float time, float period) {
    if (time == 0.0f || time == 1.0f) return time;
    // tweenTo passes 0.3 when it has no params, so this 0.45 applies only when a period of 0 is
    // given explicitly.
    if (period == 0.0f) period = tweenDefaultPeriod * 1.5f;
    const float s = period / 4.0f;
    // Maps the time to -1..1: the swing grows up to the middle and dies away after it, and the
    // halves meet at 0.5.
    time = time * 2.0f - 1.0f;
    if (time < 0.0f) return -0.5f * std::exp2(10.0f * time) * std::sin((time - s) * tweenPi * 2.0f / period);
    return std::exp2(-10.0f * time) * std::sin((time - s) * tweenPi * 2.0f / period) * 0.5f + 1.0f;
}

float backEaseIn(float time) {
    return time * time * ((tweenBackOvershoot + 1.0f) * time - tweenBackOvershoot);
}

float backEaseOut(float time) {
    // Mirrors backEaseIn, so the curve rises to about 1.1 near t = 0.58 and then settles at 1.
    time = time - 1.0f;
    return time * time * ((tweenBackOvershoot + 1.0f) * time + tweenBackOvershoot) + 1.0f;
}

float backEaseInOut(float time) {
    time = time * 2.0f;
    if (time < 1.0f) return (time * time * ((tweenBackOvershootInOut + 1.0f) * time - tweenBackOvershootInOut)) / 2.0f;
    time = time - 2.0f;
    return (time * time * ((tweenBackOvershootInOut + 1.0f) * time + tweenBackOvershootInOut)) / 2.0f + 1.0f;
}

// Four parabolas of equal steepness, each meeting the next at 1; the added constants are the low
// points of the rebounds. For t = 0.5 the second piece applies: 7.5625 * 0.04545^2 + 0.75 is about
// 0.766.
float bounceTime(float time) {
    if (static_cast<double>(time) < 1.0 / 2.75) return 7.5625f * time * time;
    if (static_cast<double>(time) < 2.0 / 2.75) {
        time -= 1.5f / 2.75f;
        return 7.5625f * time * time + 0.75f;
    }
    if (static_cast<double>(time) < 2.5 / 2.75) {
        time -= 2.25f / 2.75f;
        return 7.5625f * time * time + 0.9375f;
    }
    time -= 2.625f / 2.75f;
    return 7.5625f * time * time + 0.984375f;
}

float bounceEaseIn(float time) { return 1.0f - bounceTime(1.0f - time); }

float bounceEaseOut(float time) { return bounceTime(time); }

float bounceEaseInOut(float time) {
    if (time < 0.5f) {
        time = time * 2.0f;
        // The first half is the mirrored bounce at half size: t = 0.25 gives (1 - 0.766) * 0.5,
        // about 0.117.
        return (1.0f - bounceTime(1.0f - time)) * 0.5f;
    }
    return bounceTime(time * 2.0f - 1.0f) * 0.5f + 0.5f;
}

float easeIn(float time, float rate) { return std::pow(time, rate); }

float easeOut(float time, float rate) { return std::pow(time, 1.0f / rate); }

float easeInOut(float time, float rate) {
    time *= 2.0f;
    if (time < 1.0f) return 0.5f * std::pow(time, rate);
    // Mirrors the first half, so the two meet at 0.5: t = 0.75 with rate 2 gives 1 - 0.5 * 0.25 =
    // 0.875.
    return 1.0f - 0.5f * std::pow(2.0f - time, rate);
}

float customEase(float time, const float* easingParam) {
    if (!easingParam) return time;
    const float tt = 1.0f - time;
    // The time is used directly as the curve parameter and the x values are not consulted. With y
    // values 0, 0, 1, 1, t = 0.25 gives 0.1406 + 0.0156 = 0.15625.
    return easingParam[1] * tt * tt * tt + 3.0f * easingParam[3] * time * tt * tt +
           3.0f * easingParam[5] * time * time * tt + easingParam[7] * time * time * time;
}

float bezierAt(float a, float b, float c, float d, float t) {
    return std::pow(1.0f - t, 3.0f) * a + 3.0f * t * (1.0f - t) * (1.0f - t) * b + 3.0f * t * t * (1.0f - t) * c +
           std::pow(t, 3.0f) * d;
}

}  // namespace easing
}  // namespace mosaic
