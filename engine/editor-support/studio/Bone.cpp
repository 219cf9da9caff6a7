/*
 * Computes the pose of each bone and keeps the bone tree, which is separate from the node tree. An
 * update starts from the tween data, adds the bone data for newer data versions, applies the
 * node's own position, scale and rotation, and then places the result under the parent bone or,
 * for a root bone, under the bone that holds the armature. The pose is kept twice, as separate
 * values in _worldInfo and as a matrix in _worldTransform, and children read both, so a parent
 * must be updated before them. The dirty flag travels down the same walk and decides whether a
 * pose is recomputed.
 */
#include "engine/editor-support/studio/Bone.h"

#include <algorithm>
#include <new>

#include "engine/editor-support/studio/Armature.h"
#include "engine/editor-support/studio/ArmatureAnimation.h"
#include "engine/editor-support/studio/DisplayFactory.h"
#include "engine/editor-support/studio/DisplayManager.h"
#include "engine/editor-support/studio/TransformHelp.h"
#include "engine/editor-support/studio/Tween.h"
#include "engine/foundation/AffineTransform.h"

namespace mosaic {
namespace studio {

namespace bone_detail {
constexpr float kDegreesToRadians = 0.017453292f;
// Data of this version or later has its bone data combined with the tween data, for both the pose
// and the z order; older data uses the tween values alone.
constexpr float kCombinedDataVersion = 0.3f;
}  // namespace bone_detail

Bone* Bone::create() {
    auto* bone = new (std::nothrow) Bone();
    return initAutoreleased(bone, [](Bone& b) { return b.init(); });
}

Bone* Bone::create(const std::string& name) {
    auto* bone = new (std::nothrow) Bone();
    return initAutoreleased(bone, [&name](Bone& b) { return b.init(name); });
}

Bone::~Bone() {
    // A child bone held only here would be destroyed from this destructor,
    // and its children from its own: a long chain is torn down in a loop.
    std::vector<Bone*> orphans;
    orphans.swap(_childBones);
    while (!orphans.empty()) {
        Bone* child = orphans.back();
        orphans.pop_back();
        // A child that others still hold lives on as a root, so it must not keep a pointer to the
        // bone being destroyed.
        child->_parentBone = nullptr;
        // A count of 1 means the release below destroys the child. Its own children move to this
        // list together with their references, so its destructor finds none left and does not
        // nest.
        if (child->getReferenceCount() == 1) {
            for (Bone* grandChild : child->_childBones) orphans.push_back(grandChild);
            child->_childBones.clear();
        }
        child->release();
    }
    delete _tweenData;
    _tweenData = nullptr;
    if (_tween) _tween->release();
    _tween = nullptr;
    if (_displayManager) _displayManager->release();
    _displayManager = nullptr;
    delete _worldInfo;
    _worldInfo = nullptr;
    safeRelease(_boneData);
    safeRelease(_childArmature);
}

bool Bone::init() { return init(""); }

bool Bone::init(const std::string& name) {
    setName(name);

    // Old parts are dropped before new ones are made, so a second init replaces them instead of
    // leaking them.
    delete _tweenData;
    _tweenData = new FrameData();

    if (_tween) _tween->release();
    _tween = new Tween();
    _tween->init(this);

    if (_displayManager) _displayManager->release();
    _displayManager = new DisplayManager();
    _displayManager->init(this);

    delete _worldInfo;
    _worldInfo = new BaseData();

    safeRelease(_boneData);
    _boneData = new BoneData();
    _boneData->init();
    return true;
}

void Bone::setBoneData(BoneData* boneData) {
    if (!boneData) return;
    // The new data is retained before the old is released. Passing the data already held skips the
    // swap but still reads the name, z order and display list again.
    if (boneData != _boneData) {
        boneData->retain();
        safeRelease(_boneData);
        _boneData = boneData;
    }
    setName(_boneData->name);
    _localZOrder = _boneData->zOrder;
    if (_displayManager) _displayManager->initDisplayList(boneData);
}

void Bone::setArmature(Armature* armature) {
    _armature = armature;
    if (_armature) {
        if (_tween) _tween->setAnimation(_armature->getAnimation());
        ArmatureData* data = _armature->getArmatureData();
        // An armature without data gives version 0, which selects the path for older data in
        // updateSelf and updateZOrder.
        _dataVersion = data ? data->dataVersion : 0.0f;
        _armatureParentBone = _armature->getParentBone();
    } else {
        _armatureParentBone = nullptr;
    }
}

void Bone::applyParentTransform(Bone* parent) {
    if (!parent->_worldInfo) return;
    // Both coordinates are copied first because x is overwritten before y is worked out. The
    // parent's matrix turns and scales the offset, and its world info supplies the origin. With a
    // parent at (10, 5) whose matrix has m[0] = 0, m[1] = 1, m[4] = -1 and m[5] = 0, an offset of
    // (3, 0) lands at (10, 8).
    const float x = _worldInfo->x;
    const float y = _worldInfo->y;
    const float* m = parent->_worldTransform.m;
    _worldInfo->x = x * m[0] + y * m[4] + parent->_worldInfo->x;
    _worldInfo->y = x * m[1] + y * m[5] + parent->_worldInfo->y;
    _worldInfo->scaleX = _worldInfo->scaleX * parent->_worldInfo->scaleX;
    _worldInfo->scaleY = _worldInfo->scaleY * parent->_worldInfo->scaleY;
    _worldInfo->skewX = _worldInfo->skewX + parent->_worldInfo->skewX;
    _worldInfo->skewY = _worldInfo->skewY + parent->_worldInfo->skewY;
}

bool Bone::updateSelf(float delta, bool parentDirty) {
    // A bone made without init has no pose to compute (scripts can make one).
    if (!_worldInfo || !_tweenData || !_boneData) return false;
    if (_parentBone) _boneTransformDirty = _boneTransformDirty || parentDirty;
    // A root bone of a nested armature has no parent bone to pass dirtiness down, so it asks the
    // bone that holds the armature.
    if (_armatureParentBone && !_boneTransformDirty) _boneTransformDirty = _armatureParentBone->isTransformDirty();

    if (_boneTransformDirty) {
        // Each recomputation starts again from the tween pose; otherwise the node's offsets below
        // would pile up from frame to frame.
        _worldInfo->copy(_tweenData);
        if (_dataVersion >= bone_detail::kCombinedDataVersion) {
            TransformHelp::nodeConcat(*_worldInfo, *_boneData);
            // The 1 comes off before the node's own scale is multiplied in. A combined scale of 2
            // with a node scale of 3 gives (2 - 1) * 3 = 3, while the other order would give 5.
            _worldInfo->scaleX -= 1.0f;
            _worldInfo->scaleY -= 1.0f;
        }
        _worldInfo->x += getPositionX();
        _worldInfo->y += getPositionY();
        _worldInfo->scaleX *= getScaleX();
        _worldInfo->scaleY *= getScaleY();
        // Node rotation is in degrees and skew in radians, and the two axes take opposite signs: a
        // rotation of 90 on both adds about 1.571 to skewX and takes about 1.571 from skewY.
        _worldInfo->skewX += getSkewX() + getRotationSkewX() * bone_detail::kDegreesToRadians;
        _worldInfo->skewY += getSkewY() - getRotationSkewY() * bone_detail::kDegreesToRadians;

        if (_parentBone)
            applyParentTransform(_parentBone);
        else if (_armatureParentBone)
            applyParentTransform(_armatureParentBone);

        TransformHelp::nodeToMatrix(*_worldInfo, _worldTransform);
        // This holds for all bones of a nested armature, not just its roots. It changes the matrix
        // only; _worldInfo stays without the armature's transform.
        if (_armatureParentBone && _armature)
            _worldTransform = TransformConcat(_worldTransform, _armature->getNodeToParentTransform());
    }

    const bool armatureDirty = _armature && _armature->getArmatureTransformDirty();
    // Called on clean frames too, because the display also needs the elapsed time. A moved
    // armature counts as dirty here even when the bone's own pose has not changed.
    DisplayFactory::updateDisplay(this, delta, _boneTransformDirty || armatureDirty);
    return true;
}

void Bone::update(float delta) {
    // Each entry holds a reference: a display update's listener may remove
    // bones while the walk goes on. It is released however the walk ends
    // (an update that runs out of memory unwinds through them).
    struct Step {
        MadeRef<Bone> bone;
        bool parentDirty;
    };
    auto held = [](Bone* bone) {
        bone->retain();
        return MadeRef<Bone>(bone);
    };
    std::vector<Step> steps;
    // The starting bone is not reached through its parent, so the parent's flag is read directly;
    // for the others it travels in the step.
    steps.push_back({held(this), _parentBone && _parentBone->isTransformDirty()});
    while (!steps.empty()) {
        const Step step = std::move(steps.back());
        steps.pop_back();
        Bone* bone = step.bone.get();
        if (bone->updateSelf(delta, step.parentDirty)) {
            // Saved before it is cleared, so the children still learn that their parent moved. The
            // flag stays set throughout updateSelf, where code run by the display update can read
            // it.
            const bool dirty = bone->_boneTransformDirty;
            bone->_boneTransformDirty = false;
            // Pushed in reverse so that the first child is on top: with children A and B, A and
            // its whole subtree are updated before B.
            for (auto it = bone->_childBones.rbegin(); it != bone->_childBones.rend(); ++it)
                steps.push_back({held(*it), dirty});
        }
    }
}

void Bone::updateDisplayedColor(const Color3B& parentColor) { Node::updateDisplayedColor(parentColor); }

void Bone::updateDisplayedOpacity(uint8_t parentOpacity) { Node::updateDisplayedOpacity(parentOpacity); }

namespace bone_detail {
// A channel of the tween data scaled by a displayed channel; file colours are
// not bounded, so the channel is clamped first.
uint8_t scaledChannel(uint8_t displayed, int channel) {
    // With a displayed value of 200, a channel of 300 is clamped to 255 and gives 200, and a
    // channel of 128 gives 25600 / 255 = 100 after truncation. The product is computed as an int,
    // so 255 * 255 fits.
    const int clamped = channel < 0 ? 0 : (channel > 255 ? 255 : channel);
    return static_cast<uint8_t>(displayed * clamped / 255);
}
}  // namespace bone_detail

// The colour goes to the node currently displayed, each channel being the bone's displayed value
// scaled by the tween's. A bone that shows nothing has nowhere to put it.
void Bone::updateColor() {
    if (!_displayManager || !_tweenData) return;
    Node* display = _displayManager->getDisplayRenderNode();
    if (!display) return;
    display->setColor(Color3B(bone_detail::scaledChannel(_displayedColor.r, _tweenData->r),
                              bone_detail::scaledChannel(_displayedColor.g, _tweenData->g),
                              bone_detail::scaledChannel(_displayedColor.b, _tweenData->b)));
    display->setOpacity(bone_detail::scaledChannel(_displayedOpacity, _tweenData->a));
}

void Bone::setBlendFunc(const BlendFunc& blendFunc) {
    if (_blendFunc == blendFunc) return;
    _blendFunc = blendFunc;
    // Raised only on a real change, and it stays up until setBlendDirty lowers it.
    _blendDirty = true;
}

void Bone::updateZOrder() {
    if (!_tweenData || !_boneData) return;
    // With a tween z order of 2 and a bone z order of 5, newer data gives 7 and older data gives
    // 2.
    if (_dataVersion >= bone_detail::kCombinedDataVersion)
        setLocalZOrder(_tweenData->zOrder + _boneData->zOrder);
    else
        setLocalZOrder(_tweenData->zOrder);
}

void Bone::setLocalZOrder(int zOrder) {
    if (_localZOrder != zOrder) Node::setLocalZOrder(zOrder);
}

Mat4 Bone::getNodeToWorldTransform() const {
    // The armature's world transform applied after the bone's own.
    if (!_armature) return _worldTransform;
    return TransformConcat(_armature->getNodeToWorldTransform(), _worldTransform);
}

ColliderDetector* Bone::getColliderDetector() const {
    if (!_displayManager) return nullptr;
    // The detector belongs to the current display, so the result can change with the display and
    // is null when there is none.
    DecorativeDisplay* decoDisplay = _displayManager->getCurrentDecorativeDisplay();
    return decoDisplay ? decoDisplay->getColliderDetector() : nullptr;
}

void Bone::setChildArmature(Armature* childArmature) {
    if (_childArmature == childArmature) return;
    if (!childArmature && _childArmature) _childArmature->setParentBone(nullptr);
    setRetained(_childArmature, childArmature);
}

void Bone::addChildBone(Bone* child) {
    if (!child || child->_parentBone == this) return;
    // A bone under itself would make the tree a loop that no walk leaves.
    // Only a bone with children can be an ancestor: a new leaf costs no walk.
    if (child == this) return;
    if (!child->_childBones.empty())
        for (const Bone* ancestor = _parentBone; ancestor; ancestor = ancestor->_parentBone)
            if (ancestor == child) return;
    // Held through its old parent's letting go, and given back should the
    // list find no memory for it.
    child->retain();
    MadeRef<Bone> held(child);
    // Detaching leaves the child's displays alone, unlike removeChildBone, so a bone that moves to
    // a new parent keeps showing what it showed.
    if (child->_parentBone) child->_parentBone->detachChildBone(child);
    if (_childBones.empty()) _childBones.reserve(4);
    _childBones.push_back(child);
    // The guard lets go without lowering the count: its reference now belongs to the list.
    held.release();
    child->_parentBone = this;
}

void Bone::detachChildBone(Bone* bone) {
    auto it = std::find(_childBones.begin(), _childBones.end(), bone);
    if (it == _childBones.end()) return;
    _childBones.erase(it);
    bone->_parentBone = nullptr;
    // Last, because this may be the final reference and the bone cannot be touched afterwards.
    bone->release();
}

// Takes a direct child out of the tree and clears its display. With recursion the whole subtree is
// taken apart and its displays are cleared as well; without it the descendants stay linked under
// the removed bone.
void Bone::removeChildBone(Bone* bone, bool recursion) {
    if (!bone || bone->_parentBone != this) return;
    if (recursion) {
        // Every descendant leaves its parent; the list holds the references
        // taken from the child lists until each bone's own children are out.
        std::vector<Bone*> detached;
        detached.swap(bone->_childBones);
        while (!detached.empty()) {
            Bone* child = detached.back();
            detached.pop_back();
            child->_parentBone = nullptr;
            if (DisplayManager* displays = child->getDisplayManager()) displays->setCurrentDecorativeDisplay(nullptr);
            // The pointers move over together with the references their old list held, so they are
            // not retained again. Clearing that list next keeps each reference in one place only.
            detached.insert(detached.end(), child->_childBones.begin(), child->_childBones.end());
            child->_childBones.clear();
            child->release();
        }
    }
    if (DisplayManager* displays = bone->getDisplayManager()) displays->setCurrentDecorativeDisplay(nullptr);
    detachChildBone(bone);
}

void Bone::removeFromParent(bool recursion) {
    // Leaves the bone tree only; the armature's node children are not touched here. A root bone
    // has no parent, and the call does nothing.
    if (_parentBone) _parentBone->removeChildBone(this, recursion);
}

// A bone made without init has no display manager: it shows nothing and
// takes no display.
void Bone::addDisplay(DisplayData* displayData, int index) {
    if (_displayManager) _displayManager->addDisplay(displayData, index);
}
void Bone::addDisplay(Node* display, int index) {
    if (_displayManager) _displayManager->addDisplay(display, index);
}
void Bone::removeDisplay(int index) {
    if (_displayManager) _displayManager->removeDisplay(index);
}
void Bone::changeDisplayWithIndex(int index, bool force) {
    if (_displayManager) _displayManager->changeDisplayWithIndex(index, force);
}
void Bone::changeDisplayWithName(const std::string& name, bool force) {
    if (_displayManager) _displayManager->changeDisplayWithName(name, force);
}
void Bone::appendShownTrees(std::vector<const Node*>& out) const {
    if (Node* shown = _displayManager ? _displayManager->getDisplayRenderNode() : nullptr)
        out.push_back(shown);
}
Node* Bone::getDisplayRenderNode() { return _displayManager ? _displayManager->getDisplayRenderNode() : nullptr; }
DisplayType Bone::getDisplayRenderNodeType() {
    return _displayManager ? _displayManager->getDisplayRenderNodeType() : NONE;
}

}  // namespace studio
}  // namespace mosaic
