/*
 * Opens plugin libraries by name and looks up functions in them, remembering each attempt in one
 * map for the whole process. Both public functions take the same mutex and go through openLocked,
 * which tries the candidate paths in order and records the outcome, failure included. Nothing here
 * closes a handle, so function pointers handed out stay usable.
 */
#include "engine/platform/linux/PluginLibrary.h"

#include <dlfcn.h>
#include <unistd.h>

#include <map>
#include <mutex>
#include <vector>

#include "engine/foundation/Log.h"
#include "engine/platform/linux/ProgramFolder.h"

#ifndef MOSAIC_INSTALL_LIBDIR
// Left empty, it drops the installed folder from the candidates.
#define MOSAIC_INSTALL_LIBDIR ""
#endif

namespace mosaic {
namespace plugin {
namespace {

std::vector<std::string> pluginCandidates(const std::string& file) {
    std::vector<std::string> out;
    const std::string folder = runningProgramFolder();
    if (!folder.empty()) {
        // No separator is added here, so the program's folder must end in a slash.
        out.push_back(folder + file);
        out.push_back(folder + "../lib/" + file);
    }
    const std::string installed = MOSAIC_INSTALL_LIBDIR;
    if (!installed.empty()) out.push_back(installed + "/" + file);
    // Last the bare name: the loader's search path, or a copy already loaded
    // (a test that links the library).
    out.push_back(file);
    return out;
}

struct PluginRecord {
    // Null in a stored record means that opening was tried and failed.
    void* handle = nullptr;
    bool reportedMissingSymbol = false;
};

std::mutex& pluginMutex() {
    static std::mutex m;
    return m;
}

std::map<std::string, PluginRecord>& pluginRecords() {
    static std::map<std::string, PluginRecord> records;
    return records;
}

// Call with pluginMutex held. A recorded failure is returned as null without another try, so a
// library installed later is not noticed by a running process. The lock is held through dlopen, so
// a library's constructors must not call back into this code on the same thread.
void* openLocked(const std::string& name, bool& firstAttempt) {
    auto found = pluginRecords().find(name);
    firstAttempt = found == pluginRecords().end();
    if (!firstAttempt) return found->second.handle;
    const std::string file = "lib" + name + ".so";
    std::string reasons;
    void* handle = nullptr;
    for (const std::string& candidate : pluginCandidates(file)) {
        // RTLD_NOW makes an unresolved function fail here, where the next candidate can be tried,
        // rather than at its first call.
        handle = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle) break;
        const char* why = dlerror();
        // A file that exists but does not load says more than the misses.
        if (why && access(candidate.c_str(), F_OK) == 0) reasons = why;
    }
    if (!handle)
        log("plugin: cannot open the library %s%s%s", file.c_str(), reasons.empty() ? "" : ": ",
            reasons.c_str());
    pluginRecords()[name].handle = handle;
    return handle;
}

}  // namespace

void* openPluginLibrary(const std::string& name) {
    std::lock_guard<std::mutex> lock(pluginMutex());
    bool first = false;
    return openLocked(name, first);
}

void* pluginSymbol(const std::string& name, const char* symbol) {
    std::lock_guard<std::mutex> lock(pluginMutex());
    bool first = false;
    void* handle = openLocked(name, first);
    if (!handle) return nullptr;
    void* function = dlsym(handle, symbol);
    // openLocked has already made this record, so the lookup adds nothing. Its flag covers the
    // whole library: a second missing function, even of another name, returns null without a log
    // line.
    PluginRecord& record = pluginRecords()[name];
    if (!function && !record.reportedMissingSymbol) {
        record.reportedMissingSymbol = true;
        log("plugin: the library lib%s.so has no function %s", name.c_str(), symbol);
    }
    return function;
}

}  // namespace plugin
}  // namespace mosaic
