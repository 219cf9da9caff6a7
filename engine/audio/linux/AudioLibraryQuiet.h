#pragma once

#include <mutex>

namespace mosaic {

// Keeps the audio libraries' own error output off the log while an OpenAL
// device is opened. On a machine without a sound card ALSA prints its
// configuration errors and OpenAL Soft its own before the engine's one line
// says the same thing. A user who set the libraries' debug variables
// (ALSOFT_LOGLEVEL or ALSOFT_LOGFILE, LIBASOUND_DEBUG) keeps their output.
//
// OpenAL Soft reads its log level once, at its first device call: a level
// of none is set in the environment before main, when the user set none, so
// the library stays quiet for the whole run (and so do child processes that
// use it). ALSA's error handler is silenced for the guard's life only.
// Guards on several threads take turns.
class AudioLibraryQuiet {
public:
    AudioLibraryQuiet();
    ~AudioLibraryQuiet();
    AudioLibraryQuiet(const AudioLibraryQuiet&) = delete;
    AudioLibraryQuiet& operator=(const AudioLibraryQuiet&) = delete;

private:
    std::unique_lock<std::mutex> _lock;
    bool _restoreAlsaHandler = false;
    void* _previousAlsaHandler = nullptr;
};

}  // namespace mosaic
