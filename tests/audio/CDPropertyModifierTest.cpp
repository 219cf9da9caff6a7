#include <AL/al.h>
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <vector>

#include "SimpleAudioTestSupport.h"
#include "engine/audio/CDPropertyModifier.h"
#include "engine/audio/CDSoundEngine.h"

namespace mosaic {
namespace cd_property_modifier_test {

using simpleaudio::CDAudioInterruptProtocol;
using simpleaudio::CDAudioInterruptTargetGroup;
using simpleaudio::CDAudioManager;
using simpleaudio::CDFloatInterpolator;
using simpleaudio::CDInterpolationExponential;
using simpleaudio::CDInterpolationLinear;
using simpleaudio::CDInterpolationSmoothStep;
using simpleaudio::CDLongAudioSource;
using simpleaudio::CDLongAudioSourceFader;
using simpleaudio::CDSoundEngine;
using simpleaudio::CDSoundEngineFader;
using simpleaudio::CDSoundSource;
using simpleaudio::CDSoundSourceFader;
using simpleaudio::CDSoundSourcePanner;
using simpleaudio::CDSoundSourcePitchBender;

struct InterpolationCase {
    const char* name;
    int type;
    float start;
    float end;
    float t;
    float expected;
};

void PrintTo(const InterpolationCase& c, std::ostream* os) { *os << c.name; }

class CDFloatInterpolatorCases : public ::testing::TestWithParam<InterpolationCase> {};

TEST_P(CDFloatInterpolatorCases, FollowsItsCurve) {
    const InterpolationCase& c = GetParam();
    CDFloatInterpolator* interpolator = new CDFloatInterpolator(c.type, c.start, c.end);
    EXPECT_NEAR(interpolator->interpolate(c.t), c.expected, 1e-5f);
    interpolator->release();
}

INSTANTIATE_TEST_SUITE_P(
    Curves, CDFloatInterpolatorCases,
    mosaic_params::Values(
        InterpolationCase{"linearHalf", CDInterpolationLinear, 1.0f, 0.0f, 0.5f, 0.5f},
        InterpolationCase{"linearEnd", CDInterpolationLinear, 1.0f, 0.0f, 1.0f, 0.0f},
        InterpolationCase{"linearPastEnd", CDInterpolationLinear, 1.0f, 0.0f, 1.7f, 0.0f},
        InterpolationCase{"smoothHalf", CDInterpolationSmoothStep, 0.0f, 1.0f, 0.5f, 0.5f},
        InterpolationCase{"smoothFifth", CDInterpolationSmoothStep, 0.0f, 1.0f, 0.2f, 0.104f},
        InterpolationCase{"smoothRange", CDInterpolationSmoothStep, 2.0f, 4.0f, 0.2f, 2.208f},
        InterpolationCase{"expInStart", CDInterpolationExponential, 0.0f, 1.0f, 0.0f, 0.0f},
        // Just after 0 the fade-in dips slightly below its start.
        InterpolationCase{"expInJustAfter", CDInterpolationExponential, 0.0f, 1.0f, 0.0001f,
                          static_cast<float>(std::pow(2.0, 10.0 * (0.0001 - 1.0)) - 0.001)},
        InterpolationCase{"expOutHalf", CDInterpolationExponential, 1.0f, 0.0f, 0.5f, 1.0f - 0.96875f},
        InterpolationCase{"expOutStart", CDInterpolationExponential, 1.0f, 0.0f, 0.0f, 1.0f},
        InterpolationCase{"unknownType", 7, 1.0f, 3.0f, 0.5f, 0.0f},
        InterpolationCase{"unknownTypeAtEnd", 7, 1.0f, 3.0f, 1.0f, 3.0f}),
    [](const ::testing::TestParamInfo<InterpolationCase>& info) { return std::string(info.param.name); });

TEST(CDFloatInterpolator, FadeInJustAfterZeroIsBelowTheStart) {
    CDFloatInterpolator* interpolator = new CDFloatInterpolator(CDInterpolationExponential, 0.5f, 1.5f);
    EXPECT_FLOAT_EQ(interpolator->interpolate(0.0f), 0.5f);
    EXPECT_LT(interpolator->interpolate(0.0001f), 0.5f);
    EXPECT_GT(interpolator->interpolate(0.0001f), 0.49f);
    interpolator->release();
}

class CDPropertyModifiers : public audiotest::SimpleAudioFixture {
protected:
    void SetUp() override {
        audiotest::SimpleAudioFixture::SetUp();
        engine = CDAudioManager::sharedManager()->soundEngine();
        ASSERT_TRUE(engine->loadBuffer(0, tone("modifier.wav", 1.0)));
    }
    CDSoundEngine* engine = nullptr;
};

TEST_F(CDPropertyModifiers, SourceFaderMovesTheGainAndStopsItsSourceAtTheEnd) {
    CDSoundSource* source = engine->soundSourceForSound(0, 0);
    ASSERT_NE(source, nullptr);
    source->setLooping(true);
    ASSERT_TRUE(source->play());
    auto* fader = new CDSoundSourceFader(source, CDInterpolationLinear, 1.0f, 0.0f);
    EXPECT_EQ(source->getReferenceCount(), 2u);  // the fader keeps it
    fader->modify(0.5f);
    EXPECT_FLOAT_EQ(source->gain(), 0.5f);
    EXPECT_TRUE(source->isPlaying());
    fader->modify(1.0f);
    EXPECT_FLOAT_EQ(source->gain(), 0.0f);
    EXPECT_TRUE(source->isPlaying());  // not asked to stop
    fader->setStopTargetWhenComplete(true);
    fader->modify(1.2f);
    EXPECT_FALSE(source->isPlaying());
    fader->release();
}

TEST_F(CDPropertyModifiers, PannerAndPitchBenderMoveTheirProperties) {
    CDSoundSource* source = engine->soundSourceForSound(0, 0);
    ASSERT_NE(source, nullptr);
    auto* panner = new CDSoundSourcePanner(source, CDInterpolationLinear, -1.0f, 1.0f);
    auto* bender = new CDSoundSourcePitchBender(source, CDInterpolationSmoothStep, 1.0f, 2.0f);
    panner->modify(0.25f);
    bender->modify(0.5f);
    EXPECT_FLOAT_EQ(source->pan(), -0.5f);
    EXPECT_FLOAT_EQ(source->pitch(), 1.5f);
    // Changing the end value moves the curve.
    bender->setEndValue(3.0f);
    EXPECT_FLOAT_EQ(bender->endValue(), 3.0f);
    bender->modify(0.5f);
    EXPECT_FLOAT_EQ(source->pitch(), 2.0f);
    bender->setInterpolationType(CDInterpolationLinear);
    EXPECT_EQ(bender->interpolationType(), CDInterpolationLinear);
    bender->setStartValue(2.0f);
    bender->modify(0.5f);
    EXPECT_FLOAT_EQ(source->pitch(), 2.5f);
    panner->release();
    bender->release();
}

TEST_F(CDPropertyModifiers, EngineFaderSetsTheMasterGainAndStopsAllSounds) {
    const unsigned int playing = engine->playSound(0, 0, 1.0f, 0.0f, 1.0f, true);
    auto* fader = new CDSoundEngineFader(engine, CDInterpolationLinear, 1.0f, 0.2f);
    fader->setStopTargetWhenComplete(true);
    fader->modify(0.5f);
    EXPECT_FLOAT_EQ(engine->masterGain(), 0.6f);
    fader->modify(1.0f);
    EXPECT_FLOAT_EQ(engine->masterGain(), 0.2f);
    ALint state = 0;
    alGetSourcei(playing, AL_SOURCE_STATE, &state);
    EXPECT_EQ(state, AL_STOPPED);
    fader->release();
}

TEST_F(CDPropertyModifiers, LongAudioFaderPausesItsChannelInsteadOfStopping) {
    CDAudioManager* manager = CDAudioManager::sharedManager();
    manager->playBackgroundMusic(tone("fade-music.wav", 2.0), true);
    CDLongAudioSource* music = manager->backgroundMusic();
    auto* fader = new CDLongAudioSourceFader(music, CDInterpolationLinear, 1.0f, 0.0f);
    fader->setStopTargetWhenComplete(true);
    fader->modify(0.25f);
    EXPECT_FLOAT_EQ(music->volume(), 0.75f);
    EXPECT_FLOAT_EQ(music->audioSourcePlayer()->getVolume(), 0.75f);
    fader->modify(1.0f);
    EXPECT_TRUE(music->paused());
    EXPECT_FALSE(music->stopped());
    EXPECT_FALSE(music->isPlaying());
    fader->release();
}

// Records what it is told.
class CDInterruptRecorder : public CDAudioInterruptProtocol {
public:
    bool mute() const override { return muted; }
    void setMute(bool value) override {
        muted = value;
        ++calls;
    }
    bool enabled() const override { return on; }
    void setEnabled(bool value) override {
        on = value;
        ++calls;
    }
    bool muted = false;
    bool on = true;
    int calls = 0;
};

TEST(CDAudioInterruptTargetGroup, FansMuteAndEnabledOutToPresentAndLaterMembers) {
    auto* group = new CDAudioInterruptTargetGroup();
    auto* first = new CDInterruptRecorder();
    auto* later = new CDInterruptRecorder();
    auto* removed = new CDInterruptRecorder();
    group->addAudioInterruptTarget(first);
    group->addAudioInterruptTarget(removed);
    EXPECT_EQ(first->getReferenceCount(), 2u);
    group->removeAudioInterruptTarget(removed);
    EXPECT_EQ(removed->getReferenceCount(), 1u);
    group->setMute(true);
    EXPECT_TRUE(first->muted);
    EXPECT_FALSE(removed->muted);
    group->addAudioInterruptTarget(later);
    EXPECT_TRUE(later->muted);
    // Unchanged values are not passed on again.
    const int callsBefore = first->calls;
    group->setMute(true);
    EXPECT_EQ(first->calls, callsBefore);
    group->setEnabled(false);
    EXPECT_FALSE(first->on);
    EXPECT_FALSE(later->on);
    group->setMute(false);
    EXPECT_FALSE(first->muted);
    EXPECT_FALSE(later->muted);
    EXPECT_EQ(group->count(), 2u);
    group->release();
    EXPECT_EQ(first->getReferenceCount(), 1u);
    first->release();
    later->release();
    removed->release();
}

TEST_F(CDPropertyModifiers, GroupMutesARealEngineAndChannel) {
    CDAudioManager* manager = CDAudioManager::sharedManager();
    auto* group = new CDAudioInterruptTargetGroup();
    group->addAudioInterruptTarget(engine);
    group->addAudioInterruptTarget(manager->backgroundMusic());
    engine->setMasterGain(0.8f);
    group->setMute(true);
    ALfloat listener = -1.0f;
    alGetListenerf(AL_GAIN, &listener);
    EXPECT_FLOAT_EQ(listener, 0.0f);
    EXPECT_TRUE(manager->backgroundMusic()->mute());
    group->setMute(false);
    alGetListenerf(AL_GAIN, &listener);
    EXPECT_FLOAT_EQ(listener, 0.8f);
    group->release();
}

}  // namespace cd_property_modifier_test
}  // namespace mosaic
