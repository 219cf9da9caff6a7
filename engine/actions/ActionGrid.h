#pragma once

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/GridBase.h"
#include "engine/foundation/Geometry.h"
#include "engine/foundation/Vec2.h"
#include "engine/foundation/Vec3.h"

namespace mosaic {

class Grid3D;
class Node;
class NodeGrid;
class TiledGrid3D;

// An interval action that deforms the picture of a NodeGrid through its
// grid. Starting it installs and activates a fresh grid in the host (or, when
// the host's grid is marked for reuse, keeps that grid's current shape). A
// target that is not a NodeGrid is left alone.
class GridAction : public ActionInterval {
public:
    bool initWithDuration(float duration, const Size& gridSize);

    const Size& getGridSize() const { return _gridSize; }
    void setGridSize(const Size& gridSize) { _gridSize = gridSize; }

    // A new autoreleased grid for this action; null here.
    virtual GridBase* getGrid();

    // Null here; every effect answers its own copy.
    GridAction* clone() const override;
    // A clone of the action played backwards in time.
    ActionInterval* reverse() const override;
    void startWithTarget(Node* target) override;

    // The host the action works on; null when the target is not a NodeGrid.
    NodeGrid* getGridNodeTarget() const { return _gridNodeTarget; }

protected:
    GridAction() = default;

    // The target as a NodeGrid, logging (once per action) a target of
    // another kind.
    NodeGrid* gridNodeOf(Node* target);

    Size _gridSize;
    NodeGrid* _gridNodeTarget = nullptr;
    bool _reportedWrongTarget = false;
};

// Effects that move single vertices of a Grid3D. The accessors reach the
// grid the host holds at the time of the call and do nothing when it holds
// none (or one of another kind).
class Grid3DAction : public GridAction {
public:
    GridBase* getGrid() override;

    Vec3 getUndeformedVertex(const Vec2& position) const;
    Vec3 getOriginalVertex(const Vec2& position) const { return getUndeformedVertex(position); }
    Vec3 getVertex(const Vec2& position) const;
    void setDeformedVertex(const Vec2& position, const Vec3& vertex);
    void setVertex(const Vec2& position, const Vec3& vertex) { setDeformedVertex(position, vertex); }

    // The rect of the grid the host holds; zero without one.
    Rect getGridRect() const;

    Grid3DAction* clone() const override { return nullptr; }

protected:
    Grid3DAction() = default;
    Grid3D* hostGrid() const;
};

// Effects that move whole tiles of a TiledGrid3D.
class TiledGrid3DAction : public GridAction {
public:
    GridBase* getGrid() override;

    TileQuad getUndeformedTile(const Vec2& position) const;
    TileQuad getOriginalTile(const Vec2& position) const { return getUndeformedTile(position); }
    TileQuad getTile(const Vec2& position) const;
    void setDeformedTile(const Vec2& position, const TileQuad& coords);
    void setTile(const Vec2& position, const TileQuad& coords) { setDeformedTile(position, coords); }

    TiledGrid3DAction* clone() const override { return nullptr; }

protected:
    TiledGrid3DAction() = default;
    TiledGrid3D* hostGrid() const;
    // The cell step of the host's grid; zero without one.
    Vec2 hostStep() const;
};

// Turns the host's active grid off; the grid stays installed.
class StopGrid : public ActionInstant {
public:
    static StopGrid* create();

    void startWithTarget(Node* target) override;
    StopGrid* clone() const override;
    StopGrid* reverse() const override;

protected:
    StopGrid() = default;

    NodeGrid* _gridNodeTarget = nullptr;
};

// Marks the host's active grid so that the next `times` grid actions start
// from its current shape instead of a flat mesh.
class ReuseGrid : public ActionInstant {
public:
    static ReuseGrid* create(int times);

    bool initWithTimes(int times);

    void startWithTarget(Node* target) override;
    ReuseGrid* clone() const override;
    ReuseGrid* reverse() const override;

protected:
    ReuseGrid() = default;

    NodeGrid* _gridNodeTarget = nullptr;
    int _times = 0;
};

}  // namespace mosaic
