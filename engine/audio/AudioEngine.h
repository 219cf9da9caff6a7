#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <list>
#include <mutex>
#include <queue>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace mosaic {
namespace experimental {

// Limits shared by the sounds started under one name.
class AudioProfile {
public:
    // Key of the profile in the profile table.
    std::string name;
    // Most instances alive at once; 0 = no limit.
    unsigned int maxInstances = 0;
    // Least seconds between two starts; 0.0001 or less = no limit.
    double minDelay = 0.0;
};

// States of an audio id; scripts receive the numbers.
enum class AudioInstanceState : int {
    Error = -1,         // only for ids that are not alive
    Initializing = 0,   // decoding, or the source not started yet
    Playing = 1,
    Paused = 2,
};

class AudioEngineImpl;

// Worker threads that run queued tasks in arrival order (the decoding of
// sound files). Tasks still queued when the pool is destroyed do not run.
class AudioEngineThreadPool {
public:
    AudioEngineThreadPool(bool detach, int threads);
    ~AudioEngineThreadPool();
    AudioEngineThreadPool(const AudioEngineThreadPool&) = delete;
    AudioEngineThreadPool& operator=(const AudioEngineThreadPool&) = delete;

    void addTask(std::function<void()> task);

private:
    void threadFunc();

    std::vector<std::thread> _workers;
    std::queue<std::function<void()>> _taskQueue;
    std::mutex _queueMutex;
    std::condition_variable _taskCondition;
    bool _detach;
    bool _stop = false;
};

// Plays sound files and controls each playing instance through its audio
// id. Static members only; everything is created on first use and torn down
// by end. Main thread only.
class AudioEngine {
public:
    static constexpr int INVALID_AUDIO_ID = -1;
    static constexpr float TIME_UNKNOWN = -1.0f;

    static bool lazyInit();
    // Stops every sound, forgets every id and tears the back end down.
    static void end();

    static int play2d(const std::string& filePath, bool loop = false, float volume = 1.0f,
                      const AudioProfile* profile = nullptr);

    static void setLoop(int audioID, bool loop);
    static bool isLoop(int audioID);
    static void setVolume(int audioID, float volume);
    static float getVolume(int audioID);
    static void pause(int audioID);
    static void pauseAll();
    static void resume(int audioID);
    static void resumeAll();
    static void stop(int audioID);
    static void stopAll();
    static bool setCurrentTime(int audioID, float seconds);
    static float getCurrentTime(int audioID);
    static float getDuration(int audioID);
    static AudioInstanceState getState(int audioID);
    // Called once on the main thread when the id finishes playing by itself.
    static void setFinishCallback(int audioID, const std::function<void(int, const std::string&)>& callback);

    static int getMaxAudioInstance();
    // Accepts 1 to 24.
    static bool setMaxAudioInstance(int maxInstances);

    static void uncache(const std::string& filePath);
    static void uncacheAll();

    static AudioProfile* getDefaultProfile();
    static AudioProfile* getProfile(int audioID);
    static AudioProfile* getProfile(const std::string& profileName);

    static void preload(const std::string& filePath) { preload(filePath, nullptr); }
    static void preload(const std::string& filePath, std::function<void(bool isSuccess)> callback);

    // Runs a task on the decoding pool.
    static void addTask(const std::function<void()>& task);

    // The clock that minimum delays are measured with (wall-clock seconds by
    // default); tests pass their own, null restores the wall clock.
    static void setClock(std::function<double()> clock);

    // Number of live ids (for diagnostics and tests).
    static std::size_t getLiveInstanceCount() { return _audioIDInfoMap.size(); }

protected:
    // Forgets a live id in all tables without touching the back end.
    static void remove(int audioID);

    struct ProfileHelper {
        AudioProfile profile;
        std::list<int> audioIDs;
        double lastPlayTime = 0.0;
    };

    struct AudioInfo {
        // The key of the path table: the path as the caller passed it.
        const std::string* filePath = nullptr;
        ProfileHelper* profileHelper = nullptr;
        float volume = 1.0f;
        bool loop = false;
        float duration = TIME_UNKNOWN;
        AudioInstanceState state = AudioInstanceState::Initializing;
    };

    static double now();

    static std::unordered_map<std::string, std::list<int>> _audioPathIDMap;
    static std::unordered_map<std::string, ProfileHelper> _audioPathProfileHelperMap;
    static std::unordered_map<int, AudioInfo> _audioIDInfoMap;
    static unsigned int _maxInstances;
    static ProfileHelper* _defaultProfileHelper;
    static AudioEngineImpl* _audioEngineImpl;
    static AudioEngineThreadPool* s_threadPool;
    static std::function<double()> _clock;

    friend class AudioEngineImpl;
};

}  // namespace experimental
}  // namespace mosaic
