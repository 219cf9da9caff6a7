#pragma once

// The generated functions on "cp": one row per Chipmunk function, in the
// alphabetical order of the Chipmunk names.

#include <cstddef>

#include <jsapi.h>

namespace mosaic {
namespace cpjs {

struct CpFunctionRow {
    const char* chipmunkName;  // "cpBodyGetMass"
    JSNative native;
    unsigned nargs;
};

const CpFunctionRow* cpGeneratedFunctions(size_t* count);

}  // namespace cpjs
}  // namespace mosaic
