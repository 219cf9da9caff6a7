#pragma once

#include "engine/scene/Sprite.h"
#include "engine/ui/Scale9Sprite.h"

namespace mosaic {
namespace ui {

// The copySpecialProperties step of the image widgets: when `model` shows a
// sprite, `renderer` takes over its sprite frame and `reapply(frame)` puts the
// widget's texture state back in line (the frame may be null).
template <typename Reapply>
void copyScale9SpriteFrame(const Scale9Sprite* model, Scale9Sprite* renderer, Reapply&& reapply) {
    Sprite* sprite = model->getSprite();
    if (!sprite) return;
    SpriteFrame* frame = sprite->getSpriteFrame();
    renderer->initWithSpriteFrame(frame);
    reapply(frame);
}

}  // namespace ui
}  // namespace mosaic
