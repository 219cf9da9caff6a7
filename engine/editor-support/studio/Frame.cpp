/*
 * Implements the key frames that drive one node. Entering a key frame writes its stored value to
 * the node and, when tweening, saves the difference to the next key frame; apply then eases the
 * fraction and applyTween writes start plus fraction times difference. The saved differences are
 * what links the two steps, so a key frame has to be entered before it is applied. Stepped kinds
 * such as visibility, texture and Z order act on entry alone.
 */
#include "engine/editor-support/studio/Frame.h"

#include <cmath>
#include <new>

#include "engine/editor-support/studio/ActionTimeline.h"
#include "engine/editor-support/studio/Timeline.h"
#include "engine/scene/Node.h"
#include "engine/scene/Protocols.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

namespace mosaic {
namespace studio {
namespace timeline {

namespace {

// The frame comes back autoreleased, so a caller that keeps it must retain it. A failed allocation
// gives null instead of throwing, hence the check before autorelease.
template <typename T>
T* makeFrame() {
    T* frame = new (std::nothrow) T();
    if (frame) frame->autorelease();
    return frame;
}

// The channel arithmetic of colour and alpha frames keeps the low eight bits
// of the truncated value: an overshooting easing wraps around. A value past
// int's range (easing parameters come from the file) wraps the same way
// instead of being cast.
uint8_t lowByte(float value) {
    // fmod of an infinity or NaN is NaN, and casting NaN to an integer is undefined, so these
    // values become 0.
    if (!std::isfinite(value)) return 0;
    // Truncation towards zero comes first: 260.7 gives 260 and then 4, while -3.5 gives -3 and,
    // since fmod keeps the sign, needs 256 added to become 253.
    double low = std::fmod(std::trunc(double(value)), 256.0);
    if (low < 0) low += 256.0;
    return static_cast<uint8_t>(low);
}

// The next key frame as this frame's kind. A timeline holds frames of one
// kind; a frame of another kind in it (from a script) tweens to itself.
template <typename T>
T* sameKind(Frame* nextFrame, T* self) {
    // A null next frame fails the cast as well. Falling back to self makes the caller's difference
    // zero, so the value stays put.
    T* next = dynamic_cast<T*>(nextFrame);
    return next ? next : self;
}

}  // namespace

const std::string InnerActionFrame::AnimationAllName = "-- ALL --";

Frame::~Frame() = default;

// With tweening off this returns before touching the node, so differences left from an earlier
// entry are not used. Types LINEAR and 10000 pass the fraction on without easing.
void Frame::apply(float percent) {
    if (!_tween) return;
    if (_tweenType != easing::LINEAR && _tweenType != 10000) percent = easePercent(percent);
    applyTween(percent);
}

// An empty list goes as a null pointer with length 0, because data() of an empty vector need not
// be null.
float Frame::easePercent(float percent) {
    // The list's own length goes with it: a custom curve from a file or a
    // script with fewer than eight values plays linear instead of reading on.
    return easing::tweenTo(percent, _tweenType, _easingParams.empty() ? nullptr : _easingParams.data(),
                           static_cast<int>(_easingParams.size()));
}

// The event travels from the frame through its timeline to the action timeline; a frame not
// attached to both drops it silently.
void Frame::raiseEvent() {
    if (_timeline && _timeline->getActionTimeline()) _timeline->getActionTimeline()->dispatchFrameEvent(this);
}

// Copies from the argument into this frame, so clone calls it on the new frame. _enterWhenPassed
// is not copied; an event clone gets it from its own create.
void Frame::copyCommonProperties(Frame* frame) {
    _frameIndex = frame->_frameIndex;
    _tween = frame->_tween;
    _tweenType = frame->_tweenType;
    _easingParams = frame->_easingParams;
}

// Visible

VisibleFrame* VisibleFrame::create() { return makeFrame<VisibleFrame>(); }

void VisibleFrame::enterKeyFrame(Frame*, int) {
    if (_node) _node->setVisible(_visible);
}

Frame* VisibleFrame::clone() {
    VisibleFrame* frame = create();
    frame->setVisible(_visible);
    frame->copyCommonProperties(this);
    return frame;
}

// Texture

TextureFrame* TextureFrame::create() { return makeFrame<TextureFrame>(); }

// The cast is done once per node. A node that is not a Sprite leaves _sprite null, and entering
// this frame then does nothing.
void TextureFrame::setNode(Node* node) {
    Frame::setNode(node);
    _sprite = dynamic_cast<Sprite*>(node);
}

void TextureFrame::enterKeyFrame(Frame*, int) {
    if (_sprite == nullptr) return;
    // Read before the switch, so that a blend function which the new texture changes can be put
    // back afterwards.
    const BlendFunc blend = _sprite->getBlendFunc();
    // A sprite frame cached under the name wins; without one the name is passed on as a texture of
    // its own.
    if (SpriteFrame* spriteFrame = SpriteFrameCache::getInstance()->getSpriteFrameByName(_textureName))
        _sprite->setSpriteFrame(spriteFrame);
    else
        _sprite->setTexture(_textureName);
    if (_sprite->getBlendFunc() != blend) _sprite->setBlendFunc(blend);
}

Frame* TextureFrame::clone() {
    TextureFrame* frame = create();
    frame->setTextureName(_textureName);
    frame->copyCommonProperties(this);
    return frame;
}

// Rotation

RotationFrame* RotationFrame::create() { return makeFrame<RotationFrame>(); }

void RotationFrame::enterKeyFrame(Frame* nextFrame, int) {
    if (_node == nullptr) return;
    _node->setRotation(_rotation);
    // Plain subtraction with no search for the shorter way: from 350 to 10 the difference is -340,
    // so the node turns back through 180.
    if (_tween) _rotationDelta = sameKind<RotationFrame>(nextFrame, this)->_rotation - _rotation;
}

// Works from the stored start and not from the node's current angle, so repeated calls do not
// accumulate. From 30 to 90 the difference is 60, and a fraction of 0.25 gives 45.
void RotationFrame::applyTween(float percent) {
    if (_node && _rotationDelta != 0) _node->setRotation(_rotation + percent * _rotationDelta);
}

Frame* RotationFrame::clone() {
    RotationFrame* frame = create();
    frame->setRotation(_rotation);
    frame->copyCommonProperties(this);
    return frame;
}

// Skew

SkewFrame* SkewFrame::create() { return makeFrame<SkewFrame>(); }

void SkewFrame::computeDeltas(Frame* nextFrame) {
    if (!_tween) return;
    auto* next = sameKind<SkewFrame>(nextFrame, this);
    _skewXDelta = next->_skewX - _skewX;
    _skewYDelta = next->_skewY - _skewY;
}

void SkewFrame::enterKeyFrame(Frame* nextFrame, int) {
    if (_node == nullptr) return;
    _node->setSkewX(_skewX);
    _node->setSkewY(_skewY);
    computeDeltas(nextFrame);
}

void SkewFrame::applyTween(float percent) {
    // A change on either axis is enough to go on; with none, entry has already written the final
    // value.
    if (_node == nullptr || (_skewXDelta == 0 && _skewYDelta == 0)) return;
    _node->setSkewX(_skewX + percent * _skewXDelta);
    _node->setSkewY(_skewY + percent * _skewYDelta);
}

Frame* SkewFrame::clone() {
    SkewFrame* frame = create();
    frame->setSkewX(_skewX);
    frame->setSkewY(_skewY);
    frame->copyCommonProperties(this);
    return frame;
}

RotationSkewFrame* RotationSkewFrame::create() { return makeFrame<RotationSkewFrame>(); }

void RotationSkewFrame::enterKeyFrame(Frame* nextFrame, int) {
    if (_node == nullptr) return;
    _node->setRotationSkewX(_skewX);
    _node->setRotationSkewY(_skewY);
    computeDeltas(nextFrame);
}

void RotationSkewFrame::applyTween(float percent) {
    if (_node == nullptr || (_skewXDelta == 0 && _skewYDelta == 0)) return;
    _node->setRotationSkewX(_skewX + percent * _skewXDelta);
    _node->setRotationSkewY(_skewY + percent * _skewYDelta);
}

// Has to be overridden: the inherited clone would create a SkewFrame, and the copy would drive the
// plain skew.
Frame* RotationSkewFrame::clone() {
    RotationSkewFrame* frame = create();
    frame->setSkewX(_skewX);
    frame->setSkewY(_skewY);
    frame->copyCommonProperties(this);
    return frame;
}

// Position

PositionFrame* PositionFrame::create() { return makeFrame<PositionFrame>(); }

void PositionFrame::enterKeyFrame(Frame* nextFrame, int) {
    if (_node == nullptr) return;
    _node->setPosition(_position);
    if (_tween) {
        auto* next = sameKind<PositionFrame>(nextFrame, this);
        _betweenX = next->_position.x - _position.x;
        _betweenY = next->_position.y - _position.y;
    }
}

// Both axes share one fraction, so the node moves on a straight line: from (0, 10) to (100, 50) a
// fraction of 0.5 gives (50, 30).
void PositionFrame::applyTween(float percent) {
    if (_node == nullptr || (_betweenX == 0 && _betweenY == 0)) return;
    _node->setPosition(Vec2(_position.x + percent * _betweenX, _position.y + percent * _betweenY));
}

Frame* PositionFrame::clone() {
    PositionFrame* frame = create();
    frame->setPosition(_position);
    frame->copyCommonProperties(this);
    return frame;
}

// Scale

ScaleFrame* ScaleFrame::create() { return makeFrame<ScaleFrame>(); }

void ScaleFrame::enterKeyFrame(Frame* nextFrame, int) {
    if (_node == nullptr) return;
    _node->setScaleX(_scaleX);
    _node->setScaleY(_scaleY);
    if (_tween) {
        // The difference is added, so the scale grows by equal steps and not by equal ratios: 1 to
        // 3 passes 2 at a fraction of 0.5.
        auto* next = sameKind<ScaleFrame>(nextFrame, this);
        _betweenScaleX = next->_scaleX - _scaleX;
        _betweenScaleY = next->_scaleY - _scaleY;
    }
}

void ScaleFrame::applyTween(float percent) {
    if (_node == nullptr || (_betweenScaleX == 0 && _betweenScaleY == 0)) return;
    _node->setScaleX(_scaleX + percent * _betweenScaleX);
    _node->setScaleY(_scaleY + percent * _betweenScaleY);
}

Frame* ScaleFrame::clone() {
    ScaleFrame* frame = create();
    frame->setScaleX(_scaleX);
    frame->setScaleY(_scaleY);
    frame->copyCommonProperties(this);
    return frame;
}

// Anchor point

AnchorPointFrame* AnchorPointFrame::create() { return makeFrame<AnchorPointFrame>(); }

void AnchorPointFrame::enterKeyFrame(Frame* nextFrame, int) {
    if (_node == nullptr) return;
    if (_tween) _betweenAnchorPoint = sameKind<AnchorPointFrame>(nextFrame, this)->_anchorPoint - _anchorPoint;
    _node->setAnchorPoint(_anchorPoint);
}

void AnchorPointFrame::applyTween(float percent) {
    if (_node == nullptr || (_betweenAnchorPoint.x == 0 && _betweenAnchorPoint.y == 0)) return;
    _node->setAnchorPoint(_betweenAnchorPoint * percent + _anchorPoint);
}

Frame* AnchorPointFrame::clone() {
    AnchorPointFrame* frame = create();
    frame->setAnchorPoint(_anchorPoint);
    frame->copyCommonProperties(this);
    return frame;
}

// Inner action

InnerActionFrame* InnerActionFrame::create() { return makeFrame<InnerActionFrame>(); }

void InnerActionFrame::setStartFrameIndex(int frameIndex) {
    if (!_enterWithName) _startFrameIndex = frameIndex;
}

void InnerActionFrame::setEndFrameIndex(int frameIndex) {
    if (!_enterWithName) _endFrameIndex = frameIndex;
}

void InnerActionFrame::setAnimationName(const std::string& animationName) {
    if (_enterWithName) _animationName = animationName;
}

void InnerActionFrame::enterKeyFrame(Frame*, int) {
    if (_node == nullptr) return;
    // The inner timeline is looked up at each entry under the node's own tag. With no such action
    // running, or one of another type, the key frame has no effect.
    auto* inner = dynamic_cast<ActionTimeline*>(_node->getActionByTag(_node->getTag()));
    if (inner == nullptr) return;
    if (_innerActionType == HOLD_FRAME) {
        inner->gotoFrameAndPause(_singleFrameIndex);
        return;
    }
    int start = _startFrameIndex;
    int end = _endFrameIndex;
    if (_enterWithName) {
        if (_animationName == AnimationAllName) {
            start = 0;
            end = inner->getDuration();
        } else if (inner->IsAnimationInfoExists(_animationName)) {
            const AnimationInfo info = inner->getAnimationInfo(_animationName);
            start = info.startIndex;
            end = info.endIndex;
        }
    }
    // The nested run must not outlast what is left of the outer animation.
    if (_timeline && _timeline->getActionTimeline()) {
        const int duration = _timeline->getActionTimeline()->getDuration();
        // _frameIndex is unsigned; left so, the sum below would be unsigned and the test for less
        // than 0 could not succeed.
        const int frameIndex = static_cast<int>(_frameIndex);
        // True when end - start exceeds duration - frameIndex. With an outer duration of 50, this
        // key frame at 20 and a range of 10 to 60, the 50 frames asked for exceed the 30 left, so
        // end becomes 10 + 50 - 20 = 40.
        if (start + duration - end - frameIndex < 0) end = start + duration - frameIndex;
    }
    if (_innerActionType == PLAY_LOOPED)
        inner->gotoFrameAndPlay(start, end, true);
    else if (_innerActionType == PLAY_ONCE)
        inner->gotoFrameAndPlay(start, end, false);
}

Frame* InnerActionFrame::clone() {
    InnerActionFrame* frame = create();
    frame->setInnerActionType(_innerActionType);
    frame->setSingleFrameIndex(_singleFrameIndex);
    // The mode is set before the data because the setters drop values that do not fit it. A new
    // frame starts in index mode, so the other branch needs no switch.
    if (_enterWithName) {
        frame->setEnterWithName(true);
        frame->setAnimationName(_animationName);
    } else {
        frame->setStartFrameIndex(_startFrameIndex);
        frame->setEndFrameIndex(_endFrameIndex);
    }
    frame->copyCommonProperties(this);
    return frame;
}

// Colour

ColorFrame* ColorFrame::create() { return makeFrame<ColorFrame>(); }

void ColorFrame::enterKeyFrame(Frame* nextFrame, int) {
    if (_node == nullptr) return;
    _node->setColor(_color);
    if (_tween) {
        const Color3B next = sameKind<ColorFrame>(nextFrame, this)->_color;
        // The bytes are promoted to int before the subtraction, so a falling channel keeps its
        // sign: 200 to 10 gives -190.
        _betweenRed = next.r - _color.r;
        _betweenGreen = next.g - _color.g;
        _betweenBlue = next.b - _color.b;
    }
}

void ColorFrame::applyTween(float percent) {
    if (_node == nullptr || (_betweenRed == 0 && _betweenGreen == 0 && _betweenBlue == 0)) return;
    Color3B color;
    color.r = lowByte(_color.r + _betweenRed * percent);
    color.g = lowByte(_color.g + _betweenGreen * percent);
    color.b = lowByte(_color.b + _betweenBlue * percent);
    _node->setColor(color);
}

Frame* ColorFrame::clone() {
    ColorFrame* frame = create();
    frame->setColor(_color);
    frame->copyCommonProperties(this);
    return frame;
}

// Alpha

AlphaFrame* AlphaFrame::create() { return makeFrame<AlphaFrame>(); }

void AlphaFrame::enterKeyFrame(Frame* nextFrame, int) {
    if (_node == nullptr) return;
    _node->setOpacity(_alpha);
    if (_tween) _betweenAlpha = sameKind<AlphaFrame>(nextFrame, this)->_alpha - _alpha;
}

// Writes even when the difference is zero, so an opacity set elsewhere between two calls is
// replaced. Overshoot wraps: from 200 to 255 a fraction of 1.1 gives 260.5, which becomes 4.
void AlphaFrame::applyTween(float percent) {
    if (_node == nullptr) return;
    _node->setOpacity(lowByte(_alpha + _betweenAlpha * percent));
}

Frame* AlphaFrame::clone() {
    AlphaFrame* frame = create();
    frame->setAlpha(_alpha);
    frame->copyCommonProperties(this);
    return frame;
}

// Event

EventFrame* EventFrame::create() {
    EventFrame* frame = makeFrame<EventFrame>();
    if (frame) frame->init();
    return frame;
}

void EventFrame::init() { _enterWhenPassed = true; }

void EventFrame::setNode(Node* node) {
    Frame::setNode(node);
    // Resolved only here, so setTimeline has to come before setNode; a timeline set later does not
    // reach _action.
    _action = _timeline ? _timeline->getActionTimeline() : nullptr;
}

void EventFrame::enterKeyFrame(Frame*, int currentFrameIndex) {
    if (_action == nullptr) return;
    const int frameIndex = static_cast<int>(_frameIndex);
    // Both bounds are inclusive. With the event at 30 and the playhead at 33, a played range of 0
    // to 60 raises it, while a range of 40 to 60 does not.
    if (frameIndex < _action->getStartFrame() || frameIndex > _action->getEndFrame()) return;
    if (currentFrameIndex >= frameIndex) raiseEvent();
}

Frame* EventFrame::clone() {
    EventFrame* frame = create();
    frame->setEvent(_event);
    frame->copyCommonProperties(this);
    return frame;
}

// Z order

ZOrderFrame* ZOrderFrame::create() { return makeFrame<ZOrderFrame>(); }

void ZOrderFrame::enterKeyFrame(Frame*, int) {
    if (_node) _node->setLocalZOrder(_zorder);
}

Frame* ZOrderFrame::clone() {
    ZOrderFrame* frame = create();
    frame->setZOrder(_zorder);
    frame->copyCommonProperties(this);
    return frame;
}

// Blend function

BlendFuncFrame* BlendFuncFrame::create() { return makeFrame<BlendFuncFrame>(); }

void BlendFuncFrame::enterKeyFrame(Frame*, int) {
    // A null node fails the cast too, so it needs no check of its own.
    if (auto* blending = dynamic_cast<BlendProtocol*>(_node)) blending->setBlendFunc(_blendFunc);
}

Frame* BlendFuncFrame::clone() {
    BlendFuncFrame* frame = create();
    frame->setBlendFunc(_blendFunc);
    frame->copyCommonProperties(this);
    return frame;
}

}  // namespace timeline
}  // namespace studio
}  // namespace mosaic
