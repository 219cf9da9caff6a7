/*
 * Checks how a node turns its placement into matrices, by sending points through them and
 * comparing the results with coordinates worked out by hand. A parameterised suite covers one node
 * at a time, forward and back, while the plain tests cover chains of ancestors, quaternions,
 * matrices set by hand, bounding boxes and the transforms refreshed by a visit. Results are cached
 * behind dirty marks, so several tests depend on the order of their setters, getters and visits.
 * The nodes are held as bare pointers kept alive by the autorelease pool, which the shared fixture
 * empties after each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/Director.h"
#include "engine/scene/Node.h"

namespace mosaic {
namespace node_transform_test {

class NodeTransformTestBase : public ::testing::Test {
protected:
    // The test bodies neither retain nor release their nodes, so the pool must stay uncleared
    // until a body has finished. Clearing it here keeps one test's nodes from piling up into the
    // next.
    void TearDown() override { PoolManager::getInstance()->getCurrentPool()->clear(); }
};

// The point goes in with w = 1 so that the matrix's translation counts; with w = 0 only rotation,
// scale and skew would act. The z of the result is dropped.
Vec2 nodeTransformApply(const Mat4& m, const Vec2& p) {
    Vec4 out;
    m.transformVector(Vec4(p.x, p.y, 0.0f, 1.0f), &out);
    return Vec2(out.x, out.y);
}

// One placement and where it sends two local points in the parent's space.
struct NodeTransformCase {
    // Also used as the suffix of the generated test name, so it must be unique in the suite and
    // hold only letters, digits and underscores.
    std::string name;
    Vec2 position;
    Vec2 anchor;
    Size contentSize;
    float scaleX, scaleY;
    float rotation;       // applied with setRotation when not 0
    float rotationSkewX;  // applied with setRotationSkewX when not 0
    float skewX, skewY;
    bool ignoreAnchor;
    // Each pair is used in both directions, so a case needs an invertible placement: a scale of 0
    // on either axis would leave no way back to the local point.
    Vec2 local1, parent1;
    Vec2 local2, parent2;
};

// GoogleTest prints a failing case through this operator; without it the parameter would show up
// as raw bytes.
std::ostream& operator<<(std::ostream& out, const NodeTransformCase& c) { return out << c.name; }

// The parameter comes in through WithParamInterface because TestWithParam derives from Test
// itself, which would give this class a second Test base beside the fixture's.
class NodeLocalMatrixTest : public NodeTransformTestBase,
                            public ::testing::WithParamInterface<NodeTransformCase> {};

TEST_P(NodeLocalMatrixTest, MapsLocalPointsIntoTheParentSpace) {
    const NodeTransformCase& c = GetParam();
    Node* node = Node::create();
    node->setContentSize(c.contentSize);
    node->setAnchorPoint(c.anchor);
    node->setPosition(c.position);
    node->setScale(c.scaleX, c.scaleY);
    if (c.rotation != 0.0f) node->setRotation(c.rotation);
    if (c.rotationSkewX != 0.0f) node->setRotationSkewX(c.rotationSkewX);
    node->setSkewX(c.skewX);
    node->setSkewY(c.skewY);
    node->ignoreAnchorPointForPosition(c.ignoreAnchor);

    const Mat4& m = node->getNodeToParentTransform();
    const Vec2 p1 = nodeTransformApply(m, c.local1);
    const Vec2 p2 = nodeTransformApply(m, c.local2);
    EXPECT_NEAR(p1.x, c.parent1.x, 1e-3f);
    EXPECT_NEAR(p1.y, c.parent1.y, 1e-3f);
    EXPECT_NEAR(p2.x, c.parent2.x, 1e-3f);
    EXPECT_NEAR(p2.y, c.parent2.y, 1e-3f);

    // A parent at the origin makes the world the parent space, and the
    // inverse brings the points back.
    const Vec2 world = node->convertToWorldSpace(c.local2);
    EXPECT_NEAR(world.x, c.parent2.x, 1e-3f);
    EXPECT_NEAR(world.y, c.parent2.y, 1e-3f);
    // The way back starts from the table's point and not from the computed p1, so an error in the
    // forward matrix can't be cancelled by the same error in its inverse.
    const Vec2 back = node->convertToNodeSpace(c.parent1);
    EXPECT_NEAR(back.x, c.local1.x, 1e-3f);
    EXPECT_NEAR(back.y, c.local1.y, 1e-3f);
    const Vec2 viaInverse = nodeTransformApply(node->getParentToNodeTransform(), c.parent2);
    EXPECT_NEAR(viaInverse.x, c.local2.x, 1e-3f);
    EXPECT_NEAR(viaInverse.y, c.local2.y, 1e-3f);
}

// Length left along y when the y axis alone is turned by 30 degrees: (0, 10) goes to (10 sin 30,
// 10 cos 30), about (5, 8.66).
const float kNodeTransformCos30 = 0.8660254f;

// The expected points follow from position + transform(local - anchor in points). In
// anchorAndScale the anchor is (50, 25), so the origin lands at 10 - 2 * 50 = -90 and 20 - 2 * 25
// = -30. Ignoring the anchor places the unscaled corner at the position, yet scaling still happens
// about the anchor: that point sits at (60, 45), and the origin at (60 - 100, 45 - 50) = (-40,
// -5). In skewAboutTheAnchor the offset (-5, -5) shears to (-10, -5), which gives (40, 45).
INSTANTIATE_TEST_SUITE_P(
    Placements, NodeLocalMatrixTest,
    mosaic_params::Values(
        NodeTransformCase{"translation", {10, 20}, {0, 0}, {100, 50}, 1, 1, 0, 0, 0, 0, false,
                          {0, 0}, {10, 20}, {5, 5}, {15, 25}},
        NodeTransformCase{"anchorAndScale", {10, 20}, {0.5f, 0.5f}, {100, 50}, 2, 2, 0, 0, 0, 0, false,
                          {0, 0}, {-90, -30}, {50, 25}, {10, 20}},
        NodeTransformCase{"ignoreAnchorUnscaled", {10, 20}, {0.5f, 0.5f}, {100, 50}, 1, 1, 0, 0, 0, 0, true,
                          {0, 0}, {10, 20}, {50, 25}, {60, 45}},
        NodeTransformCase{"ignoreAnchorScaled", {10, 20}, {0.5f, 0.5f}, {100, 50}, 2, 2, 0, 0, 0, 0, true,
                          {0, 0}, {-40, -5}, {50, 25}, {60, 45}},
        NodeTransformCase{"nonUniformScale", {1, 1}, {0, 0}, {10, 10}, 2, 3, 0, 0, 0, 0, false,
                          {1, 1}, {3, 4}, {0, 0}, {1, 1}},
        // Positive rotation turns clockwise.
        NodeTransformCase{"rotationIsClockwise", {0, 0}, {0, 0}, {10, 10}, 1, 1, 90, 0, 0, 0, false,
                          {1, 0}, {0, -1}, {0, 1}, {1, 0}},
        NodeTransformCase{"rotationAboutTheAnchor", {100, 100}, {0.5f, 0.5f}, {10, 10}, 1, 1, 90, 0, 0, 0, false,
                          {5, 5}, {100, 100}, {10, 5}, {100, 95}},
        NodeTransformCase{"skewX", {0, 0}, {0, 0}, {10, 10}, 1, 1, 0, 0, 45, 0, false,
                          {0, 10}, {10, 10}, {1, 0}, {1, 0}},
        NodeTransformCase{"skewY", {0, 0}, {0, 0}, {10, 10}, 1, 1, 0, 0, 0, 45, false,
                          {10, 0}, {10, 10}, {0, 1}, {0, 1}},
        // With skew the anchor still lands on the position.
        NodeTransformCase{"skewAboutTheAnchor", {50, 50}, {0.5f, 0.5f}, {10, 10}, 1, 1, 0, 0, 45, 0, false,
                          {5, 5}, {50, 50}, {0, 0}, {40, 45}},
        // Rotation skew of X alone shears instead of rotating.
        NodeTransformCase{"rotationSkewShears", {0, 0}, {0, 0}, {10, 10}, 1, 1, 0, 30, 0, 0, false,
                          {10, 0}, {10, 0}, {0, 10}, {5, 10 * kNodeTransformCos30}}),
    [](const ::testing::TestParamInfo<NodeTransformCase>& info) { return info.param.name; });

TEST_F(NodeTransformTestBase, WorldTransformsComposeTheAncestors) {
    Node* root = Node::create();
    Node* parent = Node::create();
    Node* child = Node::create();
    root->addChild(parent);
    parent->addChild(child);
    root->setPosition(5, 5);
    parent->setPosition(100, 0);
    parent->setScale(2);
    child->setPosition(10, 10);

    // Traced upwards, (1, 1) is (11, 11) in the parent, (122, 22) in the root and (127, 27) in the
    // world. The parent's scale doubles the child's position as well as the point.
    const Vec2 world = child->convertToWorldSpace(Vec2(1, 1));
    EXPECT_NEAR(world.x, 5 + 100 + 2 * 11, 1e-3f);
    EXPECT_NEAR(world.y, 5 + 0 + 2 * 11, 1e-3f);
    const Vec2 local = child->convertToNodeSpace(world);
    EXPECT_NEAR(local.x, 1, 1e-3f);
    EXPECT_NEAR(local.y, 1, 1e-3f);

    // Up to an ancestor, that ancestor's own placement is left out.
    const Vec2 inRoot = nodeTransformApply(child->getNodeToParentTransform(root), Vec2(1, 1));
    EXPECT_NEAR(inRoot.x, 100 + 2 * 11, 1e-3f);
    const AffineTransform affine = child->getNodeToWorldAffineTransform();
    const Vec2 viaAffine = PointApplyAffineTransform(Vec2(1, 1), affine);
    EXPECT_NEAR(viaAffine.x, world.x, 1e-3f);
    EXPECT_NEAR(viaAffine.y, world.y, 1e-3f);
    // The affine forms must agree with the Mat4 ones in both directions, so this feeds in the
    // world point found by the Mat4 route.
    const Vec2 backAffine = PointApplyAffineTransform(world, child->getWorldToNodeAffineTransform());
    EXPECT_NEAR(backAffine.x, 1, 1e-3f);

    // The AR forms count from the anchor point.
    child->setContentSize(Size(4, 4));
    child->setAnchorPoint(Vec2(0.5f, 0.5f));
    // The anchor is now (2, 2) in the child and lands on its position (10, 10), hence x = 125. The
    // plain conversion of zero would start from the corner at (8, 8) and give 121.
    const Vec2 anchorWorld = child->convertToWorldSpaceAR(Vec2::ZERO);
    EXPECT_NEAR(anchorWorld.x, 5 + 100 + 2 * 10, 1e-3f);
    const Vec2 anchorLocal = child->convertToNodeSpaceAR(anchorWorld);
    EXPECT_NEAR(anchorLocal.x, 0, 1e-3f);
    EXPECT_NEAR(anchorLocal.y, 0, 1e-3f);
}

TEST_F(NodeTransformTestBase, QuaternionAndAnglesStayInStep) {
    Node* node = Node::create();
    const float s = std::sqrt(0.5f);
    // A positive turn about Z is counterclockwise, while node angles count clockwise, so +90 here
    // reads back as -90.
    node->setRotationQuat(Quaternion(0, 0, s, s));  // 90 degrees about Z
    EXPECT_NEAR(node->getRotation(), -90.0f, 1e-3f);
    EXPECT_NEAR(node->getRotationSkewY(), -90.0f, 1e-3f);

    Node* source = Node::create();
    source->setRotation3D(Vec3(30, 40, 0));
    Node* copy = Node::create();
    // Only the quaternion is handed over, so the copy has to recover its three angles from it;
    // they are compared more loosely than the matrices below.
    copy->setRotationQuat(source->getRotationQuat());
    EXPECT_NEAR(copy->getRotation3D().x, 30.0f, 1e-2f);
    EXPECT_NEAR(copy->getRotation3D().y, 40.0f, 1e-2f);
    EXPECT_NEAR(copy->getRotation3D().z, 0.0f, 1e-2f);
    // Both carry the same matrix.
    const Mat4& a = source->getNodeToParentTransform();
    const Mat4& b = copy->getNodeToParentTransform();
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(a.m[i], b.m[i], 1e-4f) << "element " << i;
}

TEST_F(NodeTransformTestBase, AnExplicitMatrixStaysUntilAPlacementChanges) {
    Node* node = Node::create();
    Mat4 m;
    Mat4::createTranslation(7, 8, 0, &m);
    // The scale acts on the point first and leaves the translation at (7, 8): (1, 1) would go to
    // (9, 10). Elements 12 and 0 of the matrix hold the x translation and the x scale.
    m.scale(2);
    node->setNodeToParentTransform(m);
    const Mat4 inverse = m.getInversed();
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(node->getParentToNodeTransform().m[i], inverse.m[i], 1e-5f);

    // Writing the values it already has marks nothing dirty.
    node->setPosition(0, 0);
    node->setScale(1);
    node->setRotation(0);
    EXPECT_NEAR(node->getNodeToParentTransform().m[12], 7.0f, 1e-5f);

    // The first real change rebuilds the matrix from the node's own fields, which the explicit
    // matrix never altered. Both its translation and its scale are gone: element 12 is 1 and not
    // 8, element 0 is 1 and not 2. The cached inverse has to be renewed too.
    node->setPosition(1, 0);
    EXPECT_NEAR(node->getNodeToParentTransform().m[12], 1.0f, 1e-5f);
    EXPECT_NEAR(node->getNodeToParentTransform().m[0], 1.0f, 1e-5f);
    EXPECT_NEAR(node->getParentToNodeTransform().m[12], -1.0f, 1e-5f);
}

TEST_F(NodeTransformTestBase, BoundingBoxEnclosesTheRotatedContent) {
    Node* node = Node::create();
    node->setContentSize(Size(10, 10));
    node->setRotation(45);
    const Rect box = node->getBoundingBox();
    // About 7.07, half the diagonal of the square. Turned clockwise about the origin, (10, 0) goes
    // to (d, -d), (0, 10) to (d, d) and (10, 10) to (2d, 0).
    const float d = 10 * std::sqrt(0.5f);
    EXPECT_NEAR(box.getMinX(), 0.0f, 1e-3f);
    EXPECT_NEAR(box.getMaxX(), 2 * d, 1e-3f);
    EXPECT_NEAR(box.getMinY(), -d, 1e-3f);
    EXPECT_NEAR(box.getMaxY(), d, 1e-3f);
}

TEST_F(NodeTransformTestBase, AdditionalTransformAppliesBeforeThePlacement) {
    Node* node = Node::create();
    node->setPosition(10, 0);
    node->setAdditionalTransform(AffineTransformMake(1, 0, 0, 1, 0, 5));
    const Vec2 p = nodeTransformApply(node->getNodeToParentTransform(), Vec2::ZERO);
    EXPECT_NEAR(p.x, 10.0f, 1e-4f);
    EXPECT_NEAR(p.y, 5.0f, 1e-4f);
    // Null takes the extra transform away again, so y falls from 5 back to 0; the cast picks the
    // overload that takes a matrix pointer.
    node->setAdditionalTransform(static_cast<const Mat4*>(nullptr));
    EXPECT_NEAR(nodeTransformApply(node->getNodeToParentTransform(), Vec2::ZERO).y, 0.0f, 1e-4f);
}

TEST_F(NodeTransformTestBase, NormalizedPositionFollowsTheParentSizeAtTheVisit) {
    Node* parent = Node::create();
    parent->setContentSize(Size(200, 100));
    Node* child = Node::create();
    parent->addChild(child);
    child->setNormalizedPosition(Vec2(0.5f, 0.5f));
    EXPECT_EQ(child->getPosition(), Vec2::ZERO) << "computed at the next visit only";

    Renderer* renderer = Director::getInstance()->getRenderer();
    parent->visit(renderer, Mat4::IDENTITY, 0);
    EXPECT_EQ(child->getPosition(), Vec2(100, 50));
    // The same visit must resolve the position before it builds the model view, or this would
    // still be 0.
    EXPECT_NEAR(child->getModelViewTransform().m[12], 100.0f, 1e-4f);

    // Neither the child nor the visit flags change here; the parent's new size alone has to move
    // the child, to 0.5 * 300 = 150.
    parent->setContentSize(Size(300, 100));
    parent->visit(renderer, Mat4::IDENTITY, 0);
    EXPECT_EQ(child->getPosition(), Vec2(150, 50));

    // A plain position takes over again.
    child->setPosition(1, 2);
    // Were the normalized position still in force, this size would pull the child to (5, 5).
    parent->setContentSize(Size(10, 10));
    parent->visit(renderer, Mat4::IDENTITY, 0);
    EXPECT_EQ(child->getPosition(), Vec2(1, 2));
}

TEST_F(NodeTransformTestBase, VisitRefreshesModelViewsOnlyOfVisibleSubtrees) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    child->setPosition(3, 4);
    Mat4 parentTransform;
    Mat4::createTranslation(100, 0, 0, &parentTransform);
    Renderer* renderer = Director::getInstance()->getRenderer();
    parent->visit(renderer, parentTransform, 0);
    EXPECT_NEAR(child->getModelViewTransform().m[12], 103.0f, 1e-4f);

    parent->setVisible(false);
    // The change made while hidden must stay pending: the visit after the parent is shown again
    // picks it up and gives 100 + 5, although its flags are 0.
    child->setPosition(5, 4);
    parent->visit(renderer, parentTransform, 0);
    EXPECT_NEAR(child->getModelViewTransform().m[12], 103.0f, 1e-4f) << "a hidden subtree is not visited";

    parent->setVisible(true);
    parent->visit(renderer, parentTransform, 0);
    EXPECT_NEAR(child->getModelViewTransform().m[12], 105.0f, 1e-4f);

    // A new parent transform reaches the child only through the dirty flag.
    Mat4 moved;
    Mat4::createTranslation(200, 0, 0, &moved);
    // Nothing in the tree is dirty and the flags are 0, so the child keeps the result of the old
    // transform. A caller that passes a different parent transform must also pass the flag, as the
    // next visit does to get 200 + 5.
    parent->visit(renderer, moved, 0);
    EXPECT_NEAR(child->getModelViewTransform().m[12], 105.0f, 1e-4f);
    parent->visit(renderer, moved, Node::FLAG_TRANSFORM_DIRTY);
    EXPECT_NEAR(child->getModelViewTransform().m[12], 205.0f, 1e-4f);
}

}  // namespace node_transform_test
}  // namespace mosaic
