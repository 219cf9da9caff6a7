/*
 * Builds pairs of nodes with the same placement, sends one of each pair through the general
 * composition, and compares the two local matrices float by float. A second parameterized test
 * visits a parent turned in 3D and checks the model views left on parent and child against
 * products multiplied out in the test. The last test takes one node through several non-planar
 * states before comparing it with a fresh one. The nodes belong to the autorelease pool, which
 * both fixtures empty after each test.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/Director.h"
#include "engine/scene/Node.h"

namespace mosaic {
namespace node_planar_transform_test {

// A 2D node's transform is composed by a short path of its own; an identity
// additional transform sends the same node through the general 4 × 4
// composition. Both must give the same floats, so that what is drawn does
// not depend on the path taken.
struct NodePlanarCase {
    std::string name;
    Vec2 position;
    float positionZ;
    Vec2 anchor;
    Size contentSize;
    float scaleX, scaleY, scaleZ;
    float rotation;
    bool ignoreAnchor;
};

// GoogleTest finds this operator by argument-dependent lookup and prints the case's name with a
// failure; without it the struct would be shown as raw bytes.
std::ostream& operator<<(std::ostream& out, const NodePlanarCase& c) { return out << c.name; }

// Each call makes a new node, so two calls with one case give equal placements that share no
// state. The pool owns the node; callers do not release it.
Node* nodePlanarPlaced(const NodePlanarCase& c) {
    Node* node = Node::create();
    node->setContentSize(c.contentSize);
    node->setAnchorPoint(c.anchor);
    node->setPosition(c.position);
    node->setPositionZ(c.positionZ);
    node->setScaleX(c.scaleX);
    node->setScaleY(c.scaleY);
    node->setScaleZ(c.scaleZ);
    node->setRotation(c.rotation);
    node->ignoreAnchorPointForPosition(c.ignoreAnchor);
    return node;
}

void expectSameFloats(const Mat4& actual, const Mat4& expected) {
    // EXPECT_EQ allows floats no rounding difference, unlike EXPECT_FLOAT_EQ, and as it is not
    // fatal every differing element is reported.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(actual.m[i], expected.m[i]) << "element " << i;
}

class NodePlanarTransformTest : public ::testing::TestWithParam<NodePlanarCase> {
protected:
    void TearDown() override { PoolManager::getInstance()->getCurrentPool()->clear(); }
};

TEST_P(NodePlanarTransformTest, TheShortPathGivesTheGeneralPathsFloats) {
    Node* planar = nodePlanarPlaced(GetParam());
    Node* general = nodePlanarPlaced(GetParam());
    general->setAdditionalTransform(&Mat4::IDENTITY);
    expectSameFloats(planar->getNodeToParentTransform(), general->getNodeToParentTransform());
}

TEST_P(NodePlanarTransformTest, TheModelViewIsTheFullProductWithAnyParent) {
    // A parent seen through a perspective view and turned in 3D: none of
    // its matrix's entries is a zero or a one.
    Node* parent = Node::create();
    parent->setRotation3D(Vec3(20, -35, 10));
    parent->setPosition3D(Vec3(7.5f, -3.25f, 11));
    Mat4 projection;
    Mat4::createPerspective(60, 4.0f / 3.0f, 1, 1000, &projection);
    Mat4 view;
    Mat4::createLookAt(Vec3(100, 80, 500), Vec3(100, 80, 0), Vec3(0, 1, 0), &view);
    Mat4 world;
    Mat4::multiply(projection, view, &world);

    Node* child = nodePlanarPlaced(GetParam());
    // The model views read below are the ones the visit stores, so the child has to be attached
    // before it.
    parent->addChild(child);
    parent->visit(Director::getInstance()->getRenderer(), world, Node::FLAG_TRANSFORM_DIRTY);

    Mat4 parentModelView;
    // Float matrix products are not associative: the grouping must be (world × parent) × child,
    // because world × (parent × child) may round differently and fail the exact comparison.
    Mat4::multiply(world, parent->getNodeToParentTransform(), &parentModelView);
    expectSameFloats(parent->getModelViewTransform(), parentModelView);
    Mat4 expected;
    Mat4::multiply(parentModelView, child->getNodeToParentTransform(), &expected);
    expectSameFloats(child->getModelViewTransform(), expected);
}

// Both TEST_P bodies run on each case. The name becomes part of the test's name, so it must be
// unique and hold only characters GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(
    Placements, NodePlanarTransformTest,
    mosaic_params::Values(
        NodePlanarCase{"positionOnly", {123.456f, 78.9f}, 0, {0, 0}, {32, 32}, 1, 1, 1, 0, false},
        NodePlanarCase{"spriteAnchor", {401.37f, 299.01f}, 0, {0.5f, 0.5f}, {26, 37}, 1, 1, 1, 0, false},
        NodePlanarCase{"scaledAboutTheAnchor", {-17.3f, 55.5f}, 0, {0.25f, 0.8f}, {13, 7}, 1.7f, 0.35f, 1, 0, false},
        NodePlanarCase{"mirrored", {10, 20}, 0, {0.5f, 0.5f}, {40, 30}, -1, 2.5f, 1, 0, false},
        NodePlanarCase{"rotated", {250.5f, 130.25f}, 0, {0.5f, 0.5f}, {64, 48}, 1, 1, 1, 33.3f, false},
        NodePlanarCase{"rotatedAndScaled", {3, 4}, 0, {0.3f, 0.6f}, {11, 19}, 0.75f, 1.25f, 1, -127.5f, false},
        NodePlanarCase{"quarterTurn", {100, 100}, 0, {0.5f, 0.5f}, {10, 10}, 1, 1, 1, 90, false},
        NodePlanarCase{"ignoresTheAnchor", {10, 20}, 0, {0.5f, 0.5f}, {100, 50}, 2, 3, 1, 15, true},
        NodePlanarCase{"liftedInZ", {12, 34}, -56.5f, {0.5f, 0.5f}, {8, 8}, 1, 1, 1, 45, false},
        NodePlanarCase{"scaledInZ", {12, 34}, 9, {0, 0}, {8, 8}, 1.5f, 1.5f, 0.5f, 0, false}),
    [](const ::testing::TestParamInfo<NodePlanarCase>& info) { return info.param.name; });

class NodePlanarPathTest : public ::testing::Test {
protected:
    void TearDown() override { PoolManager::getInstance()->getCurrentPool()->clear(); }
};

// A node that leaves 3D rotation, rotation skew or skew for a plain rotation
// goes back to the short path with the right matrix.
TEST_F(NodePlanarPathTest, ANodeBackFrom3DTakesThePlainRotation) {
    const NodePlanarCase c{"back", {40, 50}, 0, {0.5f, 0.5f}, {20, 10}, 1.5f, 1, 1, 0, false};
    Node* node = nodePlanarPlaced(c);
    node->setRotation3D(Vec3(30, 40, 0));
    // The matrix is asked for after each change, so that every intermediate state is really
    // composed and not just the last one.
    node->getNodeToParentTransform();
    node->setRotationSkewX(10);
    node->getNodeToParentTransform();
    node->setSkewY(5);
    node->getNodeToParentTransform();
    // The skew is taken back by its own setter, but the rotation skew is not: the rotation setters
    // here have to replace it.
    node->setRotation3D(Vec3(0, 0, 0));
    node->setSkewY(0);
    node->setRotation(25);

    NodePlanarCase turned = c;
    turned.rotation = 25;
    Node* general = nodePlanarPlaced(turned);
    general->setAdditionalTransform(&Mat4::IDENTITY);
    expectSameFloats(node->getNodeToParentTransform(), general->getNodeToParentTransform());
}

}  // namespace node_planar_transform_test
}  // namespace mosaic
