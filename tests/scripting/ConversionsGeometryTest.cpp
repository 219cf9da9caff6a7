/*
 * Tests the conversions between script values and the engine's geometry, colour, blend, matrix,
 * point array and font types, mostly in both directions. Many tests run from tables: a script
 * literal is evaluated, converted and compared by component, or a native value is turned into an
 * object and compared as JSON text. Outputs are often preset to marker values, which tells an
 * untouched output from a written one. Log text and the pending exception are checked too, because
 * some conversions fail silently, some raise an exception, and one also logs.
 */
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "ConversionsTestSupport.h"
#include "engine/foundation/EventAcceleration.h"
#include "engine/renderer/GLProgram.h"
#include "engine/scene/FontDefinition.h"

namespace mosaic {
namespace conversions_geometry_test {

using conversions_test::ConversionsHostTest;
using conversions_test::ConversionsLogCapture;

// Marks a component that must come out as NaN. NaN is unequal even to itself, so such components
// are tested with std::isnan.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// ---------------------------------------------------------------------------
// Object shapes to native

enum class Shape { Point, Vec2, Vec3, Vec4, Quaternion, Size, Rect, Affine, Acceleration, Color3B, Color4B, Color4F, Blend };

// One row of the shape table. ok is the expected return value; expected describes the output after
// the call, which for a refused value is the preset.
struct ShapeCase {
    const char* name;
    Shape shape;
    const char* literal;
    bool ok;
    std::vector<double> expected;  // components in shape order (NaN allowed)
};

class ConversionsShapeTest : public ConversionsHostTest, public ::testing::WithParamInterface<ShapeCase> {
protected:
    // Runs the conversion on an output preset to 99 in every component and
    // answers the components afterwards.
    bool convert(Shape shape, JS::HandleValue v, std::vector<double>* out) {
        bool ok = false;
        // The shape picks both the native type and the converter. Components are widened to
        // double, so that one comparison loop can serve integer, float and double types alike.
        switch (shape) {
            case Shape::Point:
            case Shape::Vec2: {
                mosaic::Vec2 r(99, 99);
                // Both shapes use the same native type but follow different rules: ({x: 1})
                // succeeds as a point with y = NaN, while as a vec2 it is refused because of that
                // NaN. Text and booleans are coerced as script does it, so '2' and true become 2
                // and 1.
                ok = shape == Shape::Point ? jsval_to_ccpoint(cx, v, &r) : jsval_to_vec2(cx, v, &r);
                *out = {r.x, r.y};
                break;
            }
            case Shape::Vec3: {
                // A missing z reads as NaN and refuses the whole vector; x and y are then not
                // written either, although they were valid.
                mosaic::Vec3 r(99, 99, 99);
                ok = jsval_to_vec3(cx, v, &r);
                *out = {r.x, r.y, r.z};
                break;
            }
            case Shape::Vec4: {
                mosaic::Vec4 r(99, 99, 99, 99);
                ok = jsval_to_vec4(cx, v, &r);
                *out = {r.x, r.y, r.z, r.w};
                break;
            }
            case Shape::Quaternion: {
                // The text 'a' converts to NaN, so one bad component leaves all four at 99.
                mosaic::Quaternion r(99, 99, 99, 99);
                ok = jsval_to_quaternion(cx, v, &r);
                *out = {r.x, r.y, r.z, r.w};
                break;
            }
            case Shape::Size: {
                // Follows the point's rule, not the vector's: an empty object is accepted and
                // gives NaN for both sides.
                mosaic::Size r(99, 99);
                ok = jsval_to_ccsize(cx, v, &r);
                *out = {r.width, r.height};
                break;
            }
            case Shape::Rect: {
                // The script object is flat, with x, y, width and height side by side, while the
                // native type nests them in origin and size.
                mosaic::Rect r(99, 99, 99, 99);
                ok = jsval_to_ccrect(cx, v, &r);
                *out = {r.origin.x, r.origin.y, r.size.width, r.size.height};
                break;
            }
            case Shape::Affine: {
                // A number is not refused here: 5 is boxed into an object that has none of the six
                // properties, so all six read as NaN. null and undefined cannot be boxed, so they
                // fail and leave the preset.
                AffineTransform r = AffineTransformMake(99, 99, 99, 99, 99, 99);
                ok = jsval_to_ccaffinetransform(cx, v, &r);
                *out = {r.a, r.b, r.c, r.d, r.tx, r.ty};
                break;
            }
            case Shape::Acceleration: {
                // Components stay doubles: 0.1 comes back as 0.1, whereas a Vec2 holds the nearest
                // float and is compared with double(0.1f).
                mosaic::Acceleration r(99, 99, 99, 99);
                ok = jsval_to_ccacceleration(cx, v, &r);
                *out = {r.x, r.y, r.z, r.timestamp};
                break;
            }
            case Shape::Color3B: {
                // Values are truncated towards zero and then wrap instead of clamping: 256 gives
                // 0, 300 gives 300 - 256 = 44, and both -1 and -1.9 give 255. Very large values
                // are not a plain modulo: 1e10 is a multiple of 256, yet gives 255.
                mosaic::Color3B r(99, 99, 99);
                ok = jsval_to_cccolor3b(cx, v, &r);
                *out = {double(r.r), double(r.g), double(r.b)};
                break;
            }
            case Shape::Color4B: {
                // A missing component reads as NaN and is stored as 0, so an object without a gets
                // an alpha of 0, not an opaque colour.
                mosaic::Color4B r(99, 99, 99, 99);
                ok = jsval_to_cccolor4b(cx, v, &r);
                *out = {double(r.r), double(r.g), double(r.b), double(r.a)};
                break;
            }
            case Shape::Color4F: {
                // Script components run from 0 to 255 and native ones from 0 to 1, so 127.5
                // becomes 127.5 / 255 = 0.5.
                mosaic::Color4F r(99, 99, 99, 99);
                ok = jsval_to_cccolor4f(cx, v, &r);
                *out = {r.r, r.g, r.b, r.a};
                break;
            }
            case Shape::Blend: {
                // These values clamp to the unsigned 32-bit range where the byte colours wrap: -1
                // gives 0 and 1e11 gives 4294967295. NaN gives 0.
                BlendFunc r{99, 99};
                ok = jsval_to_blendfunc(cx, v, &r);
                *out = {double(r.src), double(r.dst)};
                break;
            }
        }
        return ok;
    }
};

TEST_P(ConversionsShapeTest, Converts) {
    const ShapeCase& c = GetParam();
    JS::RootedValue v(cx);
    eval(c.literal, &v);
    std::vector<double> out;
    // Capturing starts after the literal has been evaluated, so that only the conversion's own log
    // output is seen.
    ConversionsLogCapture capture;
    EXPECT_EQ(convert(c.shape, v, &out), c.ok) << c.literal;
    // This holds for refused values as well: a shape that does not fit is reported by the return
    // value alone, with no log line and no exception.
    EXPECT_EQ(capture.take(), "");
    EXPECT_EQ(takePendingMessage(), "");
    // The loop indexes both vectors by the size of one, so the sizes must agree before it starts.
    ASSERT_EQ(out.size(), c.expected.size());
    for (size_t i = 0; i < out.size(); ++i) {
        // EXPECT_DOUBLE_EQ treats -0 and 0 as equal, which is why the vec2 case with y: -0 can
        // expect a plain 0.
        if (std::isnan(c.expected[i]))
            EXPECT_TRUE(std::isnan(out[i])) << "component " << i;
        else
            EXPECT_DOUBLE_EQ(out[i], c.expected[i]) << "component " << i;
    }
}

// Expected outputs of refused conversions: convert() presets each component to 99, and nothing may
// have been stored over it.
const std::vector<double> kUntouched2{99, 99};
const std::vector<double> kUntouched3{99, 99, 99};
const std::vector<double> kUntouched4{99, 99, 99, 99};

// The case name becomes the last part of the test's name, so it has to be unique in this table and
// made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConversionsShapeTest,
    mosaic_params::Values(
        ShapeCase{"pointKeepsNaN", Shape::Point, "({x: 1})", true, {1, kNaN}},
        ShapeCase{"vec2RefusesNaN", Shape::Vec2, "({x: 1})", false, kUntouched2},
        ShapeCase{"pointNull", Shape::Point, "null", false, kUntouched2},
        ShapeCase{"pointNumber", Shape::Point, "5", false, kUntouched2},
        ShapeCase{"vec2Coerces", Shape::Vec2, "({x: '2', y: true})", true, {2, 1}},
        ShapeCase{"vec2Float", Shape::Vec2, "({x: 0.1, y: -0})", true, {double(0.1f), 0}},
        ShapeCase{"vec2Number", Shape::Vec2, "7", false, kUntouched2},
        ShapeCase{"vec3", Shape::Vec3, "({x: 1, y: 2, z: 3})", true, {1, 2, 3}},
        ShapeCase{"vec3MissingZ", Shape::Vec3, "({x: 1, y: 2})", false, kUntouched3},
        ShapeCase{"vec4", Shape::Vec4, "({x: 1, y: 2, z: 3, w: 4})", true, {1, 2, 3, 4}},
        ShapeCase{"quaternionNaN", Shape::Quaternion, "({x: 0, y: 0, z: 0, w: 'a'})", false, kUntouched4},
        ShapeCase{"quaternion", Shape::Quaternion, "({x: 0, y: 0, z: 0, w: 1})", true, {0, 0, 0, 1}},
        ShapeCase{"sizeCoerces", Shape::Size, "({width: '3', height: true})", true, {3, 1}},
        ShapeCase{"sizeKeepsNaN", Shape::Size, "({})", true, {kNaN, kNaN}},
        ShapeCase{"rectFlat", Shape::Rect, "({x: 1, y: 2, width: 3, height: 4})", true, {1, 2, 3, 4}},
        ShapeCase{"rectNull", Shape::Rect, "null", false, kUntouched4},
        ShapeCase{"affineBoxesNumber", Shape::Affine, "5", true, {kNaN, kNaN, kNaN, kNaN, kNaN, kNaN}},
        ShapeCase{"affineNull", Shape::Affine, "null", false, {99, 99, 99, 99, 99, 99}},
        ShapeCase{"affineUndefined", Shape::Affine, "undefined", false, {99, 99, 99, 99, 99, 99}},
        ShapeCase{"affine", Shape::Affine, "({a: 1, b: 2, c: 3, d: 4, tx: 5, ty: 6})", true, {1, 2, 3, 4, 5, 6}},
        ShapeCase{"accelerationDoubles", Shape::Acceleration, "({x: 0.1, y: 0.2, z: 0.3, timestamp: 1e12})", true,
                  {0.1, 0.2, 0.3, 1e12}},
        ShapeCase{"color3bWraps", Shape::Color3B, "({r: 256, g: -1, b: 300})", true, {0, 255, 44}},
        ShapeCase{"color3bTruncates", Shape::Color3B, "({r: 1.9, g: -1.9, b: 1e10})", true, {1, 255, 255}},
        ShapeCase{"color4bNaNIsZero", Shape::Color4B, "({r: 1, g: 2, b: 3})", true, {1, 2, 3, 0}},
        ShapeCase{"color4bNull", Shape::Color4B, "null", false, kUntouched4},
        ShapeCase{"color4fScales", Shape::Color4F, "({r: 255, g: 0, b: 127.5, a: 255})", true, {1, 0, 0.5, 1}},
        ShapeCase{"blendClamps", Shape::Blend, "({src: -1, dst: 771})", true, {0, 771}},
        ShapeCase{"blendHigh", Shape::Blend, "({src: 4294967295, dst: 1e11})", true, {4294967295.0, 4294967295.0}},
        ShapeCase{"blendNaN", Shape::Blend, "({dst: 1})", true, {0, 1}}),
    [](const ::testing::TestParamInfo<ShapeCase>& info) { return std::string(info.param.name); });

TEST_F(ConversionsHostTest, ShapeReadsEveryPropertyBeforeConverting) {
    // The order the runtime sees: both reads, then both number conversions.
    JS::RootedValue v(cx);
    // The getters log the reads and valueOf logs the number conversions. A reader that finished
    // one property at a time would give get x, num x, get y, num y. Scripts can observe this
    // order, so changing it changes behaviour.
    eval("(globalThis.trail = [], {get x() { trail.push('get x'); return {valueOf() { trail.push('num x'); return 1; }}; },"
         " get y() { trail.push('get y'); return {valueOf() { trail.push('num y'); return 2; }}; }})",
         &v);
    mosaic::Vec2 out;
    ASSERT_TRUE(jsval_to_vec2(cx, v, &out));
    EXPECT_EQ(evalText("trail.join()"), "get x,get y,num x,num y");
}

TEST_F(ConversionsHostTest, ShapeLeavesThrownExceptionPendingAndWritesNothing) {
    JS::RootedValue v(cx);
    // x is valid and y throws while being converted. A converter that stored x at once would leave
    // 3 in the output instead of the preset 7.
    eval("({x: 3, y: {valueOf() { throw new Error('bad y'); }}})", &v);
    mosaic::Vec2 out(7, 7);
    EXPECT_FALSE(jsval_to_ccpoint(cx, v, &out));
    EXPECT_EQ(out, mosaic::Vec2(7, 7));
    // The script's own exception has to come through, not a message made up by the converter.
    EXPECT_EQ(takePendingMessage(), "bad y");
}

// ---------------------------------------------------------------------------
// Native shapes to script

struct ShapeOutCase {
    const char* name;
    // A function rather than a value, because making the object needs a context, and the table
    // itself has none; the test passes in the fixture's.
    std::function<JS::Value(JSContext*)> make;
    // The order of the keys counts, since JSON.stringify lists them in the order in which the
    // properties were defined.
    const char* json;
};

class ConversionsShapeOutTest : public ConversionsHostTest, public ::testing::WithParamInterface<ShapeOutCase> {};

TEST_P(ConversionsShapeOutTest, MakesPlainObject) {
    JS::RootedValue v(cx, GetParam().make(cx));
    ASSERT_TRUE(v.isObject());
    setGlobal("out", v);
    EXPECT_EQ(evalText("JSON.stringify(out)"), GetParam().json);
    // Enumerable, writable, not deletable.
    EXPECT_EQ(evalText("Object.values(Object.getOwnPropertyDescriptors(out)).every(d => d.enumerable && d.writable"
                       " && !d.configurable)"),
              "true");
    // The result carries no class of its own, so a script gets bare data without methods.
    EXPECT_EQ(evalText("Object.getPrototypeOf(out) === Object.prototype"), "true");
}

Uniform conversionsTestUniform() {
    Uniform u;
    u.location = 3;
    u.size = 2;
    // The top bit is set, so the value shows whether it is passed on as unsigned: 2147483649 is
    // expected, where a signed 32-bit reading would be negative.
    u.type = 0x80000001u;
    // The name ends in a two-byte UTF-8 sequence, which must reach the script as one character.
    u.name = "u_t\xC3\xA9";
    return u;
}

// Color4F is scaled back to 0 to 255 and truncated, not rounded: 0.5 * 255 = 127.5 gives 127. As
// reading does not truncate, 127.5 would not survive a round trip. The blend case expects
// 4294967295 for 0xFFFFFFFF, where a signed conversion would give -1.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConversionsShapeOutTest,
    mosaic_params::Values(
        ShapeOutCase{"vec2", [](JSContext* cx) { return vec2_to_jsval(cx, mosaic::Vec2(1.5f, -2)); }, "{\"x\":1.5,\"y\":-2}"},
        ShapeOutCase{"point", [](JSContext* cx) { return ccpoint_to_jsval(cx, mosaic::Vec2(0, 3)); }, "{\"x\":0,\"y\":3}"},
        ShapeOutCase{"vec3", [](JSContext* cx) { return vec3_to_jsval(cx, mosaic::Vec3(1, 2, 3)); },
                     "{\"x\":1,\"y\":2,\"z\":3}"},
        ShapeOutCase{"vec4", [](JSContext* cx) { return vec4_to_jsval(cx, mosaic::Vec4(1, 2, 3, 4)); },
                     "{\"x\":1,\"y\":2,\"z\":3,\"w\":4}"},
        ShapeOutCase{"quaternion", [](JSContext* cx) { return quaternion_to_jsval(cx, mosaic::Quaternion(0, 0, 0, 1)); },
                     "{\"x\":0,\"y\":0,\"z\":0,\"w\":1}"},
        ShapeOutCase{"size", [](JSContext* cx) { return ccsize_to_jsval(cx, mosaic::Size(4, 5)); },
                     "{\"width\":4,\"height\":5}"},
        ShapeOutCase{"rect", [](JSContext* cx) { return ccrect_to_jsval(cx, mosaic::Rect(1, 2, 3, 4)); },
                     "{\"x\":1,\"y\":2,\"width\":3,\"height\":4}"},
        ShapeOutCase{"affine",
                     [](JSContext* cx) { return ccaffinetransform_to_jsval(cx, AffineTransformMake(1, 2, 3, 4, 5, 6)); },
                     "{\"a\":1,\"b\":2,\"c\":3,\"d\":4,\"tx\":5,\"ty\":6}"},
        ShapeOutCase{"acceleration",
                     [](JSContext* cx) { return ccacceleration_to_jsval(cx, mosaic::Acceleration(0.1, 0, -1, 12.5)); },
                     "{\"x\":0.1,\"y\":0,\"z\":-1,\"timestamp\":12.5}"},
        ShapeOutCase{"color3b", [](JSContext* cx) { return cccolor3b_to_jsval(cx, mosaic::Color3B(255, 0, 7)); },
                     "{\"r\":255,\"g\":0,\"b\":7}"},
        ShapeOutCase{"color4b", [](JSContext* cx) { return cccolor4b_to_jsval(cx, mosaic::Color4B(1, 2, 3, 4)); },
                     "{\"r\":1,\"g\":2,\"b\":3,\"a\":4}"},
        ShapeOutCase{"color4fTruncates",
                     [](JSContext* cx) { return cccolor4f_to_jsval(cx, mosaic::Color4F(1.0f, 0.5f, 0.0f, 0.2f)); },
                     "{\"r\":255,\"g\":127,\"b\":0,\"a\":51}"},
        ShapeOutCase{"blendUnsigned", [](JSContext* cx) { return blendfunc_to_jsval(cx, BlendFunc{0xFFFFFFFFu, 771}); },
                     "{\"src\":4294967295,\"dst\":771}"},
        ShapeOutCase{"uniform",
                     [](JSContext* cx) {
                         Uniform u = conversionsTestUniform();
                         return uniform_to_jsval(cx, &u);
                     },
                     "{\"location\":3,\"size\":2,\"type\":2147483649,\"name\":\"u_t\xC3\xA9\"}"}),
    [](const ::testing::TestParamInfo<ShapeOutCase>& info) { return std::string(info.param.name); });

TEST_F(ConversionsHostTest, EveryConversionMakesANewObject) {
    JS::RootedValue a(cx, vec2_to_jsval(cx, mosaic::Vec2(1, 1)));
    JS::RootedValue b(cx, vec2_to_jsval(cx, mosaic::Vec2(1, 1)));
    // Equal input still gives separate objects, so a script can change one result without
    // affecting another.
    EXPECT_NE(&a.toObject(), &b.toObject());
    // The uniform is passed by pointer, so it can be absent; script then gets null instead of an
    // object.
    EXPECT_TRUE(uniform_to_jsval(cx, nullptr).isNull());
}

// ---------------------------------------------------------------------------
// Matrices

TEST_F(ConversionsHostTest, MatrixRoundTrips) {
    Mat4 m;
    // Multiples of 1.5 in this range are exact in a float, so the round trip can be compared
    // without a tolerance. Element 12 is 12 * 1.5 - 4 = 14, the number checked in script below.
    for (int i = 0; i < 16; ++i) m.m[i] = float(i) * 1.5f - 4.0f;
    JS::RootedValue v(cx, matrix_to_jsval(cx, m));
    setGlobal("out", v);
    // The && yields the length when out is an array and false otherwise, so one text checks both.
    EXPECT_EQ(evalText("Array.isArray(out) && out.length"), "16");
    EXPECT_EQ(evalText("out[12]"), "14");
    Mat4 back;
    ASSERT_TRUE(jsval_to_matrix(cx, v, &back));
    for (int i = 0; i < 16; ++i) EXPECT_EQ(back.m[i], m.m[i]) << i;
}

// One failing input, with the message it must raise and the number of leading elements that are
// already overwritten when the conversion stops.
struct MatrixCase {
    const char* name;
    const char* literal;
    const char* message;  // "" for a silent failure
    int storedPrefix;     // elements written before the failure
};

class ConversionsMatrixFailureTest : public ConversionsHostTest, public ::testing::WithParamInterface<MatrixCase> {};

TEST_P(ConversionsMatrixFailureTest, Fails) {
    const MatrixCase& c = GetParam();
    JS::RootedValue v(cx);
    eval(c.literal, &v);
    Mat4 m;
    // The good elements lie between 0 and 15, so -100 cannot be mistaken for a stored one.
    for (int i = 0; i < 16; ++i) m.m[i] = -100.0f;
    ConversionsLogCapture capture;
    EXPECT_FALSE(jsval_to_matrix(cx, v, &m));
    // Raised only: no log line.
    EXPECT_EQ(capture.take(), "");
    EXPECT_EQ(takePendingMessage(), c.message);
    for (int i = 0; i < 16; ++i) {
        // The literals give each good element its own index as value, so a stored prefix reads 0,
        // 1, 2 and so on. Text at index 3 leaves three elements written and a hole at index 5
        // leaves five, while a wrong length is found before anything is stored. After a failure
        // the caller therefore cannot count on the old matrix.
        if (i < c.storedPrefix)
            EXPECT_EQ(m.m[i], float(i)) << i;
        else
            EXPECT_EQ(m.m[i], -100.0f) << i;
    }
}

// Elements are not coerced as shape components are: 'x' raises an error, and so does a hole, which
// reads as undefined. A value that is not an array fails without a message, even if it has a
// length of 16.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConversionsMatrixFailureTest,
    mosaic_params::Values(
        MatrixCase{"fifteen", "Array.from({length: 15}, (_, i) => i)", "array length error: 15, was expecting 16", 0},
        MatrixCase{"empty", "[]", "array length error: 0, was expecting 16", 0},
        MatrixCase{"textElement", "Array.from({length: 16}, (_, i) => i == 3 ? 'x' : i)", "not supported type in matrix",
                   3},
        MatrixCase{"holeElement", "(() => { var a = Array.from({length: 16}, (_, i) => i); delete a[5]; return a; })()",
                   "not supported type in matrix", 5},
        MatrixCase{"notArray", "({length: 16})", "", 0}, MatrixCase{"number", "16", "", 0},
        MatrixCase{"null", "null", "", 0}),
    [](const ::testing::TestParamInfo<MatrixCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Point arrays

TEST_F(ConversionsHostTest, PointArrayAllocatesForTheCaller) {
    JS::RootedValue v(cx);
    // The second point has no y. As with a single point this is accepted and gives NaN, not an
    // error.
    eval("[{x: 1, y: 2}, {x: 3}]", &v);
    mosaic::Vec2* points = nullptr;
    int count = -1;
    ASSERT_TRUE(jsval_to_ccarray_of_CCPoint(cx, v, &points, &count));
    ASSERT_EQ(count, 2);
    EXPECT_EQ(points[0], mosaic::Vec2(1, 2));
    EXPECT_EQ(points[1].x, 3.0f);
    EXPECT_TRUE(std::isnan(points[1].y));
    // The converter allocated the array and handed it over, so releasing it with delete[] is up to
    // the caller.
    delete[] points;

    eval("[]", &v);
    points = nullptr;
    ASSERT_TRUE(jsval_to_ccarray_of_CCPoint(cx, v, &points, &count));
    EXPECT_EQ(count, 0);
    // An empty array counts as success. delete[] accepts null, so this works whether or not an
    // array of no elements was allocated.
    delete[] points;

    // A bad element after a good one, an array-like object and null must all fail with pointer and
    // count as they were, so that a caller has nothing to release after a failure.
    for (const char* bad : {"[{x: 1, y: 1}, 5]", "({length: 1, 0: {x: 1, y: 1}})", "null"}) {
        eval(bad, &v);
        points = nullptr;
        count = -1;
        EXPECT_FALSE(jsval_to_ccarray_of_CCPoint(cx, v, &points, &count)) << bad;
        EXPECT_EQ(points, nullptr) << bad;
        EXPECT_EQ(count, -1) << bad;
    }
}

// ---------------------------------------------------------------------------
// Font definitions

struct FontCase {
    const char* name;
    const char* literal;
    std::function<void(FontDefinition&)> expect;  // edits the defaults into the expected definition
};

// What reading an empty object must give. Fields not set here, such as the dimensions, keep what
// FontDefinition's own constructor puts there.
FontDefinition conversionsFontDefaults() {
    FontDefinition d;
    d._fontName = "Arial";
    d._fontSize = 32;
    d._alignment = TextHAlignment::LEFT;
    d._vertAlignment = TextVAlignment::TOP;
    d._fontFillColor = Color3B::WHITE;
    d._shadow._shadowEnabled = false;
    d._stroke._strokeEnabled = false;
    return d;
}

// The details of the shadow and the stroke are compared only if both sides have them enabled.
// Values left over in a disabled effect therefore do not matter, while a difference in the flags
// themselves is still caught.
void conversionsExpectFontEq(const FontDefinition& a, const FontDefinition& b) {
    EXPECT_EQ(a._fontName, b._fontName);
    EXPECT_EQ(a._fontSize, b._fontSize);
    EXPECT_EQ(int(a._alignment), int(b._alignment));
    EXPECT_EQ(int(a._vertAlignment), int(b._vertAlignment));
    EXPECT_EQ(a._dimensions.width, b._dimensions.width);
    EXPECT_EQ(a._dimensions.height, b._dimensions.height);
    EXPECT_EQ(a._fontFillColor, b._fontFillColor);
    EXPECT_EQ(a._shadow._shadowEnabled, b._shadow._shadowEnabled);
    if (a._shadow._shadowEnabled && b._shadow._shadowEnabled) {
        EXPECT_EQ(a._shadow._shadowOffset.width, b._shadow._shadowOffset.width);
        EXPECT_EQ(a._shadow._shadowOffset.height, b._shadow._shadowOffset.height);
        EXPECT_EQ(a._shadow._shadowBlur, b._shadow._shadowBlur);
        EXPECT_EQ(a._shadow._shadowOpacity, b._shadow._shadowOpacity);
    }
    EXPECT_EQ(a._stroke._strokeEnabled, b._stroke._strokeEnabled);
    if (a._stroke._strokeEnabled && b._stroke._strokeEnabled) {
        EXPECT_EQ(a._stroke._strokeColor, b._stroke._strokeColor);
        EXPECT_EQ(a._stroke._strokeSize, b._stroke._strokeSize);
    }
}

class ConversionsFontTest : public ConversionsHostTest, public ::testing::WithParamInterface<FontCase> {};

TEST_P(ConversionsFontTest, Reads) {
    JS::RootedValue v(cx);
    eval(GetParam().literal, &v);
    FontDefinition out;
    ASSERT_TRUE(jsval_to_FontDefinition(cx, v, &out));
    EXPECT_EQ(takePendingMessage(), "");
    FontDefinition expected = conversionsFontDefaults();
    GetParam().expect(expected);
    conversionsExpectFontEq(out, expected);
}

// Unusable fields fall back to their defaults without failing the whole conversion: a number or
// empty text as fontName leaves Arial, a null fillStyle leaves white, and boundingWidth without
// boundingHeight changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConversionsFontTest,
    mosaic_params::Values(
        FontCase{"defaults", "({})", [](FontDefinition&) {}},
        FontCase{"nameNotText", "({fontName: 12})", [](FontDefinition&) {}},
        FontCase{"nameEmpty", "({fontName: ''})", [](FontDefinition&) {}},
        FontCase{"nameAndSize", "({fontName: 'Dejav\\u00fc', fontSize: 18.9, textAlign: 2, verticalAlign: 1})",
                 [](FontDefinition& d) {
                     d._fontName = "Dejav\xC3\xBC";
                     // The size is cut to a whole number, so 18.9 gives 18. Text that is no number
                     // becomes NaN and gives 0, not the default of 32.
                     d._fontSize = 18;
                     // The alignment numbers of the script are taken as the enum values: 2 is
                     // RIGHT, and a vertical 1 is CENTER.
                     d._alignment = TextHAlignment::RIGHT;
                     d._vertAlignment = TextVAlignment::CENTER;
                 }},
        FontCase{"sizeNaN", "({fontSize: 'big'})", [](FontDefinition& d) { d._fontSize = 0; }},
        FontCase{"fillWraps", "({fillStyle: {r: 1, g: 2, b: 300}})",
                 [](FontDefinition& d) { d._fontFillColor = Color3B(1, 2, 44); }},
        FontCase{"fillNullKeepsWhite", "({fillStyle: null})", [](FontDefinition&) {}},
        FontCase{"boundsNeedBoth", "({boundingWidth: 10})", [](FontDefinition&) {}},
        FontCase{"bounds", "({boundingWidth: 10, boundingHeight: 20})",
                 [](FontDefinition& d) { d._dimensions = mosaic::Size(10, 20); }},
        FontCase{"shadowDefaults", "({shadowEnabled: true, shadowOffsetX: 2})",
                 [](FontDefinition& d) {
                     d._shadow._shadowEnabled = true;
                     // The offsets count only as a pair. With shadowOffsetX alone, its 2 is
                     // dropped and the default of 5 by 5 applies.
                     d._shadow._shadowOffset = mosaic::Size(5, 5);
                     d._shadow._shadowBlur = 1;
                     d._shadow._shadowOpacity = 1;
                 }},
        FontCase{"shadowFull", "({shadowEnabled: 'yes', shadowOffsetX: 2, shadowOffsetY: -3, shadowBlur: 4, shadowOpacity: 0.5})",
                 [](FontDefinition& d) {
                     // The flag goes by truthiness, not by type: the text 'yes' turns the shadow
                     // on here, and the number 0 in the next case leaves it off.
                     d._shadow._shadowEnabled = true;
                     d._shadow._shadowOffset = mosaic::Size(2, -3);
                     d._shadow._shadowBlur = 4;
                     d._shadow._shadowOpacity = 0.5f;
                 }},
        FontCase{"shadowFalse", "({shadowEnabled: 0, shadowBlur: 9})", [](FontDefinition&) {}},
        FontCase{"strokeDefaults", "({strokeEnabled: 1})",
                 [](FontDefinition& d) {
                     d._stroke._strokeEnabled = true;
                     // A stroke that is enabled without further fields is blue and 1 wide.
                     d._stroke._strokeColor = Color3B::BLUE;
                     d._stroke._strokeSize = 1;
                 }},
        FontCase{"strokeFull", "({strokeEnabled: true, strokeStyle: {r: 9, g: 8, b: 7}, lineWidth: 2.5})",
                 [](FontDefinition& d) {
                     d._stroke._strokeEnabled = true;
                     d._stroke._strokeColor = Color3B(9, 8, 7);
                     // Unlike fontSize, lineWidth keeps its fraction.
                     d._stroke._strokeSize = 2.5f;
                 }}),
    [](const ::testing::TestParamInfo<FontCase>& info) { return std::string(info.param.name); });

TEST_F(ConversionsHostTest, FontDefinitionRefusesNullWithReport) {
    JS::RootedValue v(cx, JS::NullValue());
    FontDefinition out;
    // A name other than the default shows that the refusal happens before any field is reset.
    out._fontName = "kept";
    ConversionsLogCapture capture;
    EXPECT_FALSE(jsval_to_FontDefinition(cx, v, &out));
    std::string logged = capture.take();
    // Here, unlike with the shapes, a refusal is reported twice: the log entry names the function,
    // while the exception carries the message alone.
    EXPECT_NE(logged.find("Function: jsval_to_FontDefinition\nNot a valid JS object\n"), std::string::npos) << logged;
    EXPECT_EQ(takePendingMessage(), "Not a valid JS object");
    EXPECT_EQ(out._fontName, "kept");
}

TEST_F(ConversionsHostTest, FontDefinitionRoundTrips) {
    // The values stay clear of the defaults used in reading, such as size 21 against 32 and blur
    // 0.5 against 1, so a property lost on the way would show up as a difference instead of being
    // filled in unnoticed.
    FontDefinition d;
    d._fontName = "Mono";
    d._fontSize = 21;
    d._alignment = TextHAlignment::CENTER;
    d._vertAlignment = TextVAlignment::BOTTOM;
    d._dimensions = mosaic::Size(100, 40);
    d._fontFillColor = Color3B(10, 20, 30);
    d._shadow._shadowEnabled = true;
    d._shadow._shadowOffset = mosaic::Size(-2, 3);
    d._shadow._shadowBlur = 0.5f;
    d._shadow._shadowOpacity = 0.25f;
    d._stroke._strokeEnabled = true;
    d._stroke._strokeColor = Color3B(1, 2, 3);
    d._stroke._strokeSize = 4;
    JS::RootedValue v(cx, FontDefinition_to_jsval(cx, d));
    ASSERT_TRUE(v.isObject());
    setGlobal("out", v);
    // Object.keys follows the order of definition, so this pins both the set of properties and
    // their order. With shadow and stroke enabled, their fields are all present.
    EXPECT_EQ(evalText("Object.keys(out).join()"),
              "fontName,fontSize,textAlign,verticalAlign,fillStyle,boundingWidth,boundingHeight,shadowEnabled,"
              "shadowOffsetX,shadowOffsetY,shadowBlur,shadowOpacity,strokeEnabled,strokeStyle,lineWidth");
    FontDefinition back;
    ASSERT_TRUE(jsval_to_FontDefinition(cx, v, &back));
    conversionsExpectFontEq(back, d);
}

}  // namespace conversions_geometry_test
}  // namespace mosaic
