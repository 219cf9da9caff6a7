/*
 * Checks the path from a tree of node data to bones, and from bones to a skin's matrix palette and
 * to nodes attached to a bone. A skeleton is created from the nodes, its matrices are refreshed,
 * and only then are world matrices or palette rows read. Animation reaches a bone as weighted
 * contributions that are blended at the next refresh, so those tests mark the bone dirty or update
 * the skeleton before reading. The fixtures empty the autorelease pool after each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/3d/AttachNode.h"
#include "engine/3d/Bone3D.h"
#include "engine/3d/MeshSkin.h"
#include "engine/3d/Skeleton3D.h"
#include "engine/foundation/AutoreleasePool.h"
#include "engine/scene/Node.h"

namespace skeleton3d_test {

using namespace mosaic;

Mat4 translationMatrix(float x, float y, float z) {
    Mat4 m;
    Mat4::createTranslation(x, y, z, &m);
    return m;
}

// root (translated 0, 1, 0) > arm (0, 2, 0) > hand (1, 0, 0)
struct SkeletonNodes {
    // root owns the top node and list only borrows it. Translations add up along the chain, so
    // hand ends at (0, 1, 0) + (0, 2, 0) + (1, 0, 0) = (1, 3, 0).
    SkeletonNodes() {
        root = std::make_unique<NodeData>();
        root->id = "root";
        root->transform = translationMatrix(0, 1, 0);
        auto* arm = new NodeData();
        arm->id = "arm";
        arm->transform = translationMatrix(0, 2, 0);
        auto* hand = new NodeData();
        hand->id = "hand";
        hand->transform = translationMatrix(1, 0, 0);
        arm->children.push_back(hand);
        root->children.push_back(arm);
        list = {root.get()};
    }
    std::unique_ptr<NodeData> root;
    std::vector<NodeData*> list;
};

class Skeleton3DTest : public ::testing::Test {
protected:
    // Runs before the fixture is destroyed, so the pool is emptied while the shared node tree
    // still exists.
    void TearDown() override { PoolManager::getInstance()->getCurrentPool()->clear(); }
    SkeletonNodes nodes;
};

TEST_F(Skeleton3DTest, BonesFromNodesChildrenFirst) {
    Skeleton3D* skeleton = Skeleton3D::create(nodes.list);
    // A child is numbered before its parent, so hand is 0 and root is 2. Index 3 equals the count
    // and must give null.
    ASSERT_EQ(skeleton->getBoneCount(), 3);
    EXPECT_EQ(skeleton->getBoneByIndex(0)->getName(), "hand");
    EXPECT_EQ(skeleton->getBoneByIndex(2)->getName(), "root");
    EXPECT_EQ(skeleton->getBoneByIndex(3), nullptr);
    EXPECT_EQ(skeleton->getRootCount(), 1);
    EXPECT_EQ(skeleton->getBoneByName("arm")->getParent(), skeleton->getBoneByName("root"));
    // The same nodes give a second skeleton its own bones: its arm is not found in the first one,
    // although the names match.
    Skeleton3D* other = Skeleton3D::create(nodes.list);
    EXPECT_EQ(skeleton->getBoneIndex(other->getBoneByName("arm")), -1);
    skeleton->updateBoneMatrix();
    const Mat4& hand = skeleton->getBoneByName("hand")->getWorldMatrix();
    EXPECT_FLOAT_EQ(hand.m[12], 1.0f);
    EXPECT_FLOAT_EQ(hand.m[13], 3.0f);
}

struct BlendEntry {
    Vec3 translation;
    Quaternion rotation;
    Vec3 scale;
    float weight;
};

struct BlendCase {
    const char* name;
    std::vector<BlendEntry> entries;
    Vec3 translation;
    Quaternion rotation;
    Vec3 scale;
};

// The instantiation below passes no naming function, so gtest numbers the cases and this text
// tells them apart.
void PrintTo(const BlendCase& c, std::ostream* os) { *os << c.name; }

class Bone3DBlendTest : public ::testing::TestWithParam<BlendCase> {
protected:
    void TearDown() override { PoolManager::getInstance()->getCurrentPool()->clear(); }
};

TEST_P(Bone3DBlendTest, LocalMatrixFromTheContributions) {
    const BlendCase& c = GetParam();
    Bone3D* bone = Bone3D::create("b");
    for (std::size_t i = 0; i < c.entries.size(); ++i) {
        const BlendEntry& e = c.entries[i];
        // Each entry gets a tag of its own, 1, 2, 3 and so on, because a repeated tag replaces the
        // earlier entry. The tags are made from numbers and point to no object.
        bone->setAnimationBlend(&e.translation, &e.rotation, &e.scale, reinterpret_cast<void*>(i + 1), e.weight);
    }
    // The mark makes the next read recompute the matrix from the contributions. The bone has no
    // parent, so its world matrix equals the local one and can be compared with translation *
    // rotation * scale.
    bone->markWorldDirty(true);
    const Mat4& world = bone->getWorldMatrix();
    Mat4 expected;
    Mat4::createTranslation(c.translation, &expected);
    expected.rotate(c.rotation);
    expected.scale(c.scale);
    for (int k = 0; k < 16; ++k) EXPECT_NEAR(world.m[k], expected.m[k], 1e-5) << "element " << k;
}

// About 0.7071; (0, 0, kHalf, kHalf) is a turn of 90 degrees about z.
const float kHalf = std::sqrt(0.5f);

// Needs a quaternion of non-zero length, since it divides by it; the ZeroTotalCollapses row
// therefore writes its zero rotation out.
Quaternion normalised(const Quaternion& q) {
    const float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return Quaternion(q.x / n, q.y / n, q.z / n, q.w / n);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Bone3DBlendTest,
    mosaic_params::Values(
        // One entry is taken as it is, whatever its weight (no normalising).
        BlendCase{"OneEntryTakenRaw", {{Vec3(1, 2, 3), Quaternion(0, 0, 0, 2), Vec3(2, 2, 2), 0.3f}},
                  Vec3(1, 2, 3), Quaternion(0, 0, 0, 2), Vec3(2, 2, 2)},
        BlendCase{"TwoWeights",
                  {{Vec3(4, 0, 0), Quaternion(0, 0, 0, 1), Vec3(1, 1, 1), 0.25f},
                   {Vec3(0, 8, 0), Quaternion(0, 0, kHalf, kHalf), Vec3(3, 3, 3), 0.75f}},
                  Vec3(1, 6, 0),
                  // normalise(0.25 * (0,0,0,1) + 0.75 * (0,0,h,h))
                  normalised(Quaternion(0, 0, 0.75f * kHalf, 0.25f + 0.75f * kHalf)),
                  Vec3(2.5f, 2.5f, 2.5f)},
        // The running sum points away from the first rotation before the
        // third entry: the third weight is negated.
        BlendCase{"SignFlipWithThree",
                  {{Vec3(0, 0, 0), Quaternion(0, 0, 0, 1), Vec3(1, 1, 1), 0.1f},
                   {Vec3(0, 0, 0), Quaternion(0, 0, 0, -1), Vec3(1, 1, 1), 0.5f},
                   {Vec3(0, 0, 0), Quaternion(0, 1, 0, 0), Vec3(1, 1, 1), 0.4f}},
                  Vec3(0, 0, 0),
                  // sum = (0,0,0,0.1-0.5) - 0.4 * (0,1,0,0) = (0,-0.4,0,-0.4), normalised
                  Quaternion(0, -kHalf, 0, -kHalf), Vec3(1, 1, 1)},
        BlendCase{"ZeroTotalCollapses",
                  {{Vec3(1, 1, 1), Quaternion(0, 0, 0, 1), Vec3(1, 1, 1), 0.5f},
                   {Vec3(2, 2, 2), Quaternion(0, 0, 0, 1), Vec3(1, 1, 1), -0.5f}},
                  Vec3(0, 0, 0), Quaternion(0, 0, 0, 0), Vec3(0, 0, 0)}));

TEST_F(Skeleton3DTest, SameTagKeepsOneEntry) {
    Bone3D* bone = Bone3D::create("b");
    const Vec3 first(1, 0, 0);
    const Vec3 second(0, 5, 0);
    int tag = 0;
    bone->setAnimationBlend(&first, nullptr, nullptr, &tag, 0.5f);
    // The tag is the same, so this replaces the first entry: the result is (0, 5, 0), not a mix
    // such as (0.5, 2.5, 0). A lone entry is taken whole, so its weight of 0.5 does not halve it.
    bone->setAnimationBlend(&second, nullptr, nullptr, &tag, 0.5f);
    bone->markWorldDirty(true);
    const Mat4& world = bone->getWorldMatrix();
    EXPECT_FLOAT_EQ(world.m[12], 0.0f);
    EXPECT_FLOAT_EQ(world.m[13], 5.0f);
    // The contributions were consumed: the next refresh keeps the result.
    bone->markWorldDirty(true);
    EXPECT_FLOAT_EQ(bone->getWorldMatrix().m[13], 5.0f);
}

TEST_F(Skeleton3DTest, PaletteAtBindPoseIsIdentityRows) {
    Skeleton3D* skeleton = Skeleton3D::create(nodes.list);
    // The world matrices must be current before they are inverted below, or the bind poses would
    // not cancel them.
    skeleton->updateBoneMatrix();
    // Inverse bind poses that undo the bones' world matrices.
    std::vector<Mat4> inverse = {skeleton->getBoneByName("root")->getWorldMatrix().getInversed(),
                                 skeleton->getBoneByName("hand")->getWorldMatrix().getInversed()};
    MeshSkin* skin = MeshSkin::create(skeleton, {"root", "hand"}, inverse);
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->getPaletteRowCount(), 6);
    const Vec4* palette = skin->getMatrixPalette();
    for (int bone = 0; bone < 2; ++bone) {
        for (int row = 0; row < 3; ++row) {
            // Three rows per bone, in the order of the names given to the skin: hand is second
            // here, though it is bone 0 of the skeleton.
            const Vec4& v = palette[bone * 3 + row];
            const float expected[4] = {row == 0 ? 1.0f : 0.0f, row == 1 ? 1.0f : 0.0f, row == 2 ? 1.0f : 0.0f, 0.0f};
            EXPECT_NEAR(v.x, expected[0], 1e-5);
            EXPECT_NEAR(v.y, expected[1], 1e-5);
            EXPECT_NEAR(v.z, expected[2], 1e-5);
            EXPECT_NEAR(v.w, expected[3], 1e-5);
        }
    }
    // Moving the hand by (0, 0, 4): its palette rows carry the translation
    // in their last column.
    const Vec3 moved(1, 0, 4);
    skeleton->getBoneByName("hand")->setAnimationBlend(&moved, nullptr, nullptr, nullptr, 1.0f);
    skeleton->updateBoneMatrix();
    // The hand now stands at (1, 3, 4). Its inverse bind pose takes away (1, 3, 0) and leaves (0,
    // 0, 4), so w is 0 in its first row, 3, and 4 in its last, 5.
    palette = skin->getMatrixPalette();
    EXPECT_NEAR(palette[3].w, 0.0f, 1e-5);
    EXPECT_NEAR(palette[5].w, 4.0f, 1e-5);
    // The skin was not given arm, so identity is the answer for it.
    EXPECT_EQ(skin->getInverseBindPose(skeleton->getBoneByName("arm")), Mat4::IDENTITY);
    EXPECT_EQ(skin->getRootBone(), skeleton->getBoneByName("root"));
}

TEST_F(Skeleton3DTest, SkinNamingAMissingBoneOrShortOfPosesIsRefused) {
    Skeleton3D* skeleton = Skeleton3D::create(nodes.list);
    // Refused are an unknown bone name, two names with one pose, and a null skeleton. The last
    // call repeats the second with enough poses, which shows that the shortage alone was the
    // reason.
    EXPECT_EQ(MeshSkin::create(skeleton, {"root", "tail"}, {Mat4(), Mat4()}), nullptr);
    EXPECT_EQ(MeshSkin::create(skeleton, {"root", "arm"}, {Mat4()}), nullptr);
    EXPECT_EQ(MeshSkin::create(nullptr, {}, {}), nullptr);
    EXPECT_NE(MeshSkin::create(skeleton, {"root", "arm"}, {Mat4(), Mat4()}), nullptr);
}

TEST_F(Skeleton3DTest, AttachNodeHangsOnTheBone) {
    auto root = std::make_unique<NodeData>();
    root->id = "hip";
    root->transform = translationMatrix(5, 0, 0);
    Skeleton3D* skeleton = Skeleton3D::create({root.get()});
    skeleton->updateBoneMatrix();
    Node* sprite = Node::create();
    AttachNode* attach = AttachNode::create(skeleton->getBoneByName("hip"));
    attach->setPosition3D(Vec3(0, 1, 0));
    sprite->addChild(attach);
    // The bone's 5 in x and the node's own 1 in y add up; the sprite was not moved and adds
    // nothing.
    const Mat4 world = attach->getNodeToWorldTransform();
    EXPECT_FLOAT_EQ(world.m[12], 5.0f);
    EXPECT_FLOAT_EQ(world.m[13], 1.0f);
    EXPECT_FLOAT_EQ(world.m[14], 0.0f);
}

}  // namespace skeleton3d_test
