#include "engine/audio/linux/AudioLibraryQuiet.h"

#include <dlfcn.h>

#include <cstdlib>

namespace mosaic {
namespace {

std::mutex audioLibraryQuietMutex;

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

// OpenAL Soft reads its log level at its first device call. The environment
// is written here, before main, while no other thread can be reading it: a
// setenv beside a getenv on another thread (the GL driver's, a decoder's)
// can read a freed array. It is never taken back, for the same reason.
struct AudioLibraryQuietOpenALLevel {
    AudioLibraryQuietOpenALLevel() {
        if (!audioLibraryQuietUserSet("ALSOFT_LOGLEVEL") && !audioLibraryQuietUserSet("ALSOFT_LOGFILE"))
            ::setenv("ALSOFT_LOGLEVEL", "0", 1);
    }
} audioLibraryQuietOpenALLevel;

}  // namespace

AudioLibraryQuiet::AudioLibraryQuiet() : _lock(audioLibraryQuietMutex) {
    if (audioLibraryQuietUserSet("LIBASOUND_DEBUG")) return;
    const AudioLibraryAlsa& alsa = audioLibraryAlsa();
    if (!alsa.setHandler) return;
    _previousAlsaHandler = alsa.current ? reinterpret_cast<void*>(*alsa.current) : nullptr;
    _restoreAlsaHandler = alsa.setHandler(audioLibraryAlsaSilent) == 0;
}

AudioLibraryQuiet::~AudioLibraryQuiet() {
    if (_restoreAlsaHandler)
        audioLibraryAlsa().setHandler(reinterpret_cast<AudioLibraryAlsaHandler>(_previousAlsaHandler));
}

}  // namespace mosaic
