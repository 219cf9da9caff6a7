#include "engine/foundation/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "engine/foundation/Console.h"

namespace mosaic {

namespace {

constexpr size_t kLogInitialBufferSize = 16384;
// Above this a doubled buffer would not fit a signed 32-bit size.
constexpr size_t kLogMaxBufferSize = size_t(1) << 30;

// Guards the handover to the console against its destruction on the engine
// thread. The atomic lets the common case (no console) skip the lock.
std::mutex& logConsoleMutex() {
    static std::mutex mutex;
    return mutex;
}
std::atomic<Console*> g_logConsole{nullptr};

// Formats into a fresh malloc'd buffer; null when the line must be dropped.
// The text is cut three bytes short of the buffer so "\n" and the terminator
// always fit.
char* logFormatLine(const char* format, va_list args) {
    size_t bufferSize = kLogInitialBufferSize;
    for (;;) {
        char* buffer = static_cast<char*>(std::malloc(bufferSize));
        if (!buffer) return nullptr;
        va_list copy;
        va_copy(copy, args);
        int written = std::vsnprintf(buffer, bufferSize - 3, format, copy);
        va_end(copy);
        if (written >= 0) return buffer;
        // Only an encoding error lands here; a larger buffer is the one retry
        // that could help.
        std::free(buffer);
        if (bufferSize >= kLogMaxBufferSize) return nullptr;
        bufferSize *= 2;
    }
}

}  // namespace

namespace {

void logWithArgs(const char* format, va_list args) {
    char* buffer = logFormatLine(format, args);
    if (!buffer) return;

    std::strcat(buffer, "\n");
    std::fputs(buffer, stdout);
    std::fflush(stdout);

    if (g_logConsole.load(std::memory_order_acquire)) {
        std::lock_guard<std::mutex> lock(logConsoleMutex());
        if (Console* console = g_logConsole.load(std::memory_order_relaxed)) console->log(buffer);
    }
    std::free(buffer);
}

}  // namespace

void log(const char* format, ...) {
    if (!format) return;
    va_list args;
    va_start(args, format);
    logWithArgs(format, args);
    va_end(args);
}

void logOnce(bool& logged, const char* format, ...) {
    if (!format || logged) return;
    logged = true;
    va_list args;
    va_start(args, format);
    logWithArgs(format, args);
    va_end(args);
}

bool attachLogConsole(Console* console) {
    std::lock_guard<std::mutex> lock(logConsoleMutex());
    Console* current = g_logConsole.load(std::memory_order_relaxed);
    if (current && current != console) return false;
    g_logConsole.store(console, std::memory_order_release);
    return true;
}

void detachLogConsole(Console* console) {
    std::lock_guard<std::mutex> lock(logConsoleMutex());
    if (g_logConsole.load(std::memory_order_relaxed) == console) {
        g_logConsole.store(nullptr, std::memory_order_release);
    }
}

Console* getLogConsole() { return g_logConsole.load(std::memory_order_acquire); }

}  // namespace mosaic
