/*
 * Turns script object literals into native rays with jsval_to_ray and checks both what is written
 * and what is left alone. Each test evaluates source text into a rooted value, converts it, and
 * then compares the Ray. The failure cases run through one parameterised test, and the last test
 * has the script log its own property reads.
 */
#include <cmath>
#include <string>

#include "ConversionsTestSupport.h"
#include "engine/3d/Ray.h"

namespace mosaic {
namespace conversions_ray_test {

using conversions_test::ConversionsHostTest;

TEST_F(ConversionsHostTest, RayTakesOriginAndNormalisesTheDirection) {
    JS::RootedValue v(cx);
    eval("{origin: {x: 1, y: 2, z: 3}, direction: {x: 0, y: 0, z: -10}}", &v);
    Ray ray;
    ASSERT_TRUE(jsval_to_ray(cx, v, &ray));
    EXPECT_EQ(ray.origin, Vec3(1, 2, 3));
    EXPECT_EQ(ray.direction, Vec3(0, 0, -1));
    EXPECT_EQ(takePendingMessage(), "");
}

TEST_F(ConversionsHostTest, RayComponentsGoThroughTheNumberConversion) {
    JS::RootedValue v(cx);
    // The string '4' becomes 4, true becomes 1 and null becomes 0. The direction has length 5, so
    // normalising gives 3/5 = 0.6 and 4/5 = 0.8, compared with a tolerance because of float
    // rounding.
    eval("{origin: {x: '4', y: true, z: null}, direction: {x: 3, y: 4, z: 0}}", &v);
    Ray ray;
    ASSERT_TRUE(jsval_to_ray(cx, v, &ray));
    EXPECT_EQ(ray.origin, Vec3(4, 1, 0));
    EXPECT_NEAR(ray.direction.x, 0.6f, 1e-6f);
    EXPECT_NEAR(ray.direction.y, 0.8f, 1e-6f);
}

struct ConversionsRayFailure {
    const char* name;
    const char* source;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the struct's namespace.
void PrintTo(const ConversionsRayFailure& c, std::ostream* os) { *os << c.name; }

class ConversionsRayFailureTest : public ConversionsHostTest,
                                  public ::testing::WithParamInterface<ConversionsRayFailure> {};

TEST_P(ConversionsRayFailureTest, FailsSilentlyAndWritesNothing) {
    JS::RootedValue v(cx);
    eval(GetParam().source, &v);
    Ray ray;
    // Recognisable values make a partial write visible: DirectionLacksZ, for instance, has a
    // complete origin that must still not reach the ray.
    ray.set(Vec3(9, 9, 9), Vec3(1, 0, 0));
    EXPECT_FALSE(jsval_to_ray(cx, v, &ray));
    EXPECT_EQ(ray.origin, Vec3(9, 9, 9));
    EXPECT_EQ(ray.direction, Vec3(1, 0, 0));
    EXPECT_EQ(takePendingMessage(), "") << "the calling binding reports";
}

INSTANTIATE_TEST_SUITE_P(
    Rays, ConversionsRayFailureTest,
    mosaic_params::Values(
        ConversionsRayFailure{"Number", "5"}, ConversionsRayFailure{"Null", "null"},
        ConversionsRayFailure{"Undefined", "undefined"}, ConversionsRayFailure{"String", "'ray'"},
        ConversionsRayFailure{"Empty", "{}"},
        ConversionsRayFailure{"MissingDirection", "{origin: {x: 1, y: 2, z: 3}}"},
        ConversionsRayFailure{"MissingOrigin", "{direction: {x: 0, y: 0, z: 1}}"},
        ConversionsRayFailure{"DirectionNotAnObject", "{origin: {x: 1, y: 2, z: 3}, direction: 1}"},
        ConversionsRayFailure{"NaNInOrigin", "{origin: {x: NaN, y: 2, z: 3}, direction: {x: 0, y: 0, z: 1}}"},
        ConversionsRayFailure{"DirectionLacksZ", "{origin: {x: 1, y: 2, z: 3}, direction: {x: 0, y: 1}}"}),
    [](const ::testing::TestParamInfo<ConversionsRayFailure>& info) { return std::string(info.param.name); });

TEST_F(ConversionsHostTest, RayReadsOriginBeforeDirection) {
    JS::RootedValue v(cx);
    // Direction is defined first, so a converter that followed definition order would log the
    // wrong sequence. The exact joined text also catches a property read twice.
    eval("(function () { var log = []; var o = {};"
         " Object.defineProperty(o, 'direction', {get: function () { log.push('direction'); return {x: 0, y: 1, z: 0}; }});"
         " Object.defineProperty(o, 'origin', {get: function () { log.push('origin'); return {x: 0, y: 0, z: 0}; }});"
         " globalThis.rayReadLog = log; return o; })()",
         &v);
    Ray ray;
    ASSERT_TRUE(jsval_to_ray(cx, v, &ray));
    EXPECT_EQ(evalText("rayReadLog.join()"), "origin,direction");
}

}  // namespace conversions_ray_test
}  // namespace mosaic
