/*
 * Connects timed grid effects, and two instant actions, to the grid held by a NodeGrid. Starting
 * an effect resolves the host, builds a grid through the virtual getGrid, and then either reuses
 * the host's grid or installs the new one. From then on the vertex and tile accessors look the
 * grid up in the host on each call. StopGrid and ReuseGrid act on the host's active grid, and the
 * reuse count that ReuseGrid raises is what the next effect's start checks.
 */
#include "engine/actions/ActionGrid.h"

#include <new>

#include "engine/actions/ActionRepeat.h"
#include "engine/actions/Grid3D.h"
#include "engine/actions/TiledGrid3D.h"
#include "engine/foundation/Log.h"
#include "engine/scene/NodeGrid.h"

namespace mosaic {

// GridAction

bool GridAction::initWithDuration(float duration, const Size& gridSize) {
    // The base goes first, so a refused duration leaves the grid size untouched.
    if (!ActionInterval::initWithDuration(duration)) return false;
    _gridSize = gridSize;
    return true;
}

GridBase* GridAction::getGrid() { return nullptr; }

GridAction* GridAction::clone() const { return nullptr; }

ActionInterval* GridAction::reverse() const {
    // ReverseTime plays its own clone of the action.
    return ReverseTime::create(const_cast<GridAction*>(this));
}

NodeGrid* GridAction::gridNodeOf(Node* target) {
    NodeGrid* host = dynamic_cast<NodeGrid*>(target);
    // A null target gives null without a log entry; only a real node of another kind is reported.
    if (target && !host && !_reportedWrongTarget) {
        _reportedWrongTarget = true;
        log("GridAction: the target is not a NodeGrid; the grid effect does nothing");
    }
    return host;
}

void GridAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Must be set before getGrid runs, since the overrides take the grid rect from this host. It
    // also clears the host of an earlier run when the new target is unsuitable.
    _gridNodeTarget = gridNodeOf(target);
    if (!_gridNodeTarget) return;

    // The grid comes autoreleased, so the paths below that return without installing it need no
    // cleanup.
    GridBase* newGrid = getGrid();
    GridBase* targetGrid = _gridNodeTarget->getGrid();

    if (targetGrid && targetGrid->getReuseGrid() > 0) {
        // Reuse needs an active grid with exactly equal dimensions. With a 10 by 10 grid and an
        // effect of 15 by 10, the host's grid stays installed as it is and the new one is dropped.
        if (targetGrid->isActive() && targetGrid->getGridSize().width == _gridSize.width &&
            targetGrid->getGridSize().height == _gridSize.height) {
            targetGrid->reuse();
        }
        return;
    }
    // Without a new grid (no capture could be made) the host keeps what it has.
    if (!newGrid) return;
    // The old grid is switched off while the host still holds it, before setGrid replaces it.
    if (targetGrid && targetGrid->isActive()) targetGrid->setActive(false);
    _gridNodeTarget->setGrid(newGrid);
    newGrid->setActive(true);
}

// Grid3DAction

GridBase* Grid3DAction::getGrid() {
    // Before a start there is no host, and the grid is then requested with a zero rect.
    return Grid3D::create(_gridSize, _gridNodeTarget ? _gridNodeTarget->getGridRect() : Rect::ZERO);
}

// Looked up afresh instead of cached, because another action may have replaced the host's grid
// meanwhile. The cast gives null for a grid of another kind, such as a TiledGrid3D.
Grid3D* Grid3DAction::hostGrid() const {
    return _gridNodeTarget ? dynamic_cast<Grid3D*>(_gridNodeTarget->getGrid()) : nullptr;
}

Vec3 Grid3DAction::getUndeformedVertex(const Vec2& position) const {
    Grid3D* grid = hostGrid();
    return grid ? grid->getOriginalVertex(position) : Vec3::ZERO;
}

Vec3 Grid3DAction::getVertex(const Vec2& position) const {
    Grid3D* grid = hostGrid();
    return grid ? grid->getVertex(position) : Vec3::ZERO;
}

void Grid3DAction::setDeformedVertex(const Vec2& position, const Vec3& vertex) {
    if (Grid3D* grid = hostGrid()) grid->setVertex(position, vertex);
}

Rect Grid3DAction::getGridRect() const {
    Grid3D* grid = hostGrid();
    return grid ? grid->getGridRect() : Rect::ZERO;
}

// TiledGrid3DAction

GridBase* TiledGrid3DAction::getGrid() {
    return TiledGrid3D::create(_gridSize, _gridNodeTarget ? _gridNodeTarget->getGridRect() : Rect::ZERO);
}

TiledGrid3D* TiledGrid3DAction::hostGrid() const {
    return _gridNodeTarget ? dynamic_cast<TiledGrid3D*>(_gridNodeTarget->getGrid()) : nullptr;
}

Vec2 TiledGrid3DAction::hostStep() const {
    TiledGrid3D* grid = hostGrid();
    return grid ? grid->getStep() : Vec2::ZERO;
}

TileQuad TiledGrid3DAction::getUndeformedTile(const Vec2& position) const {
    TiledGrid3D* grid = hostGrid();
    // Without a matching grid the caller gets a default-constructed quad, so effects need no check
    // of their own.
    return grid ? grid->getOriginalTile(position) : TileQuad();
}

TileQuad TiledGrid3DAction::getTile(const Vec2& position) const {
    TiledGrid3D* grid = hostGrid();
    return grid ? grid->getTile(position) : TileQuad();
}

void TiledGrid3DAction::setDeformedTile(const Vec2& position, const TileQuad& coords) {
    if (TiledGrid3D* grid = hostGrid()) grid->setTile(position, coords);
}

// StopGrid

StopGrid* StopGrid::create() {
    // A failed allocation gives null instead of an exception, hence the check before autorelease.
    StopGrid* action = new (std::nothrow) StopGrid();
    if (action) action->autorelease();
    return action;
}

void StopGrid::startWithTarget(Node* target) {
    ActionInstant::startWithTarget(target);
    // A plain cast, so a target of another kind is passed over without the log entry that grid
    // effects make.
    _gridNodeTarget = dynamic_cast<NodeGrid*>(target);
    if (!_gridNodeTarget) return;
    GridBase* grid = _gridNodeTarget->getGrid();
    if (grid && grid->isActive()) grid->setActive(false);
}

StopGrid* StopGrid::clone() const { return StopGrid::create(); }

// An instant action has no progress to play backwards, so its reverse is simply a copy.
StopGrid* StopGrid::reverse() const { return clone(); }

// ReuseGrid

ReuseGrid* ReuseGrid::create(int times) {
    return initAutoreleased(new (std::nothrow) ReuseGrid(),
                            [&](ReuseGrid& action) { return action.initWithTimes(times); });
}

bool ReuseGrid::initWithTimes(int times) {
    _times = times;
    return true;
}

void ReuseGrid::startWithTarget(Node* target) {
    ActionInstant::startWithTarget(target);
    _gridNodeTarget = dynamic_cast<NodeGrid*>(target);
    if (!_gridNodeTarget) return;
    GridBase* grid = _gridNodeTarget->getGrid();
    // Adds to the count instead of overwriting it: with 1 reuse pending and _times 2, it becomes
    // 3. An inactive grid is not marked.
    if (grid && grid->isActive()) grid->setReuseGrid(grid->getReuseGrid() + _times);
}

// Only the count is carried over; the copy finds its own host when started.
ReuseGrid* ReuseGrid::clone() const { return ReuseGrid::create(_times); }

ReuseGrid* ReuseGrid::reverse() const { return clone(); }

}  // namespace mosaic
