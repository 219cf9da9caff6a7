#pragma once

#include <string>

#include "engine/foundation/Geometry.h"
#include "engine/foundation/Mat4.h"
#include "engine/scene/Sprite.h"

namespace mosaic {

// A 2D sprite in a 3D scene that turns its face to the camera drawing it,
// keeping its position and scale; drawn as a transparent 3D command.
class BillBoard : public Sprite {
public:
    // 0: faces the camera's position; 1: parallel to the camera's view plane.
    enum class Mode { VIEW_POINT_ORIENTED = 0, VIEW_PLANE_ORIENTED = 1 };

    static BillBoard* create(Mode mode = Mode::VIEW_POINT_ORIENTED);
    static BillBoard* create(const std::string& filename, Mode mode = Mode::VIEW_POINT_ORIENTED);
    static BillBoard* create(const std::string& filename, const Rect& rect, Mode mode = Mode::VIEW_POINT_ORIENTED);
    static BillBoard* createWithTexture(Texture2D* texture, Mode mode = Mode::VIEW_POINT_ORIENTED);

    void setMode(Mode mode);
    Mode getMode() const { return _mode; }

    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

protected:
    BillBoard();
    ~BillBoard() override = default;

    void calculateBillboardTransform();
    template <typename Init>
    static BillBoard* finishCreate(Mode mode, Init&& init);

    Mat4 _camWorldMat;
    Mat4 _mvTransform;
    Mode _mode = Mode::VIEW_POINT_ORIENTED;
    bool _modeDirty = false;
};

}  // namespace mosaic
