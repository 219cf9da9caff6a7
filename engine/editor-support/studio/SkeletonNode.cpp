/*
 * Draws a skeleton's bones as one ordered list instead of letting each bone draw within its own
 * parent. A visit first draws the ordinary children, then refreshes the flat list of visible bones
 * if it is dirty, draws their skins in that order, and finally queues the debug shapes when the
 * rack is shown. The same list feeds the batched debug drawing that runs later from the render
 * queue. Skin changes go through the name map, either pair by pair or by a stored group.
 */
#include "engine/editor-support/studio/SkeletonNode.h"

#include <algorithm>
#include <new>
#include <vector>

#include "engine/foundation/AffineTransform.h"
#include "engine/foundation/Director.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/Renderer.h"

namespace mosaic {
namespace studio {
namespace timeline {

SkeletonNode* SkeletonNode::create() {
    return initAutoreleased(new (std::nothrow) SkeletonNode(), [](SkeletonNode& s) { return s.init(); });
}

SkeletonNode::SkeletonNode() {
    for (Color4F& color : _squareColors) color = Color4F(0, 0, 0, 0);
}

SkeletonNode::~SkeletonNode() {
    // Bones can outlive the skeleton, so their back pointers are cleared before it goes away.
    for (auto& entry : _subBonesMap) entry.second->setRootSkeleton(nullptr);
    // Same-named bones below the skeleton point at it without a map entry.
    for (BoneNode* bone : getAllSubBones())
        if (bone->getRootSkeletonNode() == this) bone->setRootSkeleton(nullptr);
    _subOrderedAllBones.clear();
    _subBonesMap.clear();
}

bool SkeletonNode::init() {
    // The rack size must be set before the shape is built, because rebuildDebugShape derives the
    // star's vertices from it.
    _rackLength = _rackWidth = 20;
    rebuildDebugShape();
    setGLProgramState(GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_COLOR_NO_MVP));
    // The skeleton counts as its own root, so code that asks a bone for its root skeleton gets a
    // usable answer here too.
    _rootSkeleton = this;
    return true;
}

BoneNode* SkeletonNode::getBoneNode(const std::string& boneName) { return _subBonesMap.at(boneName); }

void SkeletonNode::changeSkins(const std::map<std::string, std::string>& boneSkinNameMap) {
    for (const auto& entry : boneSkinNameMap)
        if (BoneNode* bone = _subBonesMap.at(entry.first)) bone->displaySkin(entry.second, true);
}

void SkeletonNode::changeSkins(const std::string& skinGroupName) {
    auto it = _skinGroupMap.find(skinGroupName);
    // An unknown group name changes nothing.
    if (it == _skinGroupMap.end()) return;
    // A copy: a skin change may reach script code that edits the groups.
    const std::map<std::string, std::string> group = it->second;
    changeSkins(group);
}

void SkeletonNode::addSkinGroup(std::string groupName, std::map<std::string, std::string> boneSkinNameMap) {
    _skinGroupMap.emplace(std::move(groupName), std::move(boneSkinNameMap));
}

void SkeletonNode::updateColor() {
    for (Color4F& color : _squareColors) color = _rackColor;
    _transformUpdated = _transformDirty = _inverseDirty = _contentSizeDirty = true;
}

void SkeletonNode::rebuildDebugShape() {
    const Vec2 anchor = getAnchorPointInPoints();
    const float length = static_cast<float>(_rackLength);
    const float width = static_cast<float>(_rackWidth);
    if (length == _squareVertices[6].x - anchor.x && width == _squareVertices[3].y - anchor.y) return;
    const float halfLength = length * 0.5f;
    const float halfWidth = width * 0.5f;
    // The first four points form the upright rhombus and the last four the flat one, each running
    // from one tip over the two middle points to the opposite tip, as a triangle strip needs. With
    // a 20 by 20 rack they are (0, -10), (2.5, 0), (-2.5, 0), (0, 10), then (0, -2.5), (-10, 0),
    // (10, 0), (0, 2.5), before the anchor is added.
    const Vec2 star[8] = {
        Vec2(0, -halfWidth),          Vec2(halfLength * 0.25f, 0), Vec2(-halfLength * 0.25f, 0),
        Vec2(0, halfWidth),           Vec2(0, -halfWidth * 0.25f), Vec2(-halfLength, 0),
        Vec2(halfLength, 0),          Vec2(0, halfWidth * 0.25f),
    };
    for (int i = 0; i < 8; ++i) _squareVertices[i] = star[i] + anchor;
    _transformUpdated = _transformDirty = _inverseDirty = _contentSizeDirty = true;
}

// Builds the union of the visible skins in the skeleton's own space and maps it to the parent once
// at the end. A skeleton box of 0 to 10 on both axes joined with a bone box of x 5 to 20 and y -5
// to 5 gives x 0 to 20 and y -5 to 10, so the size is 20 by 15.
Rect SkeletonNode::getBoundingBox() const {
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    // Stays true until a real box is found, so that the zeros above never enter the union as if
    // they were a corner.
    bool first = true;
    const Rect self = getVisibleSkinsRect();
    if (!self.equals(Rect::ZERO)) {
        minX = self.getMinX();
        minY = self.getMinY();
        maxX = self.getMaxX();
        maxY = self.getMaxY();
        first = false;
    }
    for (BoneNode* bone : getAllSubBones()) {
        // A bone without visible skins adds nothing: mapped, its empty box
        // would stretch the union out to the bone's position.
        const Rect own = bone->getVisibleSkinsRect();
        if (own.equals(Rect::ZERO)) continue;
        const Rect box = RectApplyAffineTransform(own, bone->getNodeToParentAffineTransform(bone->getRootSkeletonNode()));
        if (box.equals(Rect::ZERO)) continue;
        if (first) {
            minX = box.getMinX();
            minY = box.getMinY();
            maxX = box.getMaxX();
            maxY = box.getMaxY();
        } else {
            minX = std::min(minX, box.getMinX());
            minY = std::min(minY, box.getMinY());
            maxX = std::max(maxX, box.getMaxX());
            maxY = std::max(maxY, box.getMaxY());
        }
        first = false;
    }
    return RectApplyAffineTransform(Rect(minX, minY, maxX - minX, maxY - minY), getNodeToParentAffineTransform());
}

// Collecting must come before sorting, because it refills the list in traversal order.
// markBonesDirty raises both flags, so a list rebuilt after it is sorted as well.
void SkeletonNode::refreshSubBoneLists() {
    if (_subBonesDirty) {
        collectVisibleSubBones();
        _subBonesDirty = false;
    }
    if (_subBonesOrderDirty) {
        sortVisibleSubBones();
        _subBonesOrderDirty = false;
    }
}

// Walks the bone tree depth first with an explicit stack. A hidden bone is never pushed, so
// everything below it drops out too, even bones that are themselves visible.
void SkeletonNode::collectVisibleSubBones() {
    _subOrderedAllBones.clear();
    std::vector<BoneNode*> stack;
    for (BoneNode* bone : _childBones)
        if (bone->isVisible()) stack.push_back(bone);
    while (!stack.empty()) {
        BoneNode* top = stack.back();
        stack.pop_back();
        _subOrderedAllBones.pushBack(top);
        for (BoneNode* child : top->getChildBones())
            if (child->isVisible()) stack.push_back(child);
    }
}

void SkeletonNode::sortVisibleSubBones() {
    std::sort(_subOrderedAllBones.data().begin(), _subOrderedAllBones.data().end(), nodeOrderLess);
}

void SkeletonNode::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!_visible) return;
    const uint32_t flags = processParentFlags(parentTransform, parentFlags);
    _director->pushAndLoadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW, _modelViewTransform);

    if (!_children.empty()) {
        sortAllChildren();
        // Visiting a child may add or remove children, so the loop runs over a copy, and the extra
        // retain keeps each child alive until all have been visited. The copy is taken after
        // sorting to keep the draw order.
        std::vector<Node*> children(_children.begin(), _children.end());
        for (Node* child : children) child->retain();
        for (Node* child : children) child->visit(renderer, _modelViewTransform, flags);
        for (Node* child : children) child->release();
    }

    refreshSubBoneLists();
    // Iterates over a copy, so a list rebuilt while skins are being drawn does not upset the loop.
    const Vector<BoneNode*> bones = _subOrderedAllBones;
    for (BoneNode* bone : bones) visitBoneSkins(renderer, bone);

    if (_isRackShow) {
        draw(renderer, _modelViewTransform, flags);
        // The command runs when the renderer works through its queue, after this visit has ended,
        // so the matrix is captured by value. The skeleton itself is captured as a bare pointer
        // and must still exist at that time.
        const Mat4 transform = _modelViewTransform;
        _batchBoneCommand.init(_globalZOrder, transform, parentFlags);
        _batchBoneCommand.func = [this, transform]() { drawBatchedBoneShapes(transform); };
        renderer->addCommand(&_batchBoneCommand);
    }
    _director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
}

// Transforms the eight star points on the CPU into _noMVPVertices, the array that drawDebugShape
// passes on.
void SkeletonNode::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    queueDebugCommand(renderer, transform, flags);
    projectVertices(_squareVertices, _noMVPVertices, 8);
}

void SkeletonNode::drawDebugShape(const Mat4& transform, uint32_t) {
    // Two strips of four: the star's two crossed rhombi.
    drawVertexGroups(transform, _noMVPVertices, _squareColors, GL_TRIANGLE_STRIP, 2, 4);
}

void SkeletonNode::drawBatchedBoneShapes(const Mat4& transform) {
    refreshSubBoneLists();
    // The count restarts at zero for each batch, while the buffers remain members and can be
    // reused from frame to frame.
    _batchedVeticesCount = 0;
    for (BoneNode* bone : _subOrderedAllBones) batchDebugShapeIntoSkeleton(bone);
    // Each group is a fan of four vertices, so 12 batched vertices make 12 / 4 = 3 fans. The data
    // pointers are taken after the loop because a vector may move its storage while it grows.
    drawVertexGroups(transform, _batchedBoneVetices.data(), _batchedBoneColors.data(), GL_TRIANGLE_FAN,
                     _batchedVeticesCount / 4, 4);
}

}  // namespace timeline
}  // namespace studio
}  // namespace mosaic
