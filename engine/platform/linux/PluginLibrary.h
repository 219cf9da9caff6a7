#pragma once

#include <string>

namespace mosaic {
namespace plugin {

// The engine's optional back ends that pull in large libraries (WebKitGTK,
// GStreamer) live in libraries of their own, opened on first need so that
// a start-up never loads them. They use the engine's symbols from the
// program that opens them (which exports them).
//
// Opens "lib<name>.so" beside the running program, then in ../lib from it,
// then in the engine's installed library folder, then through the loader's
// own search path. Each library is opened once; null (after one log line
// naming the reason) when it cannot be opened.
void* openPluginLibrary(const std::string& name);

// The function `symbol` of the plugin library `name`, or null (logged once
// per library) when the library or the function is missing.
void* pluginSymbol(const std::string& name, const char* symbol);

// The same, as a function pointer of type F.
template <class F>
F pluginFunction(const std::string& name, const char* symbol) {
    return reinterpret_cast<F>(pluginSymbol(name, symbol));
}

}  // namespace plugin
}  // namespace mosaic
