/*
 * Holds the data of a frame animation: entries that retain a sprite frame and carry delay units,
 * and a list of them with a running total of those units. getDuration multiplies that total by the
 * delay per unit instead of walking the list, so code that appends a frame must also raise the
 * total. Images take the path from file to texture to sprite frame and end in addSpriteFrame. The
 * static creators and the clones return autoreleased objects, which a caller must retain to keep.
 */
#include "engine/actions/Animation.h"

#include <new>

#include "engine/foundation/Director.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/SpriteFrame.h"

namespace mosaic {

// AnimationFrame

AnimationFrame* AnimationFrame::create(SpriteFrame* spriteFrame, float delayUnits, const ValueMap& userInfo) {
    return initAutoreleased(new (std::nothrow) AnimationFrame(),
                            [&](AnimationFrame& frame) { return frame.initWithSpriteFrame(spriteFrame, delayUnits, userInfo); });
}

AnimationFrame::~AnimationFrame() { safeRelease(_spriteFrame); }

bool AnimationFrame::initWithSpriteFrame(SpriteFrame* spriteFrame, float delayUnits, const ValueMap& userInfo) {
    setSpriteFrame(spriteFrame);
    _delayUnits = delayUnits;
    _userInfo = userInfo;
    return true;
}

void AnimationFrame::setSpriteFrame(SpriteFrame* frame) { setRetained(_spriteFrame, frame); }

AnimationFrame* AnimationFrame::clone() const {
    // The copy gets its own sprite frame, so later changes to one do not show in the other; an
    // entry without a sprite frame is copied as such.
    auto* frame = new (std::nothrow) AnimationFrame();
    if (!frame) return nullptr;
    frame->initWithSpriteFrame(_spriteFrame ? _spriteFrame->clone() : nullptr, _delayUnits, _userInfo);
    frame->autorelease();
    return frame;
}

// Animation

Animation* Animation::create() {
    return initAutoreleased(new (std::nothrow) Animation(), [&](Animation& animation) { return animation.init(); });
}

Animation* Animation::createWithSpriteFrames(const Vector<SpriteFrame*>& frames, float delay, unsigned int loops) {
    return initAutoreleased(new (std::nothrow) Animation(),
                            [&](Animation& animation) { return animation.initWithSpriteFrames(frames, delay, loops); });
}

Animation* Animation::create(const Vector<AnimationFrame*>& frames, float delayPerUnit, unsigned int loops) {
    return initAutoreleased(new (std::nothrow) Animation(),
                            [&](Animation& animation) { return animation.initWithAnimationFrames(frames, delayPerUnit, loops); });
}

Animation::~Animation() = default;

bool Animation::init() {
    // An animation made this way has no length until setDelayPerUnit is called, however many
    // frames are added, since the duration is the units times 0.
    _loops = 1;
    _delayPerUnit = 0.0f;
    return true;
}

bool Animation::initWithSpriteFrames(const Vector<SpriteFrame*>& frames, float delay, unsigned int loops) {
    _delayPerUnit = delay;
    _loops = loops;
    for (SpriteFrame* spriteFrame : frames) {
        // Each sprite frame counts as one unit, which makes the delay the seconds per frame: 4
        // frames with a delay of 0.25 last 1 second per loop.
        AnimationFrame* frame = AnimationFrame::create(spriteFrame, 1.0f, ValueMap());
        if (!frame) continue;
        _frames.pushBack(frame);
        _totalDelayUnits += 1.0f;
    }
    return true;
}

bool Animation::initWithAnimationFrames(const Vector<AnimationFrame*>& frames, float delayPerUnit,
                                        unsigned int loops) {
    _delayPerUnit = delayPerUnit;
    _loops = loops;
    setFrames(frames);
    // setFrames does not touch the total, so the units are summed here, starting from the 0 of a
    // new object. Units of 1, 2.5 and 0.5 add up to 4.
    for (AnimationFrame* frame : _frames) _totalDelayUnits += frame->getDelayUnits();
    return true;
}

void Animation::addSpriteFrame(SpriteFrame* spriteFrame) {
    AnimationFrame* frame = AnimationFrame::create(spriteFrame, 1.0f, ValueMap());
    if (!frame) return;
    _frames.pushBack(frame);
    _totalDelayUnits += 1.0f;
}

void Animation::addSpriteFrameWithFile(const std::string& filename) {
    TextureCache* cache = Director::getInstance()->getTextureCache();
    Texture2D* texture = cache ? cache->addImage(filename) : nullptr;
    if (!texture) return;
    Rect rect;
    // Only the size is filled in, from the texture's content size; the origin keeps the default of
    // Rect.
    rect.size = texture->getContentSize();
    addSpriteFrameWithTexture(texture, rect);
}

void Animation::addSpriteFrameWithTexture(Texture2D* texture, const Rect& rect) {
    // A frame that could not be made is not added as an empty entry.
    if (SpriteFrame* frame = SpriteFrame::createWithTexture(texture, rect)) addSpriteFrame(frame);
}

Animation* Animation::clone() const {
    auto* animation = new (std::nothrow) Animation();
    if (!animation) return nullptr;
    // Copying the list copies pointers, so setDelayUnits on a shared frame reaches both
    // animations. The clone sums its total afresh from the present units of the frames.
    animation->initWithAnimationFrames(_frames, _delayPerUnit, _loops);
    animation->setRestoreOriginalFrame(_restoreOriginalFrame);
    animation->autorelease();
    return animation;
}

}  // namespace mosaic
