/*
 * Checks a shape wrapper against real Bullet objects: creation of the supported kinds, rejection
 * of bad arguments, refusal of a second init, copying of caller data and lifetime under reference
 * counting. The two table-driven suites hold their cases as lambdas, so a shape is built inside
 * the running test and lands in the autorelease pool that the shared fixture empties afterwards.
 * Tests that care about position put the shape in a small collision world and read surface heights
 * back with vertical rays. That world only borrows the shape, so it has to be gone before the pool
 * is cleared; local variables in the test bodies give that order.
 */
#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/AutoreleasePool.h"
#include "engine/physics3d/Physics3DShape.h"

namespace mosaic {
namespace physics3_d_shape_test {

// A bare Bullet collision world holding one static object of the shape, so a
// ray test shows where the shape really is.
class ShapeTestRayWorld {
public:
    // The shape must be set before the object is added, because adding it computes its bounding
    // box from the shape. The pointer is borrowed: the shape has to outlive this world.
    explicit ShapeTestRayWorld(btCollisionShape* shape)
        : _dispatcher(&_configuration), _world(&_dispatcher, &_broadphase, &_configuration) {
        _object.setCollisionShape(shape);
        _world.addCollisionObject(&_object);
        _world.updateAabbs();
    }
    // Members are destroyed in reverse order, so _object goes before _world. Taking it out here
    // keeps the world's own destructor from walking over an object that no longer exists.
    ~ShapeTestRayWorld() { _world.removeCollisionObject(&_object); }

    // The Y of the first hit of a ray straight down at (x, z); NaN on a miss.
    float hitHeight(float x, float z) {
        // The ray covers Y from 100 down to -100, so a surface outside that span reads as a miss.
        const btVector3 from(x, 100.0f, z);
        const btVector3 to(x, -100.0f, z);
        btCollisionWorld::ClosestRayResultCallback callback(from, to);
        _world.rayTest(from, to, callback);
        // NaN compares false with any tolerance, so a missed ray makes EXPECT_NEAR fail instead of
        // passing for a height.
        if (!callback.hasHit()) return std::numeric_limits<float>::quiet_NaN();
        return callback.m_hitPointWorld.y();
    }

private:
    // Declaration order matters: the dispatcher takes the configuration's address, and the world
    // takes the addresses of all three members before it. Each must be built before its user and
    // destroyed after it.
    btDefaultCollisionConfiguration _configuration;
    btCollisionDispatcher _dispatcher;
    btDbvtBroadphase _broadphase;
    btCollisionWorld _world;
    btCollisionObject _object;
};

// Base of all the suites here. Tests that use the create functions do not release what they get;
// clearing the current pool after each test drops those shapes and gives the next test an empty
// pool.
class Physics3DShapeTest : public ::testing::Test {
protected:
    // GoogleTest calls this after the test body has returned, so a local ShapeTestRayWorld has
    // already let go of its shape when the pool releases it.
    void TearDown() override { PoolManager::getInstance()->getCurrentPool()->clear(); }
};

TEST_F(Physics3DShapeTest, NewShapeHasNoKindAndNoBulletShape) {
    // Made with new rather than a create function, so the pool holds no reference to it and the
    // test must balance it with its own release().
    Physics3DShape* shape = new Physics3DShape();
    EXPECT_EQ(shape->getShapeType(), Physics3DShape::UNKNOWN);
    EXPECT_EQ(shape->getbtShape(), nullptr);
    EXPECT_EQ(shape->getHeightfieldDataSize(), 0u);
    shape->release();
}

// The eight corners of a cube with side 2. The hull case compares points index by index, so it
// relies on this order being kept.
const Vec3 kShapeTestCube[] = {
    Vec3(-1, -1, -1), Vec3(1, -1, -1), Vec3(1, 1, -1), Vec3(-1, 1, -1),
    Vec3(-1, -1, 1),  Vec3(1, -1, 1),  Vec3(1, 1, 1),  Vec3(-1, 1, 1),
};

// Two triangles making the square -1..1 at height 0.5.
const Vec3 kShapeTestQuad[] = {
    Vec3(-1, 0.5f, -1), Vec3(1, 0.5f, -1), Vec3(1, 0.5f, 1),
    Vec3(-1, 0.5f, -1), Vec3(1, 0.5f, 1),  Vec3(-1, 0.5f, 1),
};

// A flat 4 x 3 grid. With all samples at 1, any height extent seen in the bounds must come from
// the minimum and maximum arguments, not from the data.
const float kShapeTestHeights[12] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};

// One row of the creation table. The name becomes part of the test's name, so it must be unique
// and hold only characters GoogleTest accepts there. Where check casts the shape, the cast relies
// on bulletType naming the matching Bullet class, so change the two together.
struct ShapeCreateCase {
    const char* name;
    std::function<Physics3DShape*()> create;
    int kind;
    int bulletType;
    std::function<void(btCollisionShape*)> check;
};

class Physics3DShapeCreateTest : public Physics3DShapeTest,
                                 public ::testing::WithParamInterface<ShapeCreateCase> {};

// The null checks are ASSERTs because the lines after them dereference the pointers; the other
// comparisons are EXPECTs, so one run reports several mismatches.
TEST_P(Physics3DShapeCreateTest, BuildsTheBulletShapeOfItsKind) {
    const ShapeCreateCase& c = GetParam();
    Physics3DShape* shape = c.create();
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->getShapeType(), c.kind);
    ASSERT_NE(shape->getbtShape(), nullptr);
    EXPECT_EQ(shape->getbtShape()->getShapeType(), c.bulletType);
    c.check(shape->getbtShape());
}

// Compares x, y and z within an absolute tolerance and leaves out the fourth component that
// btVector3 carries.
void shapeTestExpectVec(const btVector3& actual, const btVector3& expected) {
    EXPECT_NEAR(actual.x(), expected.x(), 1e-5f);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-5f);
    EXPECT_NEAR(actual.z(), expected.z(), 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, Physics3DShapeCreateTest,
    mosaic_params::Values(
        ShapeCreateCase{"boxTakesTheFullSize", [] { return Physics3DShape::createBox(Vec3(2, 4, 6)); },
                        Physics3DShape::BOX, BOX_SHAPE_PROXYTYPE,
                        [](btCollisionShape* s) {
                            // The factory takes full edge lengths while Bullet stores half
                            // extents: (2, 4, 6) becomes (1, 2, 3). Bullet keeps a box's
                            // dimensions with the margin taken off, so the getter that adds it
                            // back is the one to compare.
                            shapeTestExpectVec(static_cast<btBoxShape*>(s)->getHalfExtentsWithMargin(),
                                               btVector3(1, 2, 3));
                        }},
        ShapeCreateCase{"sphere", [] { return Physics3DShape::createSphere(1.5f); }, Physics3DShape::SPHERE,
                        SPHERE_SHAPE_PROXYTYPE,
                        [](btCollisionShape* s) {
                            EXPECT_FLOAT_EQ(static_cast<btSphereShape*>(s)->getRadius(), 1.5f);
                        }},
        ShapeCreateCase{"cylinderHalvesRadiusAndHeight", [] { return Physics3DShape::createCylinder(2, 4); },
                        Physics3DShape::CYLINDER, CYLINDER_SHAPE_PROXYTYPE,
                        [](btCollisionShape* s) {
                            auto* cylinder = static_cast<btCylinderShape*>(s);
                            // Both arguments are halved: 2 gives 1 in X and Z, and 4 gives 2 along
                            // Y. The first argument therefore acts as the full width across the
                            // cylinder.
                            shapeTestExpectVec(cylinder->getHalfExtentsWithMargin(), btVector3(1, 2, 1));
                            EXPECT_EQ(cylinder->getUpAxis(), 1);
                        }},
        ShapeCreateCase{"capsuleAlongY", [] { return Physics3DShape::createCapsule(0.5f, 2.0f); },
                        Physics3DShape::CAPSULE, CAPSULE_SHAPE_PROXYTYPE,
                        [](btCollisionShape* s) {
                            auto* capsule = static_cast<btCapsuleShape*>(s);
                            EXPECT_FLOAT_EQ(capsule->getRadius(), 0.5f);
                            // Unlike the cylinder, the capsule's radius is passed through
                            // unhalved. Its height of 2 is the distance between the centres of the
                            // two caps, so the half height is 1 and the whole capsule is 2 + 2 *
                            // 0.5 = 3 tall.
                            EXPECT_FLOAT_EQ(capsule->getHalfHeight(), 1.0f);
                            EXPECT_EQ(capsule->getUpAxis(), 1);
                        }},
        ShapeCreateCase{"convexHullOfCubeCorners",
                        [] { return Physics3DShape::createConvexHull(kShapeTestCube, 8); }, Physics3DShape::CONVEX,
                        CONVEX_HULL_SHAPE_PROXYTYPE,
                        [](btCollisionShape* s) {
                            auto* hull = static_cast<btConvexHullShape*>(s);
                            // Stops the case on a wrong count, since the loop below indexes eight
                            // points.
                            ASSERT_EQ(hull->getNumPoints(), 8);
                            for (int i = 0; i < 8; ++i) {
                                const Vec3& p = kShapeTestCube[i];
                                shapeTestExpectVec(hull->getUnscaledPoints()[i], btVector3(p.x, p.y, p.z));
                            }
                            // The supporting vertex is the hull point furthest along a direction.
                            // For (1, 2, -3) the corner (1, 1, -1) scores 1 + 2 + 3 = 6, and the
                            // next best, (-1, 1, -1), scores 4, so the answer is unambiguous.
                            shapeTestExpectVec(hull->localGetSupportingVertexWithoutMargin(btVector3(1, 2, -3)),
                                               btVector3(1, 1, -1));
                        }},
        ShapeCreateCase{"meshReadsThreeVerticesPerTriangle",
                        [] { return Physics3DShape::createMesh(kShapeTestQuad, 2); }, Physics3DShape::MESH,
                        TRIANGLE_MESH_SHAPE_PROXYTYPE,
                        [](btCollisionShape* s) {
                            btStridingMeshInterface* mesh = static_cast<btBvhTriangleMeshShape*>(s)->getMeshInterface();
                            ASSERT_EQ(mesh->getNumSubParts(), 1);
                            const unsigned char* vertices = nullptr;
                            const unsigned char* indices = nullptr;
                            int numVertices = 0, vertexStride = 0, indexStride = 0, numFaces = 0;
                            PHY_ScalarType vertexType, indexType;
                            // Fills the variables above by reference for sub-part 0. The pointers
                            // lead into the mesh's own storage, and the lock is paired with the
                            // unlock at the end of the check.
                            mesh->getLockedReadOnlyVertexIndexBase(&vertices, numVertices, vertexType, vertexStride,
                                                                   &indices, indexStride, numFaces, indexType, 0);
                            // Two triangles give 2 * 3 = 6 vertices although the square has only
                            // four distinct corners: shared corners are not merged.
                            EXPECT_EQ(numVertices, 6);
                            EXPECT_EQ(numFaces, 2);
                            // A mesh this small gets 16-bit indices; the large mesh test further
                            // down covers the 32-bit side.
                            EXPECT_EQ(indexType, PHY_SHORT);
                            // A vertex takes four floats, 16 bytes, though it has only three
                            // coordinates. Code that walks the buffer must step by the stride.
                            EXPECT_EQ(vertexStride, static_cast<int>(4 * sizeof(float)));
                            mesh->unLockReadOnlyVertexBase(0);
                        }},
        ShapeCreateCase{"heightField",
                        [] {
                            return Physics3DShape::createHeightfield(4, 3, kShapeTestHeights, 1.0f, 0.0f, 2.0f,
                                                                     true, false, true);
                        },
                        Physics3DShape::HEIGHT_FIELD, TERRAIN_SHAPE_PROXYTYPE,
                        [](btCollisionShape* s) {
                            btVector3 minimum, maximum;
                            // Bullet's bounds include the collision margin on both sides, hence
                            // the 2 * getMargin() in the expected sizes.
                            s->getAabb(btTransform::getIdentity(), minimum, maximum);
                            // Y is up: width 4 spans 3 units of X, length 3 spans 2 units of Z.
                            EXPECT_NEAR(maximum.x() - minimum.x(), 3.0f + 2 * s->getMargin(), 1e-4f);
                            EXPECT_NEAR(maximum.z() - minimum.z(), 2.0f + 2 * s->getMargin(), 1e-4f);
                            // The height is the declared range 0..2 and not the spread of the
                            // samples, which is zero here.
                            EXPECT_NEAR(maximum.y() - minimum.y(), 2.0f + 2 * s->getMargin(), 1e-4f);
                        }}),
    [](const ::testing::TestParamInfo<ShapeCreateCase>& info) { return std::string(info.param.name); });

struct ShapeRejectCase {
    const char* name;
    std::function<Physics3DShape*()> create;
};

class Physics3DShapeRejectTest : public Physics3DShapeTest, public ::testing::WithParamInterface<ShapeRejectCase> {};

// The pool check also catches a factory that hands its object to the pool before finding the input
// bad. It relies on the pool being empty at the start, which the fixture's clean-up provides.
TEST_P(Physics3DShapeRejectTest, BadInputGivesNull) {
    EXPECT_EQ(GetParam().create(), nullptr);
    // Nothing half-built is left in the pool either.
    EXPECT_EQ(PoolManager::getInstance()->getCurrentPool()->size(), 0u);
}

// Six samples, so that the 1 x 6 and -2 x -3 cases below ask for exactly as many as exist and can
// only be refused for their dimensions.
const unsigned char kShapeTestByteHeights[6] = {0, 1, 2, 3, 4, 5};

INSTANTIATE_TEST_SUITE_P(
    BadInput, Physics3DShapeRejectTest,
    mosaic_params::Values(
        ShapeRejectCase{"boxNegativeExtent", [] { return Physics3DShape::createBox(Vec3(1, -1, 1)); }},
        ShapeRejectCase{"boxNaNExtent",
                        [] { return Physics3DShape::createBox(Vec3(1, 1, std::numeric_limits<float>::quiet_NaN())); }},
        ShapeRejectCase{"sphereNegativeRadius", [] { return Physics3DShape::createSphere(-0.5f); }},
        ShapeRejectCase{"sphereInfiniteRadius",
                        [] { return Physics3DShape::createSphere(std::numeric_limits<float>::infinity()); }},
        ShapeRejectCase{"cylinderNegativeHeight", [] { return Physics3DShape::createCylinder(1, -2); }},
        ShapeRejectCase{"capsuleNegativeRadius", [] { return Physics3DShape::createCapsule(-1, 2); }},
        ShapeRejectCase{"convexHullNoPoints", [] { return Physics3DShape::createConvexHull(kShapeTestCube, 0); }},
        ShapeRejectCase{"convexHullNegativeCount",
                        [] { return Physics3DShape::createConvexHull(kShapeTestCube, -3); }},
        ShapeRejectCase{"convexHullNullPoints", [] { return Physics3DShape::createConvexHull(nullptr, 8); }},
        ShapeRejectCase{"convexHullNaNPoint",
                        [] {
                            // The first point is valid and the second is not, so looking at the
                            // first point alone would let this input through.
                            const Vec3 points[] = {Vec3(0, 0, 0), Vec3(std::numeric_limits<float>::quiet_NaN(), 0, 0)};
                            return Physics3DShape::createConvexHull(points, 2);
                        }},
        ShapeRejectCase{"meshNoTriangles", [] { return Physics3DShape::createMesh(kShapeTestQuad, 0); }},
        ShapeRejectCase{"meshNullTriangles", [] { return Physics3DShape::createMesh(nullptr, 2); }},
        ShapeRejectCase{"heightFieldNullData",
                        [] { return Physics3DShape::createHeightfield(4, 3, nullptr, 1, 0, 2, true, false); }},
        ShapeRejectCase{"heightFieldOneSampleWide",
                        [] {
                            // A single column of samples has no neighbour to form a cell with, so
                            // it describes no surface even though 1 * 6 matches the data.
                            return Physics3DShape::createHeightfield(1, 6, kShapeTestByteHeights, 1, 0, 5, false,
                                                                     false);
                        }},
        ShapeRejectCase{"heightFieldZeroLength",
                        [] {
                            return Physics3DShape::createHeightfield(6, 0, kShapeTestByteHeights, 1, 0, 5, false,
                                                                     false);
                        }},
        ShapeRejectCase{"heightFieldNegativeWidth",
                        [] {
                            // Both sizes are negative, and -2 * -3 = 6 is a plausible sample
                            // count. Testing only the product would accept it; the dimensions have
                            // to be checked one by one.
                            return Physics3DShape::createHeightfield(-2, -3, kShapeTestByteHeights, 1, 0, 5, false,
                                                                     false);
                        }},
        ShapeRejectCase{"heightFieldMinAboveMax",
                        [] {
                            return Physics3DShape::createHeightfield(4, 3, kShapeTestHeights, 1, 3, 2, true, false);
                        }},
        ShapeRejectCase{"heightFieldTooManySamples",
                        [] {
                            // 100000 * 100000 is 10^10, which does not fit in a 32-bit int. The
                            // array holds only 12 samples, so the refusal must come before any
                            // sample is read.
                            return Physics3DShape::createHeightfield(100000, 100000, kShapeTestHeights, 1, 0, 2,
                                                                     true, false);
                        }}),
    [](const ::testing::TestParamInfo<ShapeRejectCase>& info) { return std::string(info.param.name); });

TEST_F(Physics3DShapeTest, InitOnABuiltShapeFailsAndKeepsTheFirstShape) {
    Physics3DShape* shape = Physics3DShape::createSphere(1.0f);
    ASSERT_NE(shape, nullptr);
    btCollisionShape* first = shape->getbtShape();
    // The arguments are valid in themselves, so the failure comes from the shape already being
    // built. The second call tries another kind, and afterwards both the Bullet pointer and the
    // kind must be those of the sphere.
    EXPECT_FALSE(shape->initBox(Vec3(1, 1, 1)));
    EXPECT_FALSE(shape->initMesh(kShapeTestQuad, 2));
    EXPECT_EQ(shape->getbtShape(), first);
    EXPECT_EQ(shape->getShapeType(), Physics3DShape::SPHERE);
}

TEST_F(Physics3DShapeTest, FloatHeightFieldKeepsItsOwnCopyOfTheSamples) {
    // 4 x 3 samples: heights rise by 1 per column of X.
    auto samples = std::make_unique<float[]>(12);
    // Samples are stored row by row: index row * 4 + column, with columns along X and rows along
    // Z. Row 2, column 3 is index 11, the last one.
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column) samples[row * 4 + column] = static_cast<float>(column);
    }
    Physics3DShape* shape = Physics3DShape::createHeightfield(4, 3, samples.get(), 1.0f, 0.0f, 3.0f, true, false);
    ASSERT_NE(shape, nullptr);
    // 12 samples of 4 bytes make 48; the size is in bytes, not samples.
    EXPECT_EQ(shape->getHeightfieldDataSize(), 48u);
    ASSERT_NE(shape->getHeightfieldData(), nullptr);
    // A different address with equal contents shows a copy. It has to be compared before the
    // source buffer is overwritten below.
    EXPECT_NE(static_cast<const void*>(shape->getHeightfieldData()), static_cast<const void*>(samples.get()));
    EXPECT_EQ(std::memcmp(shape->getHeightfieldData(), samples.get(), 48), 0);

    // Scribble over the caller's buffer and free it: the shape must not read it.
    for (int i = 0; i < 12; ++i) samples[i] = 99.0f;
    samples.reset();

    // Built only after the source buffer is gone, so the heights measured from here on can come
    // only from the shape's own data.
    ShapeTestRayWorld world(shape->getbtShape());
    // X spans -1.5..1.5 (columns 0..3); the terrain is centred on the middle
    // of the height range, so height h sits at h - 1.5.
    EXPECT_NEAR(world.hitHeight(-1.5f + 0.001f, 0.0f), 0.0f - 1.5f, 0.01f);
    // X = 0.5 is 2 units from the left edge at -1.5, so it falls on column 2, height 2, which sits
    // at 0.5 after centring.
    EXPECT_NEAR(world.hitHeight(0.5f, 0.0f), 2.0f - 1.5f, 0.01f);
    // X = 1.0 lies halfway between columns 2 and 3, so the height is interpolated to 2.5 and sits
    // at 1.0. The slope is the same along all of X, so it does not matter which triangle of the
    // cell the ray meets.
    EXPECT_NEAR(world.hitHeight(1.0f, 0.5f), 2.5f - 1.5f, 0.01f);
}

TEST_F(Physics3DShapeTest, ByteHeightFieldScalesItsSamples) {
    std::vector<unsigned char> samples(9, 10);
    Physics3DShape* shape =
        Physics3DShape::createHeightfield(3, 3, samples.data(), 0.25f, 0.0f, 5.0f, false, false);
    ASSERT_NE(shape, nullptr);
    // Byte samples take one byte each, so 3 x 3 gives 9. The scale of 0.25 does not change the
    // stored size.
    EXPECT_EQ(shape->getHeightfieldDataSize(), 9u);
    // Refilling with the same count reuses the vector's storage, so this overwrites the very bytes
    // that were passed in. A shape still reading them would show height 0, which is -2.5 after
    // centring.
    samples.assign(9, 0);

    ShapeTestRayWorld world(shape->getbtShape());
    // 10 * 0.25 = 2.5 is the middle of 0..5, so the surface is at local 0.
    EXPECT_NEAR(world.hitHeight(0.2f, -0.3f), 0.0f, 0.01f);
}

TEST_F(Physics3DShapeTest, MeshIsWhereItsTrianglesAre) {
    Physics3DShape* shape = Physics3DShape::createMesh(kShapeTestQuad, 2);
    ASSERT_NE(shape, nullptr);
    ShapeTestRayWorld world(shape->getbtShape());
    // This point lies on the diagonal that the two triangles share, so it also shows there is no
    // gap along the seam. Meshes are not recentred like height fields: the hit is at the vertices'
    // own Y of 0.5.
    EXPECT_NEAR(world.hitHeight(0.5f, 0.5f), 0.5f, 1e-4f);
    EXPECT_NEAR(world.hitHeight(-0.5f, 0.5f), 0.5f, 1e-4f);
    // X = 3 is outside the square, so the ray must find nothing.
    EXPECT_TRUE(std::isnan(world.hitHeight(3.0f, 0.0f)));
}

// 16-bit indices reach 65536 vertices. 21845 triangles need 65535 and would still fit; this count
// is the first that does not.
TEST_F(Physics3DShapeTest, MeshBeyondSixteenBitIndicesKeepsEveryVertex) {
    // 21846 triangles need 65538 separate vertices: more than 16-bit indices address.
    const int triangleCount = 21846;
    std::vector<Vec3> triangles;
    triangles.reserve(3 * triangleCount);
    for (int i = 0; i < triangleCount; ++i) {
        // Lays the triangles out on a grid, 200 to a row, so each has its own position. The last,
        // i = 21845, starts at x = 45, z = 109, and its third corner is (45, 0, 110).
        const float x = static_cast<float>(i % 200);
        const float z = static_cast<float>(i / 200);
        triangles.emplace_back(x, 0.0f, z);
        triangles.emplace_back(x + 1.0f, 0.0f, z);
        triangles.emplace_back(x, 0.0f, z + 1.0f);
    }
    Physics3DShape* shape = Physics3DShape::createMesh(triangles.data(), triangleCount);
    ASSERT_NE(shape, nullptr);

    btStridingMeshInterface* mesh = static_cast<btBvhTriangleMeshShape*>(shape->getbtShape())->getMeshInterface();
    const unsigned char* vertices = nullptr;
    const unsigned char* indices = nullptr;
    int numVertices = 0, vertexStride = 0, indexStride = 0, numFaces = 0;
    PHY_ScalarType vertexType, indexType;
    mesh->getLockedReadOnlyVertexIndexBase(&vertices, numVertices, vertexType, vertexStride, &indices, indexStride,
                                           numFaces, indexType, 0);
    EXPECT_EQ(numVertices, 3 * triangleCount);
    EXPECT_EQ(numFaces, triangleCount);
    // An ASSERT, because the index buffer is read as 32-bit values below and that is only valid
    // for this type.
    ASSERT_EQ(indexType, PHY_INTEGER);
    // The last triangle's indices point at the last three vertices, which hold its corners.
    const auto* lastFace = reinterpret_cast<const unsigned int*>(indices + (triangleCount - 1) * indexStride);
    // The expected index is 65537. Cut down to 16 bits it would become 1 and point at a vertex of
    // the first triangle.
    EXPECT_EQ(lastFace[2], static_cast<unsigned int>(3 * triangleCount - 1));
    // Strides count bytes, so the offset is added to the byte pointer before the cast to float.
    const auto* lastVertex = reinterpret_cast<const float*>(vertices + lastFace[2] * vertexStride);
    const Vec3& expected = triangles.back();
    // Exact comparison is fine: the coordinates are small whole numbers, which float holds without
    // rounding. Elements 0 and 2 are X and Z; Y is 0 throughout and would tell nothing.
    EXPECT_EQ(lastVertex[0], expected.x);
    EXPECT_EQ(lastVertex[2], expected.z);
    mesh->unLockReadOnlyVertexBase(0);
}

// The pool holds one reference and retain() adds a second. Clearing the pool drops the first, so
// the count is 1 and the shape can still be read; the final release() gives up the test's own
// reference, after which the pointer must not be used.
TEST_F(Physics3DShapeTest, ShapeLivesWhileRetained) {
    Physics3DShape* shape = Physics3DShape::createBox(Vec3(1, 1, 1));
    ASSERT_NE(shape, nullptr);
    shape->retain();
    PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(shape->getReferenceCount(), 1u);
    EXPECT_EQ(shape->getShapeType(), Physics3DShape::BOX);
    shape->release();
}

}  // namespace physics3_d_shape_test
}  // namespace mosaic
