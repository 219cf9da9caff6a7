/*
 * Exposes timeline frames to scripts: an abstract Frame with the shared calls, and one class for
 * each kind of value a frame can carry. Each kind goes through studioFrameKind, which sets the
 * parent class, the default constructor and the static create, and then adds its own getters and
 * setters to the binder that comes back. Calls such as setFrameIndex or setTween are registered
 * once on Frame and reach the kinds through the parent link. RotationSkewFrame sits one level
 * deeper, under SkewFrame.
 */
#include "engine/editor-support/studio/Frame.h"
#include "engine/editor-support/studio/Timeline.h"
#include "engine/scene/Node.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_studio_auto.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"

namespace mosaic {

using namespace studio::timeline;

namespace {

// What every concrete frame kind shares: a "Frame" (or other frame) parent,
// `new` with the default constructor, and a static create().
template <class Parent, class F>
ClassBinder<F>& studioFrameKind(ClassBinder<F>& binder) {
    // Parent comes first in the template list so that callers name it alone and F is deduced from
    // the binder. The word `template` is required because the binder's type depends on F; without
    // it the `<` would parse as less-than. Taking &F::create means that F needs a single create,
    // as an overloaded one could not be deduced. The binder is returned by reference so that the
    // caller's chain continues on the same object.
    return binder.template parent<Parent>().constructor().staticMethod("create", &F::create);
}

}  // namespace

// A call that every kind should answer belongs here, not in the separate kinds. Both clone and
// apply are listed on this class alone, so scripts call them the same way on any frame.
void js_mosaic_studio_Frame_register(BindingContext& ctx) {
    // Abstract: only the kinds make frames.
    ctx.cls<Frame>("ccs", "Frame")
        .noConstructor()
        .method("clone", &Frame::clone)
        .method("setTweenType", &Frame::setTweenType)
        .method("setNode", &Frame::setNode)
        .method("setTimeline", &Frame::setTimeline)
        .method("isEnterWhenPassed", &Frame::isEnterWhenPassed)
        .method("getTweenType", &Frame::getTweenType)
        .method("getFrameIndex", &Frame::getFrameIndex)
        .method("apply", &Frame::apply)
        .method("isTween", &Frame::isTween)
        .method("setFrameIndex", &Frame::setFrameIndex)
        .method("setTween", &Frame::setTween)
        .method("getTimeline", &Frame::getTimeline)
        .method("getNode", &Frame::getNode);
}

void js_mosaic_studio_VisibleFrame_register(BindingContext& ctx) {
    // The binder needs a name, here and in the kinds below, because studioFrameKind takes a
    // non-const reference, which cannot bind to a temporary.
    auto binder = ctx.cls<VisibleFrame>("ccs", "VisibleFrame");
    studioFrameKind<Frame>(binder)
        .method("isVisible", &VisibleFrame::isVisible)
        .method("setVisible", &VisibleFrame::setVisible);
}

void js_mosaic_studio_TextureFrame_register(BindingContext& ctx) {
    // The texture is given and read back by name; no texture object crosses to script here.
    auto binder = ctx.cls<TextureFrame>("ccs", "TextureFrame");
    studioFrameKind<Frame>(binder)
        .method("getTextureName", &TextureFrame::getTextureName)
        .method("setTextureName", &TextureFrame::setTextureName);
}

void js_mosaic_studio_RotationFrame_register(BindingContext& ctx) {
    auto binder = ctx.cls<RotationFrame>("ccs", "RotationFrame");
    studioFrameKind<Frame>(binder)
        .method("setRotation", &RotationFrame::setRotation)
        .method("getRotation", &RotationFrame::getRotation);
}

void js_mosaic_studio_SkewFrame_register(BindingContext& ctx) {
    // Also the parent of RotationSkewFrame, so a method added or removed here changes that class
    // too.
    auto binder = ctx.cls<SkewFrame>("ccs", "SkewFrame");
    studioFrameKind<Frame>(binder)
        .method("getSkewY", &SkewFrame::getSkewY)
        .method("setSkewX", &SkewFrame::setSkewX)
        .method("setSkewY", &SkewFrame::setSkewY)
        .method("getSkewX", &SkewFrame::getSkewX);
}

void js_mosaic_studio_RotationSkewFrame_register(BindingContext& ctx) {
    // Its methods are those of "SkewFrame" and "Frame".
    auto binder = ctx.cls<RotationSkewFrame>("ccs", "RotationSkewFrame");
    // SkewFrame as the parent, not Frame, is what gives this class the skew getters and setters;
    // with Frame it would have to list them itself.
    studioFrameKind<SkewFrame>(binder);
}

void js_mosaic_studio_PositionFrame_register(BindingContext& ctx) {
    // The position can be handled whole or by single coordinate, with a getter and a setter for
    // each way.
    auto binder = ctx.cls<PositionFrame>("ccs", "PositionFrame");
    studioFrameKind<Frame>(binder)
        .method("getX", &PositionFrame::getX)
        .method("getY", &PositionFrame::getY)
        .method("setPosition", &PositionFrame::setPosition)
        .method("setX", &PositionFrame::setX)
        .method("setY", &PositionFrame::setY)
        .method("getPosition", &PositionFrame::getPosition);
}

void js_mosaic_studio_ScaleFrame_register(BindingContext& ctx) {
    // There is no getScale beside setScale: a script reads the result back through getScaleX and
    // getScaleY.
    auto binder = ctx.cls<ScaleFrame>("ccs", "ScaleFrame");
    studioFrameKind<Frame>(binder)
        .method("setScaleY", &ScaleFrame::setScaleY)
        .method("setScaleX", &ScaleFrame::setScaleX)
        .method("getScaleY", &ScaleFrame::getScaleY)
        .method("getScaleX", &ScaleFrame::getScaleX)
        .method("setScale", &ScaleFrame::setScale);
}

void js_mosaic_studio_AnchorPointFrame_register(BindingContext& ctx) {
    auto binder = ctx.cls<AnchorPointFrame>("ccs", "AnchorPointFrame");
    studioFrameKind<Frame>(binder)
        .method("setAnchorPoint", &AnchorPointFrame::setAnchorPoint)
        .method("getAnchorPoint", &AnchorPointFrame::getAnchorPoint);
}

void js_mosaic_studio_InnerActionFrame_register(BindingContext& ctx) {
    // The animation name and the enter-with-name switch have setters but no getters here, so a
    // script that needs them later has to remember what it set. The start, end and single frame
    // indexes and the action type can be read back.
    auto binder = ctx.cls<InnerActionFrame>("ccs", "InnerActionFrame");
    studioFrameKind<Frame>(binder)
        .method("getEndFrameIndex", &InnerActionFrame::getEndFrameIndex)
        .method("getStartFrameIndex", &InnerActionFrame::getStartFrameIndex)
        .method("getInnerActionType", &InnerActionFrame::getInnerActionType)
        .method("setEndFrameIndex", &InnerActionFrame::setEndFrameIndex)
        .method("setEnterWithName", &InnerActionFrame::setEnterWithName)
        .method("setSingleFrameIndex", &InnerActionFrame::setSingleFrameIndex)
        .method("setStartFrameIndex", &InnerActionFrame::setStartFrameIndex)
        .method("getSingleFrameIndex", &InnerActionFrame::getSingleFrameIndex)
        .method("setInnerActionType", &InnerActionFrame::setInnerActionType)
        .method("setAnimationName", &InnerActionFrame::setAnimationName);
}

void js_mosaic_studio_ColorFrame_register(BindingContext& ctx) {
    auto binder = ctx.cls<ColorFrame>("ccs", "ColorFrame");
    studioFrameKind<Frame>(binder)
        .method("getColor", &ColorFrame::getColor)
        .method("setColor", &ColorFrame::setColor);
}

void js_mosaic_studio_AlphaFrame_register(BindingContext& ctx) {
    // The opacity byte keeps the low 8 bits of the number: 300 stores 44.
    auto binder = ctx.cls<AlphaFrame>("ccs", "AlphaFrame");
    // The masking happens before the value is stored, so getAlpha answers the reduced number: 256
    // reads back as 0 and 255 stays 255.
    studioFrameKind<Frame>(binder)
        .method("getAlpha", &AlphaFrame::getAlpha)
        .method("setAlpha", &AlphaFrame::setAlpha);
}

void js_mosaic_studio_EventFrame_register(BindingContext& ctx) {
    // The one kind in this group that also offers init to scripts, next to the event's getter and
    // setter.
    auto binder = ctx.cls<EventFrame>("ccs", "EventFrame");
    studioFrameKind<Frame>(binder)
        .method("setEvent", &EventFrame::setEvent)
        .method("init", &EventFrame::init)
        .method("getEvent", &EventFrame::getEvent);
}

void js_mosaic_studio_ZOrderFrame_register(BindingContext& ctx) {
    auto binder = ctx.cls<ZOrderFrame>("ccs", "ZOrderFrame");
    studioFrameKind<Frame>(binder)
        .method("getZOrder", &ZOrderFrame::getZOrder)
        .method("setZOrder", &ZOrderFrame::setZOrder);
}

void js_mosaic_studio_BlendFuncFrame_register(BindingContext& ctx) {
    // The blend function travels as one value in both directions; source and destination have no
    // separate calls.
    auto binder = ctx.cls<BlendFuncFrame>("ccs", "BlendFuncFrame");
    studioFrameKind<Frame>(binder)
        .method("getBlendFunc", &BlendFuncFrame::getBlendFunc)
        .method("setBlendFunc", &BlendFuncFrame::setBlendFunc);
}

}  // namespace mosaic
