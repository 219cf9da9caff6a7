// Posed skeletons: bone world transforms and flips, IK, skins and the
// world vertices of region, mesh and skinned-mesh attachments.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "SkeletalTestSupport.h"

namespace {

using mosaic::skeletal_test::armJson;
using mosaic::skeletal_test::JsonRead;
using mosaic::skeletal_test::Posed;

constexpr float eps = 1e-4f;

// One small skeleton with the world transform expected of one of its bones. The first column (m00,
// m10) is where the bone's x axis points in the world, the second (m01, m11) its y axis, each
// multiplied by the scale along it.
struct BoneCase {
    const char* name;
    const char* bones;  // the "bones" array
    int flipX, flipY;   // the skeleton's
    int boneIndex;
    // worldRotation is in degrees and does not change with the skeleton's flips: the flipped cases
    // still expect 90, and only the matrix and the position are mirrored.
    float m00, m01, m10, m11, worldX, worldY, worldRotation;
};

class BoneWorldTest : public ::testing::TestWithParam<BoneCase> {};

// Each case goes the whole way from text to setup data to posed skeleton. The flips belong to the
// posed skeleton, not to the file, and must be set before the update that builds the matrices from
// them.
TEST_P(BoneWorldTest, WorldTransform) {
    const BoneCase& c = GetParam();
    JsonRead read(std::string("{\"bones\": ") + c.bones + "}");
    ASSERT_NE(read.data, nullptr) << read.error();
    // Declared after the reader so that it is destroyed first: the posed bones point into the
    // reader's data. The assertion above keeps a null from getting here.
    Posed posed(read.data);
    posed.skeleton->flipX = c.flipX;
    posed.skeleton->flipY = c.flipY;
    spSkeleton_updateWorldTransform(posed.skeleton);
    const spBone* bone = posed.skeleton->bones[c.boneIndex];
    EXPECT_NEAR(bone->m00, c.m00, eps);
    EXPECT_NEAR(bone->m01, c.m01, eps);
    EXPECT_NEAR(bone->m10, c.m10, eps);
    EXPECT_NEAR(bone->m11, c.m11, eps);
    EXPECT_NEAR(bone->worldX, c.worldX, eps);
    EXPECT_NEAR(bone->worldY, c.worldY, eps);
    EXPECT_NEAR(bone->worldRotation, c.worldRotation, eps);
}

// At 90 degrees the cosine is 0 and the sine 1, so the unflipped matrix is 0, -1, 1, 0. Flipping x
// negates the first row and worldX (m01 becomes 1, x becomes -10); flipping y negates the second
// row and worldY (m10 becomes -1, y becomes -5).
const char* const rotatedRoot = "[{\"name\": \"root\", \"x\": 10, \"y\": 5, \"rotation\": 90}]";
// The scale is on x alone, to show how it is inherited. It moves the child by 3 * 2 = 6 up the
// turned axis, from (10, 5) to (10, 11), and lengthens the child's own x axis, so only the first
// matrix column is doubled. The child is not sheared.
const char* const rootAndChild =
    "[{\"name\": \"root\", \"x\": 10, \"y\": 5, \"rotation\": 90, \"scaleX\": 2},"
    " {\"name\": \"child\", \"parent\": \"root\", \"x\": 3, \"rotation\": 30}]";
// The child has no offset of its own, so it stays at the root's origin and the case tests rotation
// and scale alone: 30 degrees instead of 120, and scale 1 instead of 2.
const char* const childWithoutInheritance =
    "[{\"name\": \"root\", \"rotation\": 90, \"scaleX\": 2, \"scaleY\": 2},"
    " {\"name\": \"child\", \"parent\": \"root\", \"rotation\": 30, \"inheritRotation\": 0, \"inheritScale\": 0}]";

// The angles are written in radians: 2.0943951 is 120 degrees (90 from the root plus the child's
// 30), and 0.5235988 is 30 degrees.
INSTANTIATE_TEST_SUITE_P(
    Bones, BoneWorldTest,
    mosaic_params::Values(BoneCase{"rotated_root", rotatedRoot, 0, 0, 0, 0, -1, 1, 0, 10, 5, 90},
                      BoneCase{"rotated_root_skeleton_flip_x", rotatedRoot, 1, 0, 0, 0, 1, 1, 0, -10, 5, 90},
                      BoneCase{"rotated_root_skeleton_flip_y", rotatedRoot, 0, 1, 0, 0, -1, -1, 0, 10, -5, 90},
                      // The child sits 3 along the root's x axis, scaled by 2 and turned up.
                      BoneCase{"child_inherits", rootAndChild, 0, 0, 1, std::cos(2.0943951f) * 2,
                               -std::sin(2.0943951f), std::sin(2.0943951f) * 2, std::cos(2.0943951f), 10, 11, 120},
                      BoneCase{"child_keeps_its_own_rotation_and_scale", childWithoutInheritance, 0, 0, 1,
                               std::cos(0.5235988f), -std::sin(0.5235988f), std::sin(0.5235988f),
                               std::cos(0.5235988f), 0, 0, 30}),
    [](const ::testing::TestParamInfo<BoneCase>& info) { return std::string(info.param.name); });

// The inverse works on rotations with uniform scale, flipped or not.
TEST(Pose, WorldToLocalUndoesLocalToWorld) {
    // Both scales are 2, so the child's axes stay perpendicular and equally long.
    JsonRead read(
        "{\"bones\": [{\"name\": \"root\", \"x\": 10, \"y\": 5, \"rotation\": 90, \"scaleX\": 2, \"scaleY\": 2},"
        " {\"name\": \"child\", \"parent\": \"root\", \"x\": 3, \"rotation\": 30}]}");
    ASSERT_NE(read.data, nullptr);
    Posed posed(read.data);
    for (int flip = 0; flip < 2; ++flip) {
        // This flips the bone itself, not the skeleton, and mirrors its matrix. The update has to
        // follow, or the second round would test the first round's matrix again.
        posed.skeleton->bones[1]->flipX = flip;
        spSkeleton_updateWorldTransform(posed.skeleton);
        spBone* child = posed.skeleton->bones[1];
        float wx, wy, lx, ly;
        // The two coordinates differ in size and sign, so an inverse that swapped the axes or lost
        // a sign would not give them back.
        spBone_localToWorld(child, 4, -7, &wx, &wy);
        spBone_worldToLocal(child, wx, wy, &lx, &ly);
        EXPECT_NEAR(lx, 4, 1e-3f) << "flip " << flip;
        EXPECT_NEAR(ly, -7, 1e-3f) << "flip " << flip;
    }
}

// The tip of a bone: its origin plus its length along its x axis.
void tipOf(const spBone* bone, float* x, float* y) {
    *x = bone->worldX + bone->data->length * bone->m00;
    *y = bone->worldY + bone->data->length * bone->m10;
}

// Two bones and a target within reach form a triangle, which can lie on either side of the line
// from shoulder to target. The test solves both and checks the tip rather than the angles, since
// the tip must land on the target either way.
TEST(Pose, TwoBoneIkReachesAReachableTarget) {
    JsonRead read(armJson());
    ASSERT_NE(read.data, nullptr);
    Posed posed(read.data);
    spSkeleton* skeleton = posed.skeleton;
    // Full mix: with less, the bones turn only part of the way and the tip misses the target.
    skeleton->ikConstraints[0]->mix = 1;
    spBone* target = spSkeleton_findBone(skeleton, "target");
    target->x = 35;  // 25 right and 15 up of the shoulder at (10, 20): within the reach of 40
    target->y = 35;
    spSkeleton_updateWorldTransform(skeleton);
    float x, y;
    tipOf(spSkeleton_findBone(skeleton, "lower"), &x, &y);
    EXPECT_NEAR(x, 35, 0.01f);
    EXPECT_NEAR(y, 35, 0.01f);
    // Bending the other way reaches it too, with the elbow on the other side.
    const float elbowUp = spSkeleton_findBone(skeleton, "lower")->worldY;
    // The sign picks the side the elbow bends to. Nothing moves until the next update solves the
    // constraint again.
    skeleton->ikConstraints[0]->bendDirection = -1;
    spSkeleton_updateWorldTransform(skeleton);
    tipOf(spSkeleton_findBone(skeleton, "lower"), &x, &y);
    EXPECT_NEAR(x, 35, 0.01f);
    EXPECT_NEAR(y, 35, 0.01f);
    // The lower bone's origin is the elbow. The line to the target slopes, so the two mirrored
    // elbows also differ in height and comparing worldY is enough.
    EXPECT_NE(spSkeleton_findBone(skeleton, "lower")->worldY, elbowUp);
}

// No triangle closes when the target is farther away than both bones together, so the solver has
// to stretch the arm straight instead of failing on an impossible angle.
TEST(Pose, TwoBoneIkPointsStraightAtATargetOutOfReach) {
    JsonRead read(armJson());
    ASSERT_NE(read.data, nullptr);
    Posed posed(read.data);
    spSkeleton* skeleton = posed.skeleton;
    skeleton->ikConstraints[0]->mix = 1;
    spBone* target = spSkeleton_findBone(skeleton, "target");
    // The offset from the shoulder at (10, 20) is (100, 100), which makes the expected direction
    // 45 degrees.
    target->x = 110;  // 100 along the diagonal from the shoulder
    target->y = 120;
    spSkeleton_updateWorldTransform(skeleton);
    const spBone* upper = spSkeleton_findBone(skeleton, "upper");
    const spBone* lower = spSkeleton_findBone(skeleton, "lower");
    EXPECT_NEAR(upper->worldRotation, 45, 0.01f);
    EXPECT_NEAR(lower->worldRotation, 45, 0.01f);
    float x, y;
    tipOf(lower, &x, &y);
    // The stretched arm ends 40 from the shoulder: 40 * 0.7071 = 28.28 on each axis, so the tip is
    // at about (38.28, 48.28).
    EXPECT_NEAR(x, 10 + 40 * std::sqrt(0.5f), 0.01f);
    EXPECT_NEAR(y, 20 + 40 * std::sqrt(0.5f), 0.01f);
}

TEST(Pose, IkMixScalesTheCorrection) {
    // A chain of one bone: the arm lies along x at the origin and the goal is straight above it,
    // so the full correction is 90 degrees.
    const std::string text =
        "{\"bones\": [{\"name\": \"root\"}, {\"name\": \"arm\", \"parent\": \"root\", \"length\": 10, \"rotation\": 0},"
        " {\"name\": \"goal\", \"parent\": \"root\", \"y\": 10}],"
        " \"ik\": [{\"name\": \"aim\", \"bones\": [\"arm\"], \"target\": \"goal\", \"mix\": 0.5}]}";
    JsonRead read(text);
    ASSERT_NE(read.data, nullptr) << read.error();
    Posed posed(read.data);
    spSkeleton_updateWorldTransform(posed.skeleton);
    spBone* arm = spSkeleton_findBone(posed.skeleton, "arm");
    EXPECT_NEAR(arm->worldRotation, 45, eps);  // halfway from 0 to 90
    EXPECT_EQ(arm->rotation, 0);  // the animated rotation is untouched
    // Each update starts from the untouched rotation, not from the last result. That is why mix 0
    // returns to 0 instead of staying at 45, and mix 1 then gives exactly 90.
    posed.skeleton->ikConstraints[0]->mix = 0;
    spSkeleton_updateWorldTransform(posed.skeleton);
    EXPECT_NEAR(arm->worldRotation, 0, eps);
    posed.skeleton->ikConstraints[0]->mix = 1;
    spSkeleton_updateWorldTransform(posed.skeleton);
    EXPECT_NEAR(arm->worldRotation, 90, eps);
}

// An image whose empty border may have been trimmed: regionOffsetX is what was cut off at the
// left, regionWidth what remains. The corners are x, y pairs in the order bottom left, top left,
// top right, bottom right.
struct CornerCase {
    const char* name;
    int regionOffsetX, regionWidth;
    float corners[8];
};

class RegionCornersTest : public ::testing::TestWithParam<CornerCase> {};

TEST_P(RegionCornersTest, Corners) {
    const CornerCase& c = GetParam();
    spRegionAttachment* region = spRegionAttachment_create("quad");
    // The drawn size equals the original size, so one pixel of the region is one unit and the
    // expected corners can be read straight from the offsets.
    region->width = 100;
    region->height = 50;
    region->regionOriginalWidth = 100;
    region->regionOriginalHeight = 50;
    region->regionOffsetX = c.regionOffsetX;
    region->regionWidth = c.regionWidth;
    region->regionHeight = 50;
    // The corners are computed from the fields as they are now, so this call must come after all
    // of them are set.
    spRegionAttachment_updateOffset(region);
    for (int i = 0; i < 8; ++i) EXPECT_NEAR(region->offset[i], c.corners[i], eps) << "value " << i;
    // No skin holds this attachment, so the test frees it itself, through the base struct.
    spAttachment_dispose(&region->super);
}

// The quad is centred on the untrimmed image. With 50 cut off at the left, the left edge moves
// from -50 to -50 + 50 = 0, and the right edge is at 0 + 50 = 50, where the full image ends too.
INSTANTIATE_TEST_SUITE_P(Regions, RegionCornersTest,
                         mosaic_params::Values(CornerCase{"full", 0, 100, {-50, -25, -50, 25, 50, 25, 50, -25}},
                                           CornerCase{"trimmed_to_the_right_half", 50, 50,
                                                      {0, -25, 0, 25, 50, 25, 50, -25}}),
                         [](const ::testing::TestParamInfo<CornerCase>& info) { return std::string(info.param.name); });

TEST(Pose, RegionWorldVerticesFollowTheBoneAndTheSkeletonOffset) {
    JsonRead read(armJson());
    ASSERT_NE(read.data, nullptr);
    Posed posed(read.data);
    posed.skeleton->x = 100;
    spSkeleton_updateWorldTransform(posed.skeleton);
    spSlot* slot = spSkeleton_findSlot(posed.skeleton, "upper");
    ASSERT_NE(slot->attachment, nullptr);
    float world[8];
    // The cast is right only for a region attachment, which the arm's "upper" slot holds. The
    // function writes eight floats, so the array must have room for four corners.
    spRegionAttachment_computeWorldVertices(reinterpret_cast<spRegionAttachment*>(slot->attachment), slot->bone, world);
    // 20 x 10 centred 10 along the upper bone, whose origin is at (10, 20).
    const float expected[8] = {110, 15, 110, 25, 130, 25, 130, 15};
    for (int i = 0; i < 8; ++i) EXPECT_NEAR(world[i], expected[i], eps) << "value " << i;
}

// The arguments are u, v, u2, v2 and whether the region is stored turned in the atlas. When
// turned, each corner takes the pair that the corner before it had: (0.3, 0.4) moves from the last
// corner to the first.
TEST(Pose, RegionTextureCoordinatesRotated) {
    spRegionAttachment* region = spRegionAttachment_create("quad");
    spRegionAttachment_setUVs(region, 0.1f, 0.2f, 0.3f, 0.4f, 0);
    const float plain[8] = {0.1f, 0.4f, 0.1f, 0.2f, 0.3f, 0.2f, 0.3f, 0.4f};
    for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(region->uvs[i], plain[i]);
    spRegionAttachment_setUVs(region, 0.1f, 0.2f, 0.3f, 0.4f, 1);
    const float rotated[8] = {0.3f, 0.4f, 0.1f, 0.4f, 0.1f, 0.2f, 0.3f, 0.2f};
    for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(region->uvs[i], rotated[i]);
    spAttachment_dispose(&region->super);
}

TEST(Pose, SkinnedVertexWithTwoHalfWeightsLiesBetweenItsBones) {
    const std::string text =
        "{\"bones\": [{\"name\": \"root\"}, {\"name\": \"a\", \"parent\": \"root\", \"x\": 0},"
        " {\"name\": \"b\", \"parent\": \"root\", \"x\": 10, \"rotation\": 90}],"
        " \"slots\": [{\"name\": \"s\", \"bone\": \"root\", \"attachment\": \"m\"}],"
        " \"skins\": {\"default\": {\"s\": {\"m\": {\"type\": \"skinnedmesh\", \"path\": \"upper\","
        " \"uvs\": [0, 0, 1, 0, 1, 1], \"triangles\": [0, 1, 2],"
        " \"vertices\": [2, 1, 2, 0, 0.5, 2, 2, 0, 0.5,  1, 1, 4, 0, 1,  1, 2, 0, 4, 1]}}}}}";
    JsonRead read(text);
    ASSERT_NE(read.data, nullptr) << read.error();
    Posed posed(read.data);
    spSkeleton_updateWorldTransform(posed.skeleton);
    spSlot* slot = posed.skeleton->slots[0];
    ASSERT_NE(slot->attachment, nullptr);
    auto* mesh = reinterpret_cast<spSkinnedMeshAttachment*>(slot->attachment);
    // The vertices list holds, per vertex, a bone count and then index, x, y and weight for each
    // bone. The reader splits it: counts and indices go to bones (2, 1, 2, 1, 1, 1, 2 makes 7),
    // and x, y, weight to weights (4 influences * 3 makes 12).
    EXPECT_EQ(mesh->bonesCount, 7);
    EXPECT_EQ(mesh->weightsCount, 12);
    float world[6];
    spSkinnedMeshAttachment_computeWorldVertices(mesh, slot, world);
    // (2, 0) in bone a is (2, 0); in bone b (turned 90 at x 10) it is (10, 2);
    // (0, 4) in bone b is (6, 0).
    EXPECT_NEAR(world[0], 6, eps);
    // Half of each bone's position: 0.5 * (2, 0) + 0.5 * (10, 2) = (6, 1).
    EXPECT_NEAR(world[1], 1, eps);
    EXPECT_NEAR(world[2], 4, eps);
    EXPECT_NEAR(world[3], 0, eps);
    EXPECT_NEAR(world[4], 6, eps);
    EXPECT_NEAR(world[5], 0, eps);
}

// A deformation replaces the mesh's vertices only if it has exactly as many values. The mesh here
// has four vertices, so 6 values are ignored and 8 are used.
TEST(Pose, MeshDrawsItsOwnVerticesWhenTheDeformationHasAnotherLength) {
    JsonRead read(armJson());
    ASSERT_NE(read.data, nullptr);
    Posed posed(read.data);
    spSkeleton_updateWorldTransform(posed.skeleton);
    spSlot* slot = spSkeleton_findSlot(posed.skeleton, "lower");
    auto* mesh = reinterpret_cast<spMeshAttachment*>(slot->attachment);
    float setup[8], deformed[8];
    spMeshAttachment_computeWorldVertices(mesh, slot, setup);
    float shifted[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    // The slot only borrows this local array. Use no ASSERT between here and the reset at the end:
    // it would return early and leave the slot pointing at the array when the skeleton is
    // disposed.
    slot->attachmentVertices = shifted;
    slot->attachmentVerticesCount = 6;
    spMeshAttachment_computeWorldVertices(mesh, slot, deformed);
    // Exact equality holds because both calls do the same arithmetic on the same setup vertices.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(deformed[i], setup[i]);
    slot->attachmentVerticesCount = 8;
    spMeshAttachment_computeWorldVertices(mesh, slot, deformed);
    EXPECT_NE(deformed[0], setup[0]);
    slot->attachmentVertices = nullptr;  // not the slot's to free
    slot->attachmentVerticesCount = 0;
}

// The skins overlap on purpose: "cap" is in the default skin and in summer, "face" in summer and
// winter but not in the default. Each skin has its own attachment object under the shared name, so
// comparing pointers tells which skin a slot shows.
const char* const twoSkins =
    "{\"bones\": [{\"name\": \"root\"}],"
    " \"slots\": [{\"name\": \"head\", \"bone\": \"root\", \"attachment\": \"face\"},"
    " {\"name\": \"hat\", \"bone\": \"root\", \"attachment\": \"cap\"}],"
    " \"skins\": {\"default\": {\"hat\": {\"cap\": {\"path\": \"upper\"}}},"
    " \"summer\": {\"head\": {\"face\": {\"path\": \"lower\"}}, \"hat\": {\"cap\": {\"path\": \"hand\"}}},"
    " \"winter\": {\"head\": {\"face\": {\"path\": \"hand\"}}}}}";

TEST(Pose, SkinsReplaceOnlyTheirOwnAttachments) {
    JsonRead read(twoSkins);
    ASSERT_NE(read.data, nullptr) << read.error();
    Posed posed(read.data);
    spSkeleton* skeleton = posed.skeleton;
    spSkin* defaults = read.data->defaultSkin;
    spSkin* summer = spSkeletonData_findSkin(read.data, "summer");
    spSkin* winter = spSkeletonData_findSkin(read.data, "winter");
    EXPECT_EQ(skeleton->slots[0]->attachment, nullptr);  // no skin yet: only the default skin's cap
    EXPECT_EQ(skeleton->slots[1]->attachment, spSkin_getAttachment(defaults, 1, "cap"));

    // With no skin set before, the slots are filled by their setup names: the empty head gets
    // summer's face, and summer's cap takes the place of the default one.
    ASSERT_EQ(spSkeleton_setSkinByName(skeleton, "summer"), 1);
    EXPECT_EQ(skeleton->slots[0]->attachment, spSkin_getAttachment(summer, 0, "face"));
    EXPECT_EQ(skeleton->slots[1]->attachment, spSkin_getAttachment(summer, 1, "cap"));

    // An unknown name returns 0 and leaves the current skin in place.
    EXPECT_EQ(spSkeleton_setSkinByName(skeleton, "autumn"), 0);
    EXPECT_EQ(skeleton->skin, summer);

    // Winter has a face but no cap: the summer cap stays.
    spSkeleton_setAttachment(skeleton, "hat", "cap");
    ASSERT_EQ(spSkeleton_setSkinByName(skeleton, "winter"), 1);
    EXPECT_EQ(skeleton->slots[0]->attachment, spSkin_getAttachment(winter, 0, "face"));
    EXPECT_EQ(skeleton->slots[1]->attachment, spSkin_getAttachment(summer, 1, "cap"));

    // A null name is a valid request to clear the skin, so it returns 1. The slots keep what they
    // show.
    EXPECT_EQ(spSkeleton_setSkinByName(skeleton, nullptr), 1);
    EXPECT_EQ(skeleton->skin, nullptr);
    EXPECT_EQ(skeleton->slots[0]->attachment, spSkin_getAttachment(winter, 0, "face"));  // kept
}

TEST(Pose, SetAttachmentAndSetupPose) {
    JsonRead read(armJson());
    ASSERT_NE(read.data, nullptr);
    Posed posed(read.data);
    spSkeleton* skeleton = posed.skeleton;
    // An unknown slot and an unknown attachment both return 0, while a null attachment name
    // empties the slot and returns 1.
    EXPECT_EQ(spSkeleton_setAttachment(skeleton, "nothing", "hand"), 0);
    EXPECT_EQ(spSkeleton_setAttachment(skeleton, "hand", "nothing"), 0);
    ASSERT_EQ(spSkeleton_setAttachment(skeleton, "hand", "fist"), 1);
    EXPECT_STREQ(spSkeleton_findSlot(skeleton, "hand")->attachment->name, "fist");
    ASSERT_EQ(spSkeleton_setAttachment(skeleton, "hand", nullptr), 1);
    EXPECT_EQ(spSkeleton_findSlot(skeleton, "hand")->attachment, nullptr);
    skeleton->bones[1]->rotation = 33;
    // This leaves slot 2 in the draw order twice and slot 0 not at all, so the setup pose must
    // rebuild the order from the slot list; sorting the entries could not bring slot 0 back.
    skeleton->drawOrder[0] = skeleton->slots[2];
    spSkeleton_setToSetupPose(skeleton);
    EXPECT_EQ(skeleton->bones[1]->rotation, 0);
    EXPECT_EQ(skeleton->drawOrder[0], skeleton->slots[0]);
    EXPECT_STREQ(spSkeleton_findSlot(skeleton, "hand")->attachment->name, "hand");
    EXPECT_EQ(spSkeleton_getAttachmentForSlotIndex(skeleton, -1, "hand"), nullptr);
    // The lookup finds what the slot could show, not what it shows: "fist" is found although the
    // setup pose has put "hand" back.
    EXPECT_NE(spSkeleton_getAttachmentForSlotName(skeleton, "hand", "fist"), nullptr);
}

}  // namespace
