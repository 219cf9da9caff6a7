/*
 * Turns the key frames of one widget into a playable action, and can also place the widget at a
 * given time without playing. Loading sorts frame values into tracks by property and binds the
 * widget found by its action tag. setUnitTime then builds the spawn from the gaps between
 * neighbouring frames, and playAction wraps it in a sequence and runs it. The widget and frames
 * must be in place before the unit time is set, because the build does nothing without a widget.
 * Scrubbing with updateActionToTimeLine reads the same tracks but leaves the stored actions alone.
 */
#include "engine/editor-support/studio/ActionNode.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/actions/ActionInterval.h"
#include "engine/editor-support/studio/ActionFrame.h"
#include "engine/editor-support/studio/DictionaryHelper.h"
#include "engine/editor-support/studio/StudioBinaryLoader.h"
#include "engine/foundation/Utils.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Widget.h"

namespace mosaic {
namespace studio {

ActionNode::ActionNode() = default;

// Gives back the references taken by playAction, refreshActionProperty and setObject.
ActionNode::~ActionNode() {
    if (_action) _action->release();
    if (_actionSpawn) _actionSpawn->release();
    if (_object) _object->release();
    for (auto& track : _frameArray) track.clear();
}

// Takes over the caller's reference: the track holds its own after pushBack and the release drops
// the one from new, so callers must not use `frame` afterwards. `track` is a FrameType below
// kKeyframeMax. Nothing sorts the frames, while the timing code subtracts neighbouring indices, so
// the data must list them by rising index.
void ActionNode::storeFrame(int track, ActionFrame* frame, int index, int easing,
                            const std::vector<float>& parameters) {
    frame->setFrameIndex(index);
    frame->setEasingType(easing);
    frame->setEasingParameter(parameters);
    _frameArray[track].pushBack(frame);
    frame->release();
}

// Without a root widget nothing is read, not even the tag. The keys present in an entry decide
// which frames it yields, so one entry with frameid 5, positionx and opacity adds a move frame and
// a fade frame, both at index 5.
void ActionNode::initWithDictionary(const rapidjson::Value& dic, Ref* root) {
    auto* rootWidget = dynamic_cast<ui::Widget*>(root);
    if (rootWidget == nullptr) return;
    DictionaryHelper* helper = DictionaryHelper::getInstance();
    _actionTag = helper->getIntValue(dic, "ActionTag", 0);
    ui::Widget* widget = ui::Helper::seekActionWidgetByActionTag(rootWidget, _actionTag);
    const bool positionOffset = widget != nullptr && dynamic_cast<ui::Layout*>(widget) == nullptr;

    const int frameCount = helper->getArrayCount(dic, "actionframelist", 0);
    for (int i = 0; i < frameCount; ++i) {
        const rapidjson::Value& frameDic = helper->getDictionaryFromArray(dic, "actionframelist", i);
        const int index = helper->getIntValue(frameDic, "frameid", 0);
        const int easing = helper->getIntValue(frameDic, "tweenType", 0);
        std::vector<float> parameters;
        const int parameterCount = helper->getArrayCount(frameDic, "tweenParameter", 0);
        for (int j = 0; j < parameterCount; ++j)
            parameters.push_back(helper->getFloatValueFromArray(frameDic, "tweenParameter", j, 0.0f));

        // The first key stands for the whole value: with "positionx" present a missing "positiony"
        // reads as 0, while a lone "positiony" adds no frame. "scalex" and "colorr" work the same
        // way below.
        if (helper->checkObjectExist(frameDic, "positionx")) {
            float x = helper->getFloatValue(frameDic, "positionx", 0.0f);
            float y = helper->getFloatValue(frameDic, "positiony", 0.0f);
            // Shifts the position by the parent's anchor point in points: with that anchor at
            // (100, 50), a stored (20, 10) becomes (120, 60). Layouts keep the stored position.
            if (positionOffset && widget->getParent() != nullptr) {
                const Vec2& anchor = widget->getParent()->getAnchorPointInPoints();
                x += anchor.x;
                y += anchor.y;
            }
            auto* frame = new (std::nothrow) ActionMoveFrame();
            if (frame) {
                frame->setPosition(Vec2(x, y));
                storeFrame(kKeyframeMove, frame, index, easing, parameters);
            }
        }
        if (helper->checkObjectExist(frameDic, "scalex")) {
            auto* frame = new (std::nothrow) ActionScaleFrame();
            if (frame) {
                frame->setScaleX(helper->getFloatValue(frameDic, "scalex", 0.0f));
                frame->setScaleY(helper->getFloatValue(frameDic, "scaley", 0.0f));
                storeFrame(kKeyframeScale, frame, index, easing, parameters);
            }
        }
        if (helper->checkObjectExist(frameDic, "rotation")) {
            auto* frame = new (std::nothrow) ActionRotationFrame();
            if (frame) {
                frame->setRotation(helper->getFloatValue(frameDic, "rotation", 0.0f));
                storeFrame(kKeyframeRotate, frame, index, easing, parameters);
            }
        }
        if (helper->checkObjectExist(frameDic, "opacity")) {
            auto* frame = new (std::nothrow) ActionFadeFrame();
            if (frame) {
                frame->setOpacity(helper->getIntValue(frameDic, "opacity", 0));
                storeFrame(kKeyframeFade, frame, index, easing, parameters);
            }
        }
        if (helper->checkObjectExist(frameDic, "colorr")) {
            auto* frame = new (std::nothrow) ActionTintFrame();
            if (frame) {
                frame->setColor(Color3B(static_cast<uint8_t>(helper->getIntValue(frameDic, "colorr", 0)),
                                        static_cast<uint8_t>(helper->getIntValue(frameDic, "colorg", 0)),
                                        static_cast<uint8_t>(helper->getIntValue(frameDic, "colorb", 0))));
                storeFrame(kKeyframeTint, frame, index, easing, parameters);
            }
        }
    }
    // Binds the widget for playing; the lookup at the top served only the position shift.
    initActionNodeFromRoot(root);
}

namespace {

// A missing name becomes an empty string, so the strcmp calls never get null. The node itself must
// not be null.
const char* nameOf(StudioBinaryNode* node, StudioBinaryLoader* loader) {
    const char* name = node->getName(loader);
    return name ? name : "";
}

// A missing value becomes an empty string, which std::atoi reads as 0.
const char* valueOf(StudioBinaryNode* node, StudioBinaryLoader* loader) {
    const char* value = node->getValue(loader);
    return value ? value : "";
}

float floatOf(StudioBinaryNode* node, StudioBinaryLoader* loader) {
    return static_cast<float>(utils::atof(valueOf(node, loader)));
}

}  // namespace

// The frames are loaded even when `root` is not a widget; only the binding at the end is then
// skipped. The frame list is remembered and read after the loop, so "ActionTag" and
// "actionframelist" may come in either order.
void ActionNode::initWithBinary(StudioBinaryLoader* loader, StudioBinaryNode* node, Ref* root) {
    if (loader == nullptr || node == nullptr) return;
    StudioBinaryNode* frameList = nullptr;
    const int count = node->getChildCount();
    for (int i = 0; i < count; ++i) {
        StudioBinaryNode* child = node->getChild(loader, i);
        if (child == nullptr) continue;
        const char* name = nameOf(child, loader);
        if (std::strcmp(name, "ActionTag") == 0) _actionTag = std::atoi(valueOf(child, loader));
        else if (std::strcmp(name, "actionframelist") == 0) frameList = child;
    }

    // x and scale x carry over from one frame node to the next, as the editor
    // writes a move or scale frame's first value before its second.
    float positionX = 0.0f;
    float scaleX = 0.0f;
    const int frameCount = frameList ? frameList->getChildCount() : 0;
    for (int f = 0; f < frameCount; ++f) {
        StudioBinaryNode* frameNode = frameList->getChild(loader, f);
        if (frameNode == nullptr) continue;
        const int keyCount = frameNode->getChildCount();
        std::vector<float> parameters;
        // The easing parameters get a pass of their own, because the next pass stores a frame as
        // soon as it meets a value key and "tweenParameter" may come after that key.
        for (int k = 0; k < keyCount; ++k) {
            StudioBinaryNode* key = frameNode->getChild(loader, k);
            if (key == nullptr || std::strcmp(nameOf(key, loader), "tweenParameter") != 0) continue;
            const int parameterCount = key->getChildCount();
            for (int p = 0; p < parameterCount; ++p) {
                StudioBinaryNode* value = key->getChild(loader, p);
                if (value) parameters.push_back(floatOf(value, loader));
            }
        }
        // These hold what has been read so far in this frame node. A stored frame takes their
        // values at that moment, so "frameid" and "tweenType" must come before the value keys; a
        // frame stored earlier gets index 0 and easing 0.
        int index = 0;
        int easing = 0;
        // "colorr" is the key that makes the tint frame, so "colorb" and "colorg" must come before
        // it. One not read by then stays -1, which the cast to uint8_t turns into 255.
        int green = -1;
        int blue = -1;
        for (int k = 0; k < keyCount; ++k) {
            StudioBinaryNode* key = frameNode->getChild(loader, k);
            if (key == nullptr) continue;
            const char* name = nameOf(key, loader);
            const char* value = valueOf(key, loader);
            if (std::strcmp(name, "frameid") == 0) {
                index = std::atoi(value);
            } else if (std::strcmp(name, "tweenType") == 0) {
                easing = std::atoi(value);
            } else if (std::strcmp(name, "positionx") == 0) {
                positionX = floatOf(key, loader);
            } else if (std::strcmp(name, "positiony") == 0) {
                auto* frame = new (std::nothrow) ActionMoveFrame();
                if (!frame) continue;
                frame->setPosition(Vec2(positionX, floatOf(key, loader)));
                storeFrame(kKeyframeMove, frame, index, easing, parameters);
            } else if (std::strcmp(name, "scalex") == 0) {
                scaleX = floatOf(key, loader);
            } else if (std::strcmp(name, "scaley") == 0) {
                auto* frame = new (std::nothrow) ActionScaleFrame();
                if (!frame) continue;
                frame->setScaleX(scaleX);
                frame->setScaleY(floatOf(key, loader));
                storeFrame(kKeyframeScale, frame, index, easing, parameters);
            } else if (std::strcmp(name, "rotation") == 0) {
                auto* frame = new (std::nothrow) ActionRotationFrame();
                if (!frame) continue;
                frame->setRotation(floatOf(key, loader));
                storeFrame(kKeyframeRotate, frame, index, easing, parameters);
            } else if (std::strcmp(name, "opacity") == 0) {
                auto* frame = new (std::nothrow) ActionFadeFrame();
                if (!frame) continue;
                frame->setOpacity(std::atoi(value));
                storeFrame(kKeyframeFade, frame, index, easing, parameters);
            } else if (std::strcmp(name, "colorb") == 0) {
                blue = std::atoi(value);
            } else if (std::strcmp(name, "colorg") == 0) {
                green = std::atoi(value);
            } else if (std::strcmp(name, "colorr") == 0) {
                auto* frame = new (std::nothrow) ActionTintFrame();
                if (!frame) continue;
                frame->setColor(Color3B(static_cast<uint8_t>(std::atoi(value)), static_cast<uint8_t>(green),
                                        static_cast<uint8_t>(blue)));
                storeFrame(kKeyframeTint, frame, index, easing, parameters);
            }
        }
    }
    initActionNodeFromRoot(root);
}

// Needs _actionTag to be set. If no widget has the tag, the object bound before, if there is one,
// stays.
void ActionNode::initActionNodeFromRoot(Ref* root) {
    auto* rootWidget = dynamic_cast<ui::Widget*>(root);
    if (rootWidget == nullptr) return;
    ui::Widget* widget = ui::Helper::seekActionWidgetByActionTag(rootWidget, _actionTag);
    if (widget) setObject(widget);
}

// Frame indices become seconds only through the unit time, so a change rebuilds the spawn.
void ActionNode::setUnitTime(float unitTime) {
    _unitTime = unitTime;
    refreshActionProperty();
}

// Retains the new object before releasing the old one, so passing the object already held cannot
// destroy it. The spawn is not rebuilt here.
void ActionNode::setObject(Ref* object) {
    if (object) object->retain();
    if (_object) _object->release();
    _object = object;
}

Node* ActionNode::getActionNode() { return dynamic_cast<Node*>(_object); }

// Each track with at least one action becomes a sequence, and the sequences run side by side in
// one spawn. Without an object it returns early and keeps the old actions; otherwise both old ones
// are dropped, even when there is nothing to replace them, and playAction must make a new
// sequence.
Spawn* ActionNode::refreshActionProperty() {
    if (_object == nullptr) return nullptr;
    Vector<FiniteTimeAction*> spawnList;
    for (int n = 0; n < _frameArrayNum; ++n) {
        const Vector<ActionFrame*>& track = _frameArray[n];
        Vector<FiniteTimeAction*> sequenceList;
        // Starts at the second frame, since an action leads from one frame to the next. A track
        // with a single frame therefore adds nothing to the spawn, and its value shows only
        // through updateActionToTimeLine.
        for (size_t i = 1; i < track.size(); ++i) {
            ActionFrame* frame = track.at(i);
            ActionFrame* previous = track.at(i - 1);
            // With a unit time of 0.1, frames at 0, 5 and 15 give actions of 0.5 and 1.0 seconds.
            const float duration = static_cast<float>(frame->getFrameIndex() - previous->getFrameIndex()) * _unitTime;
            if (ActionInterval* action = frame->getAction(duration)) sequenceList.pushBack(action);
        }
        if (!sequenceList.empty()) spawnList.pushBack(Sequence::create(sequenceList));
    }
    if (_action) _action->release();
    _action = nullptr;
    if (_actionSpawn) _actionSpawn->release();
    _actionSpawn = nullptr;
    if (spawnList.empty()) return nullptr;
    _actionSpawn = Spawn::create(spawnList);
    if (_actionSpawn) _actionSpawn->retain();
    return _actionSpawn;
}

// Does nothing until refreshActionProperty has built a spawn. The new sequence is retained because
// stopAction and isActionDoneOnce need it after the start.
void ActionNode::playAction() {
    if (_object == nullptr || _actionSpawn == nullptr) return;
    if (_action) _action->release();
    _action = Sequence::create(_actionSpawn);
    if (_action) _action->retain();
    runAction();
}

void ActionNode::runAction() {
    Node* node = getActionNode();
    if (node && _action) node->runAction(_action);
}

void ActionNode::stopAction() {
    Node* node = getActionNode();
    if (node && _action) node->stopAction(_action);
}

// Looks only at the front of each track, which relies on frames being stored by rising index.
// Empty tracks are passed over, and a node without frames gives 0.
int ActionNode::getFirstFrameIndex() const {
    int first = 99999;
    bool any = false;
    for (int n = 0; n < _frameArrayNum; ++n) {
        if (_frameArray[n].empty()) continue;
        any = true;
        first = std::min(first, _frameArray[n].front()->getFrameIndex());
    }
    return any ? first : 0;
}

// Reads the back of each track in the same way, again with 0 for a node without frames.
int ActionNode::getLastFrameIndex() const {
    int last = -1;
    bool any = false;
    for (int n = 0; n < _frameArrayNum; ++n) {
        if (_frameArray[n].empty()) continue;
        any = true;
        last = std::max(last, _frameArray[n].back()->getFrameIndex());
    }
    return any ? last : 0;
}

// Searches each track for the first frame at or after `time`. A track whose frames all lie before
// `time` is left untouched, so the widget keeps the value it has there.
bool ActionNode::updateActionToTimeLine(float time) {
    bool result = false;
    for (int n = 0; n < _frameArrayNum; ++n) {
        const Vector<ActionFrame*>& track = _frameArray[n];
        for (size_t i = 0; i < track.size(); ++i) {
            ActionFrame* frame = track.at(i);
            const float frameTime = static_cast<float>(frame->getFrameIndex()) * _unitTime;
            // On an exact hit a progress of 1 applies the frame's full value at once. With two
            // frames at the same index the first one is used.
            if (frameTime == time) {
                easingToFrame(1.0f, 1.0f, nullptr, frame);
                result = true;
                break;
            }
            if (frameTime > time) {
                // Before the first frame of the track, that frame's value is shown.
                if (i == 0) {
                    easingToFrame(1.0f, 1.0f, nullptr, frame);
                    result = false;
                } else {
                    ActionFrame* previous = track.at(i - 1);
                    const float duration =
                        static_cast<float>(frame->getFrameIndex() - previous->getFrameIndex()) * _unitTime;
                    // The previous frame lies strictly before `time`, or the loop would have ended
                    // there, so the duration is above 0. With frames 10 and 20, a unit time of 0.1
                    // and a time of 1.3, the duration is 1.0, the delay 0.3 and the progress about
                    // 0.3.
                    const float delay = time - static_cast<float>(previous->getFrameIndex()) * _unitTime;
                    // Puts the widget on the previous frame's value first, because the second call
                    // starts its action from the widget's present state. Passing `previous` there
                    // lets a rotation turn by the difference between the two frames.
                    easingToFrame(duration, 1.0f, nullptr, previous);
                    easingToFrame(duration, delay / duration, previous, frame);
                    result = true;
                }
                break;
            }
        }
    }
    return result;
}

// Applies an action by hand, without running it on the node: it is started on the widget and set
// straight to one progress. `delayTime` is that progress, from 0 to 1, not a time in seconds.
void ActionNode::easingToFrame(float duration, float delayTime, ActionFrame* srcFrame, ActionFrame* destFrame) {
    ActionInterval* action = destFrame->getAction(duration, srcFrame);
    Node* node = getActionNode();
    if (action == nullptr || node == nullptr) return;
    action->startWithTarget(node);
    action->update(delayTime);
}

// A node with no sequence counts as done, so one without a widget or with nothing to animate does
// not hold up the end of the whole animation.
bool ActionNode::isActionDoneOnce() { return _action == nullptr || _action->isDone(); }

}  // namespace studio
}  // namespace mosaic
