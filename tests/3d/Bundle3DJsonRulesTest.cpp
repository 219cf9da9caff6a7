/*
 * Writes small model files to a scratch folder, loads them through Bundle3D and checks which
 * inputs are accepted, which are refused and what values come out. The JSON tests share a fixture
 * that gives each test its own bundle; a test first calls load, then asks that bundle for meshes,
 * materials, nodes, skin or animation. Two table-driven suites cover where part boxes come from
 * and which request a malformed document must fail. The other JSON tests check layouts and values
 * by hand-traced numbers, and the last test reads binary files made by model_bundle_writer.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/3d/Bundle3D.h"
#include "tests/3d/ModelBundleWriter.h"

namespace bundle3d_json_rules_test {

using namespace mosaic;

// Left open inside the first mesh object, so a test can append more mesh members before closing
// the document. The three vertices span 0 to 2 on each axis, so the box computed from them is
// (0,0,0) to (2,2,2).
const char* const kMeshHead =
    R"({"version":"0.3","meshes":[{"attributes":[{"size":3,"type":"GL_FLOAT","attribute":"VERTEX_ATTRIB_POSITION"}],
    "vertices":[0,0,0, 1,1,1, 2,2,2])";

class Bundle3DJsonRulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's files.
        // The trailing slash matters because paths are formed as dir plus a bare file name.
        dir = std::string(MOSAIC_TEST_TMP_DIR) + "/c3t-rules-" + std::to_string(::getpid()) + "/";
        std::filesystem::create_directories(dir);
        bundle = Bundle3D::createBundle();
    }
    void TearDown() override {
        Bundle3D::destroyBundle(bundle);
        std::filesystem::remove_all(dir);
    }
    bool load(const std::string& json) {
        // A new name each time: the bundle answers a path it holds at once.
        const std::string path = dir + "m" + std::to_string(++serial) + ".c3t";
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the bundle opens it.
        std::ofstream(path) << json;
        return bundle->load(path);
    }
    std::string dir;
    Bundle3D* bundle = nullptr;
    int serial = 0;
};

// One row of the part box table. Non-empty member text starts with a comma, since it is pasted
// straight after an earlier member.
struct BoxRuleCase {
    const char* name;
    const char* meshAabb;  // member text or ""
    const char* partAabb;  // member text or ""
    bool fromFile;
};

// GoogleTest finds this overload through the argument's namespace, so it has to stay beside the
// struct. A failing row is then reported by its name rather than as raw bytes.
void PrintTo(const BoxRuleCase& c, std::ostream* os) { *os << c.name; }

class Bundle3DJsonBoxRuleTest : public Bundle3DJsonRulesTest, public ::testing::WithParamInterface<BoxRuleCase> {};

TEST_P(Bundle3DJsonBoxRuleTest, PartBoxFromTheFileOnlyWhenTheMeshSaysSo) {
    const BoxRuleCase& c = GetParam();
    std::string json = kMeshHead;
    json += c.meshAabb;
    json += R"(,"parts":[{"id":"p","indices":[0,1,2])";
    json += c.partAabb;
    // Closes, in order, the part, the parts array, the mesh, the meshes array and the root object
    // that kMeshHead opened.
    json += "}]}]}";
    ASSERT_TRUE(load(json));
    MeshDatas meshes;
    ASSERT_TRUE(bundle->loadMeshDatas(meshes));
    const AABB& box = meshes.meshes.at(0)->partBoxes.at(0);
    // The stored box runs from -9 to 9 and cannot result from vertices between 0 and 2, so the
    // corners show which source was used.
    if (c.fromFile) {
        EXPECT_EQ(box.min, Vec3(-9, -9, -9));
        EXPECT_EQ(box.max, Vec3(9, 9, 9));
    } else {
        EXPECT_EQ(box.min, Vec3(0, 0, 0));
        EXPECT_EQ(box.max, Vec3(2, 2, 2));
    }
}

// The mesh member acts by being present: its value here is 0, not a box, and the part's six
// numbers are then used. A part box that is absent or has five numbers falls back to the computed
// one without failing the request.
INSTANTIATE_TEST_SUITE_P(
    Cases, Bundle3DJsonBoxRuleTest,
    mosaic_params::Values(BoxRuleCase{"PartBoxAloneIsIgnored", "", R"(,"aabb":[-9,-9,-9,9,9,9])", false},
                      BoxRuleCase{"MeshMemberSwitchesItOn", R"(,"aabb":0)", R"(,"aabb":[-9,-9,-9,9,9,9])", true},
                      BoxRuleCase{"FiveNumbersAreComputed", R"(,"aabb":0)", R"(,"aabb":[-9,-9,-9,9,9])", false},
                      BoxRuleCase{"NoPartBoxIsComputed", R"(,"aabb":0)", "", false}));

// The call that has to fail for a row. Load stands for reading the document itself, the others for
// calls made after a successful load.
enum class Request { Load, Meshes, Materials, Nodes, Skin, Animation };

struct MalformedCase {
    const char* name;
    const char* json;
    Request failing;
};

void PrintTo(const MalformedCase& c, std::ostream* os) { *os << c.name; }

class Bundle3DJsonMalformedTest : public Bundle3DJsonRulesTest, public ::testing::WithParamInterface<MalformedCase> {};

TEST_P(Bundle3DJsonMalformedTest, TheRequestReadingTheBadMemberFails) {
    const MalformedCase& c = GetParam();
    const bool loaded = load(c.json);
    // Rows refused by load end here, because the later requests need a loaded bundle.
    if (c.failing == Request::Load) {
        EXPECT_FALSE(loaded);
        return;
    }
    // A well-formed document with a bad member still loads; the error surfaces in the request that
    // reads that member.
    ASSERT_TRUE(loaded);
    MeshDatas meshes;
    MaterialDatas materials;
    NodeDatas nodes;
    SkinData skin;
    Animation3DData animation;
    switch (c.failing) {
        case Request::Meshes:
            EXPECT_FALSE(bundle->loadMeshDatas(meshes));
            // A refused request must not leave partly read meshes in the caller's list. The node
            // request below is held to the same rule.
            EXPECT_TRUE(meshes.meshes.empty());
            break;
        case Request::Materials: EXPECT_FALSE(bundle->loadMaterials(materials)); break;
        case Request::Nodes:
            EXPECT_FALSE(bundle->loadNodes(nodes));
            EXPECT_TRUE(nodes.nodes.empty());
            break;
        case Request::Skin: EXPECT_FALSE(bundle->loadSkinData("", &skin)); break;
        case Request::Animation: EXPECT_FALSE(bundle->loadAnimationData("", &animation)); break;
        case Request::Load: break;
    }
}

// Some rows turn on a count. In IndexPastVertices, three floats at size 3 make one vertex, so
// index 0 is valid and index 1 is not. In OldVertexSizeBeyondTheArray, the stated 4000000000 fits
// an unsigned 32-bit integer but not a signed one, and the array holds three values. A rotation
// key needs four numbers, so three are refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, Bundle3DJsonMalformedTest,
    mosaic_params::Values(
        MalformedCase{"NotJson", "{\"version\":", Request::Load}, MalformedCase{"NotAnObject", "[1,2,3]", Request::Load},
        MalformedCase{"VersionNumber", R"({"version":3})", Request::Load},
        MalformedCase{"AttributesNotArray", R"({"version":"0.3","meshes":[{"attributes":5,"vertices":[],"parts":[]}]})", Request::Meshes},
        MalformedCase{"SizeIsAString",
                      R"({"version":"0.3","meshes":[{"attributes":[{"size":"3","type":"GL_FLOAT","attribute":"x"}],"vertices":[],"parts":[]}]})", Request::Meshes},
        MalformedCase{"VertexIsAString",
                      R"({"version":"0.3","meshes":[{"attributes":[{"size":3,"type":"GL_FLOAT","attribute":"x"}],"vertices":["a",0,0],"parts":[]}]})", Request::Meshes},
        MalformedCase{"IndexPastVertices",
                      R"({"version":"0.3","meshes":[{"attributes":[{"size":3,"type":"GL_FLOAT","attribute":"x"}],"vertices":[0,0,0],"parts":[{"id":"p","indices":[0,0,1]}]}]})", Request::Meshes},
        MalformedCase{"OldVertexSizeBeyondTheArray",
                      R"({"version":"0.2","mesh":[{"attributes":[{"size":3,"type":"GL_FLOAT","attribute":"x"}],"body":[{"vertexsize":4000000000,"vertices":[0,0,0],"indexnum":0,"indices":[]}]}]})", Request::Meshes},
        MalformedCase{"NodesIsAnObject", R"({"version":"0.3","nodes":{}})", Request::Nodes},
        MalformedCase{"TransformNotArray", R"({"version":"0.3","nodes":[{"id":"a","transform":1}]})", Request::Nodes},
        MalformedCase{"BoneWithoutNode",
                      R"({"version":"0.3","nodes":[{"id":"a","transform":[],"parts":[{"meshpartid":"m","materialid":"x","bones":[{"transform":[]}]}]}]})", Request::Nodes},
        MalformedCase{"SkinWithOneElement", R"({"version":"0.3","skin":[{"bones":[]}]})", Request::Skin},
        MalformedCase{"SkinChildNotObject",
                      R"({"version":"0.3","skin":[{"bones":[]},{"id":"r","tansform":[],"children":[7]}]})", Request::Skin},
        MalformedCase{"KeyValueOfThreeForARotation",
                      R"({"version":"0.3","animations":[{"id":"a","length":1,"bones":[{"boneId":"b","keyframes":[{"keytime":0,"rotation":[0,0,0]}]}]}]})", Request::Animation},
        MalformedCase{"KeyWithoutTime",
                      R"({"version":"0.3","animations":[{"id":"a","length":1,"bones":[{"boneId":"b","keyframes":[{"scale":[1,1,1]}]}]}]})", Request::Animation},
        MalformedCase{"MaterialWithoutWrap",
                      R"({"version":"0.3","materials":[{"id":"m","textures":[{"filename":"a.png","type":"DIFFUSE"}]}]})", Request::Materials}));

// A version given as an array is joined with a dot, so [1,2] becomes "1.2". This layout uses the
// keys mesh, body, material and base, where the newer documents here have meshes, parts and
// materials.
TEST_F(Bundle3DJsonRulesTest, VersionArrayReadsTheOldestLayout) {
    ASSERT_TRUE(load(R"({"version":[1,2],
        "mesh":[{"attributes":[{"size":3,"type":"GL_FLOAT","attribute":"VERTEX_ATTRIB_POSITION"}],
                 "body":[{"vertexsize":6,"vertices":[0,0,0,1,2,3,99,99],"indexnum":2,"indices":[1,0,1]}]}],
        "material":[{"base":[{"filename":"skin.png"}]}]})"));
    EXPECT_EQ(bundle->getVersion(), "1.2");
    MeshDatas meshes;
    ASSERT_TRUE(bundle->loadMeshDatas(meshes));
    // Only the stated sizes are taken.
    EXPECT_EQ(meshes.meshes[0]->vertices.size(), 6u);
    // indexnum is 2, so the third index is dropped, just as vertexsize 6 drops the two trailing 99
    // values.
    EXPECT_EQ(meshes.meshes[0]->partIndices[0], (MeshData::IndexArray{1, 0}));
    // Counts floats, not vertices: two positions of three floats give 6.
    EXPECT_EQ(meshes.meshes[0]->vertexFloatCount, 6);
    MaterialDatas materials;
    ASSERT_TRUE(bundle->loadMaterials(materials));
    ASSERT_EQ(materials.materials.size(), 1u);
    // The texture name in the file is relative and comes back prefixed with the model's folder.
    EXPECT_EQ(materials.materials[0].textures[0].fileName, dir + "skin.png");
}

// The string "true" does not count as the flag, so "a" joins "c" among the ordinary nodes and "b"
// alone goes to the skeleton list.
TEST_F(Bundle3DJsonRulesTest, NodesSkeletonFlagMustBeTheBooleanTrue) {
    ASSERT_TRUE(load(R"({"version":"0.7","nodes":[
        {"id":"a","skeleton":"true","transform":[2]},
        {"id":"b","skeleton":true,"transform":[3]},
        {"id":"c","skeleton":false,"transform":[4]}]})"));
    NodeDatas nodes;
    ASSERT_TRUE(bundle->loadNodes(nodes));
    ASSERT_EQ(nodes.nodes.size(), 2u);
    ASSERT_EQ(nodes.skeleton.size(), 1u);
    EXPECT_EQ(nodes.nodes[0]->id, "a");
    EXPECT_EQ(nodes.skeleton[0]->id, "b");
    // A short matrix fills the identity from the front.
    EXPECT_FLOAT_EQ(nodes.skeleton[0]->transform.m[0], 3.0f);
    // The file gives one number, which replaces m[0]; m[5], the next diagonal element, keeps its
    // identity value.
    EXPECT_FLOAT_EQ(nodes.skeleton[0]->transform.m[5], 1.0f);
}

// An empty list is a valid answer, unlike the object in NodesIsAnObject, so callers must judge
// failure by the return value and not by an empty result.
TEST_F(Bundle3DJsonRulesTest, EmptyNodesArraySucceeds) {
    ASSERT_TRUE(load(R"({"version":"0.7","nodes":[]})"));
    NodeDatas nodes;
    EXPECT_TRUE(bundle->loadNodes(nodes));
    EXPECT_TRUE(nodes.nodes.empty());
}

TEST_F(Bundle3DJsonRulesTest, LaterOfTwoEqualAnimationIdsWinsAndKeysStaySeparate) {
    ASSERT_TRUE(load(R"({"version":"0.7","animations":[
        {"id":"a","length":1,"bones":[]},
        {"id":"b","length":2,"bones":[]},
        {"id":"a","length":3,"bones":[{"boneId":"hand","keyframes":[{"keytime":0.5,"rotation":[0,1,0,0]}]}]}]})"));
    Animation3DData animation;
    ASSERT_TRUE(bundle->loadAnimationData("a", &animation));
    // Two entries are called "a", with lengths 1 and 3; a duration of 3 shows that the later one
    // was taken.
    EXPECT_FLOAT_EQ(animation.duration, 3.0f);
    ASSERT_EQ(animation.rotationKeys["hand"].size(), 1u);
    EXPECT_FLOAT_EQ(animation.rotationKeys["hand"][0].time, 0.5f);
    EXPECT_FLOAT_EQ(animation.rotationKeys["hand"][0].value.y, 1.0f);
    EXPECT_TRUE(animation.translationKeys["hand"].empty());
    EXPECT_TRUE(animation.scaleKeys["hand"].empty());
    // An empty id selects the first entry in the file, of length 1, even though a lookup of "a"
    // finds the third. The same output object is reused, so the old duration of 3 must be
    // overwritten.
    ASSERT_TRUE(bundle->loadAnimationData("", &animation));
    EXPECT_FLOAT_EQ(animation.duration, 1.0f);
}

// The same mesh is written once as minor version 5 and once as 6, so a difference in the box can
// come from the version alone.
TEST(Bundle3DBinaryRulesTest, PartBoxesAreReadFromSixOnAndComputedBefore) {
    const std::string dir = std::string(MOSAIC_TEST_TMP_DIR) + "/c3b-rules-" + std::to_string(::getpid()) + "/";
    std::filesystem::create_directories(dir);
    MeshData mesh;
    mesh.attributes = {MeshVertexAttrib{3, GL_FLOAT, 0, 12}};
    mesh.vertices = {0, 0, 0, 1, 1, 1, 2, 2, 2};
    mesh.partIndices = {{0, 1, 2}};
    mesh.partIds = {"p"};
    // A stored box that differs from the computed one.
    mesh.partBoxes = {AABB(Vec3(-5, -5, -5), Vec3(5, 5, 5))};
    model_bundle_writer::ModelRecords records;
    // The record holds the mesh's address, so mesh must stay alive and unchanged until both files
    // are written.
    records.meshes = {&mesh};
    NMaterialData material;
    material.id = "m";
    records.materials = {material};
    for (int minor : {5, 6}) {
        const std::string path = dir + "box" + std::to_string(minor) + ".c3b";
        model_bundle_writer::writeFile(path, model_bundle_writer::writeC3b(records, 0, minor));
        Bundle3D* bundle = Bundle3D::createBundle();
        ASSERT_TRUE(bundle->load(path));
        MeshDatas meshes;
        ASSERT_TRUE(bundle->loadMeshDatas(meshes));
        // The vertices give a maximum of 2 and the stored box one of 5. The streamed minor number
        // tells which pass of the loop failed.
        EXPECT_EQ(meshes.meshes[0]->partBoxes[0].max, minor == 5 ? Vec3(2, 2, 2) : Vec3(5, 5, 5)) << minor;
        Bundle3D::destroyBundle(bundle);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace bundle3d_json_rules_test
