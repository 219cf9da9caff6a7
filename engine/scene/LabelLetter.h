#pragma once

#include "engine/scene/Sprite.h"

namespace mosaic {

// The sprite that Label::getLetter hands out for one character. It shares
// its character's quad slot in the label's page batch: moving, scaling,
// colouring or hiding the letter changes what the label draws. The node
// itself is never drawn.
class LabelLetter : public Sprite {
public:
    static LabelLetter* create();
    static LabelLetter* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);

    // Hides or shows the letter's quad (fully transparent when hidden); the
    // letter keeps its place.
    void setVisible(bool visible) override;
    bool isLetterVisible() const { return _letterVisible; }
    void updateTransform() override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override {}

protected:
    LabelLetter() = default;
    void updateColor() override;
    // Its quad is the label's letter, charged with the label.
    size_t contentBytes() const override { return 0; }

    bool _letterVisible = true;
};

}  // namespace mosaic
