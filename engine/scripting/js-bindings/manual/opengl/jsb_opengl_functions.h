#pragma once

// The "gl" functions: the one-to-one wrappers (jsb_opengl_functions.cpp)
// and the hand-written ones (jsb_opengl_manual.cpp), each a row named by
// its OpenGL ES function.

#include <cstddef>
#include <string>
#include <vector>

#include <jsapi.h>

namespace mosaic {
namespace gljs {

struct GlFunctionRow {
    const char* glName;  // "glActiveTexture"; the wrapper is "JSB_" + glName
    JSNative native;
    unsigned nargs;      // the arguments it accepts
};

const GlFunctionRow* glGeneratedFunctions(size_t* count);
const GlFunctionRow* glManualFunctions(size_t* count);

// The names of an extension string, split as "getSupportedExtensions"
// splits it (blank or comma ends a name; the character after a separator
// is never a separator itself).
std::vector<std::string> glSplitExtensions(const char* extensions);

// True when every enabled vertex attribute array reads from a buffer
// object, so a draw cannot read client memory a script did not give.
bool glEnabledArraysHaveBuffers();

}  // namespace gljs
}  // namespace mosaic
