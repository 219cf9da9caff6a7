#pragma once

#include <cstddef>
#include <string>

#include "engine/foundation/Value.h"

namespace mosaic {

// Conversion between property lists (XML or binary) and Value trees.
//
// Reading: strings become STRING, booleans BOOLEAN, reals DOUBLE, integers
// INTEGER from their low 32 bits (so 4294967297 reads as 1), dictionaries MAP
// and arrays VECTOR. Dates, data and UIDs are skipped: their key or element
// does not appear.
//
// Writing: INTEGER, FLOAT, DOUBLE, BOOLEAN, STRING, VECTOR and MAP are written;
// NONE, BYTE and integer-keyed maps are left out together with their key.
//
// Binary lists are read by BinaryPropertyList, which refuses a dictionary
// key that is not a string or holds a NUL character; XML lists by libplist.
class PropertyList {
public:
    // Deepest nesting of containers accepted either way; deeper documents are
    // refused rather than risking the stack.
    static constexpr int kMaxDepth = 512;

    // Parses bytes in any supported property-list format into *out. On
    // failure returns false, leaves *out NONE and describes the fault in
    // *error (when given).
    static bool parse(const unsigned char* bytes, size_t size, Value* out, std::string* error = nullptr);

    // The root dictionary or array of a property list; an empty container
    // (and a log line naming source) when the bytes do not parse or the root
    // has another type.
    static ValueMap valueMapFromData(const unsigned char* bytes, size_t size, const std::string& source);
    static ValueVector valueVectorFromData(const unsigned char* bytes, size_t size, const std::string& source);

    // Serialises a MAP or VECTOR root as an XML property list into *xml.
    // False (and *xml untouched) for another root type or too deep a tree.
    static bool toXml(const Value& root, std::string* xml);
};

}  // namespace mosaic
