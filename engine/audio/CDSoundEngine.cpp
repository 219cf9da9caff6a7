/*
 * Plays sounds through OpenAL from a fixed pool of sources and a growing table of buffers indexed
 * by sound id. Sources are divided into groups; playSound takes the next suitable source of a
 * group, while soundSourceForSound reserves one for as long as its CDSoundSource object lives.
 * Files are decoded into memory, copied into an OpenAL buffer and then playable, either at once or
 * through queued batches run by loader threads. The recursive buffer mutex guards the buffer
 * table, and a separate loader mutex guards the queue and thread list. CDBufferManager maps file
 * paths to sound ids on top of this.
 */
#include "engine/audio/CDSoundEngine.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/audio/linux/AudioDevice.h"
#include "engine/audio/linux/AudioFileReader.h"
#include "engine/audio/linux/AudioNotificationCenter.h"
#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/ContentBudget.h"
#include "engine/platform/FileUtils.h"

namespace simpleaudio {

const char* const kCDN_BadAlContext = "kCDN_BadAlContext";
const char* const kCDN_AsynchLoadComplete = "kCDN_AsynchLoadComplete";

namespace {
// Shared by all engines in the process and read only while an engine opens OpenAL, so a rate set
// later affects just the next engine created.
float cdSoundEngineMixerSampleRate = 0.0f;
bool cdSoundEngineMixerRateSet = false;
}  // namespace

void CDSoundEngine::setMixerSampleRate(float sampleRate) {
    cdSoundEngineMixerRateSet = true;
    cdSoundEngineMixerSampleRate = sampleRate;
}

// ---- engine ----

CDSoundEngine::CDSoundEngine() {
    asynchLoadProgress_ = 0.0f;
    // The table must have its size before _initOpenAL runs, because that call fills these slots
    // with OpenAL buffer names.
    bufferTotal = CD_BUFFERS_START;
    _buffers.resize(static_cast<size_t>(bufferTotal));
    if (_initOpenAL()) {
        // One group holding all the generated sources makes group 0 usable before anyone calls
        // defineSourceGroups.
        const int definitions[1] = {sourceTotal_};
        _setUpSourceGroups(definitions, 1);
        functioning_ = true;
        _preMuteGain = masterGain();
        mute_ = false;
        enabled_ = true;
        _testGetGain();
    } else {
        functioning_ = false;
    }
}

CDSoundEngine::~CDSoundEngine() {
    // Loader threads use this engine, so they must be finished before anything is torn down. Loads
    // still queued are carried out first, which can make destruction slow.
    waitForAsynchronousLoads();
    // Sound source objects may outlive the engine. Clearing their pointer keeps their destructors
    // from calling back into it.
    for (CDSoundSource* source : _liveSoundSources) source->_engine = nullptr;
    _liveSoundSources.clear();
    if (context) {
        stopAllSounds();
        _freeSourceGroups();
        for (int i = 0; i < sourceTotal_; ++i) {
            // OpenAL refuses to delete a buffer that is still attached to a source, so sources are
            // detached and deleted before the buffers go.
            alSourcei(_sources[i].sourceId, AL_BUFFER, 0);
            alDeleteSources(1, &_sources[i].sourceId);
            lastErrorCode_ = alGetError();
        }
        for (auto& buffer : _buffers) alDeleteBuffers(1, &buffer.bufferId);
        alGetError();
        // Our own context, not whatever happens to be current.
        if (alcGetCurrentContext() == context) alcMakeContextCurrent(nullptr);
        alcDestroyContext(static_cast<ALCcontext*>(context));
        context = nullptr;
    }
    _buffers.clear();
    _sources.clear();
    // The device is given back last, once the context created on it is gone.
    if (_device) {
        mosaic::AudioDevice::release(_device);
        _device = nullptr;
    }
}

bool CDSoundEngine::_initOpenAL() {
    context = nullptr;
    if (!cdSoundEngineMixerRateSet) {
        cdSoundEngineMixerSampleRate = 44100.0f;
        cdSoundEngineMixerRateSet = true;
    }
    // The mixer-rate extension exists only on Apple's OpenAL; elsewhere the
    // device's own rate stands.
    using MixerOutputRateProc = ALvoid (*)(const ALdouble);
    if (auto proc = reinterpret_cast<MixerOutputRateProc>(alcGetProcAddress(nullptr, "alcMacOSXMixerOutputRate")))
        proc(cdSoundEngineMixerSampleRate);

    _device = mosaic::AudioDevice::acquire();
    if (!_device) return false;
    ALCcontext* newContext = alcCreateContext(static_cast<ALCdevice*>(_device), nullptr);
    if (newContext) {
        context = newContext;
        alcMakeContextCurrent(newContext);
        // Buffers and sources can only be generated with a current context, hence after
        // alcMakeContextCurrent.
        _generateBuffers(0, bufferTotal - 1);
        _generateSources();
    }
    alGetError();
    return true;
}

// Asks for sources one at a time until the limit is reached or OpenAL refuses, since the number
// available depends on the implementation. The working ones fill the front of _sources, which
// itself keeps its full size, so loops must stop at sourceTotal_ and not at the vector's size.
void CDSoundEngine::_generateSources() {
    _sources.assign(CD_SOURCE_LIMIT, _sourceInfo());
    sourceTotal_ = 0;
    alGetError();
    for (int i = 0; i < CD_SOURCE_LIMIT; ++i) {
        alGenSources(1, &_sources[i].sourceId);
        if (alGetError() != AL_NO_ERROR) {
            _sources[i].usable = false;
            break;
        }
        alSourcei(_sources[i].sourceId, AL_BUFFER, 0);
        if (alGetError() != AL_NO_ERROR) break;
        _sources[i].usable = true;
        ++sourceTotal_;
    }
}

// Both indices are inclusive. A slot whose name could not be generated is marked failed and does
// not end the loop, so one refusal leaves the other slots usable.
void CDSoundEngine::_generateBuffers(int startIndex, int endIndex) {
    for (int i = startIndex; i <= endIndex; ++i) {
        alGenBuffers(1, &_buffers[i].bufferId);
        _buffers[i].bufferData = nullptr;
        _buffers[i].bufferState = alGetError() != AL_NO_ERROR ? CD_BS_FAILED : CD_BS_EMPTY;
    }
}

// Grows the table without disturbing existing sound ids. With a total of 10 and an increment of 5,
// slots 10 to 14 are generated and the total becomes 15. If memory runs out, bufferTotal is
// unchanged and false is returned.
bool CDSoundEngine::_resizeBuffers(int increment) {
    try {
        _buffers.resize(static_cast<size_t>(bufferTotal + increment));
    } catch (...) {
        return false;
    }
    // bufferTotal must still hold the old count here, as it marks the first new slot.
    _generateBuffers(bufferTotal, bufferTotal + increment - 1);
    bufferTotal += increment;
    return true;
}

// Writes two different gains and reads the second back, so a stale or default reading is not taken
// for success. Exact comparison works because the same float value should return unchanged. Source
// 0 keeps the test gain until it is next used, when playing or reserving it sets a new one.
void CDSoundEngine::_testGetGain() {
    if (sourceTotal_ <= 0) return;
    const float testValue = 0.7f;
    const ALuint testSourceId = _sources[0].sourceId;
    alSourcef(testSourceId, AL_GAIN, 0.0f);
    alSourcef(testSourceId, AL_GAIN, testValue);
    ALfloat gainVal = 0.0f;
    alGetSourcef(testSourceId, AL_GAIN, &gainVal);
    getGainWorks_ = gainVal == testValue;
}

// Checks the whole definition before changing any group. Sources are then dealt out in order
// without overlap: sizes {2, 3} give sources 0 and 1 to the first group and 2, 3 and 4 to the
// second. A sum below sourceTotal_ is allowed and leaves the remaining sources in no group.
bool CDSoundEngine::_setUpSourceGroups(const int* definitions, int total) {
    if (total < 0 || (total > 0 && !definitions)) return false;
    // Groups larger than the sources generated would hand out sources that
    // do not exist.
    int sum = 0;
    for (int i = 0; i < total; ++i) {
        if (definitions[i] < 0) return false;
        sum += definitions[i];
    }
    if (sum > sourceTotal_) return false;
    _sourceGroups.assign(static_cast<size_t>(total), _sourceGroup());
    _sourceGroupTotal = static_cast<uint64_t>(total);
    int sourceCount = 0;
    for (int i = 0; i < total; ++i) {
        _sourceGroup& group = _sourceGroups[i];
        group.startIndex = 0;
        group.currentIndex = 0;
        // Going by its use, false is the state in which a group plays: playSound turns away a
        // group whose flag is true.
        group.enabled = false;
        group.nonInterruptible = false;
        group.totalSources = definitions[i];
        group.sourceStatuses.assign(static_cast<size_t>(group.totalSources), 0);
        // A status packs the source index in the upper bits and a reserved flag in bit 0, so
        // source 3 is stored as 6, or 7 once reserved. Read the index with >> 1.
        for (int j = 0; j < group.totalSources; ++j) group.sourceStatuses[j] = (sourceCount++) << 1;
    }
    return true;
}

bool CDSoundEngine::_redefineSourceGroups(const int* definitions, int total) {
    if (!_sourceGroups.empty()) {
        // Sounds are stopped and the old groups dropped before the new definition is checked, so a
        // rejected definition leaves no groups, and playSound then finds no source.
        stopAllSounds();
        _freeSourceGroups();
    }
    return _setUpSourceGroups(definitions, total);
}

void CDSoundEngine::_freeSourceGroups() {
    _sourceGroups.clear();
    _sourceGroupTotal = 0;
}

void CDSoundEngine::defineSourceGroups(const int* sourceGroupDefinitions, int total) {
    _redefineSourceGroups(sourceGroupDefinitions, total);
}

void CDSoundEngine::defineSourceGroups(const std::vector<int>& sourceGroupDefinitions) {
    _redefineSourceGroups(sourceGroupDefinitions.data(), static_cast<int>(sourceGroupDefinitions.size()));
}

// Searches the group in a ring, starting after the source handed out last, so that sounds are
// spread over it. Reserved sources are skipped; playing ones are skipped only if the group is
// non-interruptible, otherwise the caller cuts them off. With sources 0, 1, 2, a start of 1 and
// source 1 reserved, it returns 2 and the next search starts at 0.
int CDSoundEngine::_getSourceIndexForSourceGroup(int sourceGroupId) {
    if (sourceGroupId < 0 || static_cast<uint64_t>(sourceGroupId) >= _sourceGroupTotal)
        return static_cast<int>(CDResultNoSource);
    _sourceGroup& group = _sourceGroups[sourceGroupId];
    if (group.totalSources <= 0) return static_cast<int>(CDResultNoSource);
    int sourceIndex = -1;
    group.currentIndex = group.startIndex;
    do {
        const int status = group.sourceStatuses[group.currentIndex];
        if ((status & 1) == 0) {
            const int candidate = status >> 1;
            bool rejected = false;
            if (group.nonInterruptible) {
                ALint state = 0;
                alGetSourcei(_sources[candidate].sourceId, AL_SOURCE_STATE, &state);
                rejected = state == AL_PLAYING;
            }
            if (!rejected) {
                sourceIndex = candidate;
                // This may point one past the end; it is wrapped after the loop, so startIndex is
                // a valid position again when the next search begins.
                group.startIndex = group.currentIndex + 1;
                break;
            }
        }
        ++group.currentIndex;
        if (group.currentIndex >= group.totalSources) group.currentIndex = 0;
    } while (group.currentIndex != group.startIndex);
    if (group.startIndex >= group.totalSources) group.startIndex = 0;
    return sourceIndex >= 0 ? sourceIndex : static_cast<int>(CDResultNoSource);
}

// Returns the OpenAL source name, which stopSound, pauseSound and resumeSound accept, or one of
// the CDResult codes. The name belongs to a pooled source, so it may already be playing another
// sound when used later.
unsigned int CDSoundEngine::playSound(int soundId, int sourceGroupId, float pitch, float pan, float gain, bool loop) {
    if (!enabled_ || !functioning_) return CDResultMuted;
    // Held through the whole start so that a loader thread cannot unload or resize the buffer
    // table between the state check and the attachment.
    std::lock_guard<std::recursive_mutex> lock(_mutexBufferLoad);
    if (soundId < 0 || soundId >= bufferTotal || _buffers[soundId].bufferState != CD_BS_LOADED) return CDResultMuted;
    if (sourceGroupId < 0 || static_cast<uint64_t>(sourceGroupId) >= _sourceGroupTotal) return CDResultNoSource;
    if (_sourceGroups[sourceGroupId].enabled) return CDResultMuted;

    const int sourceIndex = _getSourceIndexForSourceGroup(sourceGroupId);
    if (sourceIndex == static_cast<int>(CDResultNoSource)) return CDResultNoSource;

    const ALuint source = _sources[sourceIndex].sourceId;
    const ALuint buffer = _buffers[soundId].bufferId;
    alGetError();
    ALint state = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    // OpenAL rejects a new buffer on a source that is playing, and in an interruptible group the
    // chosen source may well be.
    if (state == AL_PLAYING) alSourceStop(source);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcef(source, AL_PITCH, pitch);
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcef(source, AL_GAIN, gain);
    // Pan is a position on the x axis relative to the listener. OpenAL positions only mono
    // buffers, so stereo sounds are not affected.
    alSource3f(source, AL_POSITION, pan, 0.0f, 0.0f);
    // Errors from the settings above are dropped here, so that only the result of alSourcePlay
    // decides the return value.
    alGetError();
    alSourcePlay(source);
    lastErrorCode_ = alGetError();
    if (lastErrorCode_ == AL_NO_ERROR) {
        // unloadBuffer uses this record to find the sources it must detach.
        _sources[sourceIndex].attachedBufferId = buffer;
        return source;
    }
    // A missing current context is a likely reason why playing fails, so listeners are told and
    // can react.
    if (!alcGetCurrentContext()) mosaic::AudioNotificationCenter::getInstance()->post(kCDN_BadAlContext);
    return CDResultNoSource;
}

// Returns an autoreleased object: the caller must retain it to keep the source reserved. Nothing
// is played yet, and the settings start from fixed values because the pooled source still carries
// those of its last sound.
CDSoundSource* CDSoundEngine::soundSourceForSound(int soundId, int sourceGroupId) {
    if (!functioning_) return nullptr;
    const int sourceIndex = _getSourceIndexForSourceGroup(sourceGroupId);
    if (sourceIndex == static_cast<int>(CDResultNoSource)) return nullptr;
    auto* result = new CDSoundSource(_sources[sourceIndex].sourceId, sourceIndex, this);
    // Reserving comes before attaching, so on failure the plain release below undoes it: the
    // destructor reaches _soundSourcePreRelease, which frees the source again.
    _lockSource(sourceIndex, true);
    if (!_soundSourceAttachToBuffer(result, soundId)) {
        result->release();
        return nullptr;
    }
    result->setPitch(1.0f);
    result->setPan(0.0f);
    result->setGain(1.0f);
    result->setLooping(false);
    result->autorelease();
    return result;
}

// Stops the source if it is playing, since its buffer cannot be replaced meanwhile. The records
// change only after OpenAL accepts the buffer, so on failure _soundId still names the previous
// sound.
bool CDSoundEngine::_soundSourceAttachToBuffer(CDSoundSource* soundSource, int soundId) {
    std::lock_guard<std::recursive_mutex> lock(_mutexBufferLoad);
    if (!soundSource || soundId < 0 || soundId >= bufferTotal) return false;
    const ALuint source = soundSource->_sourceId;
    ALint state = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING) alSourceStop(source);
    alGetError();
    alSourcei(source, AL_BUFFER, static_cast<ALint>(_buffers[soundId].bufferId));
    lastErrorCode_ = alGetError();
    if (lastErrorCode_ != AL_NO_ERROR) return false;
    _sources[soundSource->_sourceIndex].attachedBufferId = _buffers[soundId].bufferId;
    soundSource->_soundId = soundId;
    return true;
}

bool CDSoundEngine::_lockSource(int sourceIndex, bool lock) {
    for (auto& group : _sourceGroups) {
        for (int& status : group.sourceStatuses) {
            // Stops at the first match, which is enough because _setUpSourceGroups puts a source
            // index in at most one group. A source outside all groups gives false.
            if ((status >> 1) == sourceIndex) {
                status = lock ? (status | 1) : (status & ~1);
                return true;
            }
        }
    }
    return false;
}

// Runs from the CDSoundSource destructor. Leaving the live list keeps the engine from touching a
// dead object, and clearing the reserved flag returns the source to its group. The source is not
// stopped, so a sound may play on after its object is gone.
void CDSoundEngine::_soundSourcePreRelease(CDSoundSource* soundSource) {
    _liveSoundSources.erase(std::remove(_liveSoundSources.begin(), _liveSoundSources.end(), soundSource),
                            _liveSoundSources.end());
    _lockSource(soundSource->_sourceIndex, false);
}

void CDSoundEngine::stopSound(unsigned int sourceId) {
    if (!functioning_) return;
    alSourceStop(sourceId);
    // An id that OpenAL does not know just raises an error, which is cleared here so that a later
    // check does not pick it up.
    alGetError();
}

void CDSoundEngine::pauseSound(unsigned int sourceId) {
    if (!functioning_) return;
    alSourcePause(sourceId);
}

void CDSoundEngine::resumeSound(unsigned int sourceId) {
    if (!functioning_) return;
    ALint state = 0;
    alGetSourcei(sourceId, AL_SOURCE_STATE, &state);
    // Only paused sources are started, because alSourcePlay on one that is already playing would
    // restart it from the beginning.
    if (state == AL_PAUSED) alSourcePlay(sourceId);
}

void CDSoundEngine::stopAllSounds() {
    for (int i = 0; i < sourceTotal_; ++i) alSourceStop(_sources[i].sourceId);
    alGetError();
}

void CDSoundEngine::pauseAllSounds() {
    for (int i = 0; i < sourceTotal_; ++i) pauseSound(_sources[i].sourceId);
}

void CDSoundEngine::resumeAllSounds() {
    for (int i = 0; i < sourceTotal_; ++i) resumeSound(_sources[i].sourceId);
}

void CDSoundEngine::stopSourceGroup(int sourceGroupId) {
    if (!functioning_ || sourceGroupId < 0 || static_cast<uint64_t>(sourceGroupId) >= _sourceGroupTotal) return;
    for (int status : _sourceGroups[sourceGroupId].sourceStatuses) alSourceStop(_sources[status >> 1].sourceId);
    alGetError();
}

void CDSoundEngine::setSourceGroupNonInterruptible(int sourceGroupId, bool isNonInterruptible) {
    if (sourceGroupId < 0 || static_cast<uint64_t>(sourceGroupId) >= _sourceGroupTotal) return;
    _sourceGroups[sourceGroupId].nonInterruptible = isNonInterruptible;
}

void CDSoundEngine::setSourceGroupEnabled(int sourceGroupId, bool enabledValue) {
    if (sourceGroupId < 0 || static_cast<uint64_t>(sourceGroupId) >= _sourceGroupTotal) return;
    _sourceGroups[sourceGroupId].enabled = enabledValue;
    // Setting the flag also silences what the group is playing; clearing it restarts nothing.
    if (enabledValue) stopSourceGroup(sourceGroupId);
}

bool CDSoundEngine::sourceGroupEnabled(int sourceGroupId) const {
    if (sourceGroupId < 0 || static_cast<uint64_t>(sourceGroupId) >= _sourceGroupTotal) return false;
    return _sourceGroups[sourceGroupId].enabled;
}

float CDSoundEngine::masterGain() const {
    // While muted the listener's real gain is 0, so the remembered value is reported instead.
    if (mute_) return _preMuteGain;
    ALfloat gain = 0.0f;
    alGetListenerf(AL_GAIN, &gain);
    return gain;
}

void CDSoundEngine::setMasterGain(float newGainValue) {
    if (mute_) {
        _preMuteGain = newGainValue;
    } else {
        alListenerf(AL_GAIN, newGainValue);
    }
}

void CDSoundEngine::setMute(bool newMuteValue) {
    if (newMuteValue == mute_) return;
    if (newMuteValue) {
        // The gain must be read before mute_ is set, since masterGain returns the stored value
        // afterwards. Unmuting likewise clears mute_ first so that setMasterGain reaches the
        // listener. A gain of 0.8, muted, changed to 0.5 and unmuted comes back as 0.5.
        _preMuteGain = masterGain();
        mute_ = true;
        alListenerf(AL_GAIN, 0.0f);
    } else {
        mute_ = false;
        setMasterGain(_preMuteGain);
    }
}

void CDSoundEngine::setEnabled(bool enabledValue) {
    if (enabled_ == enabledValue) return;
    enabled_ = enabledValue;
    // Disabling stops sounds for good; enabling again only allows new ones.
    if (!enabled_) stopAllSounds();
}

unsigned int CDSoundEngine::sourceIdAt(int sourceIndex) const {
    if (sourceIndex < 0 || sourceIndex >= sourceTotal_) return 0;
    return _sources[sourceIndex].sourceId;
}

// ---- buffers ----

bool CDSoundEngine::loadBufferFromData(int soundId, void* soundData, int format, int size, int freq) {
    // The mutex is recursive because unloadBuffer, called below, locks it again.
    std::lock_guard<std::recursive_mutex> lock(_mutexBufferLoad);
    if (soundId < 0 || !functioning_) return false;
    if (soundId >= bufferTotal) {
        // Rounds the growth up to whole steps, enough to make soundId valid. If the step were 5
        // and the total 10, id 17 would give (7 / 5 + 1) * 5 = 10, for a new total of 20.
        const int increment = ((soundId - bufferTotal) / CD_BUFFERS_INCREMENT + 1) * CD_BUFFERS_INCREMENT;
        if (!_resizeBuffers(increment)) return false;
    }
    if (!soundData) {
        // A null pointer is how loadBuffer reports an unreadable file; the failed state keeps
        // playSound from using the slot.
        _buffers[soundId].bufferState = CD_BS_FAILED;
        return false;
    }
    // This covers loaded and failed slots alike, so a slot that failed earlier gets a fresh buffer
    // name and can be tried again.
    if (_buffers[soundId].bufferState != CD_BS_EMPTY) {
        if (!unloadBuffer(soundId)) return false;
    }
    alBufferData(_buffers[soundId].bufferId, format, soundData, size, freq);
    lastErrorCode_ = alGetError();
    if (lastErrorCode_ == AL_NO_ERROR) {
        _buffers[soundId].bufferState = CD_BS_LOADED;
        _buffers[soundId].format = format;
        _buffers[soundId].sizeInBytes = size;
        _buffers[soundId].frequencyInHertz = freq;
        return true;
    }
    _buffers[soundId].bufferState = CD_BS_FAILED;
    return false;
}

bool CDSoundEngine::loadBuffer(int soundId, const std::string& filePath) {
    const std::string path = CDUtilities::fullPathFromRelativePath(filePath);
    if (path.empty()) return false;
    int size = 0;
    int format = 0;
    int freq = 0;
    // Reading and decoding happen before the buffer mutex is taken, so a slow file does not hold
    // up playSound on another thread.
    void* data = CDReadAudioFileData(path, &size, &format, &freq);
    const bool result = loadBufferFromData(soundId, data, format, size, freq);
    // alBufferData has copied the samples by now, so the memory can go whether or not the load
    // succeeded. Freeing null does nothing.
    std::free(data);
    return result;
}

// Empties a slot by deleting its OpenAL buffer and generating a new one, so the sound id stays
// valid for another load while the buffer name may change. Sounds using the buffer are cut off. A
// refusal by OpenAL marks the slot failed.
bool CDSoundEngine::unloadBuffer(int soundId) {
    std::lock_guard<std::recursive_mutex> lock(_mutexBufferLoad);
    if (soundId < 0 || soundId >= bufferTotal) return false;
    const ALuint buffer = _buffers[soundId].bufferId;
    for (int i = 0; i < sourceTotal_; ++i) {
        if (_sources[i].attachedBufferId != buffer) continue;
        // A buffer in use cannot be deleted, and a source must be stopped before its buffer is
        // removed.
        alSourceStop(_sources[i].sourceId);
        alSourcei(_sources[i].sourceId, AL_BUFFER, 0);
        if (alGetError() == AL_NO_ERROR) _sources[i].attachedBufferId = 0;
    }
    alDeleteBuffers(1, &_buffers[soundId].bufferId);
    if (alGetError() != AL_NO_ERROR) {
        _buffers[soundId].bufferState = CD_BS_FAILED;
        return false;
    }
    alGenBuffers(1, &_buffers[soundId].bufferId);
    if (alGetError() != AL_NO_ERROR) {
        _buffers[soundId].bufferState = CD_BS_FAILED;
        return false;
    }
    _buffers[soundId].bufferState = CD_BS_EMPTY;
    return true;
}

bool CDSoundEngine::validateBufferId(int soundId) {
    std::lock_guard<std::recursive_mutex> lock(_mutexBufferLoad);
    return soundId >= 0 && soundId < bufferTotal && _buffers[soundId].bufferState == CD_BS_LOADED;
}

// Returns -1 if the sound is not loaded and 0 if the format is not one listed here or the rate is
// not positive.
float CDSoundEngine::bufferDurationInSeconds(int soundId) {
    std::lock_guard<std::recursive_mutex> lock(_mutexBufferLoad);
    if (!validateBufferId(soundId)) return -1.0f;
    const _bufferInfo& info = _buffers[soundId];
    // Sample frames per byte: a 16-bit stereo frame takes 4 bytes, hence 0.25. For 176400 bytes at
    // 44100 Hz this gives 0.25 * 176400 / 44100 = 1 second.
    float factor = 0.0f;
    switch (info.format) {
        case AL_FORMAT_MONO8: factor = 1.0f; break;
        case AL_FORMAT_MONO16:
        case AL_FORMAT_STEREO8: factor = 0.5f; break;
        case AL_FORMAT_STEREO16: factor = 0.25f; break;
        default: factor = 0.0f; break;
    }
    return info.frequencyInHertz > 0 ? factor * info.sizeInBytes / info.frequencyInHertz : 0.0f;
}

int CDSoundEngine::bufferSizeInBytes(int soundId) {
    std::lock_guard<std::recursive_mutex> lock(_mutexBufferLoad);
    return validateBufferId(soundId) ? _buffers[soundId].sizeInBytes : -1;
}

int CDSoundEngine::bufferFrequencyInHertz(int soundId) {
    std::lock_guard<std::recursive_mutex> lock(_mutexBufferLoad);
    return validateBufferId(soundId) ? _buffers[soundId].frequencyInHertz : -1;
}

// Queues the batch and returns without waiting. The requests are retained by the loader, so the
// caller may release its own references straight away.
void CDSoundEngine::loadBuffersAsynchronously(const std::vector<CDBufferLoadRequest*>& loadRequests) {
    std::lock_guard<std::mutex> lock(_loaderMutex);
    asynchLoadProgress_ = 0.0f;
    _waitingLoads.push_back(std::make_unique<CDAsynchBufferLoader>(loadRequests, this));
    // A thread more only while none is free and the bound allows.
    if (_idleLoadThreads == 0 &&
        _loadThreads.size() < mosaic::ContentLimits::kMostAsyncSoundLoadThreads)
        _loadThreads.emplace_back([this]() { _loadThreadMain(); });
    _loaderWake.notify_one();
}

// Body of a loader thread: takes batches from the front of the queue in the order they were added.
// The loader mutex is held except while waiting or running a batch, and _idleLoadThreads counts
// only the threads waiting here.
void CDSoundEngine::_loadThreadMain() {
    std::unique_lock<std::mutex> lock(_loaderMutex);
    for (;;) {
        ++_idleLoadThreads;
        _loaderWake.wait(lock, [this]() { return _stopLoadThreads || !_waitingLoads.empty(); });
        --_idleLoadThreads;
        // Told to stop, a thread still runs every load waiting.
        if (_waitingLoads.empty()) return;
        std::unique_ptr<CDAsynchBufferLoader> loader = std::move(_waitingLoads.front());
        _waitingLoads.pop_front();
        // Loading must run unlocked, or new batches could not be queued and other threads could
        // not take theirs.
        lock.unlock();
        loader->main();
        // Destroying the loader releases its requests, which is done before the mutex is taken
        // again.
        loader.reset();
        lock.lock();
    }
}

// Ends all loader threads after they have emptied the queue. It must not be called from a loader
// thread, which would then wait for itself.
void CDSoundEngine::waitForAsynchronousLoads() {
    std::vector<std::thread> threads;
    {
        std::lock_guard<std::mutex> lock(_loaderMutex);
        _stopLoadThreads = true;
        // The threads are moved out under the lock but joined without it, because they need that
        // mutex to wake, take the remaining batches and leave.
        threads.swap(_loadThreads);
    }
    _loaderWake.notify_all();
    for (std::thread& thread : threads)
        if (thread.joinable()) thread.join();
    std::lock_guard<std::mutex> lock(_loaderMutex);
    // Resetting the flag lets a later loadBuffersAsynchronously start new threads that stay alive.
    _stopLoadThreads = false;
}

CDAsynchBufferLoader::CDAsynchBufferLoader(const std::vector<CDBufferLoadRequest*>& loadRequests,
                                           CDSoundEngine* soundEngine)
    : _loadRequests(loadRequests), _soundEngine(soundEngine) {
    for (CDBufferLoadRequest* request : _loadRequests)
        if (request) request->retain();
}

CDAsynchBufferLoader::~CDAsynchBufferLoader() {
    for (CDBufferLoadRequest* request : _loadRequests)
        if (request) request->release();
}

// Runs one batch on a loader thread. Failed loads are neither retried nor reported: progress and
// the completion notice count them like the others, so callers should ask validateBufferId which
// sounds are there.
void CDAsynchBufferLoader::main() {
    _soundEngine->setAsynchLoadProgress(0.0f);
    // Null requests count towards the total as well, so four entries advance by 0.25 each. An
    // empty batch goes straight to the end.
    const float increment = _loadRequests.empty() ? 1.0f : 1.0f / static_cast<float>(_loadRequests.size());
    float progress = 0.0f;
    for (CDBufferLoadRequest* request : _loadRequests) {
        if (request) _soundEngine->loadBuffer(request->soundId(), request->filePath());
        progress += increment;
        _soundEngine->setAsynchLoadProgress(progress);
    }
    // Written outright because the added fractions may miss 1 through rounding. It comes before
    // the notice, so listeners are told after this batch has set full progress.
    _soundEngine->setAsynchLoadProgress(1.0f);
    // Posted from the loader thread, not from the thread that asked for the load.
    mosaic::AudioNotificationCenter::getInstance()->post(kCDN_AsynchLoadComplete);
}

// ---- sound source ----

CDSoundSource::CDSoundSource(unsigned int theSourceId, int index, CDSoundEngine* engine)
    : _sourceId(theSourceId), _sourceIndex(index), _engine(engine) {
    // The engine keeps a plain pointer without retaining it, so the destructor must remove this
    // entry.
    if (_engine) _engine->_liveSoundSources.push_back(this);
    _preMuteGain = gain();
}

CDSoundSource::~CDSoundSource() {
    // The pointer is null if the engine was destroyed first; there is then no reservation left to
    // return.
    if (_engine) _engine->_soundSourcePreRelease(this);
}

bool CDSoundSource::play() {
    if (!enabled_) return false;
    // OpenAL keeps an error until it is read, so an older one is cleared first; otherwise it would
    // be blamed on this call.
    alGetError();
    alSourcePlay(_sourceId);
    lastError_ = alGetError();
    if (lastError_ != AL_NO_ERROR) {
        if (!alcGetCurrentContext()) mosaic::AudioNotificationCenter::getInstance()->post(kCDN_BadAlContext);
        return false;
    }
    return true;
}

bool CDSoundSource::pause() {
    alGetError();
    alSourcePause(_sourceId);
    lastError_ = alGetError();
    return lastError_ == AL_NO_ERROR;
}

bool CDSoundSource::stop() {
    alGetError();
    alSourceStop(_sourceId);
    lastError_ = alGetError();
    return lastError_ == AL_NO_ERROR;
}

bool CDSoundSource::rewind() {
    alGetError();
    alSourceRewind(_sourceId);
    lastError_ = alGetError();
    return lastError_ == AL_NO_ERROR;
}

void CDSoundSource::setPitch(float pitchValue) {
    alSourcef(_sourceId, AL_PITCH, pitchValue);
    lastError_ = alGetError();
}

float CDSoundSource::pitch() {
    ALfloat value = 0.0f;
    alGetSourcef(_sourceId, AL_PITCH, &value);
    lastError_ = alGetError();
    return value;
}

void CDSoundSource::setGain(float gainValue) {
    if (mute_) {
        // Remembered and not applied, so changing the gain does not make a muted source audible.
        _preMuteGain = gainValue;
        return;
    }
    alSourcef(_sourceId, AL_GAIN, gainValue);
    lastError_ = alGetError();
}

float CDSoundSource::gain() {
    if (mute_) return _preMuteGain;
    ALfloat value = 0.0f;
    alGetSourcef(_sourceId, AL_GAIN, &value);
    lastError_ = alGetError();
    return value;
}

void CDSoundSource::setPan(float panValue) {
    alSource3f(_sourceId, AL_POSITION, panValue, 0.0f, 0.0f);
    lastError_ = alGetError();
}

float CDSoundSource::pan() {
    ALfloat position[3] = {0.0f, 0.0f, 0.0f};
    alGetSourcefv(_sourceId, AL_POSITION, position);
    lastError_ = alGetError();
    return position[0];
}

void CDSoundSource::setLooping(bool loopingValue) {
    alSourcei(_sourceId, AL_LOOPING, loopingValue ? AL_TRUE : AL_FALSE);
    lastError_ = alGetError();
}

bool CDSoundSource::looping() {
    ALfloat value = 0.0f;
    alGetSourcef(_sourceId, AL_LOOPING, &value);
    lastError_ = alGetError();
    return value != 0.0f;
}

// A paused source counts as not playing.
bool CDSoundSource::isPlaying() {
    ALint state = 0;
    alGetSourcei(_sourceId, AL_SOURCE_STATE, &state);
    lastError_ = alGetError();
    return state == AL_PLAYING;
}

void CDSoundSource::setSoundId(int soundId) {
    // Switches this source to another loaded sound, which stops it if it is playing. The outcome
    // is not reported, and once the engine is gone the call does nothing.
    if (_engine) _engine->_soundSourceAttachToBuffer(this, soundId);
}

float CDSoundSource::durationInSeconds() { return _engine ? _engine->bufferDurationInSeconds(_soundId) : -1.0f; }

void CDSoundSource::setMute(bool muteValue) {
    if (muteValue == mute_) return;
    if (muteValue) {
        // setGain reaches OpenAL only while mute_ is false, so the gain is read and zeroed before
        // the flag is set, and restored after it is cleared.
        _preMuteGain = gain();
        setGain(0.0f);
        mute_ = true;
    } else {
        mute_ = false;
        setGain(_preMuteGain);
    }
}

void CDSoundSource::setEnabled(bool enabledValue) {
    if (enabledValue == enabled_) return;
    enabled_ = enabledValue;
    if (!enabled_) stop();
}

// ---- buffer manager ----

CDBufferManager::CDBufferManager(CDSoundEngine* theSoundEngine) : soundEngine(theSoundEngine) {
    loadedBuffers.reserve(64);
}

// Returns the sound id for a path, loading the file on first use unless create is false. Paths are
// compared as given, so two spellings of one file take two ids.
int CDBufferManager::bufferForFile(const std::string& filePath, bool create) {
    auto it = loadedBuffers.find(filePath);
    if (it != loadedBuffers.end()) return it->second;
    if (!create) return CDBufferNone;
    int soundId = 0;
    // Ids given back are used before new ones, which keeps the engine's buffer table from growing
    // without need.
    if (!freedBuffers.empty()) {
        soundId = freedBuffers.back();
        freedBuffers.pop_back();
    } else {
        soundId = nextBufferId++;
    }
    if (soundEngine && soundEngine->loadBuffer(soundId, filePath)) {
        loadedBuffers[filePath] = soundId;
        return soundId;
    }
    // An id whose load failed goes back for reuse, and the path is not recorded, so the next
    // request tries the file again.
    freedBuffers.push_back(soundId);
    return CDBufferNone;
}

// Users of a file are not counted: one release unloads it for everyone, and its id may soon stand
// for a different file. Unknown paths are ignored.
void CDBufferManager::releaseBufferForFile(const std::string& filePath) {
    const int soundId = bufferForFile(filePath, false);
    if (soundId == CDBufferNone) return;
    if (soundEngine) soundEngine->unloadBuffer(soundId);
    loadedBuffers.erase(filePath);
    freedBuffers.push_back(soundId);
}

// ---- utilities and readers ----

std::string CDUtilities::fullPathFromRelativePath(const std::string& relPath) {
    if (relPath.empty() || relPath[0] == '/') return relPath;
    const std::string full = mosaic::FileUtils::getInstance()->fullPathForLoading(relPath);
    // If the lookup finds nothing, the given path is kept, so the reader still tries to open it as
    // it stands.
    return full.empty() ? relPath : full;
}

namespace {
std::string cdSoundEngineExtension(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    // A dot before the last slash belongs to a directory name, so "/a.b/tone" has no extension,
    // while "Click.WAV" yields "wav".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::string();
    std::string ext = path.substr(dot + 1);
    // The cast to unsigned char matters: std::tolower is undefined for negative values, which a
    // plain char can hold in non-ASCII names.
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}
}  // namespace

void* CDReadAudioFileData(const std::string& path, int* outDataSize, int* outDataFormat, int* outSampleRate) {
    const std::string ext = cdSoundEngineExtension(path);
    // Files without an extension are treated as wave files.
    if (ext == "wav" || ext.empty()) return CDReadWaveFileData(path, outDataSize, outDataFormat, outSampleRate);
    return CDReadConvertedFileData(path, outDataSize, outDataFormat, outSampleRate);
}

// Hands over the samples unconverted in memory from malloc, which the caller must free. On failure
// it returns null and leaves the outputs untouched; output pointers may be null.
void* CDReadWaveFileData(const std::string& path, int* outDataSize, int* outDataFormat, int* outSampleRate) {
    mosaic::AudioFileReader reader;
    if (!reader.open(path)) return nullptr;
    const auto encoding = reader.getEncoding();
    const bool eightBit = encoding == mosaic::AudioFileReader::SampleEncoding::PCM_U8;
    const bool sixteenBit = encoding == mosaic::AudioFileReader::SampleEncoding::PCM_16;
    // Only what OpenAL's basic formats can take unchanged passes: unsigned 8-bit or little-endian
    // 16-bit samples in at most two channels.
    if ((!eightBit && !sixteenBit) || reader.isBigEndian() || reader.getChannels() > 2) return nullptr;
    // For example, 1000 stereo frames of 16 bits make 1000 * 2 * 2 = 4000 bytes. The upper limit
    // exists because the size is returned as an int.
    const int64_t bytes = reader.getFrameCount() * reader.getChannels() * (sixteenBit ? 2 : 1);
    if (bytes <= 0 || bytes > INT32_MAX) return nullptr;
    // The header's length is a claim: the data is read first, then handed on
    // in a buffer of its real size.
    std::vector<unsigned char> raw;
    const int64_t got = reader.readAllRaw(bytes, &raw);
    if (got <= 0) return nullptr;
    void* data = std::malloc(static_cast<size_t>(got));
    if (!data) return nullptr;
    std::memcpy(data, raw.data(), static_cast<size_t>(got));
    if (outDataSize) *outDataSize = static_cast<int>(got);
    // The four basic OpenAL formats have consecutive values in the order mono 8, mono 16, stereo
    // 8, stereo 16, so adding 2 for stereo and 1 for 16-bit picks the right one.
    if (outDataFormat) *outDataFormat = AL_FORMAT_MONO8 + (reader.getChannels() > 1 ? 2 : 0) + (sixteenBit ? 1 : 0);
    if (outSampleRate) *outSampleRate = reader.getSampleRate();
    return data;
}

// Decodes other file types to 16-bit samples, with the same ownership and failure rules as
// CDReadWaveFileData.
void* CDReadConvertedFileData(const std::string& path, int* outDataSize, int* outDataFormat, int* outSampleRate) {
    mosaic::AudioFileReader reader;
    if (!reader.open(path) || reader.getChannels() > 2) return nullptr;
    const int channels = reader.getChannels();
    // A file of unknown length is read to its real end; the data size must
    // fit the int the caller gets.
    std::vector<int16_t> pcm;
    // The limit is in frames: stereo uses 4 bytes a frame, so at most 536870911 frames, or
    // 2147483644 bytes, which still fits an int.
    if (!reader.readAllFrames16(INT32_MAX / (channels * 2), &pcm) || pcm.empty()) return nullptr;
    const size_t bytes = pcm.size() * sizeof(int16_t);
    void* data = std::malloc(bytes);
    if (!data) return nullptr;
    std::memcpy(data, pcm.data(), bytes);
    if (outDataSize) *outDataSize = static_cast<int>(bytes);
    if (outDataFormat) *outDataFormat = channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    if (outSampleRate) *outSampleRate = reader.getSampleRate();
    return data;
}

}  // namespace simpleaudio
