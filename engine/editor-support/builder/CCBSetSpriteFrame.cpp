#include "engine/editor-support/builder/CCBSetSpriteFrame.h"

#include <new>

#include "engine/foundation/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"

namespace mosaic {
namespace builder {

void setDisplayFrame(Node* node, SpriteFrame* spriteFrame) {
    auto* sprite = dynamic_cast<Sprite*>(node);
    if (!sprite) {
        log("CCBReader: \"displayFrame\" set on a node that is not a sprite; ignored");
        return;
    }
    if (!spriteFrame) {
        log("CCBReader: \"displayFrame\" without a sprite frame; ignored");
        return;
    }
    sprite->setSpriteFrame(spriteFrame);
}

CCBSetSpriteFrame* CCBSetSpriteFrame::create(SpriteFrame* spriteFrame) {
    return initAutoreleased(new (std::nothrow) CCBSetSpriteFrame(),
                            [&](CCBSetSpriteFrame& action) { return action.initWithSpriteFrame(spriteFrame); });
}

CCBSetSpriteFrame::~CCBSetSpriteFrame() { safeRelease(_spriteFrame); }

bool CCBSetSpriteFrame::initWithSpriteFrame(SpriteFrame* spriteFrame) {
    setRetained(_spriteFrame, spriteFrame);
    return true;
}

CCBSetSpriteFrame* CCBSetSpriteFrame::clone() const { return create(_spriteFrame); }

CCBSetSpriteFrame* CCBSetSpriteFrame::reverse() const { return clone(); }

void CCBSetSpriteFrame::update(float time) {
    (void)time;
    setDisplayFrame(_target, _spriteFrame);
}

}  // namespace builder
}  // namespace mosaic
