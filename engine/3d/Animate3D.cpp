/*
 * Plays the curves of an animation on a node and blends from one animation to the next. Starting
 * binds each curve by name to a bone or a child node; each update then maps the action's progress
 * to a place in the animation, samples the curves there and hands the results on. Three static
 * maps, keyed by target, record which action is running, fading in or fading out, and starting a
 * second action on a busy target sets up a crossfade through them. Key frame events are sent last,
 * after the pose is set.
 */
#include "engine/3d/Animate3D.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "engine/3d/Bone3D.h"
#include "engine/3d/Skeleton3D.h"
#include "engine/3d/Sprite3D.h"
#include "engine/foundation/Configuration.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/EventCustom.h"
#include "engine/foundation/EventDispatcher.h"

namespace mosaic {

const char* const Animate3D::EVENT_DISPLAYED = "CCAnimate3DDisplayedNotification";
// In seconds, the unit in which update() adds up the progress of a fade.
float Animate3D::s_transitionTime = 0.1f;
// These maps hold plain pointers and retain nothing, so an action has to take itself out before it
// goes away; stop() and the destructor both do this through removeFromMap().
std::unordered_map<Node*, Animate3D*> Animate3D::s_runningAnimates;
std::unordered_map<Node*, Animate3D*> Animate3D::s_fadeInAnimates;
std::unordered_map<Node*, Animate3D*> Animate3D::s_fadeOutAnimates;

namespace {

template <typename Init>
Animate3D* makeAnimate(Animation3D* animation, Init init) {
    // An animation that failed to load arrives here as null.
    if (animation == nullptr) return nullptr;
    return init();
}

}  // namespace

Animate3D* Animate3D::create(Animation3D* animation) {
    return makeAnimate(animation, [animation]() {
        return initAutoreleased(new (std::nothrow) Animate3D(),
                                [&](Animate3D& made) { return made.init(animation); });
    });
}

Animate3D* Animate3D::create(Animation3D* animation, float fromTime, float duration) {
    return makeAnimate(animation, [=]() {
        return initAutoreleased(new (std::nothrow) Animate3D(), [&](Animate3D& made) {
            return made.init(animation, fromTime, duration);
        });
    });
}

Animate3D* Animate3D::createWithFrames(Animation3D* animation, int startFrame, int endFrame, float frameRate) {
    return makeAnimate(animation, [=]() {
        return initAutoreleased(new (std::nothrow) Animate3D(), [&](Animate3D& made) {
            return made.initWithFrames(animation, startFrame, endFrame, frameRate);
        });
    });
}

bool Animate3D::init(Animation3D* animation) {
    if (animation == nullptr) return false;
    setRetained(_animation, animation);
    const float length = animation->getDuration();
    setDuration(length);
    _originInterval = length;
    setQuality(Configuration::getInstance()->getAnimate3DQuality());
    return true;
}

// Stores the played range as fractions of the whole animation. With a length of 4 s, a start at 1
// s and a duration of 2 s, _start is 0.25, _last is 0.5 and the action lasts 2 s. A length of zero
// is replaced by 1 for the divisions.
bool Animate3D::init(Animation3D* animation, float fromTime, float duration) {
    if (animation == nullptr) return false;
    const float length = animation->getDuration();
    const float fullLength = length > 0.0f ? length : 1.0f;
    _start = fromTime / fullLength;
    // The range is cut at the animation's end: from 3 s of 4 s, a requested duration of 2 s
    // becomes 1 s.
    const float played = std::min(length - fromTime, duration);
    _last = played / fullLength;
    setDuration(played);
    _originInterval = played;
    setRetained(_animation, animation);
    setQuality(Configuration::getInstance()->getAnimate3DQuality());
    return true;
}

// Turns frames into seconds: at 30 frames a second, frames 30 to 60 start at 1 s and last 1 s.
bool Animate3D::initWithFrames(Animation3D* animation, int startFrame, int endFrame, float frameRate) {
    _frameRate = frameRate;
    const float perFrame = 1.0f / frameRate;
    return init(animation, startFrame * perFrame, (endFrame - startFrame) * perFrame);
}

Animate3D::~Animate3D() {
    removeFromMap();
    // The events are created with new in update() and belong to this action.
    for (auto& entry : _keyFrameEvent) delete entry.second;
    safeRelease(_animation);
}

// The sign chooses the direction and the size scales the time: a speed of -2 on a 3 s interval
// plays backwards in 1.5 s. Working from _originInterval keeps repeated calls from compounding. A
// speed of zero leaves the duration as it was.
void Animate3D::setSpeed(float speed) {
    _absSpeed = std::fabs(speed);
    _playReverse = speed < 0;
    if (_absSpeed > 0.0f) setDuration(_originInterval / _absSpeed);
}

void Animate3D::setWeight(float weight) { _weight = std::fabs(weight); }

// A quality other than high or low is stored but leaves the evaluators alone; with NONE, update()
// returns before it samples any curve.
void Animate3D::setQuality(int quality) {
    using E3 = AnimationCurve<3>::EvaluateType;
    using E4 = AnimationCurve<4>::EvaluateType;
    if (quality == static_cast<int>(Quality::HIGH)) {
        _translateEvaluate = E3::LINEAR;
        _roteEvaluate = E4::QUAT_SLERP;
        _scaleEvaluate = E3::LINEAR;
    } else if (quality == static_cast<int>(Quality::LOW)) {
        _translateEvaluate = E3::NEAREST;
        _roteEvaluate = E4::NEAREST;
        _scaleEvaluate = E3::NEAREST;
    }
    _quality = quality;
}

void Animate3D::setKeyFrameUserInfo(int keyFrame, const ValueMap& userInfo) { _keyFrameUserInfos[keyFrame] = userInfo; }

// The result points into this action's own table and is null when the frame has no entry.
const ValueMap* Animate3D::getKeyFrameUserInfo(int keyFrame) const {
    const auto found = _keyFrameUserInfos.find(keyFrame);
    return found == _keyFrameUserInfos.end() ? nullptr : &found->second;
}

void Animate3D::setTransitionTime(float transitionTime) {
    if (transitionTime >= 0.0f) s_transitionTime = transitionTime;
}

void Animate3D::removeFromMap() {
    if (_target == nullptr) return;
    for (auto* map : {&s_fadeInAnimates, &s_fadeOutAnimates, &s_runningAnimates}) {
        const auto found = map->find(_target);
        // A slot may have passed to another action on the same target, so an entry is erased only
        // while it still names this one.
        if (found != map->end() && found->second == this) map->erase(found);
    }
}

Animate3D* Animate3D::clone() const {
    Animate3D* copy = Animate3D::create(_animation);
    if (copy == nullptr) return nullptr;
    copy->_absSpeed = _absSpeed;
    copy->_weight = _weight;
    copy->_elapsed = _elapsed;
    copy->_start = _start;
    copy->_last = _last;
    copy->_playReverse = _playReverse;
    // create() has set the copy up for the whole animation, so the range and duration are
    // overwritten afterwards. Duration and _originInterval are both copied because they differ
    // once a speed is set: 3 s at speed 2 gives 1.5 s and 3 s.
    copy->setDuration(getDuration());
    copy->_originInterval = _originInterval;
    return copy;
}

Animate3D* Animate3D::reverse() const {
    Animate3D* copy = clone();
    if (copy) copy->_playReverse = !copy->_playReverse;
    return copy;
}

// Searches depth first, beginning with the node itself; where names repeat, the first match in
// child order wins.
Node* Animate3D::findChildByNameRecursively(Node* node, const std::string& name) {
    if (node == nullptr) return nullptr;
    if (node->getName() == name) return node;
    for (Node* child : node->getChildren())
        if (Node* found = findChildByNameRecursively(child, name)) return found;
    return nullptr;
}

void Animate3D::startWithTarget(Node* target) {
    // Must be read before the base class call, which takes over the new target. Restarting on the
    // same target keeps the existing bindings and saves the search by name.
    const bool changed = target != _target;
    ActionInterval::startWithTarget(target);
    if (changed && _animation != nullptr) {
        _boneCurves.clear();
        _nodeCurves.clear();
        auto* sprite = dynamic_cast<Sprite3D*>(target);
        for (const auto& entry : _animation->getBoneCurves()) {
            const std::string& name = entry.first;
            if (sprite != nullptr) {
                Skeleton3D* skeleton = sprite->getSkeleton();
                if (skeleton == nullptr) continue;
                // A bone takes precedence; a name the skeleton does not know is looked up among
                // the child nodes instead.
                if (Bone3D* bone = skeleton->getBoneByName(name)) {
                    _boneCurves[bone] = entry.second;
                    continue;
                }
            }
            if (Node* node = findChildByNameRecursively(target, name)) _nodeCurves[node] = entry.second;
        }
    }
    const auto running = s_runningAnimates.find(target);
    // With nothing running on this target there is nothing to blend from, so the action starts at
    // full weight.
    if (running == s_runningAnimates.end()) {
        s_fadeInAnimates.erase(target);
        s_runningAnimates[target] = this;
        _state = State::RUNNING;
        _weight = 1.0f;
        return;
    }
    if (running->second == this) return;
    // A transition this short is skipped, which also keeps update() from dividing by a time of
    // zero for a fade begun here.
    if (s_transitionTime < 0.001f) {
        s_runningAnimates[target] = this;
        _state = State::RUNNING;
        _weight = 1.0f;
        return;
    }
    // The old action stays in the running map until the new one has faded in and takes its slot.
    // With _lastTime at 0, the next update of each only records its time; the fade advances from
    // the update after that.
    Animate3D* other = running->second;
    s_fadeOutAnimates[target] = other;
    other->_state = State::FADE_OUT;
    other->_accTransTime = 0.0f;
    other->_weight = 1.0f;
    other->_lastTime = 0.0f;
    s_fadeInAnimates[target] = this;
    _state = State::FADE_IN;
    _accTransTime = 0.0f;
    _weight = 0.0f;
    _lastTime = 0.0f;
}

void Animate3D::stop() {
    // The entries are looked up by _target, so they are removed before the base class stops the
    // action.
    removeFromMap();
    ActionInterval::stop();
}

void Animate3D::update(float t) {
    if (_target == nullptr) return;
    if (_state == State::FADE_IN && _lastTime > 0.0f) {
        // Progress t is a fraction of the duration, so the step is converted to seconds. With a 2
        // s duration, going from 0.50 to 0.51 adds 0.02 s, which is a weight of 0.2 in a 0.1 s
        // transition.
        _accTransTime += (t - _lastTime) * getDuration();
        _weight = _accTransTime / s_transitionTime;
        if (_weight >= 1.0f) {
            _accTransTime = s_transitionTime;
            _weight = 1.0f;
            _state = State::RUNNING;
            s_fadeInAnimates.erase(_target);
            s_runningAnimates[_target] = this;
        }
    } else if (_state == State::FADE_OUT && _lastTime > 0.0f) {
        _accTransTime += (t - _lastTime) * getDuration();
        _weight = 1.0f - _accTransTime / s_transitionTime;
        if (_weight <= 0.0f) {
            _accTransTime = s_transitionTime;
            _weight = 0.0f;
            s_fadeOutAnimates.erase(_target);
            // Stopping may drop the last reference to this action, so the map entry is erased
            // first and the method returns without touching a member again.
            _target->stopAction(this);
            return;
        }
    }
    const float prev = _lastTime;
    // Recorded before the early return below: a fade-in begins at weight 0 and moves on only once
    // _lastTime is above 0, so it would otherwise never start.
    _lastTime = t;
    if (_quality == static_cast<int>(Quality::NONE) || _weight <= 0.0f) return;

    const float p = _playReverse ? 1.0f - t : t;
    // Maps progress into the played range: with _start 0.25 and _last 0.5, a t of 0.2 samples at
    // 0.35, or at 0.65 in reverse.
    const float ct = _start + p * _last;
    for (const auto& entry : _boneCurves) {
        const Animation3D::Curve* curve = entry.second;
        float translation[3];
        float rotation[4];
        float scale[3];
        Vec3 t3;
        Quaternion q;
        Vec3 s3;
        // These stay null for a channel without a curve, so the bone can tell a missing channel
        // from a sampled value.
        const Vec3* tp = nullptr;
        const Quaternion* qp = nullptr;
        const Vec3* sp = nullptr;
        if (curve->translation) {
            curve->translation->evaluate(ct, translation, _translateEvaluate);
            t3 = Vec3(translation[0], translation[1], translation[2]);
            tp = &t3;
        }
        if (curve->rotation) {
            curve->rotation->evaluate(ct, rotation, _roteEvaluate);
            q = Quaternion(rotation[0], rotation[1], rotation[2], rotation[3]);
            qp = &q;
        }
        if (curve->scale) {
            curve->scale->evaluate(ct, scale, _scaleEvaluate);
            s3 = Vec3(scale[0], scale[1], scale[2]);
            sp = &s3;
        }
        entry.first->setAnimationBlend(tp, qp, sp, this, _weight);
    }
    // Nodes receive the sampled transform whole, without the weight that is passed to bones. A
    // channel without a curve contributes nothing to it.
    for (const auto& entry : _nodeCurves) {
        const Animation3D::Curve* curve = entry.second;
        Mat4 transform;
        if (curve->translation) {
            float v[3];
            curve->translation->evaluate(ct, v, _translateEvaluate);
            transform.translate(v[0], v[1], v[2]);
        }
        if (curve->rotation) {
            float v[4];
            curve->rotation->evaluate(ct, v, _roteEvaluate);
            transform.rotate(Quaternion(v[0], v[1], v[2], v[3]));
        }
        if (curve->scale) {
            float v[3];
            curve->scale->evaluate(ct, v, _scaleEvaluate);
            transform.scale(v[0], v[1], v[2]);
        }
        entry.first->setAdditionalTransform(&transform);
    }

    if (_keyFrameUserInfos.empty()) return;
    const float duration = getDuration();
    const float current = ct * duration * _frameRate;
    const float q = _playReverse ? 1.0f - prev : prev;
    const float previous = (_start + q * _last) * duration * _frameRate;
    std::vector<DisplayedEventInfo*> passed;
    for (const auto& entry : _keyFrameUserInfos) {
        const float f = static_cast<float>(entry.first);
        // The span includes one end only, so a key frame on the border of two updates is hit once:
        // going forward, frame 10 is left out of 8..10 and taken in 10..12.
        const bool hit = _playReverse ? (current <= f && f < previous) : (previous <= f && f < current);
        if (!hit) continue;
        // The event is created at the first hit and reused for later ones; its user data points to
        // the info entry filled in below.
        EventCustom*& event = _keyFrameEvent[entry.first];
        if (event == nullptr) event = new EventCustom(EVENT_DISPLAYED);
        DisplayedEventInfo& info = _displayedEventInfo[entry.first];
        info.frame = entry.first;
        info.target = _target;
        info.userInfo = &entry.second;
        event->setUserData(&info);
        passed.push_back(&info);
    }
    // One update can pass several key frames, and listeners should hear of them in playing order,
    // which is descending when reversed.
    std::sort(passed.begin(), passed.end(), [this](const DisplayedEventInfo* a, const DisplayedEventInfo* b) {
        return _playReverse ? a->frame > b->frame : a->frame < b->frame;
    });
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    // Events go out only after the scan, so no listener runs while the key frame table is being
    // walked.
    for (const DisplayedEventInfo* info : passed)
        if (dispatcher) dispatcher->dispatchEvent(_keyFrameEvent[info->frame]);
}

}  // namespace mosaic
