/*
 * Moves a numeric property of an audio object along a curve, and passes mute and enabled settings
 * on to a group of members. CDPropertyModifier::modify asks the interpolator for a value and hands
 * it to _setTargetProperty, which the subclasses map to a setter of their target. Nothing here
 * keeps time: the value depends only on the t passed in, so calls may skip or repeat progress.
 * Targets and group members are held by reference count, so retain and release must stay paired.
 */
#include "engine/audio/CDPropertyModifier.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/CDLongAudioSource.h"
#include "engine/audio/CDSoundEngine.h"

namespace simpleaudio {

CDFloatInterpolator::CDFloatInterpolator(int type, float startVal, float endVal)
    : start_(startVal), end_(endVal), interpolationType_(type) {}

float CDFloatInterpolator::interpolate(float t) const {
    // Returning end_ itself gives the exact end value for any curve and also caps t above 1. There
    // is no matching guard for t below 0.
    if (t >= 1.0f) return end_;
    switch (interpolationType_) {
        case CDInterpolationLinear: return start_ + (end_ - start_) * t;
        case CDInterpolationSmoothStep: {
            // The curve starts and ends with zero slope. At t = 0.25 it gives 0.0625 * 2.5 =
            // 0.15625, so a fade from 0 to 1 has covered about 16 percent.
            const double curve = static_cast<double>(t) * t * (3.0 - 2.0 * t);
            return start_ + static_cast<float>(curve) * (end_ - start_);
        }
        case CDInterpolationExponential:
            // Rising and falling ranges use different formulas so that both change fastest near
            // their larger value. At t = 0.5 a rise from 0 to 1 stands at 0.03125 - 0.001 =
            // 0.03025, and a fall from 1 to 0 at 1 - 0.96875 = 0.03125.
            if (end_ > start_) {
                // The power never reaches 0, so t = 0 is handled apart to begin exactly at start_.
                const float delta = t == 0.0f ? 0.0f : static_cast<float>(std::pow(2.0, 10.0 * (t - 1.0)) - 0.001);
                return start_ + (end_ - start_) * delta;
            }
            return start_ + (end_ - start_) * static_cast<float>(1.0 - std::pow(2.0, -10.0 * t));
        default: return 0.0f;
    }
}

CDPropertyModifier::CDPropertyModifier(mosaic::Ref* target, int interpolationType, float startVal, float endVal)
    : interpolator(new CDFloatInterpolator(interpolationType, startVal, endVal)),
      startValue_(startVal),
      endValue_(endVal),
      target_(target) {
    // A null target can be constructed and destroyed, but the subclasses use target_ unchecked, so
    // modify needs a real one.
    if (target_) target_->retain();
    stopTargetWhenComplete_ = false;
}

CDPropertyModifier::~CDPropertyModifier() {
    if (target_) target_->release();
    interpolator->release();
}

// Completion has no memory: each call with t of 1 or more writes the end value again and, if asked
// to, stops the target again. The value is set before the stop.
void CDPropertyModifier::modify(float t) {
    if (t < 1.0f) {
        _setTargetProperty(interpolator->interpolate(t));
    } else {
        _setTargetProperty(endValue_);
        if (stopTargetWhenComplete_) _stopTarget();
    }
}

void CDPropertyModifier::setStartValue(float value) {
    // The start and end values are held twice, here and in the interpolator, which computes from
    // its own copy. Both must change together; modify reads endValue_ directly at completion.
    startValue_ = value;
    interpolator->setStart(value);
}

void CDPropertyModifier::setEndValue(float value) {
    endValue_ = value;
    interpolator->setEnd(value);
}

int CDPropertyModifier::interpolationType() const { return interpolator->interpolationType(); }

void CDPropertyModifier::setInterpolationType(int type) { interpolator->setInterpolationType(type); }

CDSoundSourceFader::CDSoundSourceFader(CDSoundSource* target, int interpolationType, float startVal, float endVal)
    : CDPropertyModifier(target, interpolationType, startVal, endVal) {}
// The constructor accepts only a CDSoundSource, which is what makes this downcast from the base
// class's Ref pointer valid. While the source is muted, setGain stores the value for later, so a
// fade carries on silently.
void CDSoundSourceFader::_setTargetProperty(float newVal) { static_cast<CDSoundSource*>(target_)->setGain(newVal); }
float CDSoundSourceFader::_getTargetProperty() { return static_cast<CDSoundSource*>(target_)->gain(); }
void CDSoundSourceFader::_stopTarget() { static_cast<CDSoundSource*>(target_)->stop(); }

CDSoundSourcePanner::CDSoundSourcePanner(CDSoundSource* target, int interpolationType, float startVal, float endVal)
    : CDPropertyModifier(target, interpolationType, startVal, endVal) {}
void CDSoundSourcePanner::_setTargetProperty(float newVal) { static_cast<CDSoundSource*>(target_)->setPan(newVal); }
float CDSoundSourcePanner::_getTargetProperty() { return static_cast<CDSoundSource*>(target_)->pan(); }
// Completing a pan stops the sound itself, just as completing a gain fade does, if
// stopTargetWhenComplete_ is set.
void CDSoundSourcePanner::_stopTarget() { static_cast<CDSoundSource*>(target_)->stop(); }

CDSoundSourcePitchBender::CDSoundSourcePitchBender(CDSoundSource* target, int interpolationType, float startVal,
                                                   float endVal)
    : CDPropertyModifier(target, interpolationType, startVal, endVal) {}
void CDSoundSourcePitchBender::_setTargetProperty(float newVal) {
    static_cast<CDSoundSource*>(target_)->setPitch(newVal);
}
float CDSoundSourcePitchBender::_getTargetProperty() { return static_cast<CDSoundSource*>(target_)->pitch(); }
void CDSoundSourcePitchBender::_stopTarget() { static_cast<CDSoundSource*>(target_)->stop(); }

CDSoundEngineFader::CDSoundEngineFader(CDSoundEngine* target, int interpolationType, float startVal, float endVal)
    : CDPropertyModifier(target, interpolationType, startVal, endVal) {}
void CDSoundEngineFader::_setTargetProperty(float newVal) {
    // With the engine muted this only updates the gain to be restored on unmuting.
    static_cast<CDSoundEngine*>(target_)->setMasterGain(newVal);
}
float CDSoundEngineFader::_getTargetProperty() { return static_cast<CDSoundEngine*>(target_)->masterGain(); }
void CDSoundEngineFader::_stopTarget() { static_cast<CDSoundEngine*>(target_)->stopAllSounds(); }

CDLongAudioSourceFader::CDLongAudioSourceFader(CDLongAudioSource* target, int interpolationType, float startVal,
                                               float endVal)
    : CDPropertyModifier(target, interpolationType, startVal, endVal) {}
void CDLongAudioSourceFader::_setTargetProperty(float newVal) {
    static_cast<CDLongAudioSource*>(target_)->setVolume(newVal);
}
float CDLongAudioSourceFader::_getTargetProperty() { return static_cast<CDLongAudioSource*>(target_)->volume(); }
void CDLongAudioSourceFader::_stopTarget() { static_cast<CDLongAudioSource*>(target_)->pause(); }

CDAudioInterruptTargetGroup::CDAudioInterruptTargetGroup() { children_.reserve(32); }

CDAudioInterruptTargetGroup::~CDAudioInterruptTargetGroup() {
    for (CDAudioInterruptProtocol* child : children_) child->release();
}

void CDAudioInterruptTargetGroup::addAudioInterruptTarget(CDAudioInterruptProtocol* interruptibleTarget) {
    if (!interruptibleTarget) return;
    // The member takes over the group's state before it joins the list. Adding the same member
    // twice stores and retains it twice.
    interruptibleTarget->setMute(mute_);
    interruptibleTarget->setEnabled(enabled_);
    interruptibleTarget->retain();
    children_.push_back(interruptibleTarget);
}

void CDAudioInterruptTargetGroup::removeAudioInterruptTarget(CDAudioInterruptProtocol* interruptibleTarget) {
    auto it = std::find(children_.begin(), children_.end(), interruptibleTarget);
    if (it == children_.end()) return;
    // Erasing comes before the release, which may destroy the member, so the list never holds a
    // dead pointer. Only the first match goes, balancing one add.
    children_.erase(it);
    interruptibleTarget->release();
}

void CDAudioInterruptTargetGroup::setMute(bool newMuteValue) {
    // An unchanged value is not sent out again, so a member whose mute was altered directly keeps
    // its own setting until the group's value really changes.
    if (newMuteValue == mute_) return;
    mute_ = newMuteValue;
    for (CDAudioInterruptProtocol* child : children_) child->setMute(newMuteValue);
}

void CDAudioInterruptTargetGroup::setEnabled(bool newEnabledValue) {
    if (newEnabledValue == enabled_) return;
    enabled_ = newEnabledValue;
    for (CDAudioInterruptProtocol* child : children_) child->setEnabled(newEnabledValue);
}

}  // namespace simpleaudio
