#pragma once

#include <vector>

#include "engine/audio/CDAudioInterruptProtocol.h"
#include "engine/foundation/Ref.h"

namespace simpleaudio {

class CDSoundSource;
class CDSoundEngine;
class CDLongAudioSource;

enum CDInterpolationType {
    CDInterpolationLinear = 0,
    CDInterpolationSmoothStep = 1,
    CDInterpolationExponential = 2,
};

// A value between start and end along a curve, for progress t from 0 to 1.
class CDFloatInterpolator : public mosaic::Ref {
public:
    CDFloatInterpolator(int type, float startVal, float endVal);
    float interpolate(float t) const;

    float start() const { return start_; }
    void setStart(float value) { start_ = value; }
    float end() const { return end_; }
    void setEnd(float value) { end_ = value; }
    int interpolationType() const { return interpolationType_; }
    void setInterpolationType(int type) { interpolationType_ = type; }

private:
    float start_;
    float end_;
    int interpolationType_;
};

// Moves one numeric property of a target from a start to an end value; the
// caller drives it with modify(t) for t from 0 to 1 (once per frame, say).
// Retains its target.
class CDPropertyModifier : public mosaic::Ref {
public:
    CDPropertyModifier(mosaic::Ref* target, int interpolationType, float startVal, float endVal);
    ~CDPropertyModifier() override;

    void modify(float t);

    float startValue() const { return startValue_; }
    void setStartValue(float value);
    float endValue() const { return endValue_; }
    void setEndValue(float value);
    int interpolationType() const;
    void setInterpolationType(int type);
    bool stopTargetWhenComplete() const { return stopTargetWhenComplete_; }
    void setStopTargetWhenComplete(bool value) { stopTargetWhenComplete_ = value; }
    mosaic::Ref* target() const { return target_; }

protected:
    virtual void _setTargetProperty(float newVal) {}
    virtual float _getTargetProperty() { return 0.0f; }
    virtual void _stopTarget() {}

    CDFloatInterpolator* interpolator;
    float startValue_;
    float endValue_;
    mosaic::Ref* target_;
    bool stopTargetWhenComplete_ = false;
};

// Gain of a sound source; stopping stops the source.
class CDSoundSourceFader : public CDPropertyModifier {
public:
    CDSoundSourceFader(CDSoundSource* target, int interpolationType, float startVal, float endVal);

protected:
    void _setTargetProperty(float newVal) override;
    float _getTargetProperty() override;
    void _stopTarget() override;
};

// Pan of a sound source.
class CDSoundSourcePanner : public CDPropertyModifier {
public:
    CDSoundSourcePanner(CDSoundSource* target, int interpolationType, float startVal, float endVal);

protected:
    void _setTargetProperty(float newVal) override;
    float _getTargetProperty() override;
    void _stopTarget() override;
};

// Pitch of a sound source.
class CDSoundSourcePitchBender : public CDPropertyModifier {
public:
    CDSoundSourcePitchBender(CDSoundSource* target, int interpolationType, float startVal, float endVal);

protected:
    void _setTargetProperty(float newVal) override;
    float _getTargetProperty() override;
    void _stopTarget() override;
};

// Master gain of the sound engine; stopping stops all its sounds.
class CDSoundEngineFader : public CDPropertyModifier {
public:
    CDSoundEngineFader(CDSoundEngine* target, int interpolationType, float startVal, float endVal);

protected:
    void _setTargetProperty(float newVal) override;
    float _getTargetProperty() override;
    void _stopTarget() override;
};

// Volume of a music channel; stopping pauses it.
class CDLongAudioSourceFader : public CDPropertyModifier {
public:
    CDLongAudioSourceFader(CDLongAudioSource* target, int interpolationType, float startVal, float endVal);

protected:
    void _setTargetProperty(float newVal) override;
    float _getTargetProperty() override;
    void _stopTarget() override;
};

// Hands mute and enabled on to every member; members added later get the
// group's current values.
class CDAudioInterruptTargetGroup : public CDAudioInterruptProtocol {
public:
    CDAudioInterruptTargetGroup();
    ~CDAudioInterruptTargetGroup() override;

    // Retains the member.
    void addAudioInterruptTarget(CDAudioInterruptProtocol* interruptibleTarget);
    void removeAudioInterruptTarget(CDAudioInterruptProtocol* interruptibleTarget);
    std::size_t count() const { return children_.size(); }

    bool mute() const override { return mute_; }
    void setMute(bool newMuteValue) override;
    bool enabled() const override { return enabled_; }
    void setEnabled(bool newEnabledValue) override;

private:
    bool mute_ = false;
    bool enabled_ = true;
    std::vector<CDAudioInterruptProtocol*> children_;
};

}  // namespace simpleaudio
