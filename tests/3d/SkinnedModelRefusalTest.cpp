// A skinned model whose skin does not fit its skeleton or its mesh, or whose
// animation has a track it cannot play, is refused where it is loaded, in
// both bundle forms, with one line naming the file and what is wrong; the
// same model unbroken loads and plays.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/3d/Animation3D.h"
#include "engine/3d/Mesh.h"
#include "engine/3d/MeshSkin.h"
#include "engine/3d/Sprite3D.h"
#include "engine/3d/Sprite3DCache.h"
#include "engine/3d/Sprite3DMaterial.h"
#include "engine/foundation/AutoreleasePool.h"
#include "support/SceneRenderHarness.h"
#include "tests/3d/ModelBundleWriter.h"
#include "tests/3d/ModelFixtures.h"

namespace skinned_model_refusal_test {

using namespace mosaic;

// Floats a vertex of the fixture cube holds, and where its blend data sits.
constexpr std::size_t kStride = 16;
// The first of four blend weights in a vertex, floats 8 to 11. Vertex n's weight k is therefore at
// n * kStride + kWeightAt + k, so the second weight of vertex 2 is float 41.
constexpr std::size_t kWeightAt = 8;
// The four blend indices take floats 12 to 15, the end of the vertex, so cutting each vertex at
// this offset removes the indices and nothing else.
constexpr std::size_t kIndexAt = 12;

// One row of the test table. The name becomes part of the broken file's name and of the test's
// name, so it has to be unique and hold only letters, digits or underscores.
struct Fault {
    const char* name;
    // Breaks the fixture cube in one way.
    std::function<void(model_fixtures::FixtureModel&)> breakIt;
    // The animation is what is refused (the model still loads).
    bool animation;
    // What the one line says besides the file's name.
    std::vector<std::string> says;
};

// GoogleTest finds this by argument-dependent lookup and prints the name for a parameter; without
// it the struct would be shown as raw bytes.
void PrintTo(const Fault& fault, std::ostream* out) {
    *out << fault.name;
}

// Hands out the interleaved array by reference, so a fault that assigns through it changes the
// model that is written afterwards.
std::vector<float>& vertices(model_fixtures::FixtureModel& m) {
    return m.meshes[0]->vertices;
}

// Each row breaks one rule and keeps the others where it can, so that the line printed can be
// traced to the check the row is meant for.
std::vector<Fault> faults() {
    return {
        {"BoneTheSkeletonHasNot",
         [](model_fixtures::FixtureModel& m) {
             // Still two names, as many as the cube is skinned by, so the blend indices stay in
             // range and the unknown name is what is left to refuse.
             m.roots[1]->parts[0]->bones = {"root", "tail"};
         },
         false,
         {"part \"cube_part\"", "the bone \"tail\"", "not in the model's skeleton"}},
        {"WeightsAddingPastOne",
         [](model_fixtures::FixtureModel& m) { vertices(m)[2 * kStride + kWeightAt + 1] = 0.5f; },
         false,
         {"vertex 2 of part \"cube_part\"", "add up to 1.25, not 1"}},
        {"WeightsAddingToNothing",
         [](model_fixtures::FixtureModel& m) {
             // Both weights are cleared, because the expected sum is exactly 0 and one left
             // standing would give another number.
             vertices(m)[kWeightAt] = 0.0f;
             vertices(m)[kWeightAt + 1] = 0.0f;
         },
         false,
         {"vertex 0 of part \"cube_part\"", "add up to 0, not 1"}},
        {"NegativeWeight",
         [](model_fixtures::FixtureModel& m) {
             // -0.25 and 1.25 still add up to 1, so a check of the sum alone would let this vertex
             // pass; the range check has to catch it.
             vertices(m)[3 * kStride + kWeightAt] = -0.25f;
             vertices(m)[3 * kStride + kWeightAt + 1] = 1.25f;
         },
         false,
         {"vertex 3 of part \"cube_part\"", "blend weight -0.25, outside 0 to 1"}},
        {"IndexPastTheBones",
         [](model_fixtures::FixtureModel& m) { vertices(m)[5 * kStride + kIndexAt] = 2.0f; },
         false,
         {"vertex 5 of part \"cube_part\" names bone 2", "skinned by 2 bones (0 to 1)"}},
        {"IndexBetweenBones",
         [](model_fixtures::FixtureModel& m) { vertices(m)[6 * kStride + kIndexAt + 1] = 0.5f; },
         false,
         {"vertex 6 of part \"cube_part\" names bone 0.5"}},
        {"ThreeWeightsAVertex",
         [](model_fixtures::FixtureModel& m) {
             MeshData& mesh = *m.meshes[0];
             // The declared attribute shrinks from four weights to three, and the loop below takes
             // the matching float out of the data, so layout and array still agree.
             mesh.attributes[3] = model_fixtures::attrib(3, 7);
             std::vector<float> cut;
             // Drops float 11 of every 16, the fourth weight, which leaves 15 floats a vertex with
             // the four indices moved down by one.
             for (std::size_t i = 0; i < mesh.vertices.size(); ++i)
                 if (i % kStride != kWeightAt + 3) cut.push_back(mesh.vertices[i]);
             mesh.vertices = cut;
         },
         false,
         {"part \"cube_part\" is skinned", "3 blend weights and 4 blend indices"}},
        {"WeightsWithoutIndices",
         [](model_fixtures::FixtureModel& m) {
             MeshData& mesh = *m.meshes[0];
             // The indices are the last attribute, so removing it leaves the offsets of the others
             // unchanged.
             mesh.attributes.pop_back();
             std::vector<float> cut;
             // Keeps floats 0 to 11 of each vertex, the part in front of the indices.
             for (std::size_t i = 0; i < mesh.vertices.size(); ++i)
                 if (i % kStride < kIndexAt) cut.push_back(mesh.vertices[i]);
             mesh.vertices = cut;
         },
         false,
         {"4 blend weights and 0 blend indices"}},
        {"MoreBonesThanTheProgramsTake",
         [](model_fixtures::FixtureModel& m) {
             ModelData& part = *m.roots[1]->parts[0];
             // 61 is one more than the 60 allowed. Repeating "root", a bone the skeleton has,
             // keeps the check for unknown names from answering first.
             part.bones.assign(61, "root");
             // One inverse bind pose for each name, so the two lists keep equal lengths.
             part.inverseBindPoses.assign(61, Mat4::IDENTITY);
         },
         false,
         {"skinned by 61 bones, more than the 60"}},
        {"TrackWithoutKeys",
         [](model_fixtures::FixtureModel& m) {
             Animation3DData& walk = m.records.animations[0].second;
             // All three kinds of key are emptied; a bone with keys left in one of them would
             // still have something to play.
             walk.translationKeys["bone1"].clear();
             walk.rotationKeys["bone1"].clear();
             walk.scaleKeys["bone1"].clear();
         },
         true,
         {"animation \"walk\"", "the bone \"bone1\" has a track without keys"}},
        {"KeysGoingBackInTime",
         [](model_fixtures::FixtureModel& m) {
             // Every kind of key of "root" listed last first (the writers
             // keep the order the keys come in).
             Animation3DData& walk = m.records.animations[0].second;
             // With keys at times 0 and 1, reversing puts 1 first and 0 second, which is the "key
             // 1 at 0 after 1" of the expected line.
             std::reverse(walk.rotationKeys["root"].begin(), walk.rotationKeys["root"].end());
             std::reverse(walk.scaleKeys["root"].begin(), walk.scaleKeys["root"].end());
             std::reverse(walk.translationKeys["root"].begin(), walk.translationKeys["root"].end());
         },
         true,
         {"animation \"walk\"", "keys of the bone \"root\" go back in time (key 1 at 0 after 1)"}},
    };
}

// A bundle format: its file extension, which also ends the test's name, and the function that
// turns model records into the bytes of such a file.
struct Form {
    const char* extension;
    std::function<std::string(const model_bundle_writer::ModelRecords&)> write;
};

// The second test parameter is an index into this array, so the values given at the instantiation
// must match its length.
const Form kForms[] = {
    {"c3b",
     [](const model_bundle_writer::ModelRecords& r) {
         return model_bundle_writer::writeC3b(r, 0, 7);
     }},
    {"c3t",
     [](const model_bundle_writer::ModelRecords& r) {
         return model_bundle_writer::writeC3t(r, "0.7");
     }},
};

// Runs with a pair of a fault and an index into kForms. The directory depends on the process
// alone, so successive tests in one process write "sound" to the same path.
class SkinnedModelRefusal : public ::testing::TestWithParam<std::tuple<Fault, int>> {
protected:
    void SetUp() override {
        MOSAIC_REQUIRE_SCENE_GL(harness);
        dir =
            std::string(MOSAIC_TEST_TMP_DIR) + "/skin-refusal-" + std::to_string(::getpid()) + "/";
        std::filesystem::create_directories(dir);
    }
    // The cache is emptied because the next test reuses paths and would otherwise be handed this
    // test's model. Clearing the pool here frees the autoreleased nodes while the harness, a
    // member, still exists.
    void TearDown() override {
        Sprite3DCache::getInstance()->removeAllSprite3DData();
        Sprite3DMaterial::releaseBuiltInMaterial();
        PoolManager::getInstance()->getCurrentPool()->clear();
        std::filesystem::remove_all(dir);
    }
    // Writes the cube, broken or not, in the form: its path.
    std::string write(const std::string& name, const Fault* fault, const Form& form) {
        // The fixture is built anew for each file, so breaking one leaves the sound model as it
        // was. A null fault writes it unbroken.
        auto model = model_fixtures::skinnedCube();
        if (fault) fault->breakIt(*model);
        const std::string path = dir + name + "." + form.extension;
        model_bundle_writer::writeFile(path, form.write(model->records));
        return path;
    }
    mosaic::testing::SceneRenderHarness harness{16, 16};
    std::string dir;
};

// First proves that the fixture loads when sound, then loads the broken twin with output captured
// and compares the one line printed with the table row.
TEST_P(SkinnedModelRefusal, OneLineSaysWhatIsWrongAndNothingIsMade) {
    const Fault& fault = std::get<0>(GetParam());
    const Form& form = kForms[std::get<1>(GetParam())];

    // The same cube unbroken loads, skinned, with its animation.
    const std::string sound = write("sound", nullptr, form);
    Sprite3D* loaded = Sprite3D::create(sound);
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(loaded->getMesh()->getSkin(), nullptr);
    EXPECT_EQ(loaded->getMesh()->getSkin()->getBoneCount(), 2);
    ASSERT_NE(Animation3D::create(sound, "walk"), nullptr);

    // The broken model gets a file name of its own, so what the cache holds for the sound path
    // can't answer for it.
    const std::string path = write(fault.name, &fault, form);
    ::testing::internal::CaptureStdout();
    // Capturing starts after the sound model has loaded, so the text collected comes from this one
    // call.
    const bool made = fault.animation ? Animation3D::create(path, "walk") != nullptr
                                      : Sprite3D::create(path) != nullptr;
    const std::string printed = ::testing::internal::GetCapturedStdout();
    EXPECT_FALSE(made);
    std::vector<std::string> lines;
    // Splits at line ends and skips empty lines: "a\n\nb" gives "a" and "b". When no line end is
    // left, find returns npos and min turns that into the text's length, which ends the loop.
    for (std::size_t start = 0; start < printed.size();) {
        const std::size_t end = std::min(printed.find('\n', start), printed.size());
        if (end > start) lines.push_back(printed.substr(start, end - start));
        start = end + 1;
    }
    // An ASSERT, because the checks below read lines[0], which doesn't exist when nothing was
    // printed.
    ASSERT_EQ(lines.size(), 1u) << printed;
    EXPECT_NE(lines[0].find(path), std::string::npos) << lines[0];
    for (const std::string& words : fault.says)
        EXPECT_NE(lines[0].find(words), std::string::npos) << lines[0];
    EXPECT_NE(
        lines[0].find(fault.animation ? "the animation is not loaded" : "the model is not loaded"),
        std::string::npos)
        << lines[0];
    // A refused animation leaves the model itself loadable.
    if (fault.animation) {
        // The same file that was refused as an animation is loaded as a model, which shows that
        // the bad track stays a matter of the animation.
        EXPECT_NE(Sprite3D::create(path), nullptr);
    }
}

// Eleven faults in two forms make 22 tests, with names such as NegativeWeight_c3t.
INSTANTIATE_TEST_SUITE_P(Faults, SkinnedModelRefusal,
                         ::testing::Combine(mosaic_params::ValuesIn(faults()),
                                            mosaic_params::Values(0, 1)),
                         [](const ::testing::TestParamInfo<std::tuple<Fault, int>>& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    kForms[std::get<1>(info.param)].extension;
                         });

}  // namespace skinned_model_refusal_test
