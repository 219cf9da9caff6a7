// The property side of the animation manager: one keyframe segment as an
// engine action, a property set at once or tweened, and the easing types.

#include "engine/actions/ActionAppearance.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionTransform.h"
#include "engine/editor-support/builder/CCBAnimationManager.h"
#include "engine/editor-support/builder/CCBEaseInstant.h"
#include "engine/editor-support/builder/CCBReader.h"
#include "engine/editor-support/builder/CCBRelativePositioning.h"
#include "engine/editor-support/builder/CCBRotateTo.h"
#include "engine/editor-support/builder/CCBSetSpriteFrame.h"
#include "engine/foundation/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/SpriteFrame.h"

namespace mosaic {
namespace builder {

namespace {

// Element i of a list value as a float; 0 where the list is shorter.
float listFloat(const Value& value, std::size_t i) {
    // A plain pair {x, y} is a valid list, so asking it for element 2 gives 0 instead of reading
    // past the end.
    const ValueVector& list = value.asValueVector();
    return i < list.size() ? list[i].asFloat() : 0.0f;
}

// A missing channel counts as 0, so a map that holds only "r" gives a shade of red and not an
// error.
unsigned char mapByte(const ValueMap& map, const char* key) {
    auto it = map.find(key);
    return it == map.end() ? 0 : it->second.asByte();
}

Color3B colorOf(const Value& value) {
    const ValueMap& map = value.asValueMap();
    return Color3B(mapByte(map, "r"), mapByte(map, "g"), mapByte(map, "b"));
}

}  // namespace

// Type 0 is the fallback for a node without base values, a property without one, and a list of two
// elements or fewer.
int CCBAnimationManager::baseValueType(Node* node, const char* propertyName) {
    // Looked up without creating entries: callers may be walking the maps.
    auto values = _baseValues.find(node);
    if (values == _baseValues.end()) return 0;
    auto value = values->second.find(propertyName);
    if (value == values->second.end()) return 0;
    const ValueVector& list = value->second.asValueVector();
    return list.size() > 2 ? list[2].asInt() : 0;
}

// Builds the segment that ends at keyframe1. keyframe0 gives only the start time: with keyframes
// at 0.5 and 2.0 the action lasts 1.5, and without keyframe0 it lasts keyframe1's whole time. The
// start value is not passed on, and easing is left to getEaseAction. Returns null without
// keyframe1 and for a property name not handled here, so callers must check.
ActionInterval* CCBAnimationManager::actionForKeyframes(CCBKeyframe* keyframe0, CCBKeyframe* keyframe1,
                                                        const std::string& propertyName, Node* node) {
    if (!keyframe1) return nullptr;
    const float duration = keyframe1->getTime() - (keyframe0 ? keyframe0->getTime() : 0.0f);
    const Value& value = keyframe1->getValue();

    if (propertyName == "rotationX") return CCBRotateXTo::create(duration, value.asFloat());
    if (propertyName == "rotationY") return CCBRotateYTo::create(duration, value.asFloat());
    if (propertyName == "rotation") return CCBRotateTo::create(duration, value.asFloat());
    if (propertyName == "opacity") return FadeTo::create(duration, value.asByte());
    if (propertyName == "color") return TintTo::create(duration, colorOf(value));
    // A flag has no values in between, so the segment is a wait followed by the switch at its end.
    if (propertyName == "visible") {
        FiniteTimeAction* change = value.asBool() ? static_cast<FiniteTimeAction*>(Show::create()) : Hide::create();
        return Sequence::create(DelayTime::create(duration), change, nullptr);
    }
    if (propertyName == "displayFrame") {
        // Sprite frames travel in the keyframe's object, not in its value. An object of another
        // class becomes null here.
        auto* frame = dynamic_cast<SpriteFrame*>(keyframe1->getObject());
        return Sequence::create(DelayTime::create(duration), CCBSetSpriteFrame::create(frame), nullptr);
    }
    if (propertyName == "position") {
        const Vec2 point(listFloat(value, 0), listFloat(value, 1));
        // The coordinates are only meaningful together with the type stored in the base value.
        // They are resolved against the container now, so a container resized later does not
        // change an action already built.
        const int type = baseValueType(node, "position");
        return MoveTo::create(duration, toAbsolutePosition(point, type, containerOf(node), propertyName.c_str()));
    }
    if (propertyName == "scale") {
        float x = listFloat(value, 0);
        float y = listFloat(value, 1);
        // Only type 1 follows the resolution scale: 0.5 at a scale of 2 becomes 1.0, while under
        // other types it stays 0.5.
        if (baseValueType(node, "scale") == 1) {
            const float scale = CCBReader::getResolutionScale();
            x *= scale;
            y *= scale;
        }
        return ScaleTo::create(duration, x, y);
    }
    if (propertyName == "skew") return SkewTo::create(duration, listFloat(value, 0), listFloat(value, 1));

    log("CCBReader: Failed to create animation for property: %s", propertyName.c_str());
    return nullptr;
}

// Sets a property at once, or moves to it when tweenDuration is above 0. The tween goes through
// actionForKeyframes, so both ways must know the same property names and resolve types alike.
void CCBAnimationManager::applyPropertyValue(const std::string& propertyName, Node* node, const Value& value,
                                             Ref* object, float tweenDuration) {
    if (!node) return;
    if (tweenDuration > 0.0f) {
        // A temporary keyframe whose time is the tween length. With no first keyframe the segment
        // starts at 0, so its duration is exactly tweenDuration.
        auto* keyframe = new CCBKeyframe();
        keyframe->autorelease();
        keyframe->setObject(object);
        keyframe->setValue(value);
        keyframe->setTime(tweenDuration);
        // Type 1 is the one getEaseAction returns unwrapped. The action is run as built, without a
        // call to it.
        keyframe->setEasingType(1);
        if (ActionInterval* action = actionForKeyframes(nullptr, keyframe, propertyName, node)) node->runAction(action);
        return;
    }

    if (propertyName == "position") {
        const Vec2 point(listFloat(value, 0), listFloat(value, 1));
        // Read from the base value even when another value is applied, since keyframe values carry
        // coordinates but no type.
        const int type = baseValueType(node, "position");
        node->setPosition(toAbsolutePosition(point, type, containerOf(node), propertyName.c_str()));
    } else if (propertyName == "scale") {
        applyRelativeScale(node, listFloat(value, 0), listFloat(value, 1), baseValueType(node, "scale"),
                           propertyName.c_str());
    } else if (propertyName == "skew") {
        node->setSkewX(listFloat(value, 0));
        node->setSkewY(listFloat(value, 1));
    } else if (propertyName == "rotation") {
        node->setRotation(value.asFloat());
    } else if (propertyName == "rotationX") {
        node->setRotationSkewX(value.asFloat());
    } else if (propertyName == "rotationY") {
        node->setRotationSkewY(value.asFloat());
    } else if (propertyName == "opacity") {
        node->setOpacity(value.asByte());
    } else if (propertyName == "displayFrame") {
        setDisplayFrame(node, dynamic_cast<SpriteFrame*>(object));
    } else if (propertyName == "color") {
        node->setColor(colorOf(value));
    } else if (propertyName == "visible") {
        node->setVisible(value.asBool());
    } else {
        log("unsupported property name is %s", propertyName.c_str());
    }
}

// Wraps a segment in its easing. Sequences come back as they are: for "visible" and "displayFrame"
// they hold a delay and a switch, and the switch must stay at the end of the segment. The result
// may therefore be the same object that was passed in.
ActionInterval* CCBAnimationManager::getEaseAction(ActionInterval* action, int easingType, float easingOption) {
    if (!action || dynamic_cast<Sequence*>(action)) return action;
    switch (easingType) {
    case 0: return CCBEaseInstant::create(action);
    case 1: return action;
    // Types 2 to 7 use easingOption, the same range for which CCBReader::readKeyframe reads an
    // option from the document. Change the two together.
    case 2: return EaseIn::create(action, easingOption);
    case 3: return EaseOut::create(action, easingOption);
    case 4: return EaseInOut::create(action, easingOption);
    case 5: return EaseElasticIn::create(action, easingOption);
    case 6: return EaseElasticOut::create(action, easingOption);
    case 7: return EaseElasticInOut::create(action, easingOption);
    case 8: return EaseBounceIn::create(action);
    case 9: return EaseBounceOut::create(action);
    case 10: return EaseBounceInOut::create(action);
    case 11: return EaseBackIn::create(action);
    case 12: return EaseBackOut::create(action);
    case 13: return EaseBackInOut::create(action);
    // An unknown type costs only the easing; the segment still runs.
    default:
        log("CCBReader: Unknown easing type %d", easingType);
        return action;
    }
}

}  // namespace builder
}  // namespace mosaic
