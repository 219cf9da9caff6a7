#include <gtest/gtest.h>

#include "engine/3d/AABB.h"
#include "engine/3d/Frustum.h"
#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/Mat4.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Node.h"

namespace mosaic {
namespace camera_frustum_test {

// Exposes the frustum bookkeeping, so a test can see whether it was rebuilt.
class CameraFrustumProbe : public Camera {
public:
    static CameraFrustumProbe* createPerspective(float fov, float aspect, float nearPlane, float farPlane) {
        auto* camera = new CameraFrustumProbe();
        camera->initPerspective(fov, aspect, nearPlane, farPlane);
        camera->autorelease();
        return camera;
    }
    bool frustumDirty() const { return _frustumDirty; }
    // Replaces the planes by an unbuilt frustum, which culls nothing: a
    // rebuild shows up as culling coming back.
    void forgetFrustumPlanes() { _frustum = Frustum(); }
};

class CameraFrustumTest : public ::testing::Test {
protected:
    void TearDown() override { PoolManager::getInstance()->getCurrentPool()->clear(); }

    // Straight ahead of a camera at the origin looking down -z.
    const AABB ahead{Vec3(-1, -1, -11), Vec3(1, 1, -9)};
    // Straight ahead of the same camera moved to x = 1000.
    const AABB aheadOfMoved{Vec3(999, -1, -11), Vec3(1001, 1, -9)};
};

TEST_F(CameraFrustumTest, NewCameraHasAFrustumToBuild) {
    CameraFrustumProbe* camera = CameraFrustumProbe::createPerspective(60, 1, 1, 100);
    EXPECT_TRUE(camera->frustumDirty());
    EXPECT_TRUE(camera->isVisibleInFrustum(&ahead));
    EXPECT_FALSE(camera->frustumDirty()) << "the question builds it and clears the flag";
    EXPECT_FALSE(camera->isVisibleInFrustum(&aheadOfMoved));
}

TEST_F(CameraFrustumTest, MoveIsSeenByTheNextQuestion) {
    Camera* camera = Camera::createPerspective(60, 1, 1, 100);
    ASSERT_TRUE(camera->isVisibleInFrustum(&ahead));
    // Nothing asks for the view matrix in between, as when a script moves
    // the camera and then asks before the next frame.
    camera->setPosition3D(Vec3(1000, 0, 0));
    EXPECT_FALSE(camera->isVisibleInFrustum(&ahead));
    EXPECT_TRUE(camera->isVisibleInFrustum(&aheadOfMoved));
    camera->setPosition3D(Vec3(0, 0, 0));
    EXPECT_TRUE(camera->isVisibleInFrustum(&ahead));
    EXPECT_FALSE(camera->isVisibleInFrustum(&aheadOfMoved));
}

TEST_F(CameraFrustumTest, MovingTheParentMovesTheFrustum) {
    Node* rig = Node::create();
    Camera* camera = Camera::createPerspective(60, 1, 1, 100);
    rig->addChild(camera);
    ASSERT_TRUE(camera->isVisibleInFrustum(&ahead));
    rig->setPosition3D(Vec3(1000, 0, 0));
    EXPECT_FALSE(camera->isVisibleInFrustum(&ahead));
    EXPECT_TRUE(camera->isVisibleInFrustum(&aheadOfMoved));
}

TEST_F(CameraFrustumTest, TurningSeesWhatIsBehind) {
    Camera* camera = Camera::createPerspective(60, 1, 1, 100);
    const AABB behind(Vec3(-1, -1, 9), Vec3(1, 1, 11));
    ASSERT_FALSE(camera->isVisibleInFrustum(&behind));
    camera->lookAt(Vec3(0, 0, 10));
    EXPECT_TRUE(camera->isVisibleInFrustum(&behind));
    EXPECT_FALSE(camera->isVisibleInFrustum(&ahead));
}

TEST_F(CameraFrustumTest, ProjectionChangesRebuild) {
    Camera* camera = Camera::createPerspective(60, 1, 1, 100);
    ASSERT_TRUE(camera->isVisibleInFrustum(&ahead));
    camera->initPerspective(60, 1, 1, 5);  // the box now lies beyond the far plane
    EXPECT_FALSE(camera->isVisibleInFrustum(&ahead));
    camera->initOrthographic(10, 10, 1, 100);  // x 0..10: the box straddles the left face
    EXPECT_TRUE(camera->isVisibleInFrustum(&ahead));
    Mat4 shift;
    Mat4::createTranslation(Vec3(-1.8f, 0, 0), &shift);  // clip space: the volume moves right
    camera->setAdditionalProjection(shift);
    EXPECT_FALSE(camera->isVisibleInFrustum(&ahead));
}

TEST_F(CameraFrustumTest, NothingChangedMeansNoRebuild) {
    CameraFrustumProbe* camera = CameraFrustumProbe::createPerspective(60, 1, 1, 100);
    ASSERT_FALSE(camera->isVisibleInFrustum(&aheadOfMoved));
    camera->forgetFrustumPlanes();
    camera->getViewProjectionMatrix();
    camera->setPosition3D(Vec3(0, 0, 0));  // the same place: no change
    EXPECT_TRUE(camera->isVisibleInFrustum(&aheadOfMoved)) << "rebuilt although nothing changed";
    EXPECT_FALSE(camera->frustumDirty());

    camera->setPosition3D(Vec3(0, 0, 0.5f));
    EXPECT_FALSE(camera->isVisibleInFrustum(&aheadOfMoved)) << "a real move must rebuild";
}

TEST_F(CameraFrustumTest, NullBoxIsVisible) {
    Camera* camera = Camera::createPerspective(60, 1, 1, 100);
    EXPECT_TRUE(camera->isVisibleInFrustum(nullptr));
}

}  // namespace camera_frustum_test
}  // namespace mosaic
