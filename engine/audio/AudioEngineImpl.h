#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "engine/foundation/Ref.h"

namespace mosaic {

class Scheduler;

namespace experimental {

class AudioCache;
class AudioPlayer;

// Keeps OpenAL usable across audio-session interruptions: detaches the
// context when one begins and attaches it again when it ends (or, when it
// ends in the background, once the application is active again).
class AudioEngineSessionHandler {
public:
    AudioEngineSessionHandler();
    ~AudioEngineSessionHandler();
    AudioEngineSessionHandler(const AudioEngineSessionHandler&) = delete;
    AudioEngineSessionHandler& operator=(const AudioEngineSessionHandler&) = delete;
};

// The OpenAL back end of AudioEngine: the device and context, 24 sources,
// one cache per file and one player per audio id. Exactly one exists between
// AudioEngine::lazyInit and AudioEngine::end.
class AudioEngineImpl : public Ref {
public:
    static constexpr int kMaxSources = 24;

    AudioEngineImpl();
    ~AudioEngineImpl() override;

    bool init();
    int play2d(const std::string& filePath, bool loop, float volume);
    std::shared_ptr<AudioCache> preload(const std::string& filePath, std::function<void(bool)> callback);
    void setVolume(int audioID, float volume);
    void setLoop(int audioID, bool loop);
    bool pause(int audioID);
    bool resume(int audioID);
    void stop(int audioID);
    void stopAll();
    float getDuration(int audioID);
    float getCurrentTime(int audioID);
    bool setCurrentTime(int audioID, float seconds);
    void setFinishCallback(int audioID, const std::function<void(int, const std::string&)>& callback);
    void uncache(const std::string& filePath);
    void uncacheAll();

    // Reaps finished and stopped players; scheduled every 0.05 s while any exist.
    void update(float dt);

    // Diagnostics (tests): the OpenAL source of a live id (0 when none), the
    // players not reaped yet, the sources handed out, whether reaping runs.
    unsigned int getSourceForTesting(int audioID) const;
    std::size_t getPlayerCount() const { return _audioPlayers.size(); }
    int getSourcesInUse() const;
    bool isUpdateScheduled() const { return !_lazyInitLoop; }
    std::size_t getCacheCount() const { return _audioCaches.size(); }

private:
    void _play2d(AudioCache* cache, int audioID);
    AudioPlayer* findPlayer(int audioID) const;

    unsigned int _alSources[kMaxSources] = {};
    std::unordered_map<unsigned int, bool> _alSourceUsed;
    std::unordered_map<std::string, std::shared_ptr<AudioCache>> _audioCaches;
    std::unordered_map<int, AudioPlayer*> _audioPlayers;
    std::mutex _threadMutex;
    bool _lazyInitLoop = true;
    int _currentAudioID = 0;
    Scheduler* _scheduler = nullptr;
    unsigned int _generation = 0;
};

}  // namespace experimental
}  // namespace mosaic
