/*
 * Writes fixture models to disk in the binary and text layouts listed at the end, loads them
 * through Bundle3D and compares what comes back with the source records. A FormCase picks the
 * layout, writeModel turns it into a file, and isOld and identityRule decide which details that
 * layout is expected to lose. The fixture gives each case its own bundle and deletes the scratch
 * folder afterwards, so no case sees the files of another. The checks go from meshes to materials,
 * nodes, skin and animations, all read from the one loaded bundle.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/3d/Bundle3D.h"
#include "tests/3d/ModelBundleWriter.h"
#include "tests/3d/ModelFixtures.h"

namespace bundle3d_round_trip_test {

using namespace mosaic;
using model_bundle_writer::versionIn;

// The version string is both the writer's input and the text getVersion() must return, so its
// spelling matters: "1.0" and "1" would be different cases.
struct FormCase {
    bool binary;
    std::string version;  // "1.2" for c3t means the version array
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FormCase. A failing case is then listed as, for example, "c3b 0.7".
void PrintTo(const FormCase& c, std::ostream* os) { *os << (c.binary ? "c3b " : "c3t ") << c.version; }

// The process id keeps test processes that run side by side out of each other's files. The
// trailing slash is part of the contract: callers append bare file names, and the result is
// compared with getModelDirectory() as it stands. Repeated calls are harmless, because
// create_directories accepts a folder that exists.
std::string scratchDir() {
    const std::string dir = std::string(MOSAIC_TEST_TMP_DIR) + "/bundle3d-" + std::to_string(::getpid()) + "/";
    std::filesystem::create_directories(dir);
    return dir;
}

std::string writeModel(const model_fixtures::FixtureModel& model, const FormCase& form, const std::string& name) {
    const std::string path = scratchDir() + name + (form.binary ? ".c3b" : ".c3t");
    if (form.binary) {
        // The binary writer wants two integers, so "0.7" is split at the dot into 0 and 7. The
        // version must therefore contain a dot with digits on both sides.
        const std::size_t dot = form.version.find('.');
        model_bundle_writer::writeFile(path, model_bundle_writer::writeC3b(model.records,
                                                                          std::stoi(form.version.substr(0, dot)),
                                                                          std::stoi(form.version.substr(dot + 1))));
    } else {
        model_bundle_writer::writeFile(path, model_bundle_writer::writeC3t(model.records, form.version));
    }
    return path;
}

// Membership is by list, not by comparing numbers: "1.2" counts as old while "1.0" does not. Old
// forms are expected to lose part ids, material ids and wrap modes, and to have nodes derived from
// the skin.
bool isOld(const FormCase& f) { return versionIn(f.version, {"0.1", "0.2", "1.2"}); }
// Layouts in which drawable nodes are expected to come back with the identity instead of their
// stored transform. The tests ask this only after isOld has answered no, so here it matters from
// "0.3" on.
bool identityRule(const FormCase& f) { return versionIn(f.version, {"0.1", "0.2", "0.3", "0.4", "0.5", "0.6"}); }

// EXPECT rather than ASSERT lets one run report all the differing elements, and the comparison
// tolerates the rounding of a float written as text.
void expectMatrix(const Mat4& actual, const Mat4& expected) {
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(actual.m[i], expected.m[i]) << "element " << i;
}

// Compares two node trees depth first. With identity set, only the node transform is replaced by
// the identity; bones and inverse bind poses must still match the source. The size checks are
// ASSERTs because the loops index both sides, and a failed one leaves just this call, so the
// caller carries on with its own checks.
void expectNode(const NodeData& actual, const NodeData& expected, bool identity) {
    EXPECT_EQ(actual.id, expected.id);
    expectMatrix(actual.transform, identity ? Mat4::IDENTITY : expected.transform);
    ASSERT_EQ(actual.parts.size(), expected.parts.size()) << expected.id;
    for (std::size_t i = 0; i < expected.parts.size(); ++i) {
        EXPECT_EQ(actual.parts[i]->meshPartId, expected.parts[i]->meshPartId);
        EXPECT_EQ(actual.parts[i]->materialId, expected.parts[i]->materialId);
        EXPECT_EQ(actual.parts[i]->bones, expected.parts[i]->bones);
        ASSERT_EQ(actual.parts[i]->inverseBindPoses.size(), expected.parts[i]->inverseBindPoses.size());
        for (std::size_t b = 0; b < expected.parts[i]->inverseBindPoses.size(); ++b)
            expectMatrix(actual.parts[i]->inverseBindPoses[b], expected.parts[i]->inverseBindPoses[b]);
    }
    ASSERT_EQ(actual.children.size(), expected.children.size()) << expected.id;
    // The flag is handed down, so children under an affected root are expected to have the
    // identity too.
    for (std::size_t i = 0; i < expected.children.size(); ++i)
        expectNode(*actual.children[i], *expected.children[i], identity);
}

class Bundle3DRoundTripTest : public ::testing::TestWithParam<FormCase> {
protected:
    void SetUp() override { bundle = Bundle3D::createBundle(); }
    // Runs even when an ASSERT ended the test body early, so neither the bundle nor the files stay
    // behind.
    void TearDown() override {
        Bundle3D::destroyBundle(bundle);
        std::filesystem::remove_all(scratchDir());
    }
    Bundle3D* bundle = nullptr;
};

TEST_P(Bundle3DRoundTripTest, SkinnedCubeReadsBackItsRecords) {
    const FormCase form = GetParam();
    auto model = model_fixtures::skinnedCube();
    const std::string path = writeModel(*model, form, "cube");
    ASSERT_TRUE(bundle->load(path));
    EXPECT_EQ(bundle->getVersion(), form.version);
    EXPECT_EQ(bundle->getModelDirectory(), scratchDir());

    MeshDatas meshes;
    ASSERT_TRUE(bundle->loadMeshDatas(meshes));
    ASSERT_EQ(meshes.meshes.size(), 1u);
    const MeshData& mesh = *meshes.meshes[0];
    const MeshData& source = *model->meshes[0];
    EXPECT_EQ(mesh.vertices, source.vertices);
    EXPECT_EQ(mesh.partIndices, source.partIndices);
    ASSERT_EQ(mesh.attributes.size(), source.attributes.size());
    for (std::size_t i = 0; i < source.attributes.size(); ++i) {
        EXPECT_EQ(mesh.attributes[i].attributeSlot, source.attributes[i].attributeSlot) << i;
        EXPECT_EQ(mesh.attributes[i].componentCount, source.attributes[i].componentCount) << i;
        // Components are 4-byte floats, so a three-component attribute must report 12 bytes.
        EXPECT_EQ(mesh.attributes[i].byteSize, source.attributes[i].componentCount * 4) << i;
        EXPECT_EQ(mesh.attributes[i].glType, static_cast<GLenum>(GL_FLOAT)) << i;
    }
    // The box is expected in all forms, the old ones included. Its three half extents differ (1, 2
    // and 0.5), so swapped axes would show.
    ASSERT_EQ(mesh.partBoxes.size(), 1u);
    EXPECT_EQ(mesh.partBoxes[0].min, Vec3(-1, -2, -0.5f));
    EXPECT_EQ(mesh.partBoxes[0].max, Vec3(1, 2, 0.5f));
    if (isOld(form)) {
        EXPECT_TRUE(mesh.partIds.empty());
        EXPECT_EQ(mesh.partCount, 0);
        // In this branch the field is compared with the length of the float array, not with a
        // number of vertices.
        EXPECT_EQ(mesh.vertexFloatCount, static_cast<int>(source.vertices.size()));
    } else {
        EXPECT_EQ(mesh.partIds, source.partIds);
        EXPECT_EQ(mesh.partCount, 1);
        EXPECT_EQ(mesh.attributeCount, 5);
    }

    MaterialDatas materials;
    ASSERT_TRUE(bundle->loadMaterials(materials));
    ASSERT_EQ(materials.materials.size(), 1u);
    const NMaterialData& material = materials.materials[0];
    ASSERT_EQ(material.textures.size(), 1u);
    const NTextureData& texture = material.textures[0];
    // The loader must return the file name joined to the model's directory, not the bare
    // "cube.png".
    EXPECT_EQ(texture.fileName, scratchDir() + "cube.png");
    EXPECT_EQ(texture.usage, NTextureData::Usage::DIFFUSE);
    if (isOld(form)) {
        EXPECT_EQ(material.id, "");
        // The old forms store no wrap modes: the defined default is clamping.
        EXPECT_EQ(texture.wrapS, static_cast<GLenum>(GL_CLAMP_TO_EDGE));
        EXPECT_EQ(texture.wrapT, static_cast<GLenum>(GL_CLAMP_TO_EDGE));
    } else {
        EXPECT_EQ(material.id, "cube_mat");
        // Only the binary form is expected to bring back the texture id; the text form leaves it
        // empty.
        EXPECT_EQ(texture.id, form.binary ? "cube_tex" : "");
        // S and T are given different modes, so a reader that swapped them would fail.
        EXPECT_EQ(texture.wrapS, static_cast<GLenum>(GL_REPEAT));
        EXPECT_EQ(texture.wrapT, static_cast<GLenum>(GL_CLAMP_TO_EDGE));
        ASSERT_NE(materials.findTextures("cube_mat"), nullptr);
        EXPECT_EQ(materials.findTextures("missing"), nullptr);
    }

    NodeDatas nodes;
    ASSERT_TRUE(bundle->loadNodes(nodes));
    // The source has two roots, and the loader must sort them: the bone tree into skeleton, the
    // drawable node into nodes.
    ASSERT_EQ(nodes.skeleton.size(), 1u);
    ASSERT_EQ(nodes.nodes.size(), 1u);
    if (isOld(form)) {
        // Built from the skin: root > bone1 > tip, and one drawable node
        // whose part names no mesh part or material and holds the skin bones.
        expectNode(*nodes.skeleton[0], *model->roots[0], false);
        const NodeData& drawable = *nodes.nodes[0];
        EXPECT_EQ(drawable.id, "");
        ASSERT_EQ(drawable.parts.size(), 1u);
        EXPECT_EQ(drawable.parts[0]->meshPartId, "");
        EXPECT_EQ(drawable.parts[0]->bones, (std::vector<std::string>{"root", "bone1"}));
        ASSERT_EQ(drawable.parts[0]->inverseBindPoses.size(), 2u);
        expectMatrix(drawable.parts[0]->inverseBindPoses[1], model_fixtures::translation(0, -3, 0));
    } else {
        // The bone tree keeps its transforms in all layouts, hence the fixed false; only the
        // drawable node follows identityRule.
        expectNode(*nodes.skeleton[0], *model->roots[0], false);
        // The skinned node loses its transform in the early layouts.
        expectNode(*nodes.nodes[0], *model->roots[1], identityRule(form));
    }

    SkinData skin;
    ASSERT_TRUE(bundle->loadSkinData("", &skin));
    EXPECT_EQ(skin.skinBones, (std::vector<std::string>{"root", "bone1"}));
    EXPECT_EQ(skin.nodeBones, (std::vector<std::string>{"tip"}));
    ASSERT_EQ(skin.nodeBonePoses.size(), 1u);
    expectMatrix(skin.nodeBonePoses[0], model_fixtures::translation(0, 0.5f, 0));
    EXPECT_EQ(skin.rootBone, 0);
    // Bone indices run through skinBones first and nodeBones after: root is 0, bone1 is 1, so tip
    // is 2.
    EXPECT_EQ(skin.getBoneIndex("tip"), 2);

    Animation3DData animation;
    ASSERT_TRUE(bundle->loadAnimationData("walk", &animation));
    EXPECT_FLOAT_EQ(animation.duration, 2.0f);
    // operator[] adds an empty list for an unknown bone, so a missing track shows up as size 0
    // here, before any key is indexed.
    ASSERT_EQ(animation.translationKeys["bone1"].size(), 3u);
    EXPECT_FLOAT_EQ(animation.translationKeys["bone1"][1].time, 0.5f);
    EXPECT_EQ(animation.translationKeys["bone1"][1].value, Vec3(0.5f, 0, 0));
    ASSERT_EQ(animation.rotationKeys["root"].size(), 2u);
    EXPECT_FLOAT_EQ(animation.rotationKeys["root"][1].value.z, 0.70710678f);
    EXPECT_EQ(animation.scaleKeys["root"][1].value, Vec3(1, 2, 1));

    ASSERT_TRUE(bundle->loadAnimationData("", &animation));
    EXPECT_FLOAT_EQ(animation.duration, 2.0f) << "an empty id takes the first animation";
    // Depends on the container as well as the version: binary 0.1 and 0.2 give only the first
    // animation, while text 0.2 and 1.2, also old, must still find "run".
    const bool firstRecordOnly = form.binary && versionIn(form.version, {"0.1", "0.2"});
    EXPECT_EQ(bundle->loadAnimationData("run", &animation), !firstRecordOnly);
    if (!firstRecordOnly) {
        EXPECT_FLOAT_EQ(animation.duration, 1.0f);
        EXPECT_EQ(animation.translationKeys["root"][1].value, Vec3(10, 0, 0));
    }
    // The object still holds keys from the previous load. A failed lookup must empty it, so that a
    // caller cannot go on playing stale data.
    EXPECT_FALSE(bundle->loadAnimationData("jump", &animation));
    EXPECT_FLOAT_EQ(animation.duration, 0.0f);
    EXPECT_TRUE(animation.translationKeys.empty());
}

TEST_P(Bundle3DRoundTripTest, StaticMeshWithTwoMaterials) {
    const FormCase form = GetParam();
    auto model = model_fixtures::staticTwoMaterials();
    ASSERT_TRUE(bundle->load(writeModel(*model, form, "static")));
    MeshDatas meshes;
    ASSERT_TRUE(bundle->loadMeshDatas(meshes));
    ASSERT_EQ(meshes.meshes.size(), 1u);
    const std::size_t parts = isOld(form) ? 1u : 2u;
    ASSERT_EQ(meshes.meshes[0]->partIndices.size(), parts);
    // back() is the second part's box in the newer forms. The old ones keep a single part, whose
    // box starts at the origin.
    EXPECT_EQ(meshes.meshes[0]->partBoxes.back().min, isOld(form) ? Vec3(0, 0, 0) : Vec3(-6, 0, -2));

    MaterialDatas materials;
    ASSERT_TRUE(bundle->loadMaterials(materials));
    // The number of materials does not follow isOld. Binary 0.2 reaches the last branch with two
    // materials, though it is an old form, which is why ids and usage are checked there only after
    // another isOld test.
    if (form.version == "1.2") {
        ASSERT_EQ(materials.materials.size(), 1u);
    } else if (form.version == "0.2" && !form.binary) {
        // One material holding one texture per element.
        ASSERT_EQ(materials.materials.size(), 1u);
        ASSERT_EQ(materials.materials[0].textures.size(), 2u);
        EXPECT_EQ(materials.materials[0].textures[1].fileName, scratchDir() + "stone.png");
    } else if (form.version == "0.1") {
        ASSERT_EQ(materials.materials.size(), 1u);
    } else {
        ASSERT_EQ(materials.materials.size(), 2u);
        EXPECT_EQ(materials.materials[1].textures[0].fileName, scratchDir() + "stone.png");
        if (!isOld(form)) {
            EXPECT_EQ(materials.materials[1].id, "m1");
            EXPECT_EQ(materials.materials[1].textures[0].usage, NTextureData::Usage::NORMAL);
        }
    }

    NodeDatas nodes;
    ASSERT_TRUE(bundle->loadNodes(nodes));
    ASSERT_EQ(nodes.nodes.size(), 1u);
    if (isOld(form)) {
        // No skin: one node with one part naming nothing.
        EXPECT_TRUE(nodes.skeleton.empty());
        ASSERT_EQ(nodes.nodes[0]->parts.size(), 1u);
        EXPECT_TRUE(nodes.nodes[0]->parts[0]->bones.empty());
    } else {
        // A single root takes the identity in the early layouts.
        expectNode(*nodes.nodes[0], *model->roots[0], identityRule(form));
    }
}

// A layout added here must also be placed in isOld or identityRule where it applies, since all
// expectations branch on those two.
INSTANTIATE_TEST_SUITE_P(Forms, Bundle3DRoundTripTest,
                         mosaic_params::Values(FormCase{true, "0.1"}, FormCase{true, "0.2"}, FormCase{true, "0.3"},
                                           FormCase{true, "0.5"}, FormCase{true, "0.6"}, FormCase{true, "0.7"},
                                           FormCase{true, "1.0"}, FormCase{false, "1.2"}, FormCase{false, "0.2"},
                                           FormCase{false, "0.3"}, FormCase{false, "0.6"},
                                           FormCase{false, "0.7"}));

}  // namespace bundle3d_round_trip_test
