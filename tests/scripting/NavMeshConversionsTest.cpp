/*
 * Checks how script values turn into a NavMeshAgentParam and how an OffMeshLinkData turns into a
 * script object. Each table row gives the source of a script value, whether its conversion must
 * succeed and the ten fields it must leave behind. The parameterized test evaluates the source,
 * converts it into a fresh record and compares all ten fields. Two further tests cover a throwing
 * valueOf and the shape of the off-mesh link object.
 */
#include <cctype>
#include <cmath>
#include <string>

#include "ConversionsTestSupport.h"
#include "engine/scripting/js-bindings/manual/navmesh/jsb_navmesh_conversions.h"

namespace mosaic {
namespace navmesh_conversions_test {

using conversions_test::ConversionsHostTest;

// The ten fields of a record, for comparing whole records.
struct AgentFields {
    float radius, height, maxAcceleration, maxSpeed, collisionQueryRange, pathOptimizationRange, separationWeight;
    int updateFlags, obstacleAvoidanceType, queryFilterType;
};

AgentFields fieldsOf(const NavMeshAgentParam& p) {
    return {p.radius, p.height, p.maxAcceleration, p.maxSpeed, p.collisionQueryRange, p.pathOptimizationRange,
            p.separationWeight, p.updateFlags, p.obstacleAvoidanceType, p.queryFilterType};
}

void expectFields(const AgentFields& got, const AgentFields& want, const char* name) {
    EXPECT_FLOAT_EQ(got.radius, want.radius) << name;
    EXPECT_FLOAT_EQ(got.height, want.height) << name;
    EXPECT_FLOAT_EQ(got.maxAcceleration, want.maxAcceleration) << name;
    EXPECT_FLOAT_EQ(got.maxSpeed, want.maxSpeed) << name;
    EXPECT_FLOAT_EQ(got.collisionQueryRange, want.collisionQueryRange) << name;
    EXPECT_FLOAT_EQ(got.pathOptimizationRange, want.pathOptimizationRange) << name;
    EXPECT_FLOAT_EQ(got.separationWeight, want.separationWeight) << name;
    EXPECT_EQ(got.updateFlags, want.updateFlags) << name;
    EXPECT_EQ(got.obstacleAvoidanceType, want.obstacleAvoidanceType) << name;
    EXPECT_EQ(got.queryFilterType, want.queryFilterType) << name;
}

// Read from a default-constructed record, so the rows state only what a script changes and follow
// the defaults if those move.
const AgentFields kDefaults = fieldsOf(NavMeshAgentParam());

// Returns a copy of f with one field replaced; f is passed by value, so kDefaults stays as it was.
// The index follows the field order of AgentFields and must lie in 0 to 9: 0 to 6 pick a float, 7
// to 9 an int. Index 8, for example, writes bytes[1], which is obstacleAvoidanceType.
AgentFields withField(AgentFields f, int index, double value) {
    float* floats[] = {&f.radius, &f.height, &f.maxAcceleration, &f.maxSpeed, &f.collisionQueryRange,
                       &f.pathOptimizationRange, &f.separationWeight};
    int* bytes[] = {&f.updateFlags, &f.obstacleAvoidanceType, &f.queryFilterType};
    if (index < 7)
        *floats[index] = static_cast<float>(value);
    else
        *bytes[index - 7] = static_cast<int>(value);
    return f;
}

struct AgentParamCase {
    const char* name;
    const char* source;
    bool ok;
    // Used only when ok is true; failing rows leave it empty and are held against kDefaults
    // instead.
    AgentFields want;
};

// googletest finds this by argument-dependent lookup and prints a row by its name instead of
// dumping the bytes of the struct.
void PrintTo(const AgentParamCase& c, std::ostream* os) { *os << c.name; }

class AgentParamConversionTest : public ConversionsHostTest, public ::testing::WithParamInterface<AgentParamCase> {};

TEST_P(AgentParamConversionTest, ConvertsFromTheDefaultRecord) {
    const AgentParamCase& c = GetParam();
    JS::RootedValue v(cx);
    eval(c.source, &v);
    NavMeshAgentParam param;
    EXPECT_EQ(jsval_to_NavMeshAgentParam(cx, v, &param), c.ok);
    // A failed conversion writes nothing: the record keeps its defaults.
    expectFields(fieldsOf(param), c.ok ? c.want : kDefaults, c.name);
    EXPECT_EQ(takePendingMessage(), "") << "the conversion raises nothing of its own";
}

// An undefined field counts as absent. In the integer fields 300 becomes 300 - 256 = 44, -1
// becomes 255 and 2.9 loses its fraction, while NaN fails. The row 'a late failure' has a good
// radius before its bad last field, so it shows that a partly converted record is not written
// either.
INSTANTIATE_TEST_SUITE_P(
    Rows, AgentParamConversionTest,
    mosaic_params::Values(
        AgentParamCase{"empty", "{}", true, kDefaults},
        AgentParamCase{"undefined", "{radius: undefined, updateFlags: undefined}", true, kDefaults},
        AgentParamCase{"partial", "{maxSpeed: 5}", true, withField(kDefaults, 3, 5)},
        AgentParamCase{"string", "{radius: '0.5'}", true, withField(kDefaults, 0, 0.5)},
        AgentParamCase{"every field",
                       "{radius: 1, height: 2.5, maxAcceleration: 3, maxSpeed: 4, collisionQueryRange: 5, "
                       "pathOptimizationRange: 6, separationWeight: 7, updateFlags: 8, obstacleAvoidanceType: 1, "
                       "queryFilterType: 2}",
                       true, AgentFields{1, 2.5f, 3, 4, 5, 6, 7, 8, 1, 2}},
        AgentParamCase{"low 8 bits", "{updateFlags: 300}", true, withField(kDefaults, 7, 44)},
        AgentParamCase{"negative", "{obstacleAvoidanceType: -1}", true, withField(kDefaults, 8, 255)},
        AgentParamCase{"truncated", "{queryFilterType: 2.9}", true, withField(kDefaults, 9, 2)},
        AgentParamCase{"word", "{radius: 'wide'}", false, {}},
        AgentParamCase{"NaN in a byte", "{updateFlags: NaN}", false, {}},
        AgentParamCase{"object value", "{height: {}}", false, {}},
        AgentParamCase{"a late failure", "{radius: 9, queryFilterType: 'x'}", false, {}},
        AgentParamCase{"number", "5", false, {}},
        AgentParamCase{"string value", "'radius'", false, {}},
        AgentParamCase{"null", "null", false, {}}),
    [](const ::testing::TestParamInfo<AgentParamCase>& info) {
        std::string name = info.param.name;
        // Test names may hold only letters, digits and underscores, so 'NaN in a byte' becomes
        // NaN_in_a_byte. Row names must still differ after this.
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

// Here the script's own exception stays pending with its message, unlike the failures in the
// table, which leave none.
TEST_F(ConversionsHostTest, AThrowingValueOfFailsTheAgentParameters) {
    JS::RootedValue v(cx);
    eval("{radius: {valueOf: function () { throw new Error('no radius'); }}}", &v);
    NavMeshAgentParam param;
    EXPECT_FALSE(jsval_to_NavMeshAgentParam(cx, v, &param));
    EXPECT_EQ(takePendingMessage(), "no radius");
    expectFields(fieldsOf(param), kDefaults, "throwing");
}

TEST_F(ConversionsHostTest, AnOffMeshLinkBecomesTwoPositions) {
    OffMeshLinkData link;
    link.startPosition = Vec3(1, 2, 3);
    link.endPosition = Vec3(-4, 0.5f, 6);
    JS::RootedValue v(cx, offMeshLinkData_to_jsval(cx, link));
    setGlobal("link", v);
    EXPECT_EQ(evalText("JSON.stringify(link)"),
              "{\"startPosition\":{\"x\":1,\"y\":2,\"z\":3},\"endPosition\":{\"x\":-4,\"y\":0.5,\"z\":6}}");
    // In sloppy-mode script, delete gives false for a property that is not configurable, so a
    // script cannot take a position off the link.
    EXPECT_EQ(evalText("delete link.startPosition"), "false");
}

}  // namespace navmesh_conversions_test
}  // namespace mosaic
