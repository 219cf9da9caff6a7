/*
 * Declares the key frame kinds that a studio timeline plays on a node. Frame holds what the kinds
 * share: index, tween settings and the links to timeline and node. A derived kind adds its value
 * and overrides enterKeyFrame and clone; one that tweens also keeps the difference to the next key
 * frame and overrides applyTween. Changing a value after entry does not refresh that difference,
 * which takes another enterKeyFrame.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/actions/TweenFunction.h"
#include "engine/foundation/Ref.h"
#include "engine/foundation/Types.h"
#include "engine/foundation/Vec2.h"

namespace mosaic {

class Node;
class Sprite;

namespace studio {
namespace timeline {

class ActionTimeline;
class Timeline;

// One key frame of a studio timeline: entered when the playhead reaches it
// (it sets its value and, when tweening, the difference to the next key
// frame), then applied with the eased fraction of the interval passed.
class Frame : public Ref {
public:
    ~Frame() override;

    virtual void setFrameIndex(unsigned int frameIndex) { _frameIndex = frameIndex; }
    virtual unsigned int getFrameIndex() const { return _frameIndex; }
    virtual void setTimeline(Timeline* timeline) { _timeline = timeline; }
    virtual Timeline* getTimeline() const { return _timeline; }
    virtual void setNode(Node* node) { _node = node; }
    virtual Node* getNode() const { return _node; }
    virtual void setTween(bool tween) { _tween = tween; }
    virtual bool isTween() const { return _tween; }
    virtual void setTweenType(easing::TweenType type) { _tweenType = type; }
    virtual easing::TweenType getTweenType() const { return _tweenType; }
    // Eight values (four x, y control points) make the custom curve; any
    // other count leaves it linear.
    virtual void setEasingParams(const std::vector<float>& params) { _easingParams = params; }
    virtual const std::vector<float>& getEasingParams() const { return _easingParams; }
    virtual bool isEnterWhenPassed() const { return _enterWhenPassed; }

    // `nextFrame` is the following key frame, or this one before the first
    // or past the last; `currentFrameIndex` is the playhead's frame.
    virtual void enterKeyFrame(Frame* nextFrame, int currentFrameIndex) = 0;
    // Needs an earlier enterKeyFrame, which sets the differences it multiplies. `percent` is a
    // fraction and not a percentage: 0 is this key frame and 1 the next.
    virtual void apply(float percent);
    // The copy is autoreleased and unattached: value and tween settings are taken over, while node
    // and timeline are null and the differences zero.
    virtual Frame* clone() = 0;

protected:
    Frame() = default;

    // Empty by default, so kinds that only switch a value on entry ignore apply.
    virtual void applyTween(float percent) {}
    virtual float easePercent(float percent);
    virtual void raiseEvent();
    virtual void copyCommonProperties(Frame* frame);

    // Unsigned, so code that compares it with an int playhead casts it first.
    unsigned int _frameIndex = 0;
    // On by default; a key frame that should hold its value until the next one has to turn it off.
    bool _tween = true;
    // Set to true by EventFrame::init; the other kinds here keep false.
    bool _enterWhenPassed = false;
    easing::TweenType _tweenType = easing::LINEAR;
    std::vector<float> _easingParams;
    // Neither this pointer nor _node is retained here, so both must outlive their use by the frame
    // or be reset through the setters.
    Timeline* _timeline = nullptr;
    Node* _node = nullptr;
};

// Switches the node on entry; the tween settings have no effect on it, as there is no value in
// between.
class VisibleFrame : public Frame {
public:
    static VisibleFrame* create();
    void enterKeyFrame(Frame* nextFrame, int currentFrameIndex) override;
    Frame* clone() override;
    void setVisible(bool visible) { _visible = visible; }
    bool isVisible() const { return _visible; }

protected:
    bool _visible = true;
};

class TextureFrame : public Frame {
public:
    static TextureFrame* create();
    void setNode(Node* node) override;
    void enterKeyFrame(Frame* nextFrame, int currentFrameIndex) override;
    Frame* clone() override;
    void setTextureName(const std::string& textureName) { _textureName = textureName; }
    const std::string& getTextureName() const { return _textureName; }

protected:
    // The node as already cast by setNode, so it changes together with _node; null when the node
    // is not a Sprite.
    Sprite* _sprite = nullptr;
    std::string _textureName;
};

class RotationFrame : public Frame {
public:
    static RotationFrame* create();
    void enterKeyFrame(Frame* nextFrame, int currentFrameIndex) override;
    Frame* clone() override;
    void setRotation(float rotation) { _rotation = rotation; }
    float getRotation() const { return _rotation; }

protected:
    void applyTween(float percent) override;

    float _rotation = 0.0f;
    // Zero until the first tweening entry, so applying a frame that was not entered leaves the
    // node alone.
    float _rotationDelta = 0.0f;
};

class SkewFrame : public Frame {
public:
    static SkewFrame* create();
    void enterKeyFrame(Frame* nextFrame, int currentFrameIndex) override;
    Frame* clone() override;
    void setSkewX(float skewX) { _skewX = skewX; }
    float getSkewX() const { return _skewX; }
    void setSkewY(float skewY) { _skewY = skewY; }
    float getSkewY() const { return _skewY; }

protected:
    void applyTween(float percent) override;
    void computeDeltas(Frame* nextFrame);

    float _skewX = 0.0f;
    float _skewY = 0.0f;
    float _skewXDelta = 0.0f;
    float _skewYDelta = 0.0f;
};

// Reuses the values, setters and differences of SkewFrame but writes them to the node's rotation
// skew. Since it is a SkewFrame by type, a SkewFrame followed by one of these tweens towards its
// values.
class RotationSkewFrame : public SkewFrame {
public:
    static RotationSkewFrame* create();
    void enterKeyFrame(Frame* nextFrame, int currentFrameIndex) override;
    Frame* clone() override;

protected:
    void applyTween(float percent) override;
};

class PositionFrame : public Frame {
public:
    static PositionFrame* create();
    void enterKeyFrame(Frame* nextFrame, int currentFrameIndex) override;
    Frame* clone() override;
    void setPosition(const Vec2& position) { _position = position; }
    const Vec2& getPosition() const { return _position; }
    void setX(float x) { _position.x = x; }
    float getX() const { return _position.x; }
    void setY(float y) { _position.y = y; }
    float getY() const { return _position.y; }

protected:
    void applyTween(float percent) override;

    Vec2 _position;
    float _betweenX = 0.0f;
    float _betweenY = 0.0f;
};

class ScaleFrame : public Frame {
public:
    static ScaleFrame* create();
    void enterKeyFrame(Frame* nextFrame, int currentFrameIndex) override;
    Frame* clone() override;
    // Sets both axes to one value; they are still stored and tweened separately, so there is no
    // single getter.
    void setScale(float scale) {
        _scaleX = scale;
        _scaleY = scale;
    }
    void setScaleX(float scaleX) { _scaleX = scaleX; }
    float getScaleX() const { return _scaleX; }
    void setScaleY(float scaleY) { _scaleY = scaleY; }
    float getScaleY() const { return _scaleY; }

protected:
    void applyTween(float percent) override;

    float _scaleX = 1.0f;
    float _scaleY = 1.0f;
    float _betweenScaleX = 0.0f;
    float _betweenScaleY = 0.0f;
};

class AnchorPointFrame : public Frame {
public:
    static AnchorPointFrame* create();
    void enterKeyFrame(Frame* nextFrame, int currentFrameIndex) override;
    Frame* clone() override;
    void setAnchorPoint(const Vec2& point) { _anchorPoint = point; }
    const Vec2& getAnchorPoint() const { return _anchorPoint; }

protected:
    void applyTween(float percent) override;

    Vec2 _betweenAnchorPoint;
    // A key frame without an anchor point of its own moves the node's anchor to this default on
    // entry.
    Vec2 _anchorPoint{0.5f, 0.5f};
};

// The two play modes run from the start index to the end index; HOLD_FRAME pauses on the single
// frame index and ignores that range.
enum InnerActionType {
    PLAY_LOOPED = 0,
    PLAY_ONCE = 1,
    HOLD_FRAME = 2,
};

// Plays a nested studio animation of its node: the node's running action
// timeline whose tag is the node's tag.
class InnerActionFrame : public Frame {
public:
    static const std::string AnimationAllName;

    static InnerActionFrame* create();
    void enterKeyFrame(Frame* nextFrame, int currentFrameIndex) override;
    Frame* clone() override;

    void setInnerActionType(InnerActionType type) { _innerActionType = type; }
    InnerActionType getInnerActionType() const { return _innerActionType; }
    // Decides which of the setters below take effect, so call it first. Switching later keeps what
    // was stored, and the stored range still serves when the inner timeline does not know the
    // name.
    void setEnterWithName(bool isEnterWithName) { _enterWithName = isEnterWithName; }
    // Stored only while the frame is not entered by name.
    void setStartFrameIndex(int frameIndex);
    int getStartFrameIndex() const { return _startFrameIndex; }
    void setEndFrameIndex(int frameIndex);
    int getEndFrameIndex() const { return _endFrameIndex; }
    // Stored only while the frame is entered by name.
    void setAnimationName(const std::string& animationName);
    void setSingleFrameIndex(int frameIndex) { _singleFrameIndex = frameIndex; }
    int getSingleFrameIndex() const { return _singleFrameIndex; }

protected:
    // Together with the other defaults this pauses the inner animation on frame 0.
    InnerActionType _innerActionType = HOLD_FRAME;
    int _startFrameIndex = 0;
    int _endFrameIndex = 0;
    int _singleFrameIndex = 0;
    std::string _animationName;
    bool _enterWithName = false;
};

class ColorFrame : public Frame {
public:
    static ColorFrame* create();
    void enterKeyFrame(Frame* nextFrame, int currentFrameIndex) override;
    Frame* clone() override;
    void setColor(const Color3B& color) { _color = color; }
    Color3B getColor() const { return _color; }

protected:
    void applyTween(float percent) override;

    Color3B _color{255, 255, 255};
    // Ints, because the difference between two bytes runs from -255 to 255.
    int _betweenRed = 0;
    int _betweenGreen = 0;
    int _betweenBlue = 0;
};

class AlphaFrame : public Frame {
public:
    static AlphaFrame* create();
    void enterKeyFrame(Frame* nextFrame, int currentFrameIndex) override;
    Frame* clone() override;
    void setAlpha(uint8_t alpha) { _alpha = alpha; }
    uint8_t getAlpha() const { return _alpha; }

protected:
    void applyTween(float percent) override;

    uint8_t _alpha = 255;
    int _betweenAlpha = 0;
};

// Raises its event when entered with the playhead at or past its index, so a skipped frame can
// still report. The frame itself is dispatched, and the name is read from it with getEvent.
class EventFrame : public Frame {
public:
    static EventFrame* create();
    void init();
    void setNode(Node* node) override;
    void enterKeyFrame(Frame* nextFrame, int currentFrameIndex) override;
    Frame* clone() override;
    void setEvent(const std::string& event) { _event = event; }
    const std::string& getEvent() const { return _event; }

protected:
    std::string _event;
    // Looked up in setNode and not retained; while it is null the event stays silent.
    ActionTimeline* _action = nullptr;
};

// The order is a whole number that jumps on entry and is not tweened.
class ZOrderFrame : public Frame {
public:
    static ZOrderFrame* create();
    void enterKeyFrame(Frame* nextFrame, int currentFrameIndex) override;
    Frame* clone() override;
    void setZOrder(int zorder) { _zorder = zorder; }
    int getZOrder() const { return _zorder; }

protected:
    int _zorder = 0;
};

// Works on nodes that implement BlendProtocol and does nothing on others; the new blend is set at
// once, without a tween.
class BlendFuncFrame : public Frame {
public:
    static BlendFuncFrame* create();
    void enterKeyFrame(Frame* nextFrame, int currentFrameIndex) override;
    Frame* clone() override;
    void setBlendFunc(const BlendFunc& blendFunc) { _blendFunc = blendFunc; }
    BlendFunc getBlendFunc() const { return _blendFunc; }

protected:
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
};

}  // namespace timeline
}  // namespace studio
}  // namespace mosaic
