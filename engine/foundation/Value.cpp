/*
 * Implements a tagged value: the type tag says which union field is live, and strings, vectors and
 * maps are heap objects owned by the value. Copies are deep, while a move hands over the pointer
 * and leaves the source empty. Assignment first brings the value to the new type, through clear
 * for scalars and reset for the rest, then fills the payload. Since a source may lie inside the
 * tree being freed, the container paths look for overlap first. The getters convert between scalar
 * kinds and fall back to a zero, false or empty result for kinds they can't convert.
 */
#include "engine/foundation/Value.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <limits>
#include <sstream>

#include "engine/foundation/NumberCast.h"
#include "engine/foundation/Utils.h"

namespace mosaic {

const Value Value::Null;
// The const container getters return references to these three when the value holds another type,
// so callers get an empty container instead of a null.
const ValueVector ValueVectorNull;
const ValueMap ValueMapNull;
const ValueMapIntKey ValueMapIntKeyNull;

namespace {

// The low 8 bits of the truncated number.
template <typename Real>
unsigned char valueTruncateToByte(Real v) {
    // The result wraps: 300.7 truncates to 300 and gives 44, and -1.0 gives 255.
    return static_cast<unsigned char>(saturatingCast<long long>(v) & 0xFF);
}

// Converting a double beyond the float range is undefined in C++, so such numbers become an
// infinity of the same sign: 1e39 gives +infinity. NaN and infinities fail the finite test and go
// through the plain cast.
float valueNarrow(double v) {
    if (std::isfinite(v) && std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max())) {
        return v > 0 ? std::numeric_limits<float>::infinity()
                     : -std::numeric_limits<float>::infinity();
    }
    return static_cast<float>(v);
}

// atoi for in-range texts; out-of-range numbers saturate instead of being
// undefined.
int valueAtoi(const std::string& text) {
    errno = 0;
    // strtoll clamps to the long long limits on overflow, so the two range tests also catch
    // numbers too long for it: "99999999999" gives INT_MAX. Text with no leading number gives 0.
    const long long n = std::strtoll(text.c_str(), nullptr, 10);
    if (n < INT_MIN) return INT_MIN;
    if (n > INT_MAX) return INT_MAX;
    return static_cast<int>(n);
}

template <typename T>
T* valueAllocate() {
    return new T();
}

// A new map starts with load factor 1; when it is filled from another map, the assignment code
// takes over that map's factor.
ValueMap* valueNewMap() {
    auto* m = valueAllocate<ValueMap>();
    m->max_load_factor(1.0f);
    return m;
}

ValueMapIntKey* valueNewIntKeyMap() {
    auto* m = valueAllocate<ValueMapIntKey>();
    m->max_load_factor(1.0f);
    return m;
}

// Declared ahead because the container walks and the tree walk call each other.
bool valueTreeContains(const Value& root, const void* p);

// Compares addresses, not contents: p may be the vector itself, one of its elements or anything
// deeper. A miss visits the whole tree, so the cost of an overlap check grows with the size of the
// data.
bool valueContainerContains(const ValueVector& v, const void* p) {
    if (static_cast<const void*>(&v) == p) return true;
    for (const Value& e : v) {
        if (static_cast<const void*>(&e) == p || valueTreeContains(e, p)) return true;
    }
    return false;
}

template <typename M>
bool valueMapContains(const M& m, const void* p) {
    if (static_cast<const void*>(&m) == p) return true;
    for (const auto& entry : m) {
        if (static_cast<const void*>(&entry.second) == p || valueTreeContains(entry.second, p)) {
            return true;
        }
    }
    return false;
}

// Does not compare p with root itself; the container walks do that for elements, and value
// assignment tests for self beforehand. A string payload is not searched either, which is why
// assignment from a string copies the text before a reset.
bool valueTreeContains(const Value& root, const void* p) {
    switch (root.getType()) {
        case Value::Type::VECTOR:
            return valueContainerContains(root.asValueVector(), p);
        case Value::Type::MAP:
            return valueMapContains(root.asValueMap(), p);
        case Value::Type::INT_KEY_MAP:
            return valueMapContains(root.asIntKeyMap(), p);
        default:
            return false;
    }
}

void valueDump(const Value& value, int depth, std::ostringstream& out);

void valueTabs(std::ostringstream& out, int count) {
    for (int i = 0; i < count; ++i) out << '\t';
}

// Entries appear in the map's own iteration order, which is not sorted, so two dumps of equal maps
// may list them differently.
template <typename M>
void valueDumpMap(const M& m, int depth, std::ostringstream& out) {
    for (const auto& entry : m) {
        valueTabs(out, depth + 1);
        out << entry.first << ": ";
        valueDump(entry.second, depth + 1, out);
    }
}

void valueDump(const Value& value, int depth, std::ostringstream& out) {
    // Each level is built in its own stream and appended to the parent's once it is complete.
    std::ostringstream level;
    switch (value.getType()) {
        case Value::Type::VECTOR: {
            // The parent has just written "0: " or "key: " on the current line, so a nested
            // container breaks the line before its bracket. At depth 0 there is no such prefix.
            if (depth > 0) level << '\n';
            valueTabs(level, depth);
            level << "[\n";
            int i = 0;
            for (const Value& e : value.asValueVector()) {
                valueTabs(level, depth + 1);
                level << i++ << ": ";
                valueDump(e, depth + 1, level);
            }
            valueTabs(level, depth);
            level << "]\n";
            break;
        }
        case Value::Type::MAP:
        case Value::Type::INT_KEY_MAP:
            if (depth > 0) level << '\n';
            valueTabs(level, depth);
            level << "{\n";
            if (value.getType() == Value::Type::MAP) {
                valueDumpMap(value.asValueMap(), depth, level);
            } else {
                valueDumpMap(value.asIntKeyMap(), depth, level);
            }
            valueTabs(level, depth);
            level << "}\n";
            break;
        default:
            // Scalars follow the parent's prefix on the same line; an empty value prints just the
            // line break.
            level << value.asString() << '\n';
            break;
    }
    out << level.str();
}

// One object per container type and thread, emptied at every request. Writes made through a getter
// of the wrong type land here and vanish at the next such request, and references from earlier
// requests on the thread point to the same object.
template <typename T>
T& valueScratch() {
    thread_local T scratch;
    scratch.clear();
    return scratch;
}

}  // namespace

Value::Value(unsigned char v) : Value() {
    _type = Type::BYTE;
    _field.byteVal = v;
}

Value::Value(int v) : Value() {
    _type = Type::INTEGER;
    _field.intVal = v;
}

Value::Value(float v) : Value() {
    _type = Type::FLOAT;
    _field.floatVal = v;
}

Value::Value(double v) : Value() {
    _type = Type::DOUBLE;
    _field.doubleVal = v;
}

Value::Value(bool v) : Value() {
    _type = Type::BOOLEAN;
    _field.boolVal = v;
}

Value::Value(const char* v) : Value() {
    // The payload is allocated before the tag changes. Once the delegated constructor has
    // finished, a throw in this body runs the destructor, which must not find a STRING tag without
    // a string.
    _field.strVal = new std::string(v ? v : "");
    _type = Type::STRING;
}

Value::Value(const std::string& v) : Value() {
    _field.strVal = new std::string(v);
    _type = Type::STRING;
}

Value::Value(const ValueVector& v) : Value() {
    _field.vectorVal = new ValueVector(v);
    _type = Type::VECTOR;
}

Value::Value(ValueVector&& v) : Value() {
    _field.vectorVal = new ValueVector(std::move(v));
    // A moved-from container is only guaranteed to be valid, not empty, so it is emptied
    // explicitly.
    v.clear();
    _type = Type::VECTOR;
}

template <class MapT>
void Value::constructMap(Type type, MapT* Field::*member, const MapT& v) {
    // Owned before the copy, so a copy that throws frees the map.
    _field.*member = valueAllocate<MapT>();
    // The destructor chooses what to delete by the tag, so it must be set before the copy starts.
    _type = type;
    (_field.*member)->max_load_factor(v.max_load_factor());
    *(_field.*member) = v;
}

template <class MapT>
void Value::constructMap(Type type, MapT* Field::*member, MapT&& v) {
    _field.*member = new MapT(std::move(v));
    v.clear();
    _type = type;
}

Value::Value(const ValueMap& v) : Value() { constructMap(Type::MAP, &Field::mapVal, v); }

Value::Value(ValueMap&& v) : Value() { constructMap(Type::MAP, &Field::mapVal, std::move(v)); }

Value::Value(const ValueMapIntKey& v) : Value() { constructMap(Type::INT_KEY_MAP, &Field::intKeyMapVal, v); }

Value::Value(ValueMapIntKey&& v) : Value() { constructMap(Type::INT_KEY_MAP, &Field::intKeyMapVal, std::move(v)); }

// Assignment inspects and resets the old state, so the object has to be a valid empty value first.
Value::Value(const Value& other) : Value() {
    *this = other;
}

// Being noexcept lets std::vector move its elements when it grows; otherwise it would deep-copy
// each nested tree.
Value::Value(Value&& other) noexcept : Value() {
    *this = std::move(other);
}

Value::~Value() {
    clear();
}

// True for this value's container and everything below it, but not for the value itself.
bool Value::ownsInTree(const void* p) const {
    return valueTreeContains(*this, p);
}

Value& Value::operator=(const Value& other) {
    if (this == &other) return *this;
    // Copying between a value and a part of its own tree: the reset below
    // could free the source, so copy it out first.
    if (ownsInTree(&other) || other.ownsInTree(this)) {
        // With v = v[0] the source would be freed, and with v[0] = v the vector would be changed
        // while it is read. The copy is a separate tree, so nothing below can overlap with it.
        Value copyOfOther(other);
        // References that callers obtained earlier from the container getters stay valid when the
        // type is unchanged.
        if (copyOfOther._type == _type) {
            // Keep our container object; only its contents are replaced.
            switch (_type) {
                case Type::VECTOR:
                    *_field.vectorVal = std::move(*copyOfOther._field.vectorVal);
                    return *this;
                case Type::MAP:
                    _field.mapVal->max_load_factor(copyOfOther._field.mapVal->max_load_factor());
                    *_field.mapVal = std::move(*copyOfOther._field.mapVal);
                    return *this;
                case Type::INT_KEY_MAP:
                    _field.intKeyMapVal->max_load_factor(
                        copyOfOther._field.intKeyMapVal->max_load_factor());
                    *_field.intKeyMapVal = std::move(*copyOfOther._field.intKeyMapVal);
                    return *this;
                default:
                    break;
            }
        }
        // With a different type, the move takes over the copied payload without a second deep
        // copy.
        return *this = std::move(copyOfOther);
    }

    // When the types match this does nothing, and the existing string or container is assigned
    // over; otherwise it leaves a new empty one to fill.
    reset(other._type);
    switch (other._type) {
        case Type::NONE:
            break;
        case Type::BYTE:
            _field.byteVal = other._field.byteVal;
            break;
        case Type::INTEGER:
            _field.intVal = other._field.intVal;
            break;
        case Type::FLOAT:
            _field.floatVal = other._field.floatVal;
            break;
        case Type::DOUBLE:
            _field.doubleVal = other._field.doubleVal;
            break;
        case Type::BOOLEAN:
            _field.boolVal = other._field.boolVal;
            break;
        case Type::STRING:
            if (_field.strVal == nullptr) _field.strVal = valueAllocate<std::string>();
            *_field.strVal = *other._field.strVal;
            break;
        case Type::VECTOR:
            if (_field.vectorVal == nullptr) _field.vectorVal = valueAllocate<ValueVector>();
            *_field.vectorVal = *other._field.vectorVal;
            break;
        case Type::MAP:
            if (_field.mapVal == nullptr) _field.mapVal = valueNewMap();
            _field.mapVal->max_load_factor(other._field.mapVal->max_load_factor());
            *_field.mapVal = *other._field.mapVal;
            break;
        case Type::INT_KEY_MAP:
            if (_field.intKeyMapVal == nullptr) _field.intKeyMapVal = valueNewIntKeyMap();
            _field.intKeyMapVal->max_load_factor(other._field.intKeyMapVal->max_load_factor());
            *_field.intKeyMapVal = *other._field.intKeyMapVal;
            break;
    }
    return *this;
}

Value& Value::operator=(Value&& other) noexcept {
    if (this == &other) return *this;
    // Take the payload before clearing: the other value may live inside the
    // tree that the clear frees.
    const Field payload = other._field;
    const Type type = other._type;
    // Emptying the source before the clear matters when it lies in the tree about to be freed: its
    // destructor then finds nothing to delete, and the payload taken above survives.
    other._field.raw = 0;
    other._type = Type::NONE;
    clear();
    _field = payload;
    _type = type;
    return *this;
}

// The member pointer names the union field and must match the type. The number arrives by value,
// so it outlives the clear even if it was read from this value's own tree.
template <class T>
Value& Value::assignScalar(Type type, T Field::*member, T v) {
    // Scalars own no memory, so a value that already has this type can simply be overwritten.
    if (_type != type) {
        clear();
        _type = type;
    }
    _field.*member = v;
    return *this;
}

Value& Value::operator=(unsigned char v) { return assignScalar(Type::BYTE, &Field::byteVal, v); }

Value& Value::operator=(int v) { return assignScalar(Type::INTEGER, &Field::intVal, v); }

Value& Value::operator=(float v) { return assignScalar(Type::FLOAT, &Field::floatVal, v); }

Value& Value::operator=(double v) { return assignScalar(Type::DOUBLE, &Field::doubleVal, v); }

Value& Value::operator=(bool v) { return assignScalar(Type::BOOLEAN, &Field::boolVal, v); }

Value& Value::operator=(const char* v) {
    // The temporary string turns null into empty text and holds its own copy of the characters
    // before anything here is freed.
    return *this = std::string(v ? v : "");
}

Value& Value::operator=(const std::string& v) {
    if (_type == Type::STRING) {
        if (&v != _field.strVal) *_field.strVal = v;
        return *this;
    }
    // The text may live inside the tree that the reset frees.
    std::string copy(v);
    reset(Type::STRING);
    *_field.strVal = std::move(copy);
    return *this;
}

Value& Value::operator=(const ValueVector& v) {
    // Assigning a value its own container, as in v = v.asValueVector(), ends here without copying.
    if (_type == Type::VECTOR && &v == _field.vectorVal) return *this;
    // Overlap can run either way: v may be a container nested in this value, or this value may be
    // an element of v, as in list[0] = list.
    if (ownsInTree(&v) || valueContainerContains(v, this)) {
        ValueVector copy(v);
        return *this = std::move(copy);
    }
    reset(Type::VECTOR);
    *_field.vectorVal = v;
    return *this;
}

Value& Value::operator=(ValueVector&& v) {
    if (_type == Type::VECTOR && &v == _field.vectorVal) return *this;
    // Moving v would carry this value along with it, so the copying overload is used and v is not
    // emptied.
    if (valueContainerContains(v, this)) return *this = static_cast<const ValueVector&>(v);
    // The elements are taken out first because v may be nested in this value and be destroyed by
    // the reset or by the final assignment.
    ValueVector taken(std::move(v));
    // This has to come before the reset, after which v may no longer exist.
    v.clear();
    reset(Type::VECTOR);
    *_field.vectorVal = std::move(taken);
    return *this;
}

// One body serves both key types. The type and the member pointer must name the same union field,
// since the reset allocates by type and the assignment writes through the member.
template <class MapT>
Value& Value::assignMap(Type type, MapT* Field::*member, const MapT& v) {
    if (_type == type && &v == _field.*member) return *this;
    if (ownsInTree(&v) || valueMapContains(v, this)) {
        MapT copy(v);
        copy.max_load_factor(v.max_load_factor());
        // The copy overlaps with nothing, so the moving overload can take its entries directly.
        return assignMap(type, member, std::move(copy));
    }
    reset(type);
    (_field.*member)->max_load_factor(v.max_load_factor());
    *(_field.*member) = v;
    return *this;
}

template <class MapT>
Value& Value::assignMap(Type type, MapT* Field::*member, MapT&& v) {
    if (_type == type && &v == _field.*member) return *this;
    // As with vectors, a map that contains this value is copied and keeps its entries.
    if (valueMapContains(v, this)) return assignMap(type, member, static_cast<const MapT&>(v));
    // Read now, because v is emptied below and may be destroyed by the reset.
    const float loadFactor = v.max_load_factor();
    MapT taken(std::move(v));
    v.clear();
    reset(type);
    (_field.*member)->max_load_factor(loadFactor);
    *(_field.*member) = std::move(taken);
    return *this;
}

Value& Value::operator=(const ValueMap& v) { return assignMap(Type::MAP, &Field::mapVal, v); }
Value& Value::operator=(ValueMap&& v) { return assignMap(Type::MAP, &Field::mapVal, std::move(v)); }
Value& Value::operator=(const ValueMapIntKey& v) { return assignMap(Type::INT_KEY_MAP, &Field::intKeyMapVal, v); }
Value& Value::operator=(ValueMapIntKey&& v) { return assignMap(Type::INT_KEY_MAP, &Field::intKeyMapVal, std::move(v)); }

bool Value::operator==(const Value& other) const {
    // Also makes a value holding NaN equal to itself, although two separate NaN values differ.
    if (this == &other) return true;
    // Nothing is converted for a comparison: integer 1 and double 1.0 are unequal.
    if (_type != other._type) return false;
    switch (_type) {
        case Type::NONE:
            return true;
        case Type::BYTE:
            return _field.byteVal == other._field.byteVal;
        case Type::INTEGER:
            return _field.intVal == other._field.intVal;
        case Type::FLOAT:
            return _field.floatVal == other._field.floatVal;
        case Type::DOUBLE:
            return _field.doubleVal == other._field.doubleVal;
        case Type::BOOLEAN:
            return _field.boolVal == other._field.boolVal;
        case Type::STRING:
            return *_field.strVal == *other._field.strVal;
        case Type::VECTOR:
            // Elements are compared through this same operator, so the comparison descends the
            // whole tree. Maps compare by key, whatever their iteration order.
            return *_field.vectorVal == *other._field.vectorVal;
        case Type::MAP:
            return *_field.mapVal == *other._field.mapVal;
        case Type::INT_KEY_MAP:
            return *_field.intKeyMapVal == *other._field.intKeyMapVal;
    }
    return false;
}

unsigned char Value::asByte() const {
    switch (_type) {
        case Type::BYTE:
            return _field.byteVal;
        case Type::INTEGER:
            // Wraps instead of clamping: 256 gives 0 and -1 gives 255.
            return static_cast<unsigned char>(_field.intVal & 0xFF);
        case Type::FLOAT:
            return valueTruncateToByte(_field.floatVal);
        case Type::DOUBLE:
            return valueTruncateToByte(_field.doubleVal);
        case Type::BOOLEAN:
            return _field.boolVal ? 1 : 0;
        case Type::STRING:
            return static_cast<unsigned char>(valueAtoi(*_field.strVal) & 0xFF);
        default:
            return 0;
    }
}

int Value::asInt() const {
    switch (_type) {
        case Type::BYTE:
            return _field.byteVal;
        case Type::INTEGER:
            return _field.intVal;
        case Type::FLOAT:
            return saturatingCast<int>(_field.floatVal);
        case Type::DOUBLE:
            return saturatingCast<int>(_field.doubleVal);
        case Type::BOOLEAN:
            return _field.boolVal ? 1 : 0;
        case Type::STRING:
            // Text saturates here, where asByte wraps: "3000000000" gives INT_MAX.
            return valueAtoi(*_field.strVal);
        default:
            return 0;
    }
}

float Value::asFloat() const {
    switch (_type) {
        case Type::BYTE:
            return _field.byteVal;
        case Type::INTEGER:
            return static_cast<float>(_field.intVal);
        case Type::FLOAT:
            return _field.floatVal;
        case Type::DOUBLE:
            return valueNarrow(_field.doubleVal);
        case Type::BOOLEAN:
            return _field.boolVal ? 1.0f : 0.0f;
        case Type::STRING:
            // The shared number reader cuts the decimals, and the narrowing turns a text such as
            // "1e39" into infinity.
            return valueNarrow(utils::atof(_field.strVal->c_str()));
        default:
            return 0.0f;
    }
}

double Value::asDouble() const {
    switch (_type) {
        case Type::BYTE:
            return _field.byteVal;
        case Type::INTEGER:
            return _field.intVal;
        case Type::FLOAT:
            return _field.floatVal;
        case Type::DOUBLE:
            return _field.doubleVal;
        case Type::BOOLEAN:
            return _field.boolVal ? 1.0 : 0.0;
        case Type::STRING:
            // The cut after seven decimals holds for doubles too: "0.123456789" is read as
            // 0.1234567.
            return utils::atof(_field.strVal->c_str());
        default:
            return 0.0;
    }
}

bool Value::asBool() const {
    switch (_type) {
        case Type::BYTE:
            return _field.byteVal != 0;
        case Type::INTEGER:
            return _field.intVal != 0;
        case Type::FLOAT:
            return _field.floatVal != 0.0f;
        case Type::DOUBLE:
            return _field.doubleVal != 0.0;
        case Type::BOOLEAN:
            return _field.boolVal;
        case Type::STRING:
            // The match is exact, so "False" and "0.0" count as true.
            return !(*_field.strVal == "0" || *_field.strVal == "false");
        default:
            // Containers give false even when they hold elements.
            return false;
    }
}

std::string Value::asString() const {
    if (_type == Type::STRING) return *_field.strVal;
    std::ostringstream out;
    switch (_type) {
        case Type::BYTE:
            // An unsigned char is streamed as a character, so 65 gives "A" and not digits.
            out << _field.byteVal;
            break;
        case Type::INTEGER:
            out << _field.intVal;
            break;
        case Type::FLOAT:
            // Fixed notation keeps trailing zeros: 0.5f gives "0.5000000". Doubles get sixteen
            // decimals in the same way.
            out << std::fixed << std::setprecision(7) << _field.floatVal;
            break;
        case Type::DOUBLE:
            out << std::fixed << std::setprecision(16) << _field.doubleVal;
            break;
        case Type::BOOLEAN:
            out << (_field.boolVal ? "true" : "false");
            break;
        default:
            // Containers and empty values give empty text; getDescription is the one that prints
            // containers.
            break;
    }
    return out.str();
}

// The value is never converted to a vector. With another type the caller gets the scratch vector,
// so check the type before writing through the result. The two map getters below behave alike.
ValueVector& Value::asValueVector() {
    if (_type != Type::VECTOR) return valueScratch<ValueVector>();
    return *_field.vectorVal;
}

const ValueVector& Value::asValueVector() const {
    if (_type != Type::VECTOR) return ValueVectorNull;
    return *_field.vectorVal;
}

ValueMap& Value::asValueMap() {
    if (_type != Type::MAP) return valueScratch<ValueMap>();
    return *_field.mapVal;
}

const ValueMap& Value::asValueMap() const {
    if (_type != Type::MAP) return ValueMapNull;
    return *_field.mapVal;
}

ValueMapIntKey& Value::asIntKeyMap() {
    if (_type != Type::INT_KEY_MAP) return valueScratch<ValueMapIntKey>();
    return *_field.intKeyMapVal;
}

const ValueMapIntKey& Value::asIntKeyMap() const {
    if (_type != Type::INT_KEY_MAP) return ValueMapIntKeyNull;
    return *_field.intKeyMapVal;
}

// The text starts with a line break and the dump ends with one, so integer 5 gives a break, "5"
// and another break.
std::string Value::getDescription() const {
    std::ostringstream out;
    out << '\n';
    valueDump(*this, 0, out);
    return out.str();
}

// Deleting a container destroys its elements, whose destructors call this in turn, so the whole
// tree is freed.
void Value::clear() {
    switch (_type) {
        case Type::STRING:
            delete _field.strVal;
            break;
        case Type::VECTOR:
            delete _field.vectorVal;
            break;
        case Type::MAP:
            delete _field.mapVal;
            break;
        case Type::INT_KEY_MAP:
            delete _field.intKeyMapVal;
            break;
        default:
            break;
    }
    _field.raw = 0;
    // With the tag at NONE a second clear, such as the one in the destructor, has nothing to
    // delete.
    _type = Type::NONE;
}

void Value::reset(Type type) {
    // The old contents stay in place when the type already matches, so callers must overwrite
    // them.
    if (_type == type) return;
    clear();
    switch (type) {
        case Type::STRING:
            _field.strVal = valueAllocate<std::string>();
            break;
        case Type::VECTOR:
            _field.vectorVal = valueAllocate<ValueVector>();
            break;
        case Type::MAP:
            _field.mapVal = valueNewMap();
            break;
        case Type::INT_KEY_MAP:
            _field.intKeyMapVal = valueNewIntKeyMap();
            break;
        // Scalars need no allocation; the caller writes the field that the clear has zeroed.
        default:
            break;
    }
    // Set last, so an allocation that throws leaves an empty value and not a container tag with a
    // null pointer.
    _type = type;
}

}  // namespace mosaic
