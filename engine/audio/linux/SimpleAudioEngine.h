#pragma once

#include <string>

#include "engine/audio/CDAudioInterruptProtocol.h"

namespace simpleaudio {

class CDAudioManager;
class CDBufferManager;
class CDSoundEngine;
class CDSoundSource;

namespace platform {

// The platform side of the simple audio engine: music on the audio manager's
// channel 0, effects on the sound engine's source group 0, files mapped to
// sound ids by one buffer manager. A process-wide singleton.
class SimpleAudioEngine : public CDAudioInterruptProtocol {
public:
    static SimpleAudioEngine* sharedEngine();
    // Tears down the shared instance, the audio manager and its sound engine.
    static void end();

    void preloadBackgroundMusic(const std::string& filePath);
    // Loops forever.
    void playBackgroundMusic(const std::string& filePath);
    void playBackgroundMusic(const std::string& filePath, bool loop);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void rewindBackgroundMusic();
    bool isBackgroundMusicPlaying();
    bool willPlayBackgroundMusic();

    unsigned int playEffect(const std::string& filePath, bool loop);
    unsigned int playEffect(const std::string& filePath, bool loop, float pitch, float pan, float gain);
    void stopEffect(unsigned int soundId);
    void pauseEffect(unsigned int soundId);
    void resumeEffect(unsigned int soundId);
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();
    void preloadEffect(const std::string& filePath);
    void unloadEffect(const std::string& filePath);
    // Autoreleased source holding the file's sound, or null.
    CDSoundSource* soundSourceForFile(const std::string& filePath);

    bool mute() const override { return mute_; }
    void setMute(bool muteValue) override;
    bool enabled() const override { return enabled_; }
    void setEnabled(bool enabledValue) override;

    float backgroundMusicVolume();
    void setBackgroundMusicVolume(float volume);
    float effectsVolume();
    void setEffectsVolume(float volume);

    CDAudioManager* audioManager() const;
    CDSoundEngine* soundEngine() const;
    CDBufferManager* bufferManager() const;

private:
    SimpleAudioEngine();
    ~SimpleAudioEngine() override;

    bool mute_ = false;
    bool enabled_ = true;
};

}  // namespace platform
}  // namespace simpleaudio
