/*
 * Keeps a bone's children in two extra lists, bones and skins, beside the node's own child list,
 * and draws the bone's debug shape. Adding or removing a child updates these lists and, when the
 * bone belongs to a skeleton, the skeleton's name map and dirty marks. Outside a skeleton a bone
 * visits its own skins and draws its own shape. Inside one it visits only its other children,
 * while visitBoneSkins and batchDebugShapeIntoSkeleton serve the skins and the shape. Both rely on
 * the bone's model view transform being up to date.
 */
#include "engine/editor-support/studio/BoneNode.h"

#include <algorithm>
#include <new>
#include <vector>

#include "engine/editor-support/studio/SkeletonNode.h"
#include "engine/foundation/AffineTransform.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/NumberCast.h"
#include "engine/foundation/Vec4.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/Renderer.h"

namespace mosaic {
namespace studio {
namespace timeline {

BoneNode* BoneNode::create() {
    return initAutoreleased(new (std::nothrow) BoneNode(), [](BoneNode& b) { return b.init(); });
}

BoneNode* BoneNode::create(int length) {
    return initAutoreleased(new (std::nothrow) BoneNode(), [length](BoneNode& b) {
        if (!b.init()) return false;
        // Must follow init, which sets the length back to 50.
        b.setDebugDrawLength(static_cast<float>(length));
        return true;
    });
}

BoneNode::BoneNode() = default;

BoneNode::~BoneNode() {
    _childBones.clear();
    _boneSkins.clear();
}

bool BoneNode::init() {
    _rackLength = 50;
    _rackWidth = 20;
    // Reads the length and width, so both are set first.
    rebuildDebugShape();
    updateColor();
    // This program applies no model view transform of its own, which is why projectVertices does
    // that work on the CPU.
    setGLProgramState(GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_COLOR_NO_MVP));
    return true;
}

// ------------------------------------------------------------ children

void BoneNode::addChild(Node* child, int localZOrder, int tag) {
    sortChildIntoLists(child);
    Node::addChild(child, localZOrder, tag);
}

void BoneNode::addChild(Node* child, int localZOrder, const std::string& name) {
    sortChildIntoLists(child);
    Node::addChild(child, localZOrder, name);
}

void BoneNode::removeChild(Node* child, bool cleanup) {
    // A node that is not a child is turned away before the bone and skin lists or the skeleton's
    // map are touched.
    if (child == nullptr || !_children.contains(child)) return;
    dropChildFromLists(child);
    Node::removeChild(child, cleanup);
}

void BoneNode::sortChildIntoLists(Node* child) {
    if (child == nullptr) return;
    // A child that is not a bone counts as a skin, whatever its type.
    if (auto* bone = dynamic_cast<BoneNode*>(child)) linkChildBone(bone);
    else linkSkin(child);
}

void BoneNode::dropChildFromLists(Node* child) {
    if (child == nullptr) return;
    if (auto* bone = dynamic_cast<BoneNode*>(child)) unlinkChildBone(bone);
    else unlinkSkin(child);
}

void BoneNode::linkSkin(Node* skin) {
    _boneSkins.pushBack(skin);
    auto* blending = dynamic_cast<BlendProtocol*>(skin);
    // A skin that supports blending takes over the bone's blend function on joining, so later
    // changes through setBlendFunc start from a common state.
    if (blending && blending->getBlendFunc() != _blendFunc) blending->setBlendFunc(_blendFunc);
}

void BoneNode::unlinkSkin(Node* skin) { _boneSkins.eraseObject(skin); }

void BoneNode::linkChildBone(BoneNode* bone) {
    _childBones.pushBack(bone);
    // Outside a skeleton the link is only recorded. The skeleton is handed out later, when the top
    // of this branch is added to a bone that has one.
    if (_rootSkeleton == nullptr) return;
    // A nested skeleton keeps its own bones; a bone that is already placed
    // keeps its skeleton.
    if (dynamic_cast<SkeletonNode*>(bone) != nullptr || bone->_rootSkeleton != nullptr) {
        _rootSkeleton->markBonesDirty();
        return;
    }
    // The new bone may bring a finished branch with it, so its descendants are registered too.
    Vector<BoneNode*> bones = bone->getAllSubBones();
    bones.pushBack(bone);
    for (BoneNode* each : bones) {
        if (dynamic_cast<SkeletonNode*>(each) != nullptr) continue;
        // Set even when the name is already taken: such a bone belongs to the skeleton but cannot
        // be found in its map.
        each->_rootSkeleton = _rootSkeleton;
        // The first bone registered under a name keeps it.
        if (_rootSkeleton->_subBonesMap.at(each->getName()) == nullptr) {
            _rootSkeleton->_subBonesMap.insert(each->getName(), each);
            _rootSkeleton->markBonesDirty();
        }
    }
}

void BoneNode::unlinkChildBone(BoneNode* bone) {
    // The list holds one of the bone's references; keep it alive to the end.
    bone->retain();
    if (_rootSkeleton != nullptr) {
        // A nested skeleton keeps its own bones and map, so the outer one only needs to know that
        // its set of bones has changed.
        if (dynamic_cast<SkeletonNode*>(bone) != nullptr) {
            _rootSkeleton->markBonesDirty();
        } else {
            Vector<BoneNode*> bones = bone->getAllSubBones();
            bones.pushBack(bone);
            for (BoneNode* each : bones) {
                // Taken from each bone and not from this one, because linkChildBone lets a bone
                // that was already placed keep its skeleton.
                SkeletonNode* skeleton = each->_rootSkeleton;
                if (skeleton == nullptr) continue;
                each->_rootSkeleton = nullptr;
                // Only the bone's own entry goes: a same-named bone registered
                // first keeps its place in the map.
                auto it = skeleton->_subBonesMap.find(each->getName());
                if (it != skeleton->_subBonesMap.end() && it->second == each) {
                    skeleton->_subBonesMap.erase(it);
                    skeleton->markBonesDirty();
                }
            }
        }
    }
    _childBones.eraseObject(bone);
    // Comes after the last use of the bone, as it may destroy it.
    bone->release();
}

// Walks the tree with a stack of its own, so deep chains do not recurse. The bone itself is left
// out, and a parent comes before its descendants, with later siblings first: for children A (with
// child A1) and B the result is B, A, A1.
Vector<BoneNode*> BoneNode::getAllSubBones() const {
    Vector<BoneNode*> all;
    std::vector<BoneNode*> stack(_childBones.begin(), _childBones.end());
    while (!stack.empty()) {
        BoneNode* top = stack.back();
        stack.pop_back();
        all.pushBack(top);
        for (BoneNode* child : top->_childBones) stack.push_back(child);
    }
    return all;
}

Vector<Node*> BoneNode::getAllSubSkins() const {
    Vector<Node*> skins;
    // Gathers the skins of the descendants only; this bone's own skins are not included.
    for (BoneNode* bone : getAllSubBones()) skins.pushBack(bone->_boneSkins);
    return skins;
}

// ------------------------------------------------------------ skins

void BoneNode::addSkin(Node* skin, bool display) { addSkin(skin, display, false); }

void BoneNode::addSkin(Node* skin, bool display, bool hideOthers) {
    if (skin == nullptr) return;
    // Hidden before the new skin joins, so the loop meets only the earlier ones; the new skin's
    // visibility is then set from the display argument.
    if (hideOthers)
        for (Node* other : _boneSkins) other->setVisible(false);
    Node::addChild(skin);
    skin->setVisible(display);
}

// Without hideOthers the other skins keep their state. With it, a skin that is not in the list
// leaves all of this bone's skins hidden.
void BoneNode::displaySkin(Node* skin, bool hideOthers) {
    for (Node* each : _boneSkins) {
        if (each == skin) each->setVisible(true);
        else if (hideOthers) each->setVisible(false);
    }
}

void BoneNode::displaySkin(const std::string& skinName, bool hideOthers) {
    for (Node* each : _boneSkins) {
        // Names need not be unique: all skins with this name are shown.
        if (each->getName() == skinName) each->setVisible(true);
        else if (hideOthers) each->setVisible(false);
    }
}

Vector<Node*> BoneNode::getVisibleSkins() const {
    Vector<Node*> visible;
    for (Node* skin : _boneSkins)
        if (skin->isVisible()) visible.pushBack(skin);
    return visible;
}

bool BoneNode::isSkin(Node* child) const { return _boneSkins.contains(child); }

// ------------------------------------------------------------ settings

void BoneNode::setBlendFunc(const BlendFunc& blendFunc) {
    if (_blendFunc == blendFunc) return;
    _blendFunc = blendFunc;
    for (Node* skin : _boneSkins)
        if (auto* blending = dynamic_cast<BlendProtocol*>(skin)) blending->setBlendFunc(blendFunc);
}

void BoneNode::setDebugDrawEnabled(bool isDebugDraw) {
    if (_isRackShow == isDebugDraw) return;
    _isRackShow = isDebugDraw;
}

void BoneNode::setDebugDrawLength(float length) {
    _rackLength = saturatingCast<int>(length);
    rebuildDebugShape();
}

void BoneNode::setDebugDrawWidth(float width) {
    _rackWidth = saturatingCast<int>(width);
    rebuildDebugShape();
}

void BoneNode::setDebugDrawColor(const Color4F& color) {
    _rackColor = color;
    updateColor();
}

void BoneNode::updateColor() {
    // The shape takes the rack colour at all four corners, not the node's displayed colour.
    for (Color4F& color : _squareColors) color = _rackColor;
    _transformUpdated = _transformDirty = _inverseDirty = _contentSizeDirty = true;
}

// Builds a kite that starts at the anchor and points along x, widest at a tenth of its length.
// With the anchor at (0, 0), length 50 and width 20 the corners are (5, -10), (0, 0), (5, 10) and
// (50, 0). The order matters: drawDebugShape draws them as a triangle fan from the first corner.
void BoneNode::rebuildDebugShape() {
    const Vec2 anchor = getAnchorPointInPoints();
    const float length = static_cast<float>(_rackLength);
    const float width = static_cast<float>(_rackWidth);
    _squareVertices[0] = Vec2(anchor.x + length * 0.1f, anchor.y - width * 0.5f);
    _squareVertices[1] = anchor;
    _squareVertices[2] = Vec2(anchor.x + length * 0.1f, anchor.y + width * 0.5f);
    _squareVertices[3] = Vec2(anchor.x + length, anchor.y);
    _transformUpdated = _transformDirty = _inverseDirty = _contentSizeDirty = true;
}

void BoneNode::setAnchorPoint(const Vec2& anchorPoint) {
    // The base call goes first because the shape is built from the anchor in points, which has to
    // reflect the new value.
    Node::setAnchorPoint(anchorPoint);
    rebuildDebugShape();
}

void BoneNode::setContentSize(const Size& contentSize) {
    Node::setContentSize(contentSize);
    rebuildDebugShape();
}

// ------------------------------------------------------------ skeleton notices

void BoneNode::setLocalZOrder(int localZOrder) {
    Node::setLocalZOrder(localZOrder);
    // Only the order has changed here, not the set of bones, so the lighter mark is enough.
    if (_rootSkeleton) _rootSkeleton->_subBonesOrderDirty = true;
}

void BoneNode::setVisible(bool visible) {
    // Setting the same value again returns early, which spares the skeleton a needless dirty mark.
    if (_visible == visible) return;
    Node::setVisible(visible);
    if (_rootSkeleton) _rootSkeleton->markBonesDirty();
}

void BoneNode::setName(const std::string& name) {
    // A copy, since the old name is still needed to find the map entry after the base call has
    // replaced it.
    const std::string oldName = getName();
    Node::setName(name);
    if (_rootSkeleton == nullptr || oldName == name) return;
    Map<std::string, BoneNode*>& map = _rootSkeleton->_subBonesMap;
    auto it = map.find(oldName);
    // Only this bone's own entry moves, and only to a free name.
    if (it == map.end() || it->second != this || map.at(name) != nullptr) return;
    // Keeps the bone alive while it is out of the map, between the erase and the insert.
    retain();
    map.erase(it);
    map.insert(name, this);
    release();
}

void BoneNode::sortAllChildren() {
    // The flag is tested before the base sort runs, so the bone and skin lists are put in order in
    // the same pass as the children and by the same comparison.
    if (_reorderChildDirty) {
        std::sort(_childBones.data().begin(), _childBones.data().end(), nodeOrderLess);
        std::sort(_boneSkins.data().begin(), _boneSkins.data().end(), nodeOrderLess);
    }
    Node::sortAllChildren();
}

// ------------------------------------------------------------ colour

void BoneNode::updateDisplayedOpacity(uint8_t) {
    if (!_cascadeOpacityEnabled) return;
    // The parent's value is not used: skins receive this bone's own displayed opacity, and child
    // bones are not passed anything here.
    for (Node* skin : _boneSkins) skin->updateDisplayedOpacity(_displayedOpacity);
}

void BoneNode::updateDisplayedColor(const Color3B&) {
    if (!_cascadeColorEnabled) return;
    for (Node* skin : _boneSkins) skin->updateDisplayedColor(_displayedColor);
}

void BoneNode::disableCascadeOpacity() {
    // Skins go back to full opacity, as if the bone had none of its own to pass on.
    for (Node* skin : _boneSkins) skin->updateDisplayedOpacity(255);
}

void BoneNode::disableCascadeColor() {
    for (Node* skin : _boneSkins) skin->updateDisplayedColor(Color3B(255, 255, 255));
}

// ------------------------------------------------------------ geometry

Rect BoneNode::getVisibleSkinsRect() const {
    // Unites the boxes of the visible skins in the bone's own space. Boxes (10, 10, 20, 20) and
    // (25, 5, 10, 10) reach from (10, 5) to (35, 30) and give (10, 5, 25, 25). A bone without
    // skins gives an empty rectangle, even while its rack is shown.
    Rect result = Rect::ZERO;
    if (_boneSkins.empty()) return result;
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool first = true;
    // The rack counts only when both the bone and its skeleton show theirs; it then starts the
    // union with a box from the origin to (length, width).
    if (_isRackShow && _rootSkeleton != nullptr && _rootSkeleton->_isRackShow) {
        maxX = static_cast<float>(_rackLength);
        maxY = static_cast<float>(_rackWidth);
        first = false;
    }
    for (Node* skin : _boneSkins) {
        const Rect box = skin->getBoundingBox();
        // Hidden skins and empty boxes are skipped, as an empty one would pull the union towards
        // the origin.
        if (!skin->isVisible() || box.equals(Rect::ZERO)) continue;
        // The first box replaces the starting zeros. Merged with them, a lone box from 10 to 20
        // would come out as 0 to 20.
        if (first) {
            minX = box.getMinX();
            minY = box.getMinY();
            maxX = box.getMaxX();
            maxY = box.getMaxY();
            first = false;
        } else {
            minX = std::min(minX, box.getMinX());
            minY = std::min(minY, box.getMinY());
            maxX = std::max(maxX, box.getMaxX());
            maxY = std::max(maxY, box.getMaxY());
        }
        result.setRect(minX, minY, maxX - minX, maxY - minY);
    }
    return result;
}

Rect BoneNode::getBoundingBox() const {
    // The rectangle is in the bone's space, and this moves it into the parent's.
    return RectApplyAffineTransform(getVisibleSkinsRect(), getNodeToParentAffineTransform());
}

// ------------------------------------------------------------ drawing

void BoneNode::projectVertices(const Vec2* vertices, Vec3* out, int count) const {
    for (int i = 0; i < count; ++i) {
        // All corners share the node's z. The w of 1 lets the matrix's translation apply, and
        // dividing by the resulting w turns the point back into plain coordinates.
        Vec4 position(vertices[i].x, vertices[i].y, _positionZ, 1.0f);
        _modelViewTransform.transformVector(&position);
        out[i] = Vec3(position.x / position.w, position.y / position.w, position.z / position.w);
    }
}

void BoneNode::projectDebugShape(Vec3* out) const { projectVertices(_squareVertices, out, 4); }

void BoneNode::queueDebugCommand(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    _customCommand.init(_globalZOrder, transform, flags);
    // The transform and flags are captured by value because the renderer runs this later, when the
    // caller's references may be gone.
    _customCommand.func = [this, transform, flags]() { drawDebugShape(transform, flags); };
    renderer->addCommand(&_customCommand);
}

void BoneNode::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!_visible) return;
    const uint32_t flags = processParentFlags(parentTransform, parentFlags);
    _director->pushAndLoadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW, _modelViewTransform);

    // A bone inside a skeleton never draws its own shape from here.
    const bool drawSelf = isVisibleToVisitingCamera() && _isRackShow && _rootSkeleton == nullptr;
    if (!_children.empty()) {
        sortAllChildren();
        // Retained for the walk: a visit may detach a child.
        std::vector<Node*> children(_children.begin(), _children.end());
        // The pointers are copied as well as retained, so a change to the child list during a
        // visit does not disturb the loop.
        for (Node* child : children) child->retain();
        // Inside a skeleton the skeleton visits the skins, in its bone order.
        const bool skipSkins = _rootSkeleton != nullptr;
        // The index carries on from the first loop to the second: children with a negative z order
        // go behind the bone's shape, the rest in front of it.
        size_t i = 0;
        for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
            if (!(skipSkins && isSkin(children[i]))) children[i]->visit(renderer, _modelViewTransform, flags);
        if (drawSelf) draw(renderer, _modelViewTransform, flags);
        for (; i < children.size(); ++i)
            if (!(skipSkins && isSkin(children[i]))) children[i]->visit(renderer, _modelViewTransform, flags);
        for (Node* child : children) child->release();
    } else if (drawSelf) {
        draw(renderer, _modelViewTransform, flags);
    }
    _director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
}

void BoneNode::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    queueDebugCommand(renderer, transform, flags);
    // The queued command reads these vertices when it runs, so it finds the values projected here.
    projectDebugShape(_noMVPVertices);
}

void BoneNode::drawVertexGroups(const Mat4& transform, const Vec3* vertices, const Color4F* colors, unsigned int mode,
                                int groups, int groupSize) {
    GLProgram* program = getGLProgram();
    if (program == nullptr || groups <= 0) return;
    program->use();
    program->setUniformsForBuiltins(transform);
    GL::enableVertexAttribs(GL::VERTEX_ATTRIB_FLAG_POSITION | GL::VERTEX_ATTRIB_FLAG_COLOR);
    // With no buffer bound, the two pointers below are read as plain memory addresses and not as
    // offsets into a buffer.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 3, GL_FLOAT, GL_FALSE, 0, vertices);
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_COLOR, 4, GL_FLOAT, GL_FALSE, 0, colors);
    GL::blendFunc(_blendFunc.src, _blendFunc.dst);
    // Groups lie one after another in the arrays: three groups of four start at 0, 4 and 8.
    // Separate calls keep one fan from joining the next.
    for (int i = 0; i < groups; ++i) glDrawArrays(mode, i * groupSize, groupSize);
    if (Renderer* renderer = _director->getRenderer()) {
        renderer->addDrawnBatches(1);
        renderer->addDrawnVertices(groups * groupSize);
    }
}

void BoneNode::drawDebugShape(const Mat4& transform, uint32_t) {
    drawVertexGroups(transform, _noMVPVertices, _squareColors, GL_TRIANGLE_FAN, 1, 4);
}

// Appends the bone's four projected corners and their colours to arrays kept by its skeleton, so
// that many shapes can be drawn from one pair of arrays. A bone without a skeleton, or out of the
// camera's view, adds nothing.
void BoneNode::batchDebugShapeIntoSkeleton(BoneNode* bone) {
    if (!bone->isVisibleToVisitingCamera()) return;
    SkeletonNode* skeleton = bone->_rootSkeleton;
    if (skeleton == nullptr) return;
    Vec3 projected[4];
    bone->projectDebugShape(projected);
    // The count, not the size of the array, marks the end of the valid entries, since the arrays
    // are grown ahead of need.
    const size_t count = static_cast<size_t>(skeleton->_batchedVeticesCount);
    // Grows while at least four free entries remain, and both arrays together. At size 100, a
    // count of 92 still fits, while a count of 96 raises the size to 196.
    if (skeleton->_batchedBoneVetices.size() < count + 8) {
        skeleton->_batchedBoneVetices.resize(count + 100);
        skeleton->_batchedBoneColors.resize(count + 100);
    }
    for (size_t i = 0; i < 4; ++i) {
        skeleton->_batchedBoneVetices[count + i] = projected[i];
        skeleton->_batchedBoneColors[count + i] = bone->_squareColors[i];
    }
    skeleton->_batchedVeticesCount += 4;
}

void BoneNode::visitBoneSkins(Renderer* renderer, BoneNode* bone) {
    if (!bone->isVisible()) return;
    _director->pushMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    // The skins are drawn under the bone's stored transform and not the one on the stack, because
    // the bone's own visit is already over or not on the stack at this point.
    _director->loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW, bone->_modelViewTransform);
    if (!bone->_boneSkins.empty()) {
        bone->sortAllChildren();
        // A copy, so that a skin whose visit changes the bone's list does not disturb this loop.
        const Vector<Node*> skins = bone->_boneSkins;
        // The dirty flag is passed each time, as this path has no record of whether the bone
        // moved; the skins are told to treat their transform as changed.
        for (Node* skin : skins) skin->visit(renderer, bone->_modelViewTransform, FLAG_TRANSFORM_DIRTY);
    }
    _director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
}

}  // namespace timeline
}  // namespace studio
}  // namespace mosaic
