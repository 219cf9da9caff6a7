#pragma once

namespace mosaic {
namespace easing {

// The easing numbers stored in timeline and armature data.
enum TweenType : int {
    CUSTOM = -1,
    LINEAR = 0,
    SINE_IN,
    SINE_OUT,
    SINE_IN_OUT,
    QUAD_IN,
    QUAD_OUT,
    QUAD_IN_OUT,
    CUBIC_IN,
    CUBIC_OUT,
    CUBIC_IN_OUT,
    QUART_IN,
    QUART_OUT,
    QUART_IN_OUT,
    QUINT_IN,
    QUINT_OUT,
    QUINT_IN_OUT,
    EXPO_IN,
    EXPO_OUT,
    EXPO_IN_OUT,
    CIRC_IN,
    CIRC_OUT,
    CIRC_IN_OUT,
    ELASTIC_IN,
    ELASTIC_OUT,
    ELASTIC_IN_OUT,
    BACK_IN,
    BACK_OUT,
    BACK_IN_OUT,
    BOUNCE_IN,
    BOUNCE_OUT,
    BOUNCE_IN_OUT,
};

// The number of easing parameters a CUSTOM curve reads: four (x, y) control
// points, of which only the y values matter.
constexpr int CUSTOM_EASE_PARAM_COUNT = 8;

// The eased progress of the curve `type` selects; numbers outside -1..30
// ease as SINE_IN_OUT. `params` holds `paramCount` floats (or is null): the
// period at [0] for the elastic curves, eight values for CUSTOM. A CUSTOM
// curve with fewer than eight values is linear.
float tweenTo(float time, TweenType type, const float* params, int paramCount);
// As above for callers that pass eight values for CUSTOM (or null).
float tweenTo(float time, TweenType type, const float* params);

float linear(float time);

float sineEaseIn(float time);
float sineEaseOut(float time);
float sineEaseInOut(float time);

float quadEaseIn(float time);
float quadEaseOut(float time);
float quadEaseInOut(float time);

float cubicEaseIn(float time);
float cubicEaseOut(float time);
float cubicEaseInOut(float time);

float quartEaseIn(float time);
float quartEaseOut(float time);
float quartEaseInOut(float time);

float quintEaseIn(float time);
float quintEaseOut(float time);
float quintEaseInOut(float time);

float expoEaseIn(float time);
float expoEaseOut(float time);
float expoEaseInOut(float time);

float circEaseIn(float time);
float circEaseOut(float time);
float circEaseInOut(float time);

// A period of 0 is taken as the default 0.3 by the in and out curves; the
// in-out curve substitutes 0.45.
float elasticEaseIn(float time, float period);
float elasticEaseOut(float time, float period);
float elasticEaseInOut(float time, float period);

float backEaseIn(float time);
float backEaseOut(float time);
float backEaseInOut(float time);

float bounceTime(float time);
float bounceEaseIn(float time);
float bounceEaseOut(float time);
float bounceEaseInOut(float time);

// Rate curves of the rate eases; a rate of 0 makes easeOut hold at 0 until
// the end (t^infinity), and leaves t = 1 at 1.
float easeIn(float time, float rate);
float easeOut(float time, float rate);
float easeInOut(float time, float rate);

// The cubic of the four y values params[1], [3], [5], [7]; null params give
// t unchanged.
float customEase(float time, const float* easingParam);

// The cubic Bezier polynomial of four scalar control values.
float bezierAt(float a, float b, float c, float d, float t);

}  // namespace easing
}  // namespace mosaic
