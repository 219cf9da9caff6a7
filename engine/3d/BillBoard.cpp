/*
 * Rebuilds a sprite's model-view matrix on every visit so that it faces the visiting camera, then
 * draws it among its children. The matrix computed by calculateBillboardTransform replaces
 * _modelViewTransform, and the matrix stack, the children and the draw command all take it from
 * there. That is why the calculation has to come after the parent flags are processed and before
 * anything is pushed or drawn. Since it depends on the camera, the result is valid only for the
 * current visit.
 */
#include "engine/3d/BillBoard.h"

#include <new>

#include "engine/foundation/Director.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/Camera.h"

namespace mosaic {

// Shared tail of the create overloads: each passes its own init step, and the mode is set only if
// that step succeeds.
template <typename Init>
BillBoard* BillBoard::finishCreate(Mode mode, Init&& init) {
    return initAutoreleased(new (std::nothrow) BillBoard(), [&](BillBoard& board) {
        if (!init(board)) return false;
        // Stored directly: a new billboard needs no mode-change pass.
        board._mode = mode;
        return true;
    });
}

BillBoard::BillBoard() { setAnchorPoint(Vec2(0.5f, 0.5f)); }

BillBoard* BillBoard::create(Mode mode) {
    return finishCreate(mode, [&](BillBoard& board) { return board.init(); });
}

BillBoard* BillBoard::create(const std::string& filename, Mode mode) {
    return finishCreate(mode, [&](BillBoard& board) { return board.initWithFile(filename); });
}

BillBoard* BillBoard::create(const std::string& filename, const Rect& rect, Mode mode) {
    return finishCreate(mode, [&](BillBoard& board) { return board.initWithFile(filename, rect); });
}

BillBoard* BillBoard::createWithTexture(Texture2D* texture, Mode mode) {
    return finishCreate(mode, [&](BillBoard& board) { return board.initWithTexture(texture); });
}

void BillBoard::setMode(Mode mode) {
    _mode = mode;
    _modeDirty = true;
}

// Keeps the position and scale of the current matrix but replaces its rotation with axes built
// from the camera. With the camera at (0, 0, 10) and the anchor at the origin, dir becomes (0, 0,
// -1), x is (1, 0, 0) and y is (0, 1, 0), so the sprite's +Z side points at the camera.
void BillBoard::calculateBillboardTransform() {
    const Camera* camera = Camera::getVisitingCamera();
    // Without a visiting camera, the identity stands for one at the origin with no rotation.
    const Mat4 camWorld = camera ? camera->getNodeToWorldTransform() : Mat4::IDENTITY;
    const Vec3 anchor(_anchorPointInPoints.x, _anchorPointInPoints.y, 0.0f);
    Mat4 local = _modelViewTransform;
    // Moves the origin to the anchor point so that the sprite turns about its anchor and not about
    // its corner.
    local.translate(anchor.x, anchor.y, anchor.z);
    Vec3 dir;
    if (_mode == Mode::VIEW_POINT_ORIENTED) {
        // Elements 12 to 14 hold the translation, so this points from the camera to the anchor and
        // differs from one billboard to the next.
        dir = Vec3(local.m[12] - camWorld.m[12], local.m[13] - camWorld.m[13], local.m[14] - camWorld.m[14]);
    } else if (_mode == Mode::VIEW_PLANE_ORIENTED) {
        // A camera looks down its negative Z axis. Position plays no part here, so all billboards
        // in this mode share one orientation.
        camWorld.transformVector(Vec3(0.0f, 0.0f, -1.0f), &dir);
    }
    _modeDirty = false;
    // When the camera sits on the anchor, the difference has no usable direction to normalize; the
    // camera's Z axis stands in for it.
    if (dir.length() < 2e-37f) dir = Vec3(camWorld.m[8], camWorld.m[9], camWorld.m[10]);
    dir.normalize();
    Vec3 up;
    camWorld.transformVector(Vec3(0.0f, 1.0f, 0.0f), &up);
    Vec3 x;
    Vec3::cross(dir, up, &x);
    x.normalize();
    Vec3 y;
    Vec3::cross(x, dir, &y);
    y.normalize();
    // The lengths of the first three columns are the scale factors: a first column of (0, 2, 0)
    // gives sx = 2 whatever the rotation was.
    const float sx = Vec3(local.m[0], local.m[1], local.m[2]).length();
    const float sy = Vec3(local.m[4], local.m[5], local.m[6]).length();
    const float sz = Vec3(local.m[8], local.m[9], local.m[10]).length();
    Mat4 billboard;
    billboard.m[0] = x.x * sx;
    billboard.m[1] = x.y * sx;
    billboard.m[2] = x.z * sx;
    billboard.m[4] = y.x * sy;
    billboard.m[5] = y.y * sy;
    billboard.m[6] = y.z * sy;
    billboard.m[8] = -dir.x * sz;
    billboard.m[9] = -dir.y * sz;
    billboard.m[10] = -dir.z * sz;
    billboard.m[12] = local.m[12];
    billboard.m[13] = local.m[13];
    billboard.m[14] = local.m[14];
    // Undoes the earlier shift, now along the new axes, so that the anchor stays where it was
    // while the sprite turns around it.
    billboard.translate(-anchor.x, -anchor.y, -anchor.z);
    _modelViewTransform = billboard;
    _mvTransform = billboard;
    _camWorldMat = camWorld;
}

void BillBoard::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!_visible) return;
    // Gates only this sprite's own draw; the children are still visited and decide for themselves.
    const bool visibleByCamera = isVisibleToVisitingCamera();
    uint32_t flags = processParentFlags(parentTransform, parentFlags);
    calculateBillboardTransform();
    Director* director = Director::getInstance();
    director->pushAndLoadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW, _modelViewTransform);
    flags |= FLAG_RENDER_AS_3D | FLAG_TRANSFORM_DIRTY;
    if (!_children.empty()) {
        sortAllChildren();
        std::size_t i = 0;
        // Relies on the sort above: children with negative z order go first, then this sprite,
        // then the rest. For orders -1, 0 and 2, only the first is visited before draw. The index
        // carries over, so no child is visited twice.
        for (; i < _children.size(); ++i) {
            Node* child = _children.at(i);
            if (child == nullptr || child->getLocalZOrder() >= 0) break;
            child->visit(renderer, _modelViewTransform, flags);
        }
        if (visibleByCamera) draw(renderer, _modelViewTransform, flags);
        for (; i < _children.size(); ++i)
            if (Node* child = _children.at(i)) child->visit(renderer, _modelViewTransform, flags);
    } else if (visibleByCamera) {
        draw(renderer, _modelViewTransform, flags);
    }
    // Pairs with the push above; an early return between the two would leave the stack unbalanced
    // for later nodes.
    director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
}

void BillBoard::draw(Renderer* renderer, const Mat4& /*transform*/, uint32_t flags) {
    if (renderer == nullptr || _texture == nullptr) return;
    // Takes the member matrix rather than the transform argument, so the billboard rotation is
    // used even if a caller passes something else.
    _trianglesCommand.init(0.0f, _texture->getName(), getGLProgramState(), _blendFunc, _polyInfo.meshTriangles,
                           _modelViewTransform, flags | FLAG_RENDER_AS_3D);
    _trianglesCommand.setTransparent(true);
    _trianglesCommand.set3D(true);
    // The command is passed by address; being a member, it still exists after this function
    // returns, which a local would not.
    renderer->addCommand(&_trianglesCommand);
}

}  // namespace mosaic
