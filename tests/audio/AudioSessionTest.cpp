#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SimpleAudioTestSupport.h"
#include "engine/audio/CDSoundEngine.h"
#include "engine/audio/linux/AudioNotificationCenter.h"

namespace mosaic {
namespace audio_session_test {

using audiotest::pumpFor;
using simpleaudio::CDAudioManager;

TEST(AudioNotificationCenter, CallsObserversInOrderAndSkipsOnesRemovedMeanwhile) {
    AudioNotificationCenter* center = AudioNotificationCenter::getInstance();
    std::vector<std::string> calls;
    int ownerA = 0, ownerB = 0, ownerC = 0;
    center->addObserver(&ownerA, "audio.test.note", [&](const AudioNotification& n) {
        calls.push_back("a" + std::to_string(n.userInfo.count("k") ? n.userInfo.at("k") : -1));
        center->removeObserver(&ownerB);
        center->addObserver(&ownerC, "audio.test.note", [&](const AudioNotification&) { calls.push_back("c"); });
    });
    center->addObserver(&ownerB, "audio.test.note", [&](const AudioNotification&) { calls.push_back("b"); });
    center->addObserver(&ownerB, "audio.test.other", [&](const AudioNotification&) { calls.push_back("other"); });
    AudioNotification note;
    note.name = "audio.test.note";
    note.userInfo["k"] = 7;
    center->post(note);
    // b was removed by a before its turn; c was added during the post and waits for the next one.
    EXPECT_EQ(calls, (std::vector<std::string>{"a7"}));
    EXPECT_EQ(center->observerCount("audio.test.other"), 0u);
    center->removeObserver(&ownerA, "audio.test.note");
    calls.clear();
    center->post("audio.test.note");
    EXPECT_EQ(calls, (std::vector<std::string>{"c"}));
    center->removeObserver(&ownerC);
    EXPECT_EQ(center->observerCount("audio.test.note"), 0u);
}

TEST(AudioSession, RefusalsAndEventsAreObservable) {
    AudioSession* session = AudioSession::getInstance();
    session->reset();
    EXPECT_EQ(session->getCategory(), AudioSession::CategorySoloAmbient);
    session->refuseActivations(2);
    EXPECT_FALSE(session->setActive(true));
    EXPECT_FALSE(session->setActive(true));
    EXPECT_TRUE(session->setActive(true));
    EXPECT_TRUE(session->isActive());
    EXPECT_EQ(session->activationAttempts(), 3);
    session->refuseCategories(true);
    EXPECT_FALSE(session->setCategory(AudioSession::CategoryPlayback));
    EXPECT_EQ(session->getCategory(), AudioSession::CategorySoloAmbient);
    session->refuseCategories(false);
    EXPECT_TRUE(session->setCategory(AudioSession::CategoryPlayback));

    std::vector<long> types;
    int owner = 0;
    AudioNotificationCenter::getInstance()->addObserver(&owner, kAudioSessionInterruptionNotification,
                                                        [&types](const AudioNotification& n) {
                                                            types.push_back(n.userInfo.at(kAudioSessionInterruptionTypeKey));
                                                        });
    session->beginInterruption();
    EXPECT_FALSE(session->isActive());
    session->endInterruption();
    AudioNotificationCenter::getInstance()->removeObserver(&owner);
    EXPECT_EQ(types, (std::vector<long>{AudioSession::InterruptionTypeBegan, AudioSession::InterruptionTypeEnded}));
    session->applicationWillResignActive();
    EXPECT_FALSE(session->isApplicationActive());
    session->applicationDidBecomeActive();
    EXPECT_TRUE(session->isApplicationActive());
    session->reset();
}

class MusicInterruptions : public audiotest::SimpleAudioFixture {};

TEST_F(MusicInterruptions, MusicPausesForAnInterruptionAndResumesIfTheModeAllows) {
    CDAudioManager* manager = CDAudioManager::sharedManager();
    manager->setMode(simpleaudio::CDModeEffectsAndMusic);
    manager->playBackgroundMusic(tone("interrupted-music.wav", 2.0), true);
    ASSERT_TRUE(manager->isBackgroundMusicPlaying());
    AudioSession::getInstance()->beginInterruption();
    EXPECT_FALSE(manager->isBackgroundMusicPlaying());
    AudioSession::getInstance()->endInterruption();
    EXPECT_TRUE(manager->isBackgroundMusicPlaying());

    // A mode that does not let music play keeps the background channel quiet.
    manager->setMode(simpleaudio::CDModeEffectsShared);
    AudioSession::getInstance()->beginInterruption();
    AudioSession::getInstance()->endInterruption();
    EXPECT_FALSE(manager->isBackgroundMusicPlaying());
    // The other channel is not background music and resumes regardless.
    simpleaudio::CDLongAudioSource* other = manager->audioSourceLoad(tone("other-channel.wav", 2.0), 1);
    ASSERT_NE(other, nullptr);
    other->setNumberOfLoops(-1);
    other->play();
    AudioSession::getInstance()->beginInterruption();
    EXPECT_FALSE(other->isPlaying());
    AudioSession::getInstance()->endInterruption();
    EXPECT_TRUE(other->isPlaying());
    EXPECT_EQ(manager->audioSourceForChannel(2), nullptr);
}

TEST_F(MusicInterruptions, DisablingTheManagerSilencesEffectsAndRewindsMusic) {
    CDAudioManager* manager = CDAudioManager::sharedManager();
    manager->playBackgroundMusic(tone("disabled-music.wav", 2.0), true);
    pumpFor(0.3);
    manager->setEnabled(false);
    EXPECT_FALSE(manager->isBackgroundMusicPlaying());
    EXPECT_NEAR(manager->backgroundMusic()->audioSourcePlayer()->getCurrentTime(), 0.0, 1e-6);
    ASSERT_TRUE(manager->soundEngine()->loadBuffer(0, tone("disabled-effect.wav", 0.2)));
    EXPECT_EQ(manager->soundEngine()->playSound(0, 0, 1, 0, 1, false), simpleaudio::CDResultMuted);
    // A disabled channel does not play.
    manager->backgroundMusic()->play();
    EXPECT_FALSE(manager->isBackgroundMusicPlaying());
    manager->setEnabled(true);
    manager->backgroundMusic()->play();
    EXPECT_TRUE(manager->isBackgroundMusicPlaying());
}

}  // namespace audio_session_test
}  // namespace mosaic
