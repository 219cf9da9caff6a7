/*
 * Turns keyframes into timed actions. Each concrete frame builds an action towards its stored
 * value and passes it through getEasingAction, which wraps it in the ease chosen by _easingType.
 * Rotation can also be built relative to a source frame.
 */
#include "engine/editor-support/studio/ActionFrame.h"

#include "engine/actions/ActionAppearance.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionTransform.h"
#include "engine/foundation/Log.h"

namespace mosaic {
namespace studio {

ActionInterval* ActionFrame::getAction(float) {
    log("Need a definition of <getAction> for ActionFrame");
    return nullptr;
}

// The source frame is ignored here; ActionRotationFrame has a form that uses it.
ActionInterval* ActionFrame::getAction(float duration, ActionFrame*) { return getAction(duration); }

void ActionFrame::setEasingParameter(const std::vector<float>& parameter) { _parameter = parameter; }

namespace {

// Gives each ease's create the same signature, so that plain function pointers to them fit in one
// table.
template <typename Ease>
ActionInterval* wrap(ActionInterval* action) {
    return Ease::create(action);
}

}  // namespace

ActionInterval* ActionFrame::getEasingAction(ActionInterval* action) {
    if (action == nullptr) return nullptr;
    using Wrapper = ActionInterval* (*)(ActionInterval*);
    // The position in this table is the easing type, so reordering entries would change how
    // existing frames play. Type 5, for example, picks EaseQuadraticActionOut. The null at 0 only
    // holds the place of "no easing".
    static const Wrapper wrappers[] = {
        nullptr,
        wrap<EaseSineIn>, wrap<EaseSineOut>, wrap<EaseSineInOut>,
        wrap<EaseQuadraticActionIn>, wrap<EaseQuadraticActionOut>, wrap<EaseQuadraticActionInOut>,
        wrap<EaseCubicActionIn>, wrap<EaseCubicActionOut>, wrap<EaseCubicActionInOut>,
        wrap<EaseQuarticActionIn>, wrap<EaseQuarticActionOut>, wrap<EaseQuarticActionInOut>,
        wrap<EaseQuinticActionIn>, wrap<EaseQuinticActionOut>, wrap<EaseQuinticActionInOut>,
        wrap<EaseExponentialIn>, wrap<EaseExponentialOut>, wrap<EaseExponentialInOut>,
        wrap<EaseCircleActionIn>, wrap<EaseCircleActionOut>, wrap<EaseCircleActionInOut>,
        wrap<EaseElasticIn>, wrap<EaseElasticOut>, wrap<EaseElasticInOut>,
        wrap<EaseBackIn>, wrap<EaseBackOut>, wrap<EaseBackInOut>,
        wrap<EaseBounceIn>, wrap<EaseBounceOut>, wrap<EaseBounceInOut>,
    };
    if (_easingType == -1) {
        // A curve from a file or script with fewer than four control values
        // would read past the list: such a frame plays without easing.
        if (_parameter.size() < kBezierParameterCount) return action;
        EaseBezierAction* ease = EaseBezierAction::create(action);
        ease->setBezierParamer(_parameter[0], _parameter[1], _parameter[2], _parameter[3]);
        return ease;
    }
    constexpr int count = static_cast<int>(sizeof(wrappers) / sizeof(wrappers[0]));
    // Valid types are 1 to 30; 0, 31 or -2 returns the action as it came, so the null entry is
    // never called.
    if (_easingType <= 0 || _easingType >= count) return action;
    return wrappers[_easingType](action);
}

ActionInterval* ActionMoveFrame::getAction(float duration) {
    return getEasingAction(MoveTo::create(duration, _position));
}

ActionInterval* ActionScaleFrame::getAction(float duration) {
    return getEasingAction(ScaleTo::create(duration, _scaleX, _scaleY));
}

ActionInterval* ActionRotationFrame::getAction(float duration) {
    return getEasingAction(RotateTo::create(duration, _rotation));
}

ActionInterval* ActionRotationFrame::getAction(float duration, ActionFrame* srcFrame) {
    auto* source = dynamic_cast<ActionRotationFrame*>(srcFrame);
    // A null source or one of another frame kind gives no angle to subtract, so the turn goes to
    // the absolute rotation instead.
    if (source == nullptr) return getAction(duration);
    // The plain difference keeps whole turns: from 30 to 400 rotates by 370, not by 10.
    return getEasingAction(RotateBy::create(duration, _rotation - source->_rotation));
}

ActionInterval* ActionFadeFrame::getAction(float duration) {
    // Only the low eight bits count, so 255 stays 255 while 256 wraps to 0.
    const auto opacity = static_cast<uint8_t>(_opacity & 0xff);
    return getEasingAction(FadeTo::create(duration, opacity));
}

ActionInterval* ActionTintFrame::getAction(float duration) {
    // Just the three colour channels are passed on; opacity has its own frame kind,
    // ActionFadeFrame.
    return getEasingAction(TintTo::create(duration, _color.r, _color.g, _color.b));
}

}  // namespace studio
}  // namespace mosaic
