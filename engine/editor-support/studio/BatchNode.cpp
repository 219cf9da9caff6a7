/*
 * Groups the drawing of armature children: when an armature is added, it is told that this node is
 * its batch node, and the link is cleared when it is removed. At visit time the children are
 * sorted and walked in order, and each unbroken run of armatures is wrapped in a render group of
 * its own. The group commands are kept from frame to frame and belong to this node.
 */
#include "engine/editor-support/studio/BatchNode.h"

#include <new>

#include "engine/editor-support/studio/Armature.h"
#include "engine/foundation/Director.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/GroupCommand.h"
#include "engine/renderer/Renderer.h"

namespace mosaic {
namespace studio {

BatchNode* BatchNode::create() {
    auto* batch = new (std::nothrow) BatchNode();
    return initAutoreleased(batch, [](BatchNode& b) { return b.init(); });
}

BatchNode::~BatchNode() {
    for (GroupCommand* command : _groupCommands) delete command;
    _groupCommands.clear();
}

bool BatchNode::init() {
    const bool ok = Node::init();
    setGLProgramState(GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR));
    return ok;
}

void BatchNode::addChild(Node* child, int zOrder, int tag) {
    Node::addChild(child, zOrder, tag);
    if (auto* armature = dynamic_cast<Armature*>(child)) {
        armature->setBatchNode(this);
        // Made with the first armature so that getGroupCommand has a group to return before
        // anything is drawn.
        if (_groupCommands.empty()) _groupCommands.push_back(new GroupCommand());
    }
}

void BatchNode::addChild(Node* child, int zOrder, const std::string& name) {
    Node::addChild(child, zOrder, name);
    if (auto* armature = dynamic_cast<Armature*>(child)) {
        armature->setBatchNode(this);
        if (_groupCommands.empty()) _groupCommands.push_back(new GroupCommand());
    }
}

void BatchNode::removeChild(Node* child, bool cleanup) {
    // The link is cleared first, since the base call may drop the last reference to the child.
    if (auto* armature = dynamic_cast<Armature*>(child)) armature->setBatchNode(nullptr);
    Node::removeChild(child, cleanup);
}

void BatchNode::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!_visible) return;
    const uint32_t flags = processParentFlags(parentTransform, parentFlags);
    if (!isVisibleToVisitingCamera()) return;
    Director* director = Director::getInstance();
    director->pushAndLoadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW, _modelViewTransform);
    sortAllChildren();
    draw(renderer, _modelViewTransform, flags);
    director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
}

void BatchNode::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (_children.empty() || !renderer) return;
    bool inGroup = false;
    size_t run = 0;
    const std::vector<Node*> children(_children.begin(), _children.end());
    for (Node* child : children) {
        const bool isArmature = dynamic_cast<Armature*>(child) != nullptr;
        if (isArmature && !inGroup) {
            // The list grows to the largest number of runs met so far and is then reused. For
            // children A, A, S, A, where only S is no armature, the first two share command 0, S
            // is drawn outside a group, and the last takes command 1.
            if (run >= _groupCommands.size()) _groupCommands.push_back(new GroupCommand());
            GroupCommand* command = _groupCommands[run++];
            command->init(_globalZOrder);
            renderer->addCommand(command);
            renderer->pushGroup(command->getRenderQueueID());
            inGroup = true;
        } else if (!isArmature && inGroup) {
            renderer->popGroup();
            inGroup = false;
        }
        child->visit(renderer, transform, flags);
    }
    // A run that reaches the end of the list has no later child to close its group.
    if (inGroup) renderer->popGroup();
}

}  // namespace studio
}  // namespace mosaic
