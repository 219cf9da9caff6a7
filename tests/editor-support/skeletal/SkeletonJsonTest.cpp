// The skeleton reader: the arm fixture read whole, the fatal and the
// per-animation errors, the checks of indices read from the file, and
// truncated documents.

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "SkeletalTestSupport.h"

namespace {

using mosaic::skeletal_test::armJson;
using mosaic::skeletal_test::JsonRead;
using mosaic::skeletal_test::Posed;
using mosaic::skeletal_test::replaced;

// Bones, slots and timelines are reached by index, so each count is asserted before the first
// element is read; a shorter list ends the test instead of reading past it. Links such as a parent
// or an IK target are compared as addresses, which proves they point into the data's own bone
// array rather than at an equal copy.
TEST(SkeletonJson, ReadsTheArmFixture) {
    JsonRead read(armJson());
    ASSERT_NE(read.data, nullptr) << read.error();
    spSkeletonData* data = read.data;
    EXPECT_STREQ(data->hash, "arm-fixture");
    EXPECT_STREQ(data->version, "2.1.27");
    EXPECT_EQ(data->width, 100);
    ASSERT_EQ(data->bonesCount, 4);
    EXPECT_EQ(data->bones[2]->parent, data->bones[1]);
    EXPECT_EQ(data->bones[1]->x, 10);
    EXPECT_EQ(data->bones[1]->scaleX, 1);
    ASSERT_EQ(data->ikConstraintsCount, 1);
    EXPECT_EQ(data->ikConstraints[0]->bonesCount, 2);
    EXPECT_EQ(data->ikConstraints[0]->target, data->bones[3]);
    EXPECT_EQ(data->ikConstraints[0]->bendDirection, 1);
    EXPECT_EQ(data->ikConstraints[0]->mix, 0);
    ASSERT_EQ(data->slotsCount, 3);
    EXPECT_STREQ(data->slots[0]->attachmentName, "upper");
    // The fixture's colour for this slot is ffffff80: the last two hex digits are the alpha, 80
    // hex is 128, and 128 / 255 gives about 0.502.
    EXPECT_FLOAT_EQ(data->slots[2]->a, 128 / 255.0f);
    ASSERT_NE(data->defaultSkin, nullptr);
    EXPECT_EQ(spSkeletonData_findSkin(data, "default"), data->defaultSkin);
    // Index 1 is the slot "lower". The cast relies on the attachment being the first member of the
    // mesh struct, under the name super, and the type check below confirms that it really is a
    // mesh.
    auto* mesh = reinterpret_cast<spMeshAttachment*>(spSkin_getAttachment(data->defaultSkin, 1, "lower"));
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->super.type, SP_ATTACHMENT_MESH);
    // This counts coordinates, not points: four x, y pairs make 8. The triangle count below
    // likewise counts indices, so two triangles make 6.
    EXPECT_EQ(mesh->verticesCount, 8);
    EXPECT_EQ(mesh->trianglesCount, 6);
    EXPECT_EQ(mesh->hullLength, 4);
    // Region-relative texture coordinates mapped into the region (0..0.5, 0..0.25).
    EXPECT_FLOAT_EQ(mesh->uvs[4], 0.5f);
    // The first vertex has v = 1 in the file, and the memory atlas gives the region a vMax of
    // 0.25, so 1 becomes 0.25. In the same way uvs[4] is the u = 1 of the third vertex and becomes
    // 0.5.
    EXPECT_FLOAT_EQ(mesh->uvs[1], 0.25f);
    // An attachment is looked up by its entry name in the skin, while its path names the atlas
    // region. Here the two differ: "fist" is drawn from the region "hand".
    auto* fist = reinterpret_cast<spRegionAttachment*>(spSkin_getAttachment(data->defaultSkin, 2, "fist"));
    ASSERT_NE(fist, nullptr);
    EXPECT_STREQ(fist->path, "hand");
    ASSERT_EQ(data->eventsCount, 1);
    EXPECT_EQ(data->events[0]->intValue, 7);
    EXPECT_STREQ(data->events[0]->stringValue, "thud");
    ASSERT_EQ(data->animationsCount, 2);
    spAnimation* wave = spSkeletonData_findAnimation(data, "wave");
    ASSERT_NE(wave, nullptr);
    EXPECT_EQ(wave->duration, 1);
    ASSERT_EQ(wave->timelinesCount, 2);
    // Timelines are stored by their base type, so the type has to be asserted before the event
    // fields are read through this cast.
    auto* events = reinterpret_cast<spEventTimeline*>(wave->timelines[1]);
    ASSERT_EQ(events->super.type, SP_TIMELINE_EVENT);
    EXPECT_EQ(events->events[0]->intValue, 7);  // the definition's default
    // This key sets its own integer, 8, but no text of its own shows up: the string checked next
    // is still the "thud" of the event definition. Defaults are thus taken field by field, not for
    // the whole event.
    EXPECT_EQ(events->events[1]->intValue, 8);
    EXPECT_STREQ(events->events[1]->stringValue, "thud");
}

// A name that is not found gives -1 from the index functions and null from the others, and a
// difference in case alone counts as not found.
TEST(SkeletonJson, FindFunctionsAreExactAndFirstWins) {
    JsonRead read(armJson());
    ASSERT_NE(read.data, nullptr);
    EXPECT_EQ(spSkeletonData_findBoneIndex(read.data, "lower"), 2);
    EXPECT_EQ(spSkeletonData_findBoneIndex(read.data, "LOWER"), -1);
    EXPECT_EQ(spSkeletonData_findSlotIndex(read.data, "nothing"), -1);
    EXPECT_EQ(spSkeletonData_findBone(read.data, "Upper"), nullptr);
    EXPECT_NE(spSkeletonData_findEvent(read.data, "hit"), nullptr);
    EXPECT_NE(spSkeletonData_findIkConstraint(read.data, "reach"), nullptr);
    // Duplicate names are accepted by the reader. The second bone can then be reached by index but
    // not by name, since the search returns the first match.
    JsonRead twins("{\"bones\": [{\"name\": \"a\"}, {\"name\": \"a\", \"x\": 5}]}");
    ASSERT_NE(twins.data, nullptr);
    EXPECT_EQ(spSkeletonData_findBone(twins.data, "a"), twins.data->bones[0]);
}

// One edit that makes the whole document unreadable. The text in from must stand in the fixture
// exactly, spaces included, and only its first occurrence is changed, so it has to be long enough
// to hit the intended place.
struct FatalCase {
    const char* name;
    std::string from, to;  // an edit of the arm fixture
    std::string error;
};

class SkeletonJsonFatalTest : public ::testing::TestWithParam<FatalCase> {};

// A fatal error leaves no skeleton data at all, and the reason is found in the reader's error
// text. An edit whose from text is gone from the fixture fails inside replaced, so a row cannot
// pass by quietly testing the unedited arm.
TEST_P(SkeletonJsonFatalTest, FailsWithTheErrorText) {
    const FatalCase& c = GetParam();
    JsonRead read(replaced(armJson(), c.from, c.to));
    EXPECT_EQ(read.data, nullptr);
    // A parse error quotes the rest of the document: only its start is pinned.
    if (c.error.rfind("Invalid skeleton JSON: ", 0) == 0)
        EXPECT_EQ(read.error().substr(0, c.error.size()), c.error);
    else
        EXPECT_EQ(read.error(), c.error);
}

// Each row breaks one rule and leaves the rest of the arm intact, so the message names the check
// that fired. Some sizes behind the rows: the mesh has four vertices, so triangle indices run from
// 0 to 3 and both 4 and -1 are refused; four indices do not divide into threes. In the weighted
// layout a vertex is a count followed by bone, x, y and weight for each influence, so a count of 3
// needs 12 more numbers where the cut-short row has 4, and bone 9 is past the arm's four bones.
INSTANTIATE_TEST_SUITE_P(
    Fatal, SkeletonJsonFatalTest,
    mosaic_params::Values(
        FatalCase{"parent_later_in_the_list", "\"parent\": \"root\", \"length\": 20, \"x\": 10",
                  "\"parent\": \"lower\", \"length\": 20, \"x\": 10",
                  "Parent bone not found: lower"},
        FatalCase{"unknown_attachment_type", "\"type\": \"mesh\"", "\"type\": \"polygon\"",
                  "Unknown attachment type: polygon"},
        FatalCase{"type_names_are_case_sensitive", "\"type\": \"mesh\"", "\"type\": \"Mesh\"",
                  "Unknown attachment type: Mesh"},
        FatalCase{"region_not_in_atlas", "\"hand\": { \"x\": 20",
                  "\"hand\": { \"path\": \"nowhere\", \"x\": 20", "Region not found: nowhere"},
        FatalCase{"ik_bone", "[ \"upper\", \"lower\" ]", "[ \"upper\", \"elbow\" ]",
                  "IK bone not found: elbow"},
        FatalCase{"ik_without_bones", "[ \"upper\", \"lower\" ]", "[ ]",
                  "IK constraint has no bones: reach"},
        FatalCase{"ik_bones_not_a_chain", "[ \"upper\", \"lower\" ]", "[ \"lower\", \"upper\" ]",
                  "IK bones are not a parent and child: reach"},
        FatalCase{"ik_target", "\"target\": \"target\"", "\"target\": \"goal\"",
                  "Target bone not found: goal"},
        FatalCase{"slot_bone", "\"bone\": \"upper\"", "\"bone\": \"shoulder\"",
                  "Slot bone not found: shoulder"},
        FatalCase{"bones_missing", "\"bones\": [", "\"limbs\": [", "Missing required key: bones"},
        FatalCase{"bone_name_missing", "{ \"name\": \"root\" }", "{ \"label\": \"root\" }",
                  "Missing required key: name"},
        FatalCase{"slot_name_not_text", "{ \"name\": \"upper\", \"bone\"",
                  "{ \"name\": 5, \"bone\"", "Missing required key: name"},
        FatalCase{
            "skeleton_hash_missing", "\"hash\": \"arm-fixture\", ", "",
            "Missing required key: hash (a string in the \"skeleton\" object: the file's hash, "
            "any string)"},
        FatalCase{
            "skeleton_version_missing", "\"skeletal\": \"2.1.27\"", "\"version\": \"2.1.27\"",
            "Missing required key: skeletal (a string in the \"skeleton\" object: the runtime "
            "version the file was exported for, as \"2.1.27\")"},
        FatalCase{"mesh_without_uvs", "\"uvs\": [ 0, 1, 0, 0, 1, 0, 1, 1 ], ", "",
                  "Missing required key: uvs"},
        FatalCase{"triangle_index_past_the_vertices", "\"triangles\": [ 0, 1, 2, 2, 3, 0 ]",
                  "\"triangles\": [ 0, 1, 2, 2, 3, 4 ]", "Triangle index out of range in: lower"},
        FatalCase{"negative_triangle_index", "\"triangles\": [ 0, 1, 2, 2, 3, 0 ]",
                  "\"triangles\": [ 0, 1, 2, 2, 3, -1 ]", "Triangle index out of range in: lower"},
        FatalCase{"triangles_not_whole", "\"triangles\": [ 0, 1, 2, 2, 3, 0 ]",
                  "\"triangles\": [ 0, 1, 2, 2 ]", "Triangles are not whole in: lower"},
        FatalCase{"uvs_not_matching_vertices", "\"uvs\": [ 0, 1, 0, 0, 1, 0, 1, 1 ]",
                  "\"uvs\": [ 0, 1, 0, 0 ]",
                  "Texture coordinates do not match the vertices in: lower"},
        FatalCase{"odd_vertex_coordinates", "\"vertices\": [ 0, -5, 0, 5, 20, 5, 20, -5 ]",
                  "\"vertices\": [ 0, -5, 0, 5, 20, 5, 20 ]",
                  "Odd vertex coordinate count in: lower"},
        FatalCase{"skin_entry_of_no_slot", "\"hand\": { \"hand\"", "\"ghost\": { \"hand\"",
                  "Skin slot not found: ghost"},
        FatalCase{
            "skinned_bone_index_past_the_bones",
            "\"type\": \"mesh\", \"uvs\": [ 0, 1, 0, 0, 1, 0, 1, 1 ], \"triangles\": [ 0, 1, 2, 2, "
            "3, 0 ],\n"
            "                        \"vertices\": [ 0, -5, 0, 5, 20, 5, 20, -5 ]",
            "\"type\": \"skinnedmesh\", \"uvs\": [ 0, 1, 0, 0, 1, 0 ], \"triangles\": [ 0, 1, 2 ],"
            " \"vertices\": [ 1, 2, 0, 0, 1, 1, 9, 0, 0, 1, 1, 2, 0, 0, 1 ]",
            "Skinned mesh bone index out of range in: lower"},
        FatalCase{"skinned_layout_cut_short",
                  "\"type\": \"mesh\", \"uvs\": [ 0, 1, 0, 0, 1, 0, 1, 1 ], \"triangles\": [ 0, 1, "
                  "2, 2, 3, 0 ],\n"
                  "                        \"vertices\": [ 0, -5, 0, 5, 20, 5, 20, -5 ]",
                  "\"type\": \"skinnedmesh\", \"uvs\": [ 0, 1 ], \"triangles\": [ 0, 0, 0 ],"
                  " \"vertices\": [ 3, 2, 0, 0, 1 ]",
                  "Invalid weighted vertices in: lower"},
        FatalCase{"not_json", "\"skeleton\": {", "\"skeleton\" {",
                  "Invalid skeleton JSON: { \"hash\""}),
    [](const ::testing::TestParamInfo<FatalCase>& info) { return std::string(info.param.name); });

// A skinned mesh's influence counts and bone indices are floats in the file:
// each is held to an int before it is compared with the bones and the rest
// of the layout, whatever number stands there.
class SkeletonJsonSkinnedNumbersTest : public ::testing::TestWithParam<const char*> {};

// Swaps the arm's mesh for a skinned one of three vertices and one triangle, with the given text
// pasted unquoted into the vertices array. The search text spans a line break and the indentation
// after it, so reformatting that part of the fixture breaks each test that uses this.
std::string skinnedMeshArm(const std::string& vertices) {
    return replaced(armJson(),
                    "\"type\": \"mesh\", \"uvs\": [ 0, 1, 0, 0, 1, 0, 1, 1 ], \"triangles\": [ 0, 1, 2, 2, 3, 0 ],\n"
                    "                        \"vertices\": [ 0, -5, 0, 5, 20, 5, 20, -5 ]",
                    "\"type\": \"skinnedmesh\", \"uvs\": [ 0, 1, 0, 0, 1, 0 ], \"triangles\": [ 0, 1, 2 ],"
                    " \"vertices\": [ " + vertices + " ]");
}

// The control for the two tests below: three vertices, each with one influence, on bone 2, at 0, 0
// with weight 1. As this layout loads, a refusal there is due to the one number they change.
TEST(SkeletonJsonSkinnedNumbers, TheUnchangedLayoutLoads) {
    JsonRead read(skinnedMeshArm("1, 2, 0, 0, 1, 1, 2, 0, 0, 1, 1, 2, 0, 0, 1"));
    EXPECT_NE(read.data, nullptr) << read.error();
}

// The parameter takes the place of the first vertex's influence count, which decides how many
// numbers belong to that vertex and where the next one starts. A wrong count is therefore reported
// as a broken layout and not as a bad bone.
TEST_P(SkeletonJsonSkinnedNumbersTest, InfluenceCountIsRefused) {
    JsonRead read(skinnedMeshArm(std::string(GetParam()) + ", 2, 0, 0, 1, 1, 2, 0, 0, 1, 1, 2, 0, 0, 1"));
    EXPECT_EQ(read.data, nullptr);
    EXPECT_EQ(read.error(), "Invalid weighted vertices in: lower");
}

// The influence count before the parameter stays a valid 1, so the layout check passes and the
// bone check is the one that answers. Bones 0 to 3 exist in the arm.
TEST_P(SkeletonJsonSkinnedNumbersTest, BoneIndexIsRefused) {
    JsonRead read(skinnedMeshArm("1, " + std::string(GetParam()) + ", 0, 0, 1, 1, 2, 0, 0, 1, 1, 2, 0, 0, 1"));
    EXPECT_EQ(read.data, nullptr);
    EXPECT_EQ(read.error(), "Skinned mesh bone index out of range in: lower");
}

// The values lie around the limits of an int: 2147483648 is 2^31, one more than the largest int,
// and 4294967296 is 2^32, which would become 0, a bone that exists, if only its low 32 bits were
// kept. 1.5 is in range but not whole, and would pass as 1 if its fraction were dropped.
INSTANTIATE_TEST_SUITE_P(Hostile, SkeletonJsonSkinnedNumbersTest,
                         mosaic_params::Values("1e30", "-1e30", "1e999", "-1e999", "2147483648", "4294967296", "-1",
                                           "1.5"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // GoogleTest takes only letters, digits and underscores in parameter
                             // names and needs them to be distinct. A minus becomes m and other
                             // signs become an underscore, so "-1e30" gives m1e30, apart from
                             // 1e30, and "1.5" gives 1_5.
                             std::string name;
                             // The character is cast to unsigned char because isalnum is undefined
                             // for negative values, which a plain char can hold.
                             for (const char* c = info.param; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : (*c == '-' ? 'm' : '_');
                             return name;
                         });

// An edit that spoils one of the arm's two animations, "raise" or "wave", and leaves the skeleton
// itself readable.
struct AnimationErrorCase {
    const char* name;
    std::string from, to;
    std::string error;
    const char* survivor;  // the animation that still loads
};

class SkeletonJsonAnimationErrorTest : public ::testing::TestWithParam<AnimationErrorCase> {};

// Unlike a fatal error, a fault inside an animation still yields skeleton data. The faulty
// animation is left out and the other one is found at index 0, whichever of the two came first in
// the file.
TEST_P(SkeletonJsonAnimationErrorTest, DropsOnlyThatAnimation) {
    const AnimationErrorCase& c = GetParam();
    JsonRead read(replaced(armJson(), c.from, c.to));
    ASSERT_NE(read.data, nullptr) << read.error();
    // The error text is set although data was returned, so non-null data alone does not mean that
    // everything in the file was loaded.
    EXPECT_EQ(read.error(), c.error);
    ASSERT_EQ(read.data->animationsCount, 1);
    EXPECT_STREQ(read.data->animations[0]->name, c.survivor);
}

// Marks the start of the bone timelines in "raise". Rows that edit here expect "wave" to survive,
// so this text must first occur in "raise".
const char* const raiseBones = "\"bones\": { \"upper\": { \"rotate\"";
// Marks the start of the events in "wave". Rows put a new section in front and then repeat this
// text, so the rest of the events array still follows its opening and the document stays valid
// JSON.
const char* const waveEvents = "\"events\": [ { \"time\": 0.5, \"name\": \"hit\" }";

// The numbers follow from the arm's sizes. The mesh has 8 coordinates, so 3 values from offset 6
// would end at 9. The slots are upper 0, lower 1 and hand 2: lower moved by 2 lands on 3, past the
// end, and upper by -1 lands before the start. Upper moved by 2 and hand by 0 both claim place 2.
// Moving hand to 0 and then upper to 2 gives free places, but the entries must come in slot order.
// In the last row the key "x" takes over the old frame array so that the brackets still match.
INSTANTIATE_TEST_SUITE_P(
    PerAnimation, SkeletonJsonAnimationErrorTest,
    mosaic_params::Values(
        AnimationErrorCase{"bone_not_found", raiseBones, "\"bones\": { \"elbow\": { \"rotate\"",
                           "Bone not found: elbow", "wave"},
        AnimationErrorCase{"bone_timeline_type", raiseBones, "\"bones\": { \"upper\": { \"spin\"",
                           "Invalid timeline type for a bone: spin", "wave"},
        AnimationErrorCase{"slot_not_found", "\"slots\": { \"hand\": { \"attachment\"",
                           "\"slots\": { \"foot\": { \"attachment\"", "Slot not found: foot", "wave"},
        AnimationErrorCase{"slot_timeline_type", "\"slots\": { \"hand\": { \"attachment\"",
                           "\"slots\": { \"hand\": { \"Attachment\"", "Invalid timeline type for a slot: Attachment",
                           "wave"},
        AnimationErrorCase{"event_not_found", waveEvents, "\"events\": [ { \"time\": 0.5, \"name\": \"miss\" }",
                           "Event not found: miss", "raise"},
        AnimationErrorCase{"ffd_attachment_not_found", waveEvents,
                           "\"ffd\": { \"default\": { \"lower\": { \"elbow\": [ { \"time\": 0 } ] } } }, " +
                               std::string(waveEvents),
                           "Attachment not found: elbow", "raise"},
        AnimationErrorCase{"ffd_skin_not_found", waveEvents,
                           "\"ffd\": { \"winter\": { \"lower\": { \"lower\": [ { \"time\": 0 } ] } } }, " +
                               std::string(waveEvents),
                           "Skin not found: winter", "raise"},
        AnimationErrorCase{"ffd_offset_past_the_vertices", waveEvents,
                           "\"ffd\": { \"default\": { \"lower\": { \"lower\": [ { \"time\": 0, \"offset\": 6,"
                           " \"vertices\": [ 1, 2, 3 ] } ] } } }, " +
                               std::string(waveEvents),
                           "Deformation does not fit the vertices of: lower", "raise"},
        AnimationErrorCase{"ffd_negative_offset", waveEvents,
                           "\"ffd\": { \"default\": { \"lower\": { \"lower\": [ { \"time\": 0, \"offset\": -2,"
                           " \"vertices\": [ 1 ] } ] } } }, " +
                               std::string(waveEvents),
                           "Deformation does not fit the vertices of: lower", "raise"},
        AnimationErrorCase{"draw_order_offset_past_the_end", waveEvents,
                           "\"drawOrder\": [ { \"time\": 0, \"offsets\": [ { \"slot\": \"lower\", \"offset\": 2 } ] } ], " +
                               std::string(waveEvents),
                           "Invalid draw order offset for slot: lower", "raise"},
        AnimationErrorCase{"draw_order_offset_before_the_start", waveEvents,
                           "\"drawOrder\": [ { \"offsets\": [ { \"slot\": \"upper\", \"offset\": -1 } ] } ], " +
                               std::string(waveEvents),
                           "Invalid draw order offset for slot: upper", "raise"},
        AnimationErrorCase{"draw_order_offsets_out_of_order", waveEvents,
                           "\"drawOrder\": [ { \"offsets\": [ { \"slot\": \"hand\", \"offset\": -2 },"
                           " { \"slot\": \"upper\", \"offset\": 2 } ] } ], " +
                               std::string(waveEvents),
                           "Invalid draw order offset for slot: upper", "raise"},
        AnimationErrorCase{"draw_order_two_slots_one_place", waveEvents,
                           "\"drawOrder\": [ { \"offsets\": [ { \"slot\": \"upper\", \"offset\": 2 },"
                           " { \"slot\": \"hand\", \"offset\": 0 } ] } ], " +
                               std::string(waveEvents),
                           "Invalid draw order offset for slot: hand", "raise"},
        AnimationErrorCase{"ik_timeline_of_no_constraint", waveEvents,
                           "\"ik\": { \"grab\": [ { \"time\": 0, \"mix\": 1 } ] }, " + std::string(waveEvents),
                           "IK constraint not found: grab", "raise"},
        AnimationErrorCase{"colour_frame_without_colour", "\"slots\": { \"hand\": { \"attachment\"",
                           "\"slots\": { \"hand\": { \"color\": [ { \"time\": 0 } ], \"attachment\"",
                           "Missing required key: color", "wave"},
        AnimationErrorCase{"frames_not_an_array", raiseBones + std::string(": ["),
                           "\"bones\": { \"upper\": { \"rotate\": { \"time\": 0 }, \"x\": [", 
                           "Timeline frames are not an array: rotate", "wave"}),
    [](const ::testing::TestParamInfo<AnimationErrorCase>& info) { return std::string(info.param.name); });

// Covers the lookup in an empty constraint list, where the "grab" row of the table above searches
// a list that has one entry.
TEST(SkeletonJson, IkTimelineWithoutAnyConstraintIsRefused) {
    // The comma after the section is removed with it; left behind, it would make the document
    // invalid JSON and the test would meet a parse error instead.
    std::string text = replaced(armJson(), "\"ik\": [ { \"name\": \"reach\", \"bones\": [ \"upper\", \"lower\" ], "
                                           "\"target\": \"target\", \"mix\": 0 } ],",
                                "");
    // The timeline names "reach", which was a valid constraint until the edit above took it out.
    text = replaced(text, waveEvents, "\"ik\": { \"reach\": [ { \"time\": 0 } ] }, " + std::string(waveEvents));
    JsonRead read(text);
    ASSERT_NE(read.data, nullptr) << read.error();
    EXPECT_EQ(read.data->ikConstraintsCount, 0);
    EXPECT_EQ(read.error(), "IK constraint not found: reach");
    EXPECT_EQ(spSkeletonData_findAnimation(read.data, "wave"), nullptr);
}

// With a scale of 2 the bone's x goes from 3 to 6, its length from 4 to 8 and the translate key
// from 10 to 20, while both scale factors stay at 1.5. The values have exact float forms, so plain
// equality is enough.
TEST(SkeletonJson, ScaleMultipliesLengthsButNotScales) {
    const std::string text =
        "{\"bones\": [{\"name\": \"root\", \"x\": 3, \"length\": 4, \"scaleX\": 1.5}], \"animations\": {\"a\": {"
        "\"bones\": {\"root\": {\"translate\": [{\"time\": 0, \"x\": 10}], \"scale\": [{\"time\": 0, \"x\": 1.5}]}}}}}";
    JsonRead read(text, 2);
    ASSERT_NE(read.data, nullptr) << read.error();
    EXPECT_EQ(read.data->bones[0]->x, 6);
    EXPECT_EQ(read.data->bones[0]->length, 8);
    EXPECT_EQ(read.data->bones[0]->scaleX, 1.5f);
    spAnimation* a = read.data->animations[0];
    // The casts below depend on the order of the timelines, translate first and scale second, as
    // the JSON lists them. In both, frames[1] is the x of the first key.
    ASSERT_EQ(a->timelinesCount, 2);
    EXPECT_EQ(reinterpret_cast<spTranslateTimeline*>(a->timelines[0])->frames[1], 20);
    EXPECT_EQ(reinterpret_cast<spScaleTimeline*>(a->timelines[1])->frames[1], 1.5f);
}

// An offset moves a slot from its setup place: s1 goes from 1 to 1 + 2 = 3. The slots without an
// offset, s0, s2 and s3, then fill the places 0, 1 and 2 in their old order, which gives 0, 2, 3,
// 1.
TEST(SkeletonJson, DrawOrderOffsetsFillTheRemainingPositions) {
    const std::string text =
        "{\"bones\": [{\"name\": \"root\"}], \"slots\": [{\"name\": \"s0\", \"bone\": \"root\"}, {\"name\": \"s1\", "
        "\"bone\": \"root\"}, {\"name\": \"s2\", \"bone\": \"root\"}, {\"name\": \"s3\", \"bone\": \"root\"}], "
        "\"animations\": {\"a\": {\"drawOrder\": [{\"time\": 0, \"offsets\": [{\"slot\": \"s1\", \"offset\": 2}]},"
        " {\"time\": 1}]}}}";
    JsonRead read(text);
    ASSERT_NE(read.data, nullptr) << read.error();
    auto* timeline = reinterpret_cast<spDrawOrderTimeline*>(read.data->animations[0]->timelines[0]);
    ASSERT_NE(timeline->drawOrders[0], nullptr);
    // Each entry is the index of the slot drawn at that place. The array carries no length of its
    // own; it has one entry per slot, hence the 4.
    EXPECT_EQ(std::vector<int>(timeline->drawOrders[0], timeline->drawOrders[0] + 4), (std::vector<int>{0, 2, 3, 1}));
    EXPECT_EQ(timeline->drawOrders[1], nullptr);  // back to the setup order
    // The key at time 1 has no offsets but still counts towards the duration.
    EXPECT_EQ(read.data->animations[0]->duration, 1);
}

// Section names are matched without regard to case, so "BONES" is read as usual, while the value
// "Stepped" is not taken for "stepped".
TEST(SkeletonJson, KeysIgnoreCaseButValuesDoNot) {
    std::string text = replaced(armJson(), "\"bones\": [", "\"BONES\": [");
    text = replaced(text, "\"curve\": \"stepped\"", "\"curve\": \"Stepped\"");
    JsonRead read(text);
    ASSERT_NE(read.data, nullptr) << read.error();
    EXPECT_EQ(read.data->bonesCount, 4);
    auto* rotate = reinterpret_cast<spRotateTimeline*>(spSkeletonData_findAnimation(read.data, "wave")->timelines[0]);
    // "Stepped" is no curve: the interval stays linear.
    EXPECT_FLOAT_EQ(spCurveTimeline_getCurvePercent(&rotate->super, 0, 0.25f), 0.25f);
    // The unedited arm is the control: a stepped curve stays at 0 until the next key, whereas the
    // linear one above gives 0.25 a quarter of the way in. Without this half the test would not
    // show that the edit changed anything.
    JsonRead exact(armJson());
    auto* stepped = reinterpret_cast<spRotateTimeline*>(spSkeletonData_findAnimation(exact.data, "wave")->timelines[0]);
    EXPECT_EQ(spCurveTimeline_getCurvePercent(&stepped->super, 0, 0.25f), 0);
}

// A malformed colour is not an error: the skeleton loads and the channels that cannot be read
// become -1. Code that uses these colours can therefore meet a value outside 0 to 1.
TEST(SkeletonJson, ColourOfSevenCharactersGivesMinusOne) {
    JsonRead read(replaced(armJson(), "\"color\": \"ffffff80\"", "\"color\": \"ffffff8\""));
    ASSERT_NE(read.data, nullptr);
    const spSlotData* hand = read.data->slots[2];
    EXPECT_EQ(hand->r, -1);
    EXPECT_EQ(hand->a, -1);
    // With the full eight characters each channel is judged by its own pair of digits: ff gives a
    // red of 1, and zz spoils the green alone.
    JsonRead halfHex(replaced(armJson(), "\"color\": \"ffffff80\"", "\"color\": \"ffzzff80\""));
    ASSERT_NE(halfHex.data, nullptr);
    EXPECT_EQ(halfHex.data->slots[2]->r, 1);
    EXPECT_EQ(halfHex.data->slots[2]->g, -1);
}

// The bones key is required, as the bones_missing row shows, but its list may be empty. The other
// sections may be left out; their counts are then 0 and the default skin is null.
TEST(SkeletonJson, EmptyListsAndMissingSections) {
    JsonRead read("{\"bones\": []}");
    ASSERT_NE(read.data, nullptr) << read.error();
    EXPECT_EQ(read.data->bonesCount, 0);
    EXPECT_EQ(read.data->slotsCount, 0);
    EXPECT_EQ(read.data->skinsCount, 0);
    EXPECT_EQ(read.data->animationsCount, 0);
    EXPECT_EQ(read.data->defaultSkin, nullptr);
}

// The limit covers the whole message, not just the name: the prefix takes 21 characters, so 234 of
// the 400 x's remain.
TEST(SkeletonJson, LongErrorValuesAreCutTo255Characters) {
    const std::string longName(400, 'x');
    JsonRead read(replaced(armJson(), "\"bone\": \"upper\"", "\"bone\": \"" + longName + "\""));
    EXPECT_EQ(read.data, nullptr);
    EXPECT_EQ(read.error().size(), 255u);
    EXPECT_EQ(read.error().substr(0, 21), "Slot bone not found: ");
}

TEST(SkeletonJson, MeshBeyondSixteenBitIndicesIsRefused) {
    std::string vertices, uvs;
    // A 16-bit index reaches 0 to 65535, which is 65536 vertices, so this is the smallest count
    // that has to be refused.
    const int count = 65537;
    for (int i = 0; i < count; ++i) {
        vertices += (i ? ", " : "") + std::string("1, 2");
        uvs += (i ? ", " : "") + std::string("0, 0");
    }
    // Everything but the vertex count is in order, so no other mesh check can answer first: there
    // are as many uvs as coordinates and the triangle indices are small. The path points to
    // "upper" because the memory atlas has no region called "big".
    const std::string text =
        "{\"bones\": [{\"name\": \"root\"}], \"slots\": [{\"name\": \"s\", \"bone\": \"root\"}], \"skins\": {\"default\":"
        " {\"s\": {\"big\": {\"type\": \"mesh\", \"path\": \"upper\", \"triangles\": [0, 1, 2], \"vertices\": [" +
        vertices + "], \"uvs\": [" + uvs + "]}}}}}";
    JsonRead read(text);
    EXPECT_EQ(read.data, nullptr);
    EXPECT_EQ(read.error(), "Mesh has more vertices than 16-bit indices address: big");
}

// A cut may fall inside a string, a number or a list, and the first one leaves an empty text. A
// null result must come with an error text; a non-null one is accepted as it is. Each pass also
// disposes whatever was read before the cut, through the destructor of JsonRead.
TEST(SkeletonJson, EveryTruncationFailsClearlyOrReadsWithoutCrashing) {
    const std::string text = armJson();
    for (size_t cut = 0; cut < text.size(); cut += 3) {
        JsonRead read(text.substr(0, cut));
        if (!read.data) {
            EXPECT_FALSE(read.error().empty()) << "cut at " << cut;
        }
    }
}

// The texts are valid JSON with a value of the wrong type in some section, so they get past the
// parser and reach the code that walks the sections. Whether a text loads or is refused is left
// open; a refusal only has to say why.
TEST(SkeletonJson, HostileValuesOfTheWrongTypeDoNotCrash) {
    const std::vector<std::string> texts = {
        "[]", "3", "{\"bones\": 5}", "{\"bones\": [5, \"x\", null]}", "{\"bones\": [{\"name\": \"r\"}], \"slots\": 7}",
        "{\"bones\": [{\"name\": \"r\"}], \"skins\": [1, 2]}",
        "{\"bones\": [{\"name\": \"r\"}], \"animations\": {\"a\": {\"bones\": [1], \"slots\": 2, \"drawOrder\": 3}}}",
        "{\"bones\": [{\"name\": \"r\"}], \"animations\": {\"a\": {\"drawOrder\": [{\"offsets\": 4}]}}}",
        "{\"bones\": [{\"name\": \"r\"}], \"animations\": {\"a\": {\"bones\": {\"r\": {\"rotate\": [1, [2], {}]}}}}}",
        "{\"bones\": [{\"name\": \"r\", \"parent\": 5}]}"};
    for (const std::string& text : texts) {
        JsonRead read(text);
        if (!read.data) {
            EXPECT_FALSE(read.error().empty()) << text;
        }
    }
}

// Flips are on or off: a flip of 2147483647 (a float of it would be 2^31,
// which no int holds) reads and keys as on.
TEST(SkeletonJson, FlipsOfAnyIntegerAreOnOrOff) {
    JsonRead read(
        "{\"bones\": [{\"name\": \"root\", \"flipX\": 2147483647, \"flipY\": -7}],"
        " \"animations\": {\"a\": {\"bones\": {\"root\": {\"flipX\": [{\"time\": 0, \"x\": 0},"
        " {\"time\": 1, \"x\": 2147483647}]}}}}}");
    ASSERT_NE(read.data, nullptr) << read.error();
    EXPECT_EQ(read.data->bones[0]->flipX, 1);
    EXPECT_EQ(read.data->bones[0]->flipY, 1);
    // Declared after read and therefore destroyed before it, so the skeleton is gone by the time
    // the data it was created from is disposed.
    Posed posed(read.data);
    int events = 0;
    // Time 2 without looping lies past the last key at time 1, so the value of that key,
    // 2147483647, is the one applied.
    spAnimation_apply(read.data->animations[0], posed.skeleton, 0, 2, 0, nullptr, &events);
    EXPECT_EQ(posed.skeleton->bones[0]->flipX, 1);
}

TEST(SkeletonJson, MissingFileIsReported) {
    // Only the reader of this object is used below. A minimal valid document is enough to create
    // it and leaves no error behind, so the text checked at the end comes from the file call.
    mosaic::skeletal_test::JsonRead unused("{\"bones\": []}");
    spSkeletonData* data = spSkeletonJson_readSkeletonDataFile(unused.json, "/nonexistent/arm.json");
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(unused.error(), "Unable to read skeleton file: /nonexistent/arm.json");
}

}  // namespace
