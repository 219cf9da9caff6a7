#pragma once

#include <string>

namespace mosaic {

// The one OpenAL output device of the process, shared by every audio engine
// (each makes its own context on it). Opening the default device twice would
// give two mixers on one output; with the wave writer, two writers of one file.
class AudioDevice {
public:
    // Opens the default device on first use, else counts one more user.
    // Returns the ALCdevice* (as void* so that callers need no AL headers), or
    // null when no device can be opened. Without a device the first failure
    // is logged once; later calls answer null without trying again until a
    // back-off (5 s, doubling up to 5 min) has passed or devicesChanged.
    static void* acquire();
    // The set of output devices changed: the next acquire tries at once.
    static void devicesChanged();
    // What opens the device (null: OpenAL's default device); for a machine
    // without one in tests. Resets the back-off.
    static void setOpenFunction(void* (*open)());
    // How many times a device open was tried.
    static unsigned long openAttempts();
    // One user fewer; the device is closed when the last one lets go.
    static void release(void* device);
    // Number of current users (0 when closed).
    static int users();
    // Whether the sound libraries (OpenAL, and libsndfile with the codecs
    // it loads) are open, opening them on first need. One that cannot be
    // (no room to map it under an address-space limit, a file missing)
    // leaves the game quiet, as without a device: one line names it and
    // why, and it is tried again with the device's back-off.
    static bool librariesOpen();
    // What opens a library (null: the loader's), for a process whose
    // libraries cannot be loaded in tests. Resets what was found.
    static void setLibraryOpenFunction(bool (*open)(const char* stem, std::string* why));
};

// Makes an OpenAL context current for the calling thread only, for the life
// of the guard, restoring the thread's previous context afterwards. Players
// that keep their own context use it so that they do not disturb the
// process-wide current context of the other engines.
class ThreadContextGuard {
public:
    explicit ThreadContextGuard(void* context);
    ~ThreadContextGuard();
    ThreadContextGuard(const ThreadContextGuard&) = delete;
    ThreadContextGuard& operator=(const ThreadContextGuard&) = delete;
    // False when the OpenAL implementation has no thread-local contexts.
    bool ok() const { return _ok; }

private:
    void* _previous = nullptr;
    bool _ok = false;
};

}  // namespace mosaic
