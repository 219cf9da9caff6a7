/*
 * Shares one counted OpenAL device among the audio engines of the process, and switches the
 * current context for single threads. acquire opens the sound libraries, then the device, and
 * counts a user; release closes the device when the count reaches zero. A failed open is
 * remembered with a time for the next try, so calls made before then return null at once. One
 * mutex guards the device, library and back-off state, while the thread context guard works
 * without it.
 */
#include "engine/audio/linux/AudioDevice.h"

#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <chrono>
#include <mutex>

#include "engine/audio/linux/AudioLibraryQuiet.h"
#include "engine/foundation/Log.h"
#include "engine/platform/linux/LazyLibrary.h"

namespace mosaic {
namespace {

// Not recursive: acquire, already holding it, calls audioDeviceLibrariesOpen, because
// librariesOpen would lock it again and deadlock.
std::mutex audioDeviceMutex;
ALCdevice* audioDeviceHandle = nullptr;
int audioDeviceUsers = 0;

void* audioDeviceOpenDefault() { return alcOpenDevice(nullptr); }
// The result is cast to ALCdevice* and later given to alcCloseDevice, so a replacement must return
// a real device or null.
void* (*audioDeviceOpen)() = audioDeviceOpenDefault;
// After a failed open the next try waits (5 s, doubling up to 5 min) unless
// the devices change: every try makes the driver print its errors again.
using AudioDeviceClock = std::chrono::steady_clock;
// The next-try time counts only while this is true, so clearing it is enough to allow a try at
// once and to restart the waits at 5 s.
bool audioDeviceFailed = false;
AudioDeviceClock::time_point audioDeviceNextTry;
std::chrono::seconds audioDeviceBackOff{5};
constexpr std::chrono::seconds kAudioDeviceFirstBackOff{5};
constexpr std::chrono::seconds kAudioDeviceMaxBackOff{300};
unsigned long audioDeviceOpenAttempts = 0;

struct AudioDeviceThreadContextProcs {
    PFNALCSETTHREADCONTEXTPROC set = nullptr;
    PFNALCGETTHREADCONTEXTPROC get = nullptr;
};

// Looked up once, on the first guard. Both pointers stay null when the extension is absent.
const AudioDeviceThreadContextProcs& audioDeviceThreadProcs() {
    static const AudioDeviceThreadContextProcs procs = [] {
        AudioDeviceThreadContextProcs p;
        if (alcIsExtensionPresent(nullptr, "ALC_EXT_thread_local_context")) {
            p.set = reinterpret_cast<PFNALCSETTHREADCONTEXTPROC>(alcGetProcAddress(nullptr, "alcSetThreadContext"));
            p.get = reinterpret_cast<PFNALCGETTHREADCONTEXTPROC>(alcGetProcAddress(nullptr, "alcGetThreadContext"));
        }
        return p;
    }();
    return procs;
}

bool (*audioLibraryOpen)(const char*, std::string*) = lazylibrary::openOrSayWhy;
bool audioLibrariesFound = false;
// Besides silencing repeated log lines, this flag switches on the wait before the next library
// try.
bool audioLibraryFailureSaid = false;
AudioDeviceClock::time_point audioLibraryNextTry;

// The sound libraries, opened once; a failure is said once and tried again
// after the first back-off. Called with audioDeviceMutex held.
bool audioDeviceLibrariesOpen() {
    if (audioLibrariesFound) return true;
    const auto now = AudioDeviceClock::now();
    if (audioLibraryFailureSaid && now < audioLibraryNextTry) return false;
    // Stops at the first library that fails; a later try starts again from the top of the list.
    for (const char* stem : {"libopenal.so", "libsndfile.so"}) {
        std::string why;
        if (audioLibraryOpen(stem, &why)) continue;
        if (!audioLibraryFailureSaid)
            log("Audio: cannot open the sound library %s (%s); the game plays without sound", stem,
                why.c_str());
        audioLibraryFailureSaid = true;
        // This wait stays at 5 s and does not double as the device's does.
        audioLibraryNextTry = now + kAudioDeviceFirstBackOff;
        return false;
    }
    audioLibrariesFound = true;
    return true;
}

}  // namespace

bool AudioDevice::librariesOpen() {
    std::lock_guard<std::mutex> lock(audioDeviceMutex);
    return audioDeviceLibrariesOpen();
}

void AudioDevice::setLibraryOpenFunction(bool (*open)(const char*, std::string*)) {
    std::lock_guard<std::mutex> lock(audioDeviceMutex);
    audioLibraryOpen = open ? open : lazylibrary::openOrSayWhy;
    audioLibrariesFound = false;
    audioLibraryFailureSaid = false;
}

void* AudioDevice::acquire() {
    std::lock_guard<std::mutex> lock(audioDeviceMutex);
    if (!audioDeviceHandle) {
        const auto now = AudioDeviceClock::now();
        // Tested before the libraries and the attempt counter, so a call during the wait changes
        // nothing.
        if (audioDeviceFailed && now < audioDeviceNextTry) return nullptr;
        // Without the libraries no device is asked for: their first call
        // would end the process.
        if (!audioDeviceLibrariesOpen()) return nullptr;
        ++audioDeviceOpenAttempts;
        {
            // The engine's own line below says it once, in its words.
            AudioLibraryQuiet quiet;
            audioDeviceHandle = static_cast<ALCdevice*>(audioDeviceOpen());
        }
        if (!audioDeviceHandle) {
            if (!audioDeviceFailed) {
                log("Audio: no audio device could be opened; sound stays off until one appears");
                audioDeviceBackOff = kAudioDeviceFirstBackOff;
            } else {
                // Waits run 5, 10, 20, 40, 80, 160 and then 300 s, as 320 is cut to the maximum.
                audioDeviceBackOff = std::min(audioDeviceBackOff * 2, kAudioDeviceMaxBackOff);
            }
            audioDeviceFailed = true;
            audioDeviceNextTry = now + audioDeviceBackOff;
            return nullptr;
        }
        audioDeviceFailed = false;
        audioDeviceUsers = 0;
    }
    ++audioDeviceUsers;
    return audioDeviceHandle;
}

void AudioDevice::release(void* device) {
    std::lock_guard<std::mutex> lock(audioDeviceMutex);
    // A null device, one that is not the open device, or a surplus release is ignored, so an
    // engine whose acquire failed may still call this.
    if (!device || device != audioDeviceHandle || audioDeviceUsers <= 0) return;
    // With two users the first release leaves the count at 1 and the device open. OpenAL wants a
    // device's contexts destroyed before it is closed, so engines must do that before releasing.
    if (--audioDeviceUsers == 0) {
        alcCloseDevice(audioDeviceHandle);
        audioDeviceHandle = nullptr;
    }
}

void AudioDevice::devicesChanged() {
    std::lock_guard<std::mutex> lock(audioDeviceMutex);
    // The next acquire tries at once; a failure then is logged anew.
    audioDeviceFailed = false;
}

// A device already open stays in use; the new function is first called when acquire next finds
// none open.
void AudioDevice::setOpenFunction(void* (*open)()) {
    std::lock_guard<std::mutex> lock(audioDeviceMutex);
    audioDeviceOpen = open ? open : audioDeviceOpenDefault;
    audioDeviceFailed = false;
}

unsigned long AudioDevice::openAttempts() {
    std::lock_guard<std::mutex> lock(audioDeviceMutex);
    return audioDeviceOpenAttempts;
}

int AudioDevice::users() {
    std::lock_guard<std::mutex> lock(audioDeviceMutex);
    return audioDeviceUsers;
}

ThreadContextGuard::ThreadContextGuard(void* context) {
    const auto& procs = audioDeviceThreadProcs();
    if (!procs.set || !procs.get) return;
    // Read before the switch, so nested guards unwind in order, each putting back the context it
    // found. Null means the thread had none of its own and follows the process-wide context again
    // afterwards.
    _previous = procs.get();
    _ok = procs.set(static_cast<ALCcontext*>(context)) == ALC_TRUE;
}

// Must run on the thread that built the guard, because the setting belongs to the calling thread.
ThreadContextGuard::~ThreadContextGuard() {
    const auto& procs = audioDeviceThreadProcs();
    if (procs.set) procs.set(static_cast<ALCcontext*>(_previous));
}

}  // namespace mosaic
