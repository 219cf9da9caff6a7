/*
 * Clips a node's children by a stencil node that is held beside them, not among them. visit
 * brackets the stencil and then the children with three callbacks into the stencil state manager,
 * all inside one render group. It only records commands: the callbacks run when the renderer
 * executes the group, so the node, which owns both the commands and the manager, must live until
 * then. Because the stencil is not a child, life-cycle events and the camera mask are passed to it
 * by hand.
 */
#include "engine/scene/ClippingNode.h"

#include <new>

#include "engine/foundation/ContentBudget.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/ScriptEngineProtocol.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/StencilStateManager.h"

namespace mosaic {
namespace {

// Gives the program to the node and its whole subtree, so every part of a
// composite stencil discards its transparent fragments.
void clippingNodeSetProgramRecursively(Node* node, GLProgram* program) {
    node->setGLProgram(program);
    for (Node* child : node->getChildren()) clippingNodeSetProgramRecursively(child, program);
}

}  // namespace

ClippingNode::ClippingNode() : _stencilStateManager(new StencilStateManager()) {}

ClippingNode::~ClippingNode() {
    if (_stencil) {
        // The stencil may outlive this node if something else retains it, so its actions are
        // stopped before it is let go.
        _stencil->stopAllActions();
        dropShown(_stencil);
    }
}

ClippingNode* ClippingNode::create() {
    return initAutoreleased(new (std::nothrow) ClippingNode(), [&](ClippingNode& node) { return node.init(); });
}

ClippingNode* ClippingNode::create(Node* stencil) {
    return initAutoreleased(new (std::nothrow) ClippingNode(), [&](ClippingNode& node) { return node.init(stencil); });
}

// Goes through the virtual init(Node*), so a subclass that overrides that one is reached from both
// create functions.
bool ClippingNode::init() { return init(nullptr); }

bool ClippingNode::init(Node* stencil) {
    // Charged once, by its first initialiser.
    if (_drawnCharge.bytes() == 0 &&
        !_drawnCharge.chargeAsMade(ContentCosts::kClippingNodeBytes, "a clipping node",
                                   "it with its stencil drawn"))
        return false;
    setStencil(stencil);
    return true;
}

void ClippingNode::setStencil(Node* stencil) {
    showTree(_stencil, stencil, "ClippingNode::setStencil");
}

void ClippingNode::appendShownTrees(std::vector<const Node*>& out) const {
    if (_stencil) out.push_back(_stencil);
}

float ClippingNode::getAlphaThreshold() const { return _stencilStateManager->getAlphaThreshold(); }

void ClippingNode::setAlphaThreshold(float alphaThreshold) { _stencilStateManager->setAlphaThreshold(alphaThreshold); }

bool ClippingNode::isInverted() const { return _stencilStateManager->isInverted(); }

void ClippingNode::setInverted(bool inverted) { _stencilStateManager->setInverted(inverted); }

bool ClippingNode::hasContent() const { return !_children.empty(); }

void ClippingNode::onEnter() {
    // When the script side reports the event as handled, the native path is skipped whole: neither
    // the base class nor the stencil sees it. The other three life-cycle methods follow the same
    // rule.
    if (_scriptType == kScriptTypeJavascript &&
        ScriptEngineManager::sendNodeEventToJSExtended(this, kNodeOnEnter)) {
        return;
    }
    Node::onEnter();
    if (_stencil) _stencil->onEnter();
}

void ClippingNode::onEnterTransitionDidFinish() {
    if (_scriptType == kScriptTypeJavascript &&
        ScriptEngineManager::sendNodeEventToJSExtended(this, kNodeOnEnterTransitionDidFinish)) {
        return;
    }
    Node::onEnterTransitionDidFinish();
    if (_stencil) _stencil->onEnterTransitionDidFinish();
}

void ClippingNode::onExitTransitionDidStart() {
    if (_scriptType == kScriptTypeJavascript &&
        ScriptEngineManager::sendNodeEventToJSExtended(this, kNodeOnExitTransitionDidStart)) {
        return;
    }
    // Leaving runs in the reverse order of entering: the stencil goes first, then this node with
    // its children.
    if (_stencil) _stencil->onExitTransitionDidStart();
    Node::onExitTransitionDidStart();
}

void ClippingNode::onExit() {
    if (_scriptType == kScriptTypeJavascript && ScriptEngineManager::sendNodeEventToJSExtended(this, kNodeOnExit)) {
        return;
    }
    if (_stencil) _stencil->onExit();
    Node::onExit();
}

void ClippingNode::setCameraMask(unsigned short mask, bool applyChildren) {
    Node::setCameraMask(mask, applyChildren);
    // The base call reaches children only. The stencil needs the same mask, or a camera could see
    // the children but not the shape that clips them.
    if (_stencil) _stencil->setCameraMask(mask, applyChildren);
}

void ClippingNode::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    // Leaves before anything is pushed. Past this point the matrix and the render group are
    // pushed, so a later early return would have to pop both.
    if (!_visible || !hasContent()) return;

    const uint32_t flags = processParentFlags(parentTransform, parentFlags);

    _director->pushAndLoadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW, _modelViewTransform);

    _groupCommand.init(_globalZOrder);
    renderer->addCommand(&_groupCommand);
    renderer->pushGroup(_groupCommand.getRenderQueueID());

    // Each clipping node clears its stencil bit with a quad over the whole
    // view before its stencil is drawn: ten thousand nested are ten
    // thousand screens of fill, in the scene's frame load.
    FrameLoad& load = FrameLoad::current();
    load.addVertices(FrameLoad::Kind::Clipping, ContentCosts::kQuadVertices);
    load.addCover(FrameLoad::Kind::Clipping, load.viewArea());

    StencilStateManager* manager = _stencilStateManager.get();
    _beforeVisitCmd.init(_globalZOrder);
    _beforeVisitCmd.func = [manager]() { manager->onBeforeVisit(); };
    renderer->addCommand(&_beforeVisitCmd);

    if (_stencil) {
        const float threshold = _stencilStateManager->getAlphaThreshold();
        // At 1 the stencil keeps its own programs and its whole shape marks. Below 1 an alpha test
        // is put on it: with 0.5, a fragment of alpha 0.5 leaves no mark and one of 0.6 does.
        if (threshold < 1.0f) {
            GLProgram* program =
                GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE_ALPHA_TEST_NO_MV);
            if (program) {
                const GLint location = program->getUniformLocationForName(GLProgram::UNIFORM_NAME_ALPHA_TEST_VALUE);
                // GL sets a uniform on the program in use, so this one is bound before the
                // threshold is written.
                program->use();
                program->setUniformLocationWith1f(location, threshold);
                clippingNodeSetProgramRecursively(_stencil, program);
            }
        }
        // Retained for the visit: an action of the stencil may replace it.
        Node* stencil = _stencil;
        ScopedRetain held(stencil);
        stencil->visit(renderer, _modelViewTransform, flags);
    }

    // Queued between stencil and children, so what is drawn before it shapes the mask and what is
    // drawn after it is clipped.
    _afterDrawStencilCmd.init(_globalZOrder);
    _afterDrawStencilCmd.func = [manager]() { manager->onAfterDrawStencil(); };
    renderer->addCommand(&_afterDrawStencilCmd);

    // Decides only about this node's own draw; the children are visited either way.
    const bool visibleByCamera = isVisibleToVisitingCamera();
    sortAllChildren();
    // Retain the children for the walk: a draw may detach one.
    const ScopedRetainAll<Node> held(_children);
    const std::vector<Node*>& children = held.objects();
    std::size_t i = 0;
    // Relies on the sort above. With local orders -2, -1, 0 and 3, this loop visits the first two
    // and stops at i = 2; then the node draws itself, and the last loop goes on with 0 and 3.
    for (; i < children.size(); ++i) {
        if (children[i]->getLocalZOrder() >= 0) break;
        children[i]->visit(renderer, _modelViewTransform, flags);
    }
    if (visibleByCamera) draw(renderer, _modelViewTransform, flags);
    for (; i < children.size(); ++i) children[i]->visit(renderer, _modelViewTransform, flags);

    // Must follow the last child, since the children are clipped only up to this command.
    _afterVisitCmd.init(_globalZOrder);
    _afterVisitCmd.func = [manager]() { manager->onAfterVisit(); };
    renderer->addCommand(&_afterVisitCmd);

    renderer->popGroup();

    _director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
}

}  // namespace mosaic
