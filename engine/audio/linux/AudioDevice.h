#pragma once

namespace mosaic {

// The one OpenAL output device of the process, shared by every audio engine
// (each makes its own context on it). Opening the default device twice would
// give two mixers on one output; with the wave writer, two writers of one file.
class AudioDevice {
public:
    // Opens the default device on first use, else counts one more user.
    // Returns the ALCdevice* (as void* so that callers need no AL headers), or
    // null when no device can be opened.
    static void* acquire();
    // One user fewer; the device is closed when the last one lets go.
    static void release(void* device);
    // Number of current users (0 when closed).
    static int users();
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
