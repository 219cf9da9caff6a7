/*
 * Turns elapsed time into a frame index and moves a set of timelines to it, running callbacks as
 * frames are reached. Starting the action binds the timelines to nodes by action tag; a play call
 * sets the range, the time and the playing flag, and step() advances from there. A timeline is
 * stored twice, in a flat list used for moving and in a map by tag used for binding, so adding and
 * removing must keep the two alike. _time and _currentFrame are set together, because step()
 * measures one against the other.
 */
#include "engine/editor-support/studio/ActionTimeline.h"

#include <cmath>
#include <new>
#include <vector>

#include "engine/editor-support/studio/ComExtensionData.h"
#include "engine/editor-support/studio/Frame.h"
#include "engine/editor-support/studio/Timeline.h"
#include "engine/foundation/NumberCast.h"
#include "engine/scene/Node.h"

namespace mosaic {
namespace studio {
namespace timeline {

ActionTimeline* ActionTimeline::create() {
    return initAutoreleased(new (std::nothrow) ActionTimeline(), [](ActionTimeline& a) { return a.init(); });
}

// Timelines are reference-counted and may outlive this action, so their back pointers are cleared
// here.
ActionTimeline::~ActionTimeline() {
    for (Timeline* timeline : _timelineList) timeline->setActionTimeline(nullptr);
}

bool ActionTimeline::init() { return true; }

// An unknown name is ignored, and whatever is playing goes on.
void ActionTimeline::play(const std::string& name, bool loop) {
    auto it = _animationInfos.find(name);
    if (it == _animationInfos.end()) return;
    gotoFrameAndPlay(it->second.startIndex, it->second.endIndex, loop);
}

void ActionTimeline::gotoFrameAndPlay(int startIndex) { gotoFrameAndPlay(startIndex, true); }

void ActionTimeline::gotoFrameAndPlay(int startIndex, bool loop) { gotoFrameAndPlay(startIndex, _duration, loop); }

void ActionTimeline::gotoFrameAndPlay(int startIndex, int endIndex, bool loop) {
    gotoFrameAndPlay(startIndex, endIndex, startIndex, loop);
}

void ActionTimeline::gotoFrameAndPlay(int startIndex, int endIndex, int currentFrameIndex, bool loop) {
    _startFrame = startIndex;
    _endFrame = endIndex;
    _currentFrame = currentFrameIndex;
    _loop = loop;
    // Without this, step() would measure the next tick from the old position and jump.
    _time = static_cast<float>(_currentFrame) * _frameInternal;
    // Playing is switched on before the timelines move, so a pause() made by an event listener
    // during gotoFrame() holds.
    resume();
    gotoFrame(_currentFrame);
}

// The end frame is left as it was; the start frame moves to the given one.
void ActionTimeline::gotoFrameAndPause(int startIndex) {
    _startFrame = _currentFrame = startIndex;
    _time = static_cast<float>(_currentFrame) * _frameInternal;
    pause();
    gotoFrame(_currentFrame);
}

void ActionTimeline::setCurrentFrame(int frameIndex) {
    if (frameIndex < _startFrame || frameIndex > _endFrame) return;
    _currentFrame = frameIndex;
    _time = static_cast<float>(_currentFrame) * _frameInternal;
}

// Copies the duration, speed, timelines and animation infos. The playing range, position,
// listeners and callbacks added directly to a frame stay behind; animation end callbacks come
// along, since addAnimationInfo() registers them again.
ActionTimeline* ActionTimeline::clone() const {
    ActionTimeline* copy = create();
    if (copy == nullptr) return nullptr;
    copy->setDuration(_duration);
    copy->setTimeSpeed(_timeSpeed);
    for (const auto& entry : _timelineMap)
        for (Timeline* timeline : entry.second)
            if (Timeline* cloned = timeline->clone()) copy->addTimeline(cloned);
    for (const auto& entry : _animationInfos) copy->addAnimationInfo(entry.second);
    return copy;
}

void ActionTimeline::stop() { pause(); }

void ActionTimeline::step(float delta) {
    if (!_playing || _timelineMap.empty() || _duration == 0) return;

    _time += delta * _timeSpeed;
    // Waits until the time is a whole frame away from the current one. At frame 3 (0.05 s), a time
    // of 0.06 s is 0.01 s away, less than 1/60 s, so nothing moves.
    if (std::fabs(_time - _currentFrame * _frameInternal) < _frameInternal) return;

    // The end frame lasts a full frame interval. With end frame 10, a time worth 10.5 frames gives
    // half an interval, so frame 10 is shown and the last-frame listener runs; a time worth 11
    // frames goes to the branch below.
    const float endOffset = static_cast<float>(_time - _endFrame * _frameInternal);
    if (endOffset < _frameInternal) {
        _currentFrame = saturatingCast<int>(_time / _frameInternal);
        stepToFrame(_currentFrame);
        emitFrameEndCallFuncs(_currentFrame);
        if (endOffset >= 0 && _lastFrameListener) _lastFrameListener();
    } else {
        _playing = _loop;
        if (_playing) {
            gotoFrameAndPlay(_startFrame, _endFrame, _loop);
        } else {
            _time = _endFrame * _frameInternal;
            // When an earlier step already landed on the end frame, its callbacks have run, and
            // this check keeps them from running twice.
            if (_currentFrame != _endFrame) {
                _currentFrame = _endFrame;
                stepToFrame(_currentFrame);
                emitFrameEndCallFuncs(_currentFrame);
                if (_lastFrameListener) _lastFrameListener();
            }
        }
    }
}

namespace {

// Visits a node before its children, recursing once per level of the tree.
template <typename Visit>
void foreachNodeDepthFirst(Node* node, const Visit& visit) {
    visit(node);
    // A copy: a visit may add or remove children.
    const Vector<Node*> children = node->getChildren();
    for (Node* child : children) foreachNodeDepthFirst(child, visit);
}

}  // namespace

void ActionTimeline::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    if (target == nullptr) return;
    setTag(target->getTag());
    // The target itself is included. If several nodes carry one tag, setNode() is called for each
    // in visiting order, the last one coming last.
    foreachNodeDepthFirst(target, [this](Node* child) {
        auto* data = dynamic_cast<ComExtensionData*>(child->getComponent(ComExtensionData::COMPONENT_NAME));
        if (data == nullptr) return;
        auto it = _timelineMap.find(data->getActionTag());
        if (it == _timelineMap.end()) return;
        const Vector<Timeline*> timelines = it->second;
        for (Timeline* timeline : timelines) timeline->setNode(child);
    });
}

// The timeline is filed under the tag it has now, and removeTimeline() looks it up by its tag
// again, so the tag must not change in between. Null and repeated timelines are ignored.
void ActionTimeline::addTimeline(Timeline* timeline) {
    if (timeline == nullptr) return;
    Vector<Timeline*>& entry = _timelineMap[timeline->getActionTag()];
    if (entry.contains(timeline)) return;
    _timelineList.pushBack(timeline);
    entry.pushBack(timeline);
    timeline->setActionTimeline(this);
}

void ActionTimeline::removeTimeline(Timeline* timeline) {
    if (timeline == nullptr) return;
    auto it = _timelineMap.find(timeline->getActionTag());
    if (it == _timelineMap.end() || !it->second.contains(timeline)) return;
    // The extra reference keeps the timeline alive until both containers have let go of it.
    timeline->retain();
    timeline->setActionTimeline(nullptr);
    it->second.eraseObject(timeline);
    _timelineList.eraseObject(timeline);
    timeline->release();
}

// The first info under a name wins; to replace one, remove it first.
void ActionTimeline::addAnimationInfo(const AnimationInfo& animationInfo) {
    if (_animationInfos.count(animationInfo.name) != 0) return;
    _animationInfos[animationInfo.name] = animationInfo;
    addFrameEndCallFunc(animationInfo.endIndex, animationInfo.name, animationInfo.endCallback);
}

void ActionTimeline::removeAnimationInfo(std::string animationName) {
    auto it = _animationInfos.find(animationName);
    if (it == _animationInfos.end()) return;
    // Done before the erase, while the entry still tells which frame the callback is filed under.
    removeFrameEndCallFunc(it->second.endIndex, animationName);
    _animationInfos.erase(it);
}

bool ActionTimeline::IsAnimationInfoExists(const std::string& animationName) {
    return _animationInfos.count(animationName) != 0;
}

AnimationInfo ActionTimeline::getAnimationInfo(const std::string& animationName) {
    auto it = _animationInfos.find(animationName);
    return it == _animationInfos.end() ? AnimationInfo() : it->second;
}

void ActionTimeline::setAnimationEndCallFunc(const std::string animationName, std::function<void()> func) {
    auto it = _animationInfos.find(animationName);
    if (it == _animationInfos.end()) return;
    it->second.endCallback = func;
    addFrameEndCallFunc(it->second.endIndex, animationName, func);
}

// Animation names serve as keys in this table too, so a key equal to an animation's name replaces
// that animation's callback on the same frame. Empty functions are refused, which lets
// emitFrameEndCallFuncs() call entries unchecked.
void ActionTimeline::addFrameEndCallFunc(int frameIndex, const std::string& funcKey, std::function<void()> func) {
    if (!func) return;
    _frameEndCallFuncs[frameIndex][funcKey] = std::move(func);
}

void ActionTimeline::removeFrameEndCallFunc(int frameIndex, const std::string& funcKey) {
    auto it = _frameEndCallFuncs.find(frameIndex);
    if (it == _frameEndCallFuncs.end()) return;
    it->second.erase(funcKey);
    if (it->second.empty()) _frameEndCallFuncs.erase(it);
}

void ActionTimeline::removeFrameEndCallFuncs(int frameIndex) { _frameEndCallFuncs.erase(frameIndex); }

void ActionTimeline::clearFrameEndCallFuncs() { _frameEndCallFuncs.clear(); }

void ActionTimeline::emitFrameEndCallFuncs(int frameIndex) {
    auto it = _frameEndCallFuncs.find(frameIndex);
    if (it == _frameEndCallFuncs.end()) return;
    // A copy: the callbacks may add or remove callbacks.
    const std::map<std::string, std::function<void()>> callbacks = it->second;
    for (const auto& entry : callbacks) entry.second();
}

// Before the action has a target this does nothing, so a play call made earlier just sets the
// range and the time.
void ActionTimeline::gotoFrame(int frameIndex) {
    if (_target == nullptr) return;
    // A copy: an event listener may add or remove timelines.
    const Vector<Timeline*> timelines = _timelineList;
    for (Timeline* timeline : timelines) timeline->gotoFrame(frameIndex);
}

void ActionTimeline::stepToFrame(int frameIndex) {
    // Copied for the same reason as in gotoFrame().
    const Vector<Timeline*> timelines = _timelineList;
    for (Timeline* timeline : timelines) timeline->stepToFrame(frameIndex);
}

void ActionTimeline::dispatchFrameEvent(Frame* frame) {
    if (_frameEventListener) _frameEventListener(frame);
}

}  // namespace timeline
}  // namespace studio
}  // namespace mosaic
