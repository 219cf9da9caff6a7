#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/audio/CDAudioInterruptProtocol.h"

namespace simpleaudio {

class CDSoundSource;

// Results of CDSoundEngine::playSound when nothing was started.
constexpr unsigned int CDResultMuted = 0xFEEDBAB;
constexpr unsigned int CDResultNoSource = 0xFEEDFAC;
// No buffer (CDBufferManager).
constexpr int CDBufferNone = -1;
// Sources the engine tries to generate.
constexpr int CD_SOURCE_LIMIT = 32;
constexpr int CD_BUFFERS_START = 64;
constexpr int CD_BUFFERS_INCREMENT = 16;

// Posted when starting a source fails with no OpenAL context current.
extern const char* const kCDN_BadAlContext;
// Posted when an asynchronous buffer load has finished.
extern const char* const kCDN_AsynchLoadComplete;

enum CDBufferState { CD_BS_EMPTY = 0, CD_BS_LOADED = 1, CD_BS_FAILED = 2 };

struct _bufferInfo {
    unsigned int bufferId = 0;
    int bufferState = CD_BS_EMPTY;
    void* bufferData = nullptr;  // always null: data goes to OpenAL and is freed
    int format = 0;
    int sizeInBytes = 0;
    int frequencyInHertz = 0;
};

struct _sourceInfo {
    bool usable = false;
    unsigned int sourceId = 0;
    unsigned int attachedBufferId = 0;
};

struct _sourceGroup {
    int startIndex = 0;
    int currentIndex = 0;
    int totalSources = 0;
    // A set switch makes playSound refuse the group.
    bool enabled = false;
    bool nonInterruptible = false;
    // Source index << 1, bit 0 set while a CDSoundSource holds the source.
    std::vector<int> sourceStatuses;
};

// A file to load into a sound id (CDSoundEngine::loadBuffersAsynchronously).
class CDBufferLoadRequest : public mosaic::Ref {
public:
    CDBufferLoadRequest(int soundId, const std::string& filePath) : _filePath(filePath), _soundId(soundId) {}
    const std::string& filePath() const { return _filePath; }
    int soundId() const { return _soundId; }

private:
    std::string _filePath;
    int _soundId;
};

class CDSoundEngine;

// Loads a list of requests into their sound ids on a thread of its own.
class CDAsynchBufferLoader {
public:
    CDAsynchBufferLoader(const std::vector<CDBufferLoadRequest*>& loadRequests, CDSoundEngine* soundEngine);
    ~CDAsynchBufferLoader();
    void main();

private:
    std::vector<CDBufferLoadRequest*> _loadRequests;  // retained (on the main thread)
    CDSoundEngine* _soundEngine;                       // outlives the loader: joined by its destructor
};

// Short sound effects on OpenAL: its own context, up to 32 sources arranged
// in source groups and a table of buffers addressed by sound ids.
class CDSoundEngine : public CDAudioInterruptProtocol {
public:
    static void setMixerSampleRate(float sampleRate);

    CDSoundEngine();
    ~CDSoundEngine() override;

    void defineSourceGroups(const int* sourceGroupDefinitions, int total);
    void defineSourceGroups(const std::vector<int>& sourceGroupDefinitions);
    int sourceGroupTotal() const { return static_cast<int>(_sourceGroupTotal); }

    bool loadBuffer(int soundId, const std::string& filePath);
    bool loadBufferFromData(int soundId, void* soundData, int format, int size, int freq);
    void loadBuffersAsynchronously(const std::vector<CDBufferLoadRequest*>& loadRequests);
    bool unloadBuffer(int soundId);
    bool validateBufferId(int soundId);
    float bufferDurationInSeconds(int soundId);
    int bufferSizeInBytes(int soundId);
    int bufferFrequencyInHertz(int soundId);

    unsigned int playSound(int soundId, int sourceGroupId, float pitch, float pan, float gain, bool loop);
    // Autoreleased; null when nothing is free.
    CDSoundSource* soundSourceForSound(int soundId, int sourceGroupId);
    void stopSound(unsigned int sourceId);
    void pauseSound(unsigned int sourceId);
    void resumeSound(unsigned int sourceId);
    void stopAllSounds();
    void pauseAllSounds();
    void resumeAllSounds();
    void stopSourceGroup(int sourceGroupId);
    void setSourceGroupNonInterruptible(int sourceGroupId, bool isNonInterruptible);
    void setSourceGroupEnabled(int sourceGroupId, bool enabled);
    bool sourceGroupEnabled(int sourceGroupId) const;

    float masterGain() const;
    void setMasterGain(float newGainValue);
    bool mute() const override { return mute_; }
    void setMute(bool newMuteValue) override;
    bool enabled() const override { return enabled_; }
    void setEnabled(bool enabledValue) override;

    void* openALContext() const { return context; }
    int lastErrorCode() const { return lastErrorCode_; }
    bool functioning() const { return functioning_; }
    float asynchLoadProgress() const { return asynchLoadProgress_; }
    void setAsynchLoadProgress(float progress) { asynchLoadProgress_ = progress; }
    bool getGainWorks() const { return getGainWorks_; }
    int sourceTotal() const { return sourceTotal_; }
    int getBufferTotal() const { return bufferTotal; }
    // The OpenAL name of a generated source (0 outside the table).
    unsigned int sourceIdAt(int sourceIndex) const;
    // Waits for the asynchronous loads under way.
    void waitForAsynchronousLoads();

    // Used by CDSoundSource.
    bool _soundSourceAttachToBuffer(CDSoundSource* soundSource, int soundId);
    void _soundSourcePreRelease(CDSoundSource* soundSource);
    bool _lockSource(int sourceIndex, bool lock);

protected:
    bool _initOpenAL();
    void _generateSources();
    void _generateBuffers(int startIndex, int endIndex);
    bool _resizeBuffers(int increment);
    void _testGetGain();
    bool _setUpSourceGroups(const int* definitions, int total);
    bool _redefineSourceGroups(const int* definitions, int total);
    void _freeSourceGroups();
    int _getSourceIndexForSourceGroup(int sourceGroupId);
    void _dumpSourceGroupsInfo() {}

    std::vector<_bufferInfo> _buffers;
    std::vector<_sourceInfo> _sources;
    std::vector<_sourceGroup> _sourceGroups;
    void* context = nullptr;  // ALCcontext*
    void* _device = nullptr;  // ALCdevice*
    uint64_t _sourceGroupTotal = 0;
    uint32_t _audioSessionCategory = 0;
    bool _handleAudioSession = false;
    float _preMuteGain = 1.0f;
    mutable std::recursive_mutex _mutexBufferLoad;
    bool mute_ = false;
    bool enabled_ = false;
    int lastErrorCode_ = 0;
    bool functioning_ = false;
    std::atomic<float> asynchLoadProgress_{0.0f};
    bool getGainWorks_ = false;
    int sourceTotal_ = 0;
    int bufferTotal = 0;

    // Asynchronous loads wait here for the engine's few loading threads.
    void _loadThreadMain();
    std::mutex _loaderMutex;
    std::condition_variable _loaderWake;
    std::deque<std::unique_ptr<CDAsynchBufferLoader>> _waitingLoads;
    std::vector<std::thread> _loadThreads;
    size_t _idleLoadThreads = 0;
    bool _stopLoadThreads = false;
    std::vector<CDSoundSource*> _liveSoundSources;

    friend class CDSoundSource;
};

// A handle on one locked source of the engine, for callers that control a
// sound as an object. The source is unlocked when the handle goes away.
class CDSoundSource : public CDAudioInterruptProtocol, public CDAudioTransportProtocol {
public:
    CDSoundSource(unsigned int theSourceId, int index, CDSoundEngine* engine);
    ~CDSoundSource() override;

    bool play() override;
    bool pause() override;
    bool stop() override;
    bool rewind() override;

    float pitch();
    void setPitch(float pitchValue);
    float gain();
    void setGain(float gainValue);
    float pan();
    void setPan(float panValue);
    bool looping();
    void setLooping(bool loopingValue);
    bool isPlaying();
    int soundId() const { return _soundId; }
    void setSoundId(int soundId);
    float durationInSeconds();
    int lastError() const { return lastError_; }

    bool mute() const override { return mute_; }
    void setMute(bool muteValue) override;
    bool enabled() const override { return enabled_; }
    void setEnabled(bool enabledValue) override;

    unsigned int sourceId() const { return _sourceId; }
    int sourceIndex() const { return _sourceIndex; }

private:
    friend class CDSoundEngine;
    int lastError_ = 0;
    unsigned int _sourceId;
    int _sourceIndex;
    CDSoundEngine* _engine;  // not retained; cleared when the engine goes first
    int _soundId = -1;
    float _preMuteGain = 1.0f;
    bool enabled_ = true;
    bool mute_ = false;
};

// File paths to sound ids, reusing the ids of released files.
class CDBufferManager : public mosaic::Ref {
public:
    explicit CDBufferManager(CDSoundEngine* theSoundEngine);
    int bufferForFile(const std::string& filePath, bool create);
    void releaseBufferForFile(const std::string& filePath);

private:
    std::unordered_map<std::string, int> loadedBuffers;
    std::vector<int> freedBuffers;
    CDSoundEngine* soundEngine;  // not retained
    int nextBufferId = 0;
};

class CDUtilities {
public:
    // Absolute paths unchanged; others resolved against the resources.
    static std::string fullPathFromRelativePath(const std::string& relPath);
};

// Reads a sound file into PCM memory (freed by the caller with free) with its
// byte size, OpenAL format and frequency; null when it cannot. WAV files (by
// extension, ignoring case, or without extension) go through the wave reader,
// the rest through the converting reader.
void* CDReadAudioFileData(const std::string& path, int* outDataSize, int* outDataFormat, int* outSampleRate);
// 8- or 16-bit little-endian linear PCM with at most two channels, as stored.
void* CDReadWaveFileData(const std::string& path, int* outDataSize, int* outDataFormat, int* outSampleRate);
// Any readable format with at most two channels, converted to 16-bit PCM.
void* CDReadConvertedFileData(const std::string& path, int* outDataSize, int* outDataFormat, int* outSampleRate);

}  // namespace simpleaudio
