/*
 * Visits a node whose content may pass through a grid, in two phases. The visit itself changes the
 * projection and matrix stack at once but only queues drawing; the begin and end callbacks run
 * later, when the renderer executes the commands, and test then whether the grid is active. The
 * render group and matrix pushed during a visit are popped at its end, so an early return between
 * them would unbalance both.
 */
#include "engine/scene/NodeGrid.h"

#include <new>
#include <vector>

#include "engine/actions/GridBase.h"
#include "engine/foundation/Director.h"
#include "engine/renderer/Renderer.h"

namespace mosaic {

NodeGrid* NodeGrid::create() {
    return initAutoreleased(new (std::nothrow) NodeGrid(), [&](NodeGrid& node) { return node.init(); });
}

NodeGrid* NodeGrid::create(const Rect& rect) {
    NodeGrid* node = create();
    if (node) node->setGridRect(rect);
    return node;
}

NodeGrid::~NodeGrid() {
    safeRelease(_gridEffect);
    dropShown(_target);
}

void NodeGrid::setTarget(Node* target) {
    showTree(_target, target, "NodeGrid::setTarget");
}

void NodeGrid::appendShownTrees(std::vector<const Node*>& out) const {
    if (_target) out.push_back(_target);
}

void NodeGrid::setGrid(GridBase* grid) { setRetained(_gridEffect, grid); }

void NodeGrid::beginGridDraw() {
    if (_gridEffect && _gridEffect->isActive()) _gridEffect->beforeDraw();
}

void NodeGrid::endGridDraw() {
    if (_gridEffect && _gridEffect->isActive()) _gridEffect->afterDraw(this);
}

void NodeGrid::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    // Leaving here, before any push, keeps the stacks balanced. _transformUpdated stays set, so a
    // move made while hidden is still applied at the next visible visit.
    if (!_visible) return;

    const bool dirty = (parentFlags & FLAG_TRANSFORM_DIRTY) || _transformUpdated;
    if (dirty) _modelViewTransform = parentTransform * getNodeToParentTransform();
    _transformUpdated = false;
    const uint32_t flags = dirty ? FLAG_TRANSFORM_DIRTY : 0u;

    // Added before pushGroup, so the group command lands in the enclosing queue and what follows
    // lands in the group's own queue.
    _groupCommand.init(_globalZOrder);
    renderer->addCommand(&_groupCommand);
    renderer->pushGroup(_groupCommand.getRenderQueueID());

    _director->pushAndLoadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW, _modelViewTransform);

    Director::Projection beforeProjectionType = Director::Projection::DEFAULT;
    // The projection is saved only when the grid replaces it; the restore below tests the same
    // condition.
    if (_gridEffect && _gridEffect->isActive()) {
        beforeProjectionType = _director->getProjection();
        _gridEffect->set2DProjection();
    }

    _beginCommand.init(_globalZOrder);
    _beginCommand.func = [this]() { beginGridDraw(); };
    renderer->addCommand(&_beginCommand);

    if (_target) _target->visit(renderer, _modelViewTransform, flags);

    const bool visibleByCamera = isVisibleToVisitingCamera();
    if (!_children.empty()) {
        sortAllChildren();
        // Retained for the walk: a draw may detach a child.
        const ScopedRetainAll<Node> held(_children);
        const std::vector<Node*>& children = held.objects();
        std::size_t i = 0;
        // After sorting, negative orders come first: with orders -2, -1, 0, 3 this loop visits two
        // children, the node draws itself, and the second loop resumes at 0.
        for (; i < children.size(); ++i) {
            Node* child = children[i];
            if (child && child->getLocalZOrder() < 0) {
                child->visit(renderer, _modelViewTransform, flags);
            } else {
                break;
            }
        }
        if (visibleByCamera) draw(renderer, _modelViewTransform, flags);
        for (; i < children.size(); ++i) children[i]->visit(renderer, _modelViewTransform, flags);
    } else if (visibleByCamera) {
        draw(renderer, _modelViewTransform, flags);
    }

    if (_gridEffect && _gridEffect->isActive()) _director->setProjection(beforeProjectionType);

    // Queued after the target and children so that the grid's afterDraw follows their commands.
    _endCommand.init(_globalZOrder);
    _endCommand.func = [this]() { endGridDraw(); };
    renderer->addCommand(&_endCommand);

    renderer->popGroup();
    _director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
}

}  // namespace mosaic
