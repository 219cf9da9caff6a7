#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace mosaic {

class Scheduler;

namespace experimental {

// The decoded sound of one file. A file of at most 1 MiB of 16-bit PCM is
// decoded whole into one OpenAL buffer shared by every player of the file; a
// larger one keeps only its first three 0.1 s chunks, and each player streams
// the rest from the file itself. Shared-owned: the back end's cache table,
// the decoding task and every player of the file each hold a reference, so
// uncaching never frees data still in use.
class AudioCache : public std::enable_shared_from_this<AudioCache> {
public:
    // Files with more PCM bytes than this are streamed.
    static constexpr int64_t kWholeBufferLimit = 1048576;
    // The most PCM a file of unknown length is decoded to.
    static constexpr int64_t kUnknownLengthLimit = int64_t(64) << 20;
    static constexpr int kQueueBufferCount = 3;

    AudioCache();
    ~AudioCache();
    AudioCache(const AudioCache&) = delete;
    AudioCache& operator=(const AudioCache&) = delete;

    // The decoding task (runs on a pool worker).
    void readDataTask();

    // Runs callback once the cache is playable: at once when it is ready
    // (on the caller's thread), never when decoding failed, else later on the
    // decoding thread.
    void addPlayCallback(const std::function<void()>& callback);
    // Main thread: callback learns the outcome of decoding, on the main thread.
    void addLoadCallback(const std::function<void(bool)>& callback);

    // Cuts a decoding under way short (the cache has been dropped).
    void requestExit() { _exitReadDataTask = true; }

    bool isReady() const { return _ready; }
    bool isFailed() const { return _loadFail; }
    bool isStreaming() const { return _queBufferFrames != 0; }
    float getDuration() const { return _duration; }
    int getSampleRate() const { return _sampleRate; }
    int getChannels() const { return _channels; }
    int getBytesPerFrame() const { return _bytesPerFrame; }
    int64_t getDataSize() const { return _dataSize; }
    int64_t getDecodedBytes() const { return _bytesOfRead; }
    const std::string& getFullPath() const { return _fileFullPath; }

    // Set by the back end before the decoding task is queued.
    void setFullPath(const std::string& path) { _fileFullPath = path; }
    void setScheduler(Scheduler* scheduler) { _scheduler = scheduler; }

    // Marks OpenAL objects made before the current back end as stale, so that
    // a cache outliving its back end does not delete names of a newer one.
    static void invalidateOpenALObjects();

private:
    void invokingPlayCallbacks();
    void invokingLoadCallbacks();

    // Whole file.
    int64_t _dataSize = 0;
    int _format = 0;  // AL_FORMAT_MONO16 or AL_FORMAT_STEREO16
    int _sampleRate = 0;
    int _channels = 0;
    float _duration = 0.0f;
    int _bytesPerFrame = 0;

    // Whole-buffer mode.
    unsigned int _alBufferId = 0;
    bool _hasALBuffer = false;
    int _alGeneration = 0;
    std::atomic<int64_t> _bytesOfRead{0};

    // Streaming mode: the first three chunks.
    std::vector<char> _queBuffers[kQueueBufferCount];
    int _queBufferSize[kQueueBufferCount] = {0, 0, 0};
    unsigned int _queBufferFrames = 0;
    unsigned int _queBufferBytes = 0;

    std::atomic<bool> _ready{false};
    std::atomic<bool> _loadFail{false};

    std::mutex _playCallbackMutex;
    std::vector<std::function<void()>> _playCallbacks;
    // Touched on the main thread only.
    std::vector<std::function<void(bool)>> _loadCallbacks;

    std::mutex _readDataTaskMutex;
    std::atomic<bool> _exitReadDataTask{false};
    std::string _fileFullPath;
    Scheduler* _scheduler = nullptr;

    friend class AudioPlayer;
    friend class AudioEngineImpl;
};

}  // namespace experimental
}  // namespace mosaic
