#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace mosaic {

class Value;

using ValueVector = std::vector<Value>;
using ValueMap = std::unordered_map<std::string, Value>;
using ValueMapIntKey = std::unordered_map<int, Value>;

extern const ValueVector ValueVectorNull;
extern const ValueMap ValueMapNull;
extern const ValueMapIntKey ValueMapIntKeyNull;

// The engine's dynamically typed value. Containers and strings are owned by
// the value alone: copies are deep, moves hand the tree over and leave the
// source NONE.
class Value {
public:
    // The numbers are switched on elsewhere; do not renumber.
    enum class Type : std::int32_t {
        NONE = 0,
        BYTE = 1,
        INTEGER = 2,
        FLOAT = 3,
        DOUBLE = 4,
        BOOLEAN = 5,
        STRING = 6,
        VECTOR = 7,
        MAP = 8,
        INT_KEY_MAP = 9,
    };

    static const Value Null;

    constexpr Value() : _field{0}, _type(Type::NONE) {}
    // Implicit on purpose: containers are filled with plain literals.
    Value(unsigned char v);
    Value(int v);
    Value(float v);
    Value(double v);
    Value(bool v);
    // A null pointer gives an empty text.
    Value(const char* v);
    Value(const std::string& v);
    Value(const ValueVector& v);
    Value(ValueVector&& v);
    Value(const ValueMap& v);
    Value(ValueMap&& v);
    Value(const ValueMapIntKey& v);
    Value(ValueMapIntKey&& v);

    Value(const Value& other);
    Value(Value&& other) noexcept;
    ~Value();

    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;

    Value& operator=(unsigned char v);
    Value& operator=(int v);
    Value& operator=(float v);
    Value& operator=(double v);
    Value& operator=(bool v);
    // Without these a string literal would pick the bool overload.
    Value& operator=(const char* v);
    Value& operator=(const std::string& v);

    Value& operator=(const ValueVector& v);
    Value& operator=(ValueVector&& v);
    Value& operator=(const ValueMap& v);
    Value& operator=(ValueMap&& v);
    Value& operator=(const ValueMapIntKey& v);
    Value& operator=(ValueMapIntKey&& v);

    // Deep comparison of type and contents.
    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }

    unsigned char asByte() const;
    int asInt() const;
    float asFloat() const;
    double asDouble() const;
    bool asBool() const;
    std::string asString() const;

    // References to the held container. Asked of a value of another type, the
    // const forms answer the shared empty constants and the non-const forms a
    // per-thread scratch container that is emptied on every such call.
    ValueVector& asValueVector();
    const ValueVector& asValueVector() const;
    ValueMap& asValueMap();
    const ValueMap& asValueMap() const;
    ValueMapIntKey& asIntKeyMap();
    const ValueMapIntKey& asIntKeyMap() const;

    bool isNull() const { return _type == Type::NONE; }
    Type getType() const { return _type; }

    // An indented dump of the value, used by configuration and console texts.
    std::string getDescription() const;

    void clear();

private:
    union Field;
    void reset(Type type);
    // Stores a scalar of the given type, freeing a held tree first.
    template <class T>
    Value& assignScalar(Type type, T Field::*member, T v);
    // Copies or moves a map in; the map may live inside this value's tree.
    template <class MapT>
    Value& assignMap(Type type, MapT* Field::*member, const MapT& v);
    template <class MapT>
    Value& assignMap(Type type, MapT* Field::*member, MapT&& v);
    // The body of a map constructor: a new map holding a copy of v, or v's
    // contents taken (v is left empty).
    template <class MapT>
    void constructMap(Type type, MapT* Field::*member, const MapT& v);
    template <class MapT>
    void constructMap(Type type, MapT* Field::*member, MapT&& v);
    // Whether p is this value's owned tree (a nested value or container).
    bool ownsInTree(const void* p) const;

    union Field {
        std::uint64_t raw;
        unsigned char byteVal;
        int intVal;
        float floatVal;
        double doubleVal;
        bool boolVal;
        std::string* strVal;
        ValueVector* vectorVal;
        ValueMap* mapVal;
        ValueMapIntKey* intKeyMapVal;
    } _field;
    Type _type;
};

}  // namespace mosaic
