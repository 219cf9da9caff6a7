/*
 * Places a sprite inside an armature by combining two transforms: the skin's fixed offset within
 * its bone and the bone's current transform within the armature. setSkinData computes and stores
 * the offset, and updateArmatureTransform multiplies it by the bone's transform and installs the
 * result as the node's own transform. Quad building, world transforms and drawing then work from
 * that result, so it has to be refreshed after the bone moves.
 */
#include "engine/editor-support/studio/Skin.h"

#include <new>

#include "engine/editor-support/studio/Armature.h"
#include "engine/editor-support/studio/Bone.h"
#include "engine/foundation/AffineTransform.h"
#include "engine/foundation/Director.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureAtlas.h"
#include "engine/scene/SpriteFrameCache.h"

namespace mosaic {
namespace studio {

namespace skin_detail {
constexpr float kRadiansToDegrees = 57.29578f;
}

Skin::Skin() { _skinTransform = Mat4::IDENTITY; }

Skin* Skin::create() {
    auto* skin = new (std::nothrow) Skin();
    return initAutoreleased(skin, [](Skin& s) { return s.init(); });
}

Skin* Skin::createWithSpriteFrameName(const std::string& spriteFrameName) {
    auto* skin = new (std::nothrow) Skin();
    return initAutoreleased(skin, [&](Skin& s) { return s.initWithSpriteFrameName(spriteFrameName); });
}

Skin* Skin::create(const std::string& fileName) {
    auto* skin = new (std::nothrow) Skin();
    return initAutoreleased(skin, [&](Skin& s) { return s.initWithFile(fileName); });
}

bool Skin::initWithSpriteFrameName(const std::string& spriteFrameName) {
    _displayName = spriteFrameName;
    // An empty name or a name without a frame makes initialisation fail; the display name has been
    // stored by then.
    if (spriteFrameName.empty()) return false;
    SpriteFrame* frame = SpriteFrameCache::getInstance()->spriteFrameForUse(spriteFrameName);
    if (!frame) return false;
    return initWithSpriteFrame(frame);
}

bool Skin::initWithFile(const std::string& fileName) {
    const bool ok = Sprite::initWithFile(fileName);
    _displayName = fileName;
    return ok;
}

void Skin::setSkinData(const BaseData& data) {
    _skinData.copy(&data);
    // The setters feed the node's own matrix composition, and the composed matrix is stored as the
    // offset below. They must run before updateArmatureTransform, which replaces the node
    // transform with the combined one.
    setScaleX(data.scaleX);
    setScaleY(data.scaleY);
    setRotationSkewX(data.skewX * skin_detail::kRadiansToDegrees);
    // The data holds radians while the node takes degrees, and the Y skew changes sign: 0.5 in
    // both fields gives about 28.65 for X and -28.65 for Y.
    setRotationSkewY(data.skewY * -skin_detail::kRadiansToDegrees);
    setPosition(data.x, data.y);
    _skinTransform = Node::getNodeToParentTransform();
    updateArmatureTransform();
}

void Skin::updateArmatureTransform() {
    if (!_bone) return;
    // The offset applies first and the bone's transform after it; swapping the arguments would
    // move the skin around the wrong origin.
    setNodeToParentTransform(TransformConcat(_bone->getNodeToArmatureTransform(), _skinTransform));
}

void Skin::updateTransform() {
    if (!_visible) {
        // A hidden skin collapses to a single point, so its quad covers no pixels even though it
        // is still written to the atlas.
        _quad.br.vertices = _quad.tl.vertices = _quad.tr.vertices = _quad.bl.vertices = Vec3(0.0f, 0.0f, 0.0f);
    } else {
        const float* m = Node::getNodeToParentTransform().m;
        float x1 = _offsetPosition.x;
        float y1 = _offsetPosition.y;
        float x2 = x1 + _rect.size.width;
        float y2 = y1 + _rect.size.height;
        if (_flippedX) std::swap(x1, x2);
        if (_flippedY) std::swap(y1, y2);
        const float z = _positionZ;
        // Each corner is multiplied by the column-major matrix by hand. With m[0] = 2, m[4] = 0
        // and m[12] = 10, a 30 wide skin at offset 0 runs from x = 10 to x = 70.
        _quad.bl.vertices = Vec3(x1 * m[0] + y1 * m[4] + m[12], x1 * m[1] + y1 * m[5] + m[13], z);
        _quad.br.vertices = Vec3(x2 * m[0] + y1 * m[4] + m[12], x2 * m[1] + y1 * m[5] + m[13], z);
        _quad.tl.vertices = Vec3(x1 * m[0] + y2 * m[4] + m[12], x1 * m[1] + y2 * m[5] + m[13], z);
        _quad.tr.vertices = Vec3(x2 * m[0] + y2 * m[4] + m[12], x2 * m[1] + y2 * m[5] + m[13], z);
    }
    // The current quad count serves as the index, which addresses the slot just after the last
    // quad: with three quads in the atlas, this one goes to index 3.
    if (_textureAtlas) _textureAtlas->updateQuad(&_quad, _textureAtlas->getTotalQuads());
}

Mat4 Skin::getNodeToWorldTransform() const {
    if (!_armature) return Sprite::getNodeToWorldTransform();
    // The node transform is already in armature space, so the armature's world transform is
    // applied directly and the parent chain is left out.
    return TransformConcat(_armature->getNodeToWorldTransform(), Node::getNodeToParentTransform());
}

Mat4 Skin::getNodeToWorldTransformAR() const {
    Mat4 displayTransform = Node::getNodeToParentTransform();
    // Moves the matrix origin to the mapped anchor point. With no rotation or scale, an anchor of
    // (10, 5) and a translation of (100, 50) give (110, 55).
    const Vec2 anchor = PointApplyTransform(_anchorPointInPoints, displayTransform);
    displayTransform.m[12] = anchor.x;
    displayTransform.m[13] = anchor.y;
    if (!_armature) return displayTransform;
    return TransformConcat(_armature->getNodeToWorldTransform(), displayTransform);
}

void Skin::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (!_texture || !renderer) return;
    // The matrix comes from the top of the director's model-view stack, not from the transform
    // argument, so the caller must have the right matrix pushed there.
    const Mat4& modelView = Director::getInstance()->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    _quadCommand.init(_globalZOrder, _texture->getName(), getGLProgramState(), _blendFunc, &_quad, 1, modelView,
                      flags);
    renderer->addCommand(&_quadCommand);
}

void Skin::setBone(Bone* bone) {
    _bone = bone;
    if (bone && bone->getArmature()) _armature = bone->getArmature();
}

}  // namespace studio
}  // namespace mosaic
