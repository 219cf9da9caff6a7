// The easing curves against an independent reference: a python3 script
// written from the textbook (Penner) forms of each curve, evaluated in double
// precision at test time, plus the engine's own pinned values for the
// variants that differ from the textbook (expo offset, elastic phase).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/actions/TweenFunction.h"
#include "support/PythonTool.h"

namespace mosaic {
namespace tween_function_test {

namespace e = mosaic::easing;

// Prints one line per curve and sample, "name t value": 33 curves at 11 points make 363 lines.
// Nine digits for t are enough to restore a float exactly. The samples include both ends, the
// middle where the in-out curves switch halves, and the first two bounce joins. inout squeezes an
// in curve into the first half and mirrors it in the second: for quad, t = 0.25 gives 0.5 squared
// over 2 = 0.125, and t = 0.75 gives 1 - 0.125 = 0.875. The max in circEaseInOut keeps rounding
// from handing the square root a negative number.
const char* kTweenReferenceScript = R"PY(
import math
c1 = 1.70158
c2 = c1 * 1.525
c3 = c1 + 1
def bounce_out(t):
    n1, d1 = 7.5625, 2.75
    if t < 1 / d1: return n1 * t * t
    if t < 2 / d1:
        t -= 1.5 / d1; return n1 * t * t + 0.75
    if t < 2.5 / d1:
        t -= 2.25 / d1; return n1 * t * t + 0.9375
    t -= 2.625 / d1; return n1 * t * t + 0.984375
def inout(t, f_in):
    # the symmetric in-out built from an in curve
    return f_in(2 * t) / 2 if t < 0.5 else 1 - f_in(2 - 2 * t) / 2
def elastic_in(t, p):
    if t in (0, 1): return t
    return -(2 ** (10 * (t - 1))) * math.sin((t - 1 - p / 4) * 2 * math.pi / p)
def elastic_out(t, p):
    if t in (0, 1): return t
    return 2 ** (-10 * t) * math.sin((t - p / 4) * 2 * math.pi / p) + 1
def elastic_inout(t, p):
    if t in (0, 1): return t
    u = 2 * t - 1
    s = math.sin((u - p / 4) * 2 * math.pi / p)
    return -0.5 * 2 ** (10 * u) * s if u < 0 else 0.5 * 2 ** (-10 * u) * s + 1
curves = {
  'sineEaseIn': lambda t: 1 - math.cos(t * math.pi / 2),
  'sineEaseOut': lambda t: math.sin(t * math.pi / 2),
  'sineEaseInOut': lambda t: -(math.cos(math.pi * t) - 1) / 2,
  'quadEaseIn': lambda t: t ** 2,
  'quadEaseOut': lambda t: 1 - (1 - t) ** 2,
  'quadEaseInOut': lambda t: inout(t, lambda u: u ** 2),
  'cubicEaseIn': lambda t: t ** 3,
  'cubicEaseOut': lambda t: 1 - (1 - t) ** 3,
  'cubicEaseInOut': lambda t: inout(t, lambda u: u ** 3),
  'quartEaseIn': lambda t: t ** 4,
  'quartEaseOut': lambda t: 1 - (1 - t) ** 4,
  'quartEaseInOut': lambda t: inout(t, lambda u: u ** 4),
  'quintEaseIn': lambda t: t ** 5,
  'quintEaseOut': lambda t: 1 - (1 - t) ** 5,
  'quintEaseInOut': lambda t: inout(t, lambda u: u ** 5),
  'circEaseIn': lambda t: 1 - math.sqrt(1 - t * t),
  'circEaseOut': lambda t: math.sqrt(1 - (t - 1) ** 2),
  'circEaseInOut': lambda t: inout(t, lambda u: 1 - math.sqrt(max(0.0, 1 - u * u))),
  'backEaseIn': lambda t: c3 * t ** 3 - c1 * t ** 2,
  'backEaseOut': lambda t: 1 + c3 * (t - 1) ** 3 + c1 * (t - 1) ** 2,
  'backEaseInOut': lambda t: inout(t, lambda u: u * u * ((c2 + 1) * u - c2)),
  'bounceEaseIn': lambda t: 1 - bounce_out(1 - t),
  'bounceEaseOut': bounce_out,
  'bounceEaseInOut': lambda t: (1 - bounce_out(1 - 2 * t)) / 2 if t < 0.5 else (1 + bounce_out(2 * t - 1)) / 2,
  'expoEaseIn': lambda t: 0.0 if t == 0 else 2 ** (10 * (t - 1)) - 0.001,
  'expoEaseOut': lambda t: 1.0 if t == 1 else 1 - 2 ** (-10 * t),
  'expoEaseInOut': lambda t: 0.5 * 2 ** (10 * (2 * t - 1)) if t < 0.5 else 0.5 * (2 - 2 ** (-10 * (2 * t - 1))),
  'elasticEaseIn': lambda t: elastic_in(t, 0.3),
  'elasticEaseOut': lambda t: elastic_out(t, 0.3),
  'elasticEaseInOut': lambda t: elastic_inout(t, 0.3),
  'easeIn2': lambda t: t ** 2,
  'easeOut2': lambda t: t ** 0.5,
  'easeInOut3': lambda t: 0.5 * (2 * t) ** 3 if t < 0.5 else 1 - 0.5 * (2 - 2 * t) ** 3,
}
ts = [0, 0.1, 0.25, 0.3, 1 / 2.75, 0.5, 0.6, 2 / 2.75, 0.75, 0.9, 1]
for name, f in sorted(curves.items()):
    for t in ts:
        print('%s %.9g %.12g' % (name, t, f(t)))
)PY";

using TweenCurve = float (*)(float);

const std::map<std::string, TweenCurve>& tweenCurvesByName() {
    static const std::map<std::string, TweenCurve> curves = {
        {"sineEaseIn", e::sineEaseIn},         {"sineEaseOut", e::sineEaseOut},
        {"sineEaseInOut", e::sineEaseInOut},   {"quadEaseIn", e::quadEaseIn},
        {"quadEaseOut", e::quadEaseOut},       {"quadEaseInOut", e::quadEaseInOut},
        {"cubicEaseIn", e::cubicEaseIn},       {"cubicEaseOut", e::cubicEaseOut},
        {"cubicEaseInOut", e::cubicEaseInOut}, {"quartEaseIn", e::quartEaseIn},
        {"quartEaseOut", e::quartEaseOut},     {"quartEaseInOut", e::quartEaseInOut},
        {"quintEaseIn", e::quintEaseIn},       {"quintEaseOut", e::quintEaseOut},
        {"quintEaseInOut", e::quintEaseInOut}, {"circEaseIn", e::circEaseIn},
        {"circEaseOut", e::circEaseOut},       {"circEaseInOut", e::circEaseInOut},
        {"backEaseIn", e::backEaseIn},         {"backEaseOut", e::backEaseOut},
        {"backEaseInOut", e::backEaseInOut},   {"bounceEaseIn", e::bounceEaseIn},
        {"bounceEaseOut", e::bounceEaseOut},   {"bounceEaseInOut", e::bounceEaseInOut},
        {"expoEaseIn", e::expoEaseIn},         {"expoEaseOut", e::expoEaseOut},
        {"expoEaseInOut", e::expoEaseInOut},
        {"elasticEaseIn", [](float t) { return e::elasticEaseIn(t, 0.3f); }},
        {"elasticEaseOut", [](float t) { return e::elasticEaseOut(t, 0.3f); }},
        {"elasticEaseInOut", [](float t) { return e::elasticEaseInOut(t, 0.3f); }},
        {"easeIn2", [](float t) { return e::easeIn(t, 2.0f); }},
        {"easeOut2", [](float t) { return e::easeOut(t, 2.0f); }},
        {"easeInOut3", [](float t) { return e::easeInOut(t, 3.0f); }},
    };
    return curves;
}

// t is rounded to float for the engine call, while expected was worked out in Python from the
// unrounded double. The comparison therefore needs a tolerance.
struct TweenReferencePoint {
    std::string name;
    float t;
    double expected;
};

// Writes the script to the test's temporary directory, runs it and parses its standard output.
// Failure is reported by what is missing: a pipe that does not open gives an empty vector, and a
// script that breaks off gives a short one, which the caller's size check turns into a test
// failure.
std::vector<TweenReferencePoint> runTweenReference() {
    const std::string script = std::string(MOSAIC_TEST_TMP_DIR) + "/tween_reference.py";
    {
        // The inner block closes the stream, and so flushes the file, before Python is started on
        // it.
        std::ofstream out(script);
        out << kTweenReferenceScript;
    }
    std::vector<TweenReferencePoint> points;
    // The single quotes keep a path with spaces together as one shell argument.
    FILE* pipe = popen((test_python::shell() + " '" + script + "'").c_str(), "r");
    if (!pipe) return points;
    char line[256];
    // A line holds one short name and two numbers, far below the buffer's 255 usable characters,
    // so one fgets call takes a whole line.
    while (std::fgets(line, sizeof(line), pipe)) {
        std::istringstream in(line);
        TweenReferencePoint p;
        double t = 0;
        // A line that does not yield a name and two numbers is dropped, which also shows up as a
        // wrong count in the caller.
        if (in >> p.name >> t >> p.expected) {
            p.t = static_cast<float>(t);
            points.push_back(p);
        }
    }
    pclose(pipe);
    return points;
}

TEST(TweenFunctionReference, EveryCurveMatchesTheIndependentReference) {
    const std::vector<TweenReferencePoint> points = runTweenReference();
    const auto& curves = tweenCurvesByName();
    // Every curve at every sample point, or the reference did not run.
    ASSERT_EQ(points.size(), curves.size() * 11);
    for (const TweenReferencePoint& p : points) {
        auto it = curves.find(p.name);
        // The count alone would not notice a name spelled differently on the two sides. The
        // assertion stops the test there, before the end iterator is dereferenced.
        ASSERT_NE(it, curves.end()) << p.name;
        // The tolerance covers the rounding of t and the engine's float results. A bounce join
        // that rounds to the other side does no harm, because both pieces meet there: at 1/2.75
        // the first gives 1, and the second gives 0.25 + 0.75 = 1.
        EXPECT_NEAR(it->second(p.t), p.expected, 2e-5) << p.name << " at t = " << p.t;
    }
}

// value is the engine's result, already computed when the parameter list is built, so the test
// body merely compares. A tolerance of 0 demands the exact value.
struct TweenPinnedCase {
    const char* name;
    float value;
    double expected;
    double tolerance;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// struct. Without it a failing case would be shown as raw bytes.
void PrintTo(const TweenPinnedCase& c, std::ostream* os) { *os << c.name; }

class TweenFunctionPinned : public ::testing::TestWithParam<TweenPinnedCase> {};

TEST_P(TweenFunctionPinned, GivesTheEngineValue) {
    const TweenPinnedCase& c = GetParam();
    EXPECT_NEAR(c.value, c.expected, c.tolerance) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Values, TweenFunctionPinned,
    mosaic_params::Values(TweenPinnedCase{"elasticEaseOut(0.5, 0.3)", e::elasticEaseOut(0.5f, 0.3f), 1.015625, 1e-6},
                      TweenPinnedCase{"elasticEaseIn(0.5, 0.3)", e::elasticEaseIn(0.5f, 0.3f), -0.015625, 1e-6},
                      TweenPinnedCase{"bounceTime(0.5)", e::bounceTime(0.5f), 0.765625, 1e-6},
                      TweenPinnedCase{"bounceTime(0.75)", e::bounceTime(0.75f), 0.972656, 1e-6},
                      TweenPinnedCase{"backEaseOut(0.5)", e::backEaseOut(0.5f), 1.087698, 1e-6},
                      TweenPinnedCase{"backEaseIn(0.5)", e::backEaseIn(0.5f), -0.087698, 1e-6},
                      TweenPinnedCase{"backEaseInOut(0.5)", e::backEaseInOut(0.5f), 0.5, 1e-6},
                      TweenPinnedCase{"expoEaseIn(0.5)", e::expoEaseIn(0.5f), 0.03025, 1e-7},
                      TweenPinnedCase{"expoEaseIn(1)", e::expoEaseIn(1.0f), 0.999, 1e-7},
                      TweenPinnedCase{"expoEaseIn(0)", e::expoEaseIn(0.0f), 0.0, 0.0},
                      TweenPinnedCase{"expoEaseIn(1e-6)", e::expoEaseIn(1e-6f), -0.0000234, 1e-6},
                      TweenPinnedCase{"expoEaseOut(1)", e::expoEaseOut(1.0f), 1.0, 0.0},
                      TweenPinnedCase{"expoEaseInOut(0)", e::expoEaseInOut(0.0f), 0.00048828125, 0.0},
                      TweenPinnedCase{"expoEaseInOut(1)", e::expoEaseInOut(1.0f), 0.99951171875, 0.0},
                      TweenPinnedCase{"expoEaseInOut(0.5)", e::expoEaseInOut(0.5f), 0.5, 0.0},
                      TweenPinnedCase{"sineEaseIn(0.5)", e::sineEaseIn(0.5f), 0.292893, 1e-6},
                      TweenPinnedCase{"bounceEaseInOut(0.5)", e::bounceEaseInOut(0.5f), 0.5, 1e-6},
                      TweenPinnedCase{"bounceTime(1/2.75)", e::bounceTime(1.0f / 2.75f), 1.0, 1e-5},
                      TweenPinnedCase{"bounceTime(2/2.75)", e::bounceTime(2.0f / 2.75f), 1.0, 1e-5},
                      TweenPinnedCase{"bounceTime(2.5/2.75)", e::bounceTime(2.5f / 2.75f), 1.0, 1e-5},
                      TweenPinnedCase{"bounceTime(1)", e::bounceTime(1.0f), 1.0, 1e-6},
                      TweenPinnedCase{"elasticEaseIn(0, 0.3)", e::elasticEaseIn(0.0f, 0.3f), 0.0, 0.0},
                      TweenPinnedCase{"elasticEaseInOut(1, 0.3)", e::elasticEaseInOut(1.0f, 0.3f), 1.0, 0.0},
                      TweenPinnedCase{"bezierAt(0,0,1,1, 0.25)", e::bezierAt(0, 0, 1, 1, 0.25f), 0.15625, 1e-7},
                      TweenPinnedCase{"easeIn(0.3, 1)", e::easeIn(0.3f, 1.0f), 0.3, 1e-7},
                      TweenPinnedCase{"easeOut(0.3, 1)", e::easeOut(0.3f, 1.0f), 0.3, 1e-7},
                      TweenPinnedCase{"easeInOut(0.3, 1)", e::easeInOut(0.3f, 1.0f), 0.3, 1e-7}));

TEST(TweenFunctionElastic, InOutTakesPointFourFiveForAZeroPeriodOnly) {
    for (float t : {0.1f, 0.3f, 0.6f, 0.9f}) {
        // EXPECT_EQ on floats is exact, so the period has to be the very same float. The literal
        // 0.45f is the next float below and would be a different period.
        EXPECT_EQ(e::elasticEaseInOut(t, 0.0f), e::elasticEaseInOut(t, 0.45000002f)) << t;
        // A period that is not zero is used as given; 0.3 must not be replaced as well.
        EXPECT_NE(e::elasticEaseInOut(t, 0.3f), e::elasticEaseInOut(t, 0.45000002f)) << t;
    }
    // The substitute is the single-precision product, one ulp above 0.45f's neighbour.
    EXPECT_EQ(0.3f * 1.5f, 0.45000002f);
}

// Unlike the in-out curve, which replaces a zero period by about 0.45, these two fall back to 0.3.
TEST(TweenFunctionElastic, ZeroPeriodOfInAndOutIsTheDefault) {
    for (float t : {0.2f, 0.5f, 0.8f}) {
        // A zero period used as it stands would be a divisor, and the sine of the resulting
        // infinity is NaN.
        EXPECT_TRUE(std::isfinite(e::elasticEaseIn(t, 0.0f))) << t;
        EXPECT_EQ(e::elasticEaseIn(t, 0.0f), e::elasticEaseIn(t, 0.3f)) << t;
        EXPECT_EQ(e::elasticEaseOut(t, 0.0f), e::elasticEaseOut(t, 0.3f)) << t;
    }
}

// tweenTo reaches the curve its number names.
struct TweenDispatchCase {
    // The number handed to tweenTo, paired with the curve it must select.
    e::TweenType type;
    TweenCurve curve;
};

void PrintTo(const TweenDispatchCase& c, std::ostream* os) { *os << "type " << int(c.type); }

class TweenToDispatch : public ::testing::TestWithParam<TweenDispatchCase> {};

// The comparison is exact because tweenTo should end in the same function with the same arguments.
// The params are null here, so the elastic types run with their default period.
TEST_P(TweenToDispatch, EvaluatesTheNamedCurve) {
    const TweenDispatchCase& c = GetParam();
    for (float t : {0.0f, 0.2f, 0.5f, 0.7f, 1.0f})
        EXPECT_EQ(e::tweenTo(t, c.type, nullptr), c.curve(t)) << "type " << int(c.type) << " t " << t;
}

// The elastic entries spell out 0.3, the period tweenTo uses when it gets no params. For
// ELASTIC_IN_OUT this matters: passing 0 on to the curve would select about 0.45 instead and fail
// the case. CUSTOM depends on its params and is tested separately below.
INSTANTIATE_TEST_SUITE_P(
    Types, TweenToDispatch,
    mosaic_params::Values(
        TweenDispatchCase{e::LINEAR, e::linear}, TweenDispatchCase{e::SINE_IN, e::sineEaseIn},
        TweenDispatchCase{e::SINE_OUT, e::sineEaseOut}, TweenDispatchCase{e::SINE_IN_OUT, e::sineEaseInOut},
        TweenDispatchCase{e::QUAD_IN, e::quadEaseIn}, TweenDispatchCase{e::QUAD_OUT, e::quadEaseOut},
        TweenDispatchCase{e::QUAD_IN_OUT, e::quadEaseInOut}, TweenDispatchCase{e::CUBIC_IN, e::cubicEaseIn},
        TweenDispatchCase{e::CUBIC_OUT, e::cubicEaseOut}, TweenDispatchCase{e::CUBIC_IN_OUT, e::cubicEaseInOut},
        TweenDispatchCase{e::QUART_IN, e::quartEaseIn}, TweenDispatchCase{e::QUART_OUT, e::quartEaseOut},
        TweenDispatchCase{e::QUART_IN_OUT, e::quartEaseInOut}, TweenDispatchCase{e::QUINT_IN, e::quintEaseIn},
        TweenDispatchCase{e::QUINT_OUT, e::quintEaseOut}, TweenDispatchCase{e::QUINT_IN_OUT, e::quintEaseInOut},
        TweenDispatchCase{e::EXPO_IN, e::expoEaseIn}, TweenDispatchCase{e::EXPO_OUT, e::expoEaseOut},
        TweenDispatchCase{e::EXPO_IN_OUT, e::expoEaseInOut}, TweenDispatchCase{e::CIRC_IN, e::circEaseIn},
        TweenDispatchCase{e::CIRC_OUT, e::circEaseOut}, TweenDispatchCase{e::CIRC_IN_OUT, e::circEaseInOut},
        TweenDispatchCase{e::ELASTIC_IN, [](float t) { return e::elasticEaseIn(t, 0.3f); }},
        TweenDispatchCase{e::ELASTIC_OUT, [](float t) { return e::elasticEaseOut(t, 0.3f); }},
        TweenDispatchCase{e::ELASTIC_IN_OUT, [](float t) { return e::elasticEaseInOut(t, 0.3f); }},
        TweenDispatchCase{e::BACK_IN, e::backEaseIn}, TweenDispatchCase{e::BACK_OUT, e::backEaseOut},
        TweenDispatchCase{e::BACK_IN_OUT, e::backEaseInOut}, TweenDispatchCase{e::BOUNCE_IN, e::bounceEaseIn},
        TweenDispatchCase{e::BOUNCE_OUT, e::bounceEaseOut}, TweenDispatchCase{e::BOUNCE_IN_OUT, e::bounceEaseInOut},
        // Numbers outside -1..30 ease as SINE_IN_OUT.
        TweenDispatchCase{static_cast<e::TweenType>(31), e::sineEaseInOut},
        TweenDispatchCase{static_cast<e::TweenType>(1000), e::sineEaseInOut},
        TweenDispatchCase{static_cast<e::TweenType>(-2), e::sineEaseInOut}));

// The last argument is the number of floats in the array. The check against 0.3 shows that the
// given period replaces the default, and the null case shows that the default comes back without
// params.
TEST(TweenToParams, ElasticReadsThePeriodFromTheFirstParameter) {
    const float period[] = {0.5f};
    EXPECT_EQ(e::tweenTo(0.4f, e::ELASTIC_OUT, period, 1), e::elasticEaseOut(0.4f, 0.5f));
    EXPECT_NE(e::tweenTo(0.4f, e::ELASTIC_OUT, period, 1), e::elasticEaseOut(0.4f, 0.3f));
    EXPECT_EQ(e::tweenTo(0.4f, e::ELASTIC_IN_OUT, nullptr), e::elasticEaseInOut(0.4f, 0.3f));
}

TEST(TweenToParams, CustomFollowsTheCubicOfTheYValues) {
    // Four control points as x, y pairs, so the y values sit at the odd indexes: 0, 0, 1, 1. The
    // cubic through them is 3t²(1 - t) + t³ = 3t² - 2t³; at t = 0.25 that is 0.1875 - 0.03125 =
    // 0.15625. The x values 0.3 and 0.7 do not enter the result.
    const float smoothstep[8] = {0, 0, 0.3f, 0, 0.7f, 1, 1, 1};
    for (float t : {0.0f, 0.25f, 0.5f, 0.8f, 1.0f}) {
        EXPECT_NEAR(e::tweenTo(t, e::CUSTOM, smoothstep), 3 * t * t - 2 * t * t * t, 1e-6) << t;
        // Without params there is no curve to follow, and the time comes back unchanged.
        EXPECT_EQ(e::tweenTo(t, e::CUSTOM, nullptr), t) << t;
    }
}

TEST(TweenToParams, CustomWithTooFewValuesIsLinearAndReadsOnlyWhatItIsGiven) {
    // Exactly two floats on the heap: a read of params[3..7] would be caught
    // by the address sanitizer.
    std::vector<float> shortParams = {0.0f, 5.0f};
    // A count of 2 is short of the eight values the cubic takes, so t comes back unchanged and the
    // 5.0 has no effect.
    for (float t : {0.0f, 0.3f, 1.0f})
        EXPECT_EQ(e::tweenTo(t, e::CUSTOM, shortParams.data(), static_cast<int>(shortParams.size())), t) << t;
    // With eight values given, the y values are again 0, 0, 1, 1, and at t = 0.5 the cubic gives
    // 0.375 + 0.125 = 0.5.
    std::vector<float> full = {0, 0, 0, 0, 0, 1, 0, 1};
    EXPECT_NEAR(e::tweenTo(0.5f, e::CUSTOM, full.data(), 8), 0.5f, 1e-6);
}

}  // namespace tween_function_test
}  // namespace mosaic
