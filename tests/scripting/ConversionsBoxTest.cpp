/*
 * Checks two conversions between script values and engine structs: an object of eight vectors into
 * an OBB, and a vertex attribute into a script object. The box tests evaluate a source literal
 * into a rooted value, convert it and compare fields. Refused input must return false and leave
 * the box as it was.
 */
#include <string>

#include "ConversionsTestSupport.h"
#include "engine/3d/Bundle3DData.h"
#include "engine/3d/OBB.h"

namespace mosaic {
namespace conversions_box_test {

using conversions_test::ConversionsHostTest;

// The z of `extents` is 6 but `extentZ` has length 7, so a converter that computed the last vector
// from zAxis and extents would give 6 and be caught. For x and y the two agree.
const char* const kConversionsBoxFull =
    "{center: {x: 1, y: 2, z: 3}, xAxis: {x: 1, y: 0, z: 0}, yAxis: {x: 0, y: 1, z: 0},"
    " zAxis: {x: 0, y: 0, z: 1}, extents: {x: 4, y: 5, z: 6}, extentX: {x: 4, y: 0, z: 0},"
    " extentY: {x: 0, y: 5, z: 0}, extentZ: {x: 0, y: 0, z: 7}}";

TEST_F(ConversionsHostTest, BoxTakesEveryVectorUnchanged) {
    JS::RootedValue v(cx);
    eval(kConversionsBoxFull, &v);
    OBB box;
    ASSERT_TRUE(jsval_to_obb(cx, v, &box));
    EXPECT_EQ(box.center, Vec3(1, 2, 3));
    EXPECT_EQ(box.xAxis, Vec3(1, 0, 0));
    EXPECT_EQ(box.yAxis, Vec3(0, 1, 0));
    EXPECT_EQ(box.zAxis, Vec3(0, 0, 1));
    EXPECT_EQ(box.extents, Vec3(4, 5, 6));
    EXPECT_EQ(box.extentX, Vec3(4, 0, 0));
    EXPECT_EQ(box.extentY, Vec3(0, 5, 0));
    EXPECT_EQ(box.extentZ, Vec3(0, 0, 7)) << "not derived from extents";
}

struct ConversionsBoxFailure {
    const char* name;
    const char* source;
};

void PrintTo(const ConversionsBoxFailure& c, std::ostream* os) { *os << c.name; }

class ConversionsBoxFailureTest : public ConversionsHostTest,
                                  public ::testing::WithParamInterface<ConversionsBoxFailure> {};

TEST_P(ConversionsBoxFailureTest, FailsAndWritesNothing) {
    JS::RootedValue v(cx);
    eval(GetParam().source, &v);
    OBB box;
    // A center unlike the default makes a partial write visible: OnlyCenter would turn it into (1,
    // 2, 3).
    box.center = Vec3(9, 9, 9);
    EXPECT_FALSE(jsval_to_obb(cx, v, &box));
    EXPECT_EQ(box.center, Vec3(9, 9, 9));
    EXPECT_EQ(box.extentZ, Vec3(0, 0, 0));
    // Refusal is reported by the return value alone, with no script exception left pending.
    EXPECT_EQ(takePendingMessage(), "");
}

// In AxisNotAnObject only xAxis is bad, and the valid center stands before it, so storing fields
// while reading them would show.
INSTANTIATE_TEST_SUITE_P(
    Boxes, ConversionsBoxFailureTest,
    mosaic_params::Values(ConversionsBoxFailure{"Number", "5"}, ConversionsBoxFailure{"Null", "null"},
                      ConversionsBoxFailure{"OnlyCenter", "{center: {x: 1, y: 2, z: 3}}"},
                      ConversionsBoxFailure{"Empty", "{}"},
                      ConversionsBoxFailure{"AxisNotAnObject",
                                            "{center: {x: 1, y: 2, z: 3}, xAxis: 1, yAxis: {x: 0, y: 1, z: 0},"
                                            " zAxis: {x: 0, y: 0, z: 1}, extents: {x: 1, y: 1, z: 1},"
                                            " extentX: {x: 1, y: 0, z: 0}, extentY: {x: 0, y: 1, z: 0},"
                                            " extentZ: {x: 0, y: 0, z: 1}}"}),
    [](const ::testing::TestParamInfo<ConversionsBoxFailure>& info) { return std::string(info.param.name); });

TEST_F(ConversionsHostTest, BoxRefusesNaNInTheLastVector) {
    JS::RootedValue v(cx);
    // Seven vectors stay valid and only extentZ is replaced, so a center of (1, 2, 3) afterwards
    // would mean a write before the last check.
    eval(std::string("(function () { var b = ") + kConversionsBoxFull + "; b.extentZ = {x: NaN, y: 0, z: 0}; return b; })()",
         &v);
    OBB box;
    EXPECT_FALSE(jsval_to_obb(cx, v, &box));
    EXPECT_EQ(box.center, Vec3(0, 0, 0)) << "written only when all eight convert";
}

TEST_F(ConversionsHostTest, VertexAttribBecomesAPlainObject) {
    MeshVertexAttrib attrib;
    attrib.componentCount = 3;
    attrib.glType = 0x1406;  // GL_FLOAT
    attrib.attributeSlot = 6;
    attrib.byteSize = 12;
    JS::RootedValue v(cx, vertexattrib_to_jsval(cx, attrib));
    setGlobal("out", v);
    // 0x1406 reads as 5126 here because join prints decimal.
    EXPECT_EQ(evalText("[out.size, out.type, out.vertexAttrib, out.attribSizeBytes].join()"), "3,5126,6,12");
    // Object.keys lists own enumerable properties in creation order, so this pins both the names
    // and their order.
    EXPECT_EQ(evalText("Object.keys(out).join()"), "size,type,vertexAttrib,attribSizeBytes");
    // In sloppy mode deleting a non-configurable property gives false; strict code would throw
    // instead.
    EXPECT_EQ(evalText("delete out.size"), "false") << "permanent properties";
}

}  // namespace conversions_box_test
}  // namespace mosaic
