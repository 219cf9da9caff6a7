/*
 * Converts between property lists and Value trees in both directions. Reading goes through parse,
 * which sends binary input to BinaryPropertyList and XML input to libplist, whose node tree is
 * then walked recursively into a Value. Writing walks a Value into libplist nodes and has the
 * library print them as XML. Both walks here count depth from 0 at the root, and going past the
 * limit fails the whole conversion, while a type with no counterpart merely drops its own entry.
 * The two FromData helpers wrap parse and turn its failures into a log line and an empty
 * container.
 */
#include "engine/platform/PropertyList.h"

#include <plist/plist.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/foundation/Log.h"
#include "engine/foundation/MallocedBlock.h"
#include "engine/platform/BinaryPropertyList.h"

namespace mosaic {

namespace {

// Frees a whole node tree from its root. Only roots belong in a PropertyListNode: a child is owned
// by its container, and holding one here would free it twice.
struct PropertyListNodeDeleter {
    void operator()(void* node) const {
        if (node != nullptr) plist_free(static_cast<plist_t>(node));
    }
};
using PropertyListNode = std::unique_ptr<void, PropertyListNodeDeleter>;

// The converters answer false only for nesting beyond the limit; entries of
// types a Value cannot hold are skipped.
bool propertyListToValue(plist_t node, int depth, Value* out, bool* keep);

// What libplist hands back to be freed with free(), the iterator and each
// key, is held as a MallocedBlock: freed however the walk ends (a value that
// runs out of memory unwinds through them).
bool propertyListDictToMap(plist_t node, int depth, ValueMap* map) {
    plist_dict_iter iterator = nullptr;
    plist_dict_new_iter(node, &iterator);
    const MallocedBlock<void> iter(iterator);
    // Without an iterator the dictionary counts as empty, not as an error.
    if (iter == nullptr) return true;
    for (;;) {
        char* keyText = nullptr;
        plist_t item = nullptr;
        plist_dict_next_item(node, iter.get(), &keyText, &item);
        const MallocedBlock<char> key(keyText);
        // A null item marks the end of the walk. The key is already held by then, so it is freed
        // on this path too.
        if (item == nullptr) return true;
        Value value;
        bool keep = false;
        if (!propertyListToValue(item, depth + 1, &value, &keep)) return false;
        // Assigning through the index means that if a key comes up twice, the later value replaces
        // the earlier one.
        if (keep && key != nullptr) (*map)[key.get()] = std::move(value);
    }
}

bool propertyListArrayToVector(plist_t node, int depth, ValueVector* vector) {
    const uint32_t count = plist_array_get_size(node);
    // The count is an upper bound, because skipped elements leave no gap: an array of a date and
    // then "a" becomes a vector with "a" at index 0.
    vector->reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        Value value;
        bool keep = false;
        // The item stays owned by the array, so it is not freed here.
        if (!propertyListToValue(plist_array_get_item(node, i), depth + 1, &value, &keep)) return false;
        if (keep) vector->push_back(std::move(value));
    }
    return true;
}

bool propertyListToValue(plist_t node, int depth, Value* out, bool* keep) {
    *keep = false;
    // A missing node is left out like an unsupported type: keep stays false and the walk goes on.
    if (node == nullptr) return true;
    // The test covers scalars as well as containers. With the limit at 512, a node at depth 512 is
    // converted and one at depth 513 makes the entire read fail.
    if (depth > PropertyList::kMaxDepth) return false;
    switch (plist_get_node_type(node)) {
        case PLIST_STRING: {
            uint64_t length = 0;
            const char* text = plist_get_string_ptr(node, &length);
            *out = text != nullptr ? std::string(text, static_cast<size_t>(length)) : std::string();
            *keep = true;
            return true;
        }
        case PLIST_BOOLEAN: {
            uint8_t b = 0;
            plist_get_bool_val(node, &b);
            *out = b != 0;
            *keep = true;
            return true;
        }
        case PLIST_REAL: {
            double d = 0;
            plist_get_real_val(node, &d);
            *out = d;
            *keep = true;
            return true;
        }
        case PLIST_UINT: {
            uint64_t u = 0;
            plist_get_uint_val(node, &u);
            // Value has no 64-bit integer: keep the low 32 bits, which also
            // restores negative numbers stored in two's complement.
            *out = static_cast<int>(static_cast<int32_t>(static_cast<uint32_t>(u)));
            *keep = true;
            return true;
        }
        case PLIST_DICT: {
            ValueMap map;
            // The depth is passed on unchanged because the helper adds the level for its children.
            if (!propertyListDictToMap(node, depth, &map)) return false;
            *out = std::move(map);
            *keep = true;
            return true;
        }
        case PLIST_ARRAY: {
            ValueVector vector;
            if (!propertyListArrayToVector(node, depth, &vector)) return false;
            *out = std::move(vector);
            *keep = true;
            return true;
        }
        default:
            // Dates, data, UIDs: no Value type holds them.
            return true;
    }
}

// Builds the libplist node of a value; null for types that are left out.
// *tooDeep is set when the tree exceeds the nesting limit.
plist_t propertyListFromValue(const Value& value, int depth, bool* tooDeep) {
    if (depth > PropertyList::kMaxDepth) {
        *tooDeep = true;
        return nullptr;
    }
    switch (value.getType()) {
        case Value::Type::INTEGER:
            // Negative numbers are stored sign-extended: -1 becomes 64 one bits, and the reader's
            // low 32 bits give -1 again.
            return plist_new_uint(static_cast<uint64_t>(static_cast<int64_t>(value.asInt())));
        case Value::Type::FLOAT:
            // Property lists have a single real type, so a FLOAT that is written and read back
            // returns as DOUBLE.
            return plist_new_real(static_cast<double>(value.asFloat()));
        case Value::Type::DOUBLE:
            return plist_new_real(value.asDouble());
        case Value::Type::BOOLEAN:
            return plist_new_bool(value.asBool() ? 1 : 0);
        case Value::Type::STRING: {
            const std::string text = value.asString();
            return plist_new_string(text.c_str());
        }
        case Value::Type::VECTOR: {
            plist_t array = plist_new_array();
            for (const auto& element : value.asValueVector()) {
                plist_t child = propertyListFromValue(element, depth + 1, tooDeep);
                // The flag must be tested before the child, since null alone also means a type
                // that is left out. Freeing the array releases the children appended so far, and
                // each caller up the recursion does the same with its own container.
                if (*tooDeep) {
                    plist_free(array);
                    return nullptr;
                }
                // Appending hands the child over to the array, which frees it from then on.
                if (child != nullptr) plist_array_append_item(array, child);
            }
            return array;
        }
        case Value::Type::MAP: {
            plist_t dict = plist_new_dict();
            for (const auto& entry : value.asValueMap()) {
                plist_t child = propertyListFromValue(entry.second, depth + 1, tooDeep);
                if (*tooDeep) {
                    plist_free(dict);
                    return nullptr;
                }
                if (child != nullptr) plist_dict_set_item(dict, entry.first.c_str(), child);
            }
            return dict;
        }
        default:
            // NONE, BYTE and integer-keyed maps have no property-list form.
            return nullptr;
    }
}

bool propertyListIsBinary(const unsigned char* bytes, size_t size) {
    return size >= 8 && std::memcmp(bytes, "bplist00", 8) == 0;
}

// The XML reader accepts a document cut off after its root element; a file
// that lost its end is treated as damaged all the same.
bool propertyListXmlIsComplete(const unsigned char* bytes, size_t size) {
    // Trailing whitespace and NUL bytes are ignored, so a document ending in "</plist>", a newline
    // and a NUL terminator still counts as complete.
    while (size > 0) {
        const unsigned char c = bytes[size - 1];
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '\0') break;
        --size;
    }
    static const char kEnd[] = "</plist>";
    const size_t endLength = sizeof(kEnd) - 1;
    // The size test comes first so that the subtraction cannot point before the buffer.
    return size >= endLength && std::memcmp(bytes + size - endLength, kEnd, endLength) == 0;
}

}  // namespace

bool PropertyList::parse(const unsigned char* bytes, size_t size, Value* out, std::string* error) {
    auto fail = [&](const char* why) {
        *out = Value();
        if (error != nullptr) *error = why;
        return false;
    };
    // This must precede any use of fail, which writes through out.
    if (out == nullptr) return false;
    if (bytes == nullptr || size == 0) return fail("no data");
    // libplist takes a 32-bit length, so a larger size would be cut by the cast below and only
    // part of the data parsed.
    if (size > UINT32_MAX) return fail("too large");
    if (!propertyListIsBinary(bytes, size) && !propertyListXmlIsComplete(bytes, size)) {
        return fail("not a property list, or truncated");
    }

    Value value;
    bool keep = false;
    if (propertyListIsBinary(bytes, size)) {
        // Our own bounded reader: libplist aborts the process on some
        // malformed binary lists.
        std::string why;
        if (!BinaryPropertyList::parse(bytes, size, PropertyList::kMaxDepth, &value, &keep, &why)) {
            *out = Value();
            if (error != nullptr) *error = why;
            return false;
        }
        if (!keep) return fail("root has no convertible type");
        *out = std::move(value);
        return true;
    }

    plist_t raw = nullptr;
    plist_from_memory(reinterpret_cast<const char*>(bytes), static_cast<uint32_t>(size), &raw);
    // Owning the root at once frees the tree on every return below; raw remains usable as a
    // borrowed pointer.
    PropertyListNode root(raw);
    if (root == nullptr) return fail("malformed property list");

    // Conversion fills a local value, so a tree abandoned halfway never reaches the caller.
    if (!propertyListToValue(raw, 0, &value, &keep)) return fail("nested too deeply");
    if (!keep) return fail("root has no convertible type");
    *out = std::move(value);
    return true;
}

ValueMap PropertyList::valueMapFromData(const unsigned char* bytes, size_t size, const std::string& source) {
    Value value;
    std::string error;
    if (!parse(bytes, size, &value, &error)) {
        log("PropertyList: cannot read %s: %s", source.c_str(), error.c_str());
        return ValueMap();
    }
    if (value.getType() != Value::Type::MAP) {
        log("PropertyList: root of %s is not a dictionary", source.c_str());
        return ValueMap();
    }
    return std::move(value.asValueMap());
}

ValueVector PropertyList::valueVectorFromData(const unsigned char* bytes, size_t size, const std::string& source) {
    Value value;
    std::string error;
    if (!parse(bytes, size, &value, &error)) {
        log("PropertyList: cannot read %s: %s", source.c_str(), error.c_str());
        return ValueVector();
    }
    if (value.getType() != Value::Type::VECTOR) {
        log("PropertyList: root of %s is not an array", source.c_str());
        return ValueVector();
    }
    return std::move(value.asValueVector());
}

bool PropertyList::toXml(const Value& root, std::string* xml) {
    if (xml == nullptr) return false;
    // A scalar root is turned away before any node is built.
    if (root.getType() != Value::Type::MAP && root.getType() != Value::Type::VECTOR) {
        log("PropertyList: only a dictionary or an array can be written");
        return false;
    }
    bool tooDeep = false;
    PropertyListNode node(propertyListFromValue(root, 0, &tooDeep));
    if (tooDeep || node == nullptr) {
        log("PropertyList: value nested too deeply to write");
        return false;
    }
    char* text = nullptr;
    uint32_t length = 0;
    plist_to_xml(static_cast<plist_t>(node.get()), &text, &length);
    if (text == nullptr) return false;
    xml->assign(text, length);
    // The text was allocated by libplist and goes back through its own release function once
    // copied.
    plist_to_xml_free(text);
    return true;
}

}  // namespace mosaic
