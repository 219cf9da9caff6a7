#pragma once

#include "engine/actions/ActionInstant.h"

namespace mosaic {

class SpriteFrame;

namespace builder {

// Shows a sprite frame on a sprite. A null frame or a target that is not a
// sprite changes nothing (one log line).
class CCBSetSpriteFrame : public ActionInstant {
public:
    static CCBSetSpriteFrame* create(SpriteFrame* spriteFrame);
    ~CCBSetSpriteFrame() override;

    bool initWithSpriteFrame(SpriteFrame* spriteFrame);

    CCBSetSpriteFrame* clone() const override;
    CCBSetSpriteFrame* reverse() const override;
    void update(float time) override;

protected:
    CCBSetSpriteFrame() = default;

    SpriteFrame* _spriteFrame = nullptr;
};

// Sets a sprite's frame for a "displayFrame" change, refusing what cannot be
// shown; shared with the animation manager's direct sets.
void setDisplayFrame(Node* node, SpriteFrame* spriteFrame);

}  // namespace builder
}  // namespace mosaic
