#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace mosaic {
namespace experimental {

class AudioCache;

// Plays one audio id on one OpenAL source. A player of a streamed cache
// refills three rotating buffers from its own thread. Owned by the back end.
class AudioPlayer {
public:
    AudioPlayer();
    ~AudioPlayer();
    AudioPlayer(const AudioPlayer&) = delete;
    AudioPlayer& operator=(const AudioPlayer&) = delete;

    // Starts playback of a ready cache; false (and marked for removal) when
    // the cache is not ready, the player was destroyed meanwhile, or OpenAL
    // refuses.
    bool play2d(const std::shared_ptr<AudioCache>& cache);
    // Stops the sound; the player is reaped without its finish callback.
    void destroy();
    bool setLoop(bool loop);
    bool setTime(float seconds);

    bool isReady() const { return _ready; }
    bool isDestroyed() const { return _isDestroyed; }
    bool isMarkedForRemoval() const { return _removeByAudioEngine; }
    bool isStreaming() const { return _streamingSource; }
    bool isLoop() const { return _loop; }
    float getPlayTime() const { return _currTime; }
    const std::shared_ptr<AudioCache>& getCache() const { return _audioCache; }

private:
    void rotateBufferThread(int offsetFrame);

    std::shared_ptr<AudioCache> _audioCache;
    std::atomic<float> _volume{1.0f};
    std::atomic<bool> _loop{false};
    std::function<void(int, const std::string&)> _finishCallback;

    std::atomic<bool> _isDestroyed{false};
    std::atomic<bool> _removeByAudioEngine{false};
    std::atomic<bool> _ready{false};
    unsigned int _alSource = 0;
    // Main thread only: whether the back end still counts the source as ours.
    bool _sourceHeld = false;

    std::atomic<float> _currTime{0.0f};
    bool _streamingSource = false;
    unsigned int _bufferIds[3] = {0, 0, 0};
    std::thread _rotateBufferThread;
    std::condition_variable _sleepCondition;
    // Guards the destroyed flag and every OpenAL call on the source, so that
    // once destroy returns no thread of this player touches the source again
    // (it may already belong to another sound).
    std::mutex _sleepMutex;
    std::atomic<bool> _timeDirty{false};

    friend class AudioEngineImpl;
};

}  // namespace experimental
}  // namespace mosaic
