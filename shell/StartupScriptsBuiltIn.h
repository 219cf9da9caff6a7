#pragma once

#include <cstddef>

namespace mosaic {

// The engine's start-up scripts as the program carries them, made from
// engine/scripting/startup-scripts/ when the program is built.
struct StartupScriptBuiltIn {
    const char* name;           // "script/jsb_boot.js"
    const unsigned char* bytes;  // the file's bytes, then a zero byte
    size_t size;                 // without that zero byte
};

extern const StartupScriptBuiltIn kStartupScriptsBuiltIn[];
extern const size_t kStartupScriptsBuiltInCount;

}  // namespace mosaic
