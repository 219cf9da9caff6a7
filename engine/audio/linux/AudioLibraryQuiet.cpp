#include "engine/audio/linux/AudioLibraryQuiet.h"

#include <dlfcn.h>

#include <cstdlib>

namespace mosaic {
namespace {

std::mutex audioLibraryQuietMutex;
bool audioLibraryQuietOpenALTold = false;

// ALSA's handler type, declared here: the engine does not link libasound.
// OpenAL Soft loads it by its soname, so opening the same name reaches the
// instance that OpenAL's ALSA back end uses.
using AudioLibraryAlsaHandler = void (*)(const char* file, int line, const char* function, int err,
                                         const char* fmt, ...);
using AudioLibraryAlsaSetHandler = int (*)(AudioLibraryAlsaHandler);

struct AudioLibraryAlsa {
    AudioLibraryAlsaSetHandler setHandler = nullptr;
    AudioLibraryAlsaHandler* current = nullptr;
};

void audioLibraryAlsaSilent(const char*, int, const char*, int, const char*, ...) {}

// Opened once and kept: closing it could unload the library under OpenAL.
const AudioLibraryAlsa& audioLibraryAlsa() {
    static const AudioLibraryAlsa alsa = [] {
        AudioLibraryAlsa a;
        void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!library) return a;
        a.setHandler = reinterpret_cast<AudioLibraryAlsaSetHandler>(dlsym(library, "snd_lib_error_set_handler"));
        a.current = static_cast<AudioLibraryAlsaHandler*>(dlsym(library, "snd_lib_error"));
        return a;
    }();
    return alsa;
}

bool audioLibraryQuietUserSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

}  // namespace

AudioLibraryQuiet::AudioLibraryQuiet() : _lock(audioLibraryQuietMutex) {
    if (!audioLibraryQuietOpenALTold) {
        audioLibraryQuietOpenALTold = true;
        if (!audioLibraryQuietUserSet("ALSOFT_LOGLEVEL") && !audioLibraryQuietUserSet("ALSOFT_LOGFILE"))
            _unsetOpenALLevel = ::setenv("ALSOFT_LOGLEVEL", "0", 1) == 0;
    }
    if (audioLibraryQuietUserSet("LIBASOUND_DEBUG")) return;
    const AudioLibraryAlsa& alsa = audioLibraryAlsa();
    if (!alsa.setHandler) return;
    _previousAlsaHandler = alsa.current ? reinterpret_cast<void*>(*alsa.current) : nullptr;
    _restoreAlsaHandler = alsa.setHandler(audioLibraryAlsaSilent) == 0;
}

AudioLibraryQuiet::~AudioLibraryQuiet() {
    // Read by OpenAL at its first call, which has happened: child processes
    // get the environment the user gave.
    if (_unsetOpenALLevel) ::unsetenv("ALSOFT_LOGLEVEL");
    if (_restoreAlsaHandler)
        audioLibraryAlsa().setHandler(reinterpret_cast<AudioLibraryAlsaHandler>(_previousAlsaHandler));
}

}  // namespace mosaic
