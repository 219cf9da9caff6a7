#pragma once

#include <cmath>
#include <initializer_list>
#include <string>

#include "engine/particle3d/script/PUScriptTranslator.h"

namespace mosaic {

// The validate-then-read steps every component translator repeats for one
// property: true only when the property validates as the kind and its
// value reads.
class PUPropertyReader {
public:
    PUPropertyReader(PUScriptCompiler* compiler, PUPropertyAbstractNode* property)
        : _compiler(compiler), _property(property) {}

    const std::string& name() const { return _property->name; }
    // The name equals one of the two keywords (a short and a long form).
    bool is(const char* keyword, const char* longKeyword = nullptr) const {
        return _property->name == keyword || (longKeyword && _property->name == longKeyword);
    }

    // Numbers must be finite: "%f" also reads "nan" and "inf", which would
    // spread through every particle they touch.
    bool readReal(float& value) const {
        return validate(VAL_REAL) && PUScriptTranslator::getFloat(front(), value) && std::isfinite(value);
    }
    bool readBool(bool& value) const { return validate(VAL_BOOL) && PUScriptTranslator::getBoolean(front(), value); }
    bool readUInt(unsigned int& value) const {
        return validate(VAL_UINT) && PUScriptTranslator::getUInt(front(), value);
    }
    bool readString(std::string& value) const {
        return validate(VAL_STRING) && PUScriptTranslator::getString(front(), value);
    }
    bool readVec3(Vec3& value) const {
        return validate(VAL_VECTOR3) &&
               PUScriptTranslator::getVector3(_property->values.begin(), _property->values.end(), value, 3) &&
               finite({value.x, value.y, value.z});
    }
    bool readQuaternion(Quaternion& value) const {
        return validate(VAL_QUATERNION) &&
               PUScriptTranslator::getQuaternion(_property->values.begin(), _property->values.end(), value, 4) &&
               finite({value.x, value.y, value.z, value.w});
    }
    // Four numbers r g b a; a colour of three numbers validates but sets nothing.
    bool readColour(Vec4& value) const {
        return validate(VAL_COLOURVALUE) &&
               PUScriptTranslator::getVector4(_property->values.begin(), _property->values.end(), value, 4) &&
               finite({value.x, value.y, value.z, value.w});
    }

    static bool finite(std::initializer_list<float> values) {
        for (float v : values) {
            if (!std::isfinite(v)) return false;
        }
        return true;
    }

    PUPropertyAbstractNode* property() const { return _property; }
    PUScriptCompiler* compiler() const { return _compiler; }

private:
    bool validate(int kind) const {
        return PUScriptTranslator::passValidateProperty(_compiler, _property, _property->name, kind);
    }
    const PUAbstractNode& front() const { return *_property->values.front(); }

    PUScriptCompiler* _compiler;
    PUPropertyAbstractNode* _property;
};

// Matches one property against a chain of keywords; the first keyword that
// names it reads the value and applies it. `matched` tells whether any
// keyword named it, `applied` whether its value was read and applied.
class PUKeywordMatch {
public:
    explicit PUKeywordMatch(const PUPropertyReader& reader) : _reader(reader) {}

    template <typename Apply>
    PUKeywordMatch& real(const char* keyword, const char* longKeyword, Apply&& apply) {
        float value = 0.0f;
        if (claim(keyword, longKeyword) && _reader.readReal(value)) applied(apply, value);
        return *this;
    }
    template <typename Apply>
    PUKeywordMatch& boolean(const char* keyword, const char* longKeyword, Apply&& apply) {
        bool value = false;
        if (claim(keyword, longKeyword) && _reader.readBool(value)) applied(apply, value);
        return *this;
    }
    template <typename Apply>
    PUKeywordMatch& uinteger(const char* keyword, const char* longKeyword, Apply&& apply) {
        unsigned int value = 0;
        if (claim(keyword, longKeyword) && _reader.readUInt(value)) applied(apply, value);
        return *this;
    }
    template <typename Apply>
    PUKeywordMatch& vec3(const char* keyword, const char* longKeyword, Apply&& apply) {
        Vec3 value;
        if (claim(keyword, longKeyword) && _reader.readVec3(value)) applied(apply, value);
        return *this;
    }
    // apply(word) answers whether the word was one it knows.
    template <typename Apply>
    PUKeywordMatch& word(const char* keyword, const char* longKeyword, Apply&& apply) {
        std::string value;
        if (claim(keyword, longKeyword) && _reader.readString(value) && apply(value)) _applied = true;
        return *this;
    }

    bool matched() const { return _matched; }
    bool applied() const { return _applied; }

private:
    bool claim(const char* keyword, const char* longKeyword) {
        if (_matched || !_reader.is(keyword, longKeyword)) return false;
        _matched = true;
        return true;
    }
    template <typename Apply, typename T>
    void applied(Apply& apply, const T& value) {
        apply(value);
        _applied = true;
    }

    PUPropertyReader _reader;
    bool _matched = false;
    bool _applied = false;
};

// The engine object of a node's parent (set by the parent's translator as
// a Base pointer), as the concrete type T.
template <typename T, typename Base>
T* parentContext(const PUAbstractNode* node) {
    if (!node || !node->parent) return nullptr;
    return static_cast<T*>(static_cast<Base*>(node->parent->context));
}

}  // namespace mosaic
