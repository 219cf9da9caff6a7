#include "engine/audio/linux/AudioDevice.h"

#include <AL/alc.h>
#include <AL/alext.h>

#include <mutex>

namespace mosaic {
namespace {

std::mutex audioDeviceMutex;
ALCdevice* audioDeviceHandle = nullptr;
int audioDeviceUsers = 0;

struct AudioDeviceThreadContextProcs {
    PFNALCSETTHREADCONTEXTPROC set = nullptr;
    PFNALCGETTHREADCONTEXTPROC get = nullptr;
};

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

}  // namespace

void* AudioDevice::acquire() {
    std::lock_guard<std::mutex> lock(audioDeviceMutex);
    if (!audioDeviceHandle) {
        audioDeviceHandle = alcOpenDevice(nullptr);
        if (!audioDeviceHandle) return nullptr;
        audioDeviceUsers = 0;
    }
    ++audioDeviceUsers;
    return audioDeviceHandle;
}

void AudioDevice::release(void* device) {
    std::lock_guard<std::mutex> lock(audioDeviceMutex);
    if (!device || device != audioDeviceHandle || audioDeviceUsers <= 0) return;
    if (--audioDeviceUsers == 0) {
        alcCloseDevice(audioDeviceHandle);
        audioDeviceHandle = nullptr;
    }
}

int AudioDevice::users() {
    std::lock_guard<std::mutex> lock(audioDeviceMutex);
    return audioDeviceUsers;
}

ThreadContextGuard::ThreadContextGuard(void* context) {
    const auto& procs = audioDeviceThreadProcs();
    if (!procs.set || !procs.get) return;
    _previous = procs.get();
    _ok = procs.set(static_cast<ALCcontext*>(context)) == ALC_TRUE;
}

ThreadContextGuard::~ThreadContextGuard() {
    const auto& procs = audioDeviceThreadProcs();
    if (procs.set) procs.set(static_cast<ALCcontext*>(_previous));
}

}  // namespace mosaic
