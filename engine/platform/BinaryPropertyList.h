#pragma once

#include <cstddef>
#include <string>

#include "engine/foundation/Value.h"

namespace mosaic {

// Reads a binary property list ("bplist00") into a Value tree of the same
// form as an XML list gives (see PropertyList). Every offset, count and
// reference is checked against the file before it is used; cycles, nesting
// deeper than maxDepth, more than kMaxObjectsVisited objects reached (shared
// objects count each time they are reached) and dictionary keys that are not
// strings or hold a NUL character make the whole list fail.
class BinaryPropertyList {
public:
    static constexpr size_t kMaxObjectsVisited = size_t(1) << 20;

    // False with *error set on any fault; *out is then untouched. *keep is
    // false when the root has no Value form (a date, data, a UID).
    static bool parse(const unsigned char* bytes, size_t size, int maxDepth, Value* out, bool* keep,
                      std::string* error);
};

}  // namespace mosaic
