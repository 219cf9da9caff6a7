#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Protocols.h"

namespace simpleaudio {
class SimpleAudioEngine;
}

namespace mosaic {
namespace studio {

// Plays background music or sound effects through the one simple audio
// engine: music and effects are global, not per component. It keeps a file
// path and a loop flag for the argument-less forms.
class ComAudio : public Component, public PlayableProtocol {
public:
    static const std::string COMPONENT_NAME;

    static ComAudio* create();
    static Ref* createInstance();

    ComAudio();
    ~ComAudio() override = default;

    bool init() override { return true; }
    void onEnter() override {}
    void onAdd() override {}
    // Leaving stops the music (releasing its data) and every effect.
    void onExit() override;
    void onRemove() override;
    // Takes a component description (ComponentReadRecord); false when it is
    // not a usable audio description.
    bool readFromData(void* data) override;

    void end();
    void preloadBackgroundMusic(const char* filePath);
    void playBackgroundMusic(const char* filePath, bool loop);
    void playBackgroundMusic(const char* filePath);
    void playBackgroundMusic();
    void stopBackgroundMusic(bool releaseData);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void rewindBackgroundMusic();
    bool willPlayBackgroundMusic();
    bool isBackgroundMusicPlaying();
    float getBackgroundMusicVolume();
    void setBackgroundMusicVolume(float volume);
    float getEffectsVolume();
    void setEffectsVolume(float volume);
    unsigned int playEffect(const char* filePath, bool loop);
    unsigned int playEffect(const char* filePath);
    unsigned int playEffect();
    void pauseEffect(unsigned int soundId);
    void pauseAllEffects();
    void resumeEffect(unsigned int soundId);
    void resumeAllEffects();
    void stopEffect(unsigned int soundId);
    void stopAllEffects();
    void preloadEffect(const char* filePath);
    void unloadEffect(const char* filePath);

    void setFile(const char* filePath) { _filePath = filePath ? filePath : ""; }
    const char* getFile() const { return _filePath.c_str(); }
    void setLoop(bool loop) { _loop = loop; }
    bool isLoop() const { return _loop; }

    // PlayableProtocol: start plays the stored effect, stop stops that one.
    virtual void start() override;
    virtual void stop() override;

protected:
    // The engine every call goes to.
    virtual simpleaudio::SimpleAudioEngine* audioEngine() const;

    std::string _filePath;
    bool _loop = false;
    unsigned int _startedSoundId = 0;
};

}  // namespace studio
}  // namespace mosaic
