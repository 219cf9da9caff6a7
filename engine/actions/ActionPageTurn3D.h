#pragma once

#include "engine/actions/ActionGrid.h"

namespace mosaic {

// Curls the picture like a page turned over the left edge of the grid rect:
// it lifts, bends about the vertical line through that edge and ends
// mirrored to its left. The curl is drawn with depth testing so its near
// parts hide its far parts.
class PageTurn3D : public Grid3DAction {
public:
    static PageTurn3D* create(float duration, const Size& gridSize);

    // A Grid3D over the host's grid rect that draws with depth testing.
    GridBase* getGrid() override;

    PageTurn3D* clone() const override;
    void update(float time) override;

protected:
    PageTurn3D() = default;
};

}  // namespace mosaic
