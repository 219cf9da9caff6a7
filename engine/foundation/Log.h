#pragma once

namespace mosaic {

class Console;

// The engine's one diagnostic channel: formats a printf-style line, writes it
// with a trailing newline to standard output, flushes, and hands the line to
// the debug console (which keeps it only while its "debugmsg" switch is on).
// Texts longer than 16380 characters are cut. Callable from any thread; it
// never creates the director or any other engine object.
void log(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

// log for a fault that would otherwise repeat every frame: only the first
// call with a given flag writes its line (the flag, one per cause and
// object, is then set). The caller keeps the flag on one thread.
void logOnce(bool& logged, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;

// The console that receives log lines. A console installs itself when it is
// created and no other console is installed, and removes itself before it is
// destroyed; removal waits for a line being handed over on another thread.
// Returns false (and changes nothing) when another console is installed.
bool attachLogConsole(Console* console);
// Removes the console when it is the installed one.
void detachLogConsole(Console* console);
// The installed console or null. Only meaningful on the thread that owns the
// console's lifetime (the engine thread).
Console* getLogConsole();

}  // namespace mosaic
