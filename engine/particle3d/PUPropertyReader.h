#pragma once

#include <string>

#include "engine/particle3d/PUScriptTranslator.h"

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

    bool readReal(float& value) const { return validate(VAL_REAL) && PUScriptTranslator::getFloat(front(), value); }
    bool readBool(bool& value) const { return validate(VAL_BOOL) && PUScriptTranslator::getBoolean(front(), value); }
    bool readUInt(unsigned int& value) const {
        return validate(VAL_UINT) && PUScriptTranslator::getUInt(front(), value);
    }
    bool readString(std::string& value) const {
        return validate(VAL_STRING) && PUScriptTranslator::getString(front(), value);
    }
    bool readVec3(Vec3& value) const {
        return validate(VAL_VECTOR3) &&
               PUScriptTranslator::getVector3(_property->values.begin(), _property->values.end(), value, 3);
    }
    bool readQuaternion(Quaternion& value) const {
        return validate(VAL_QUATERNION) &&
               PUScriptTranslator::getQuaternion(_property->values.begin(), _property->values.end(), value, 4);
    }
    // Four numbers r g b a; a colour of three numbers validates but sets nothing.
    bool readColour(Vec4& value) const {
        return validate(VAL_COLOURVALUE) &&
               PUScriptTranslator::getVector4(_property->values.begin(), _property->values.end(), value, 4);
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

// The engine object of a node's parent (set by the parent's translator as
// a Base pointer), as the concrete type T.
template <typename T, typename Base>
T* parentContext(const PUAbstractNode* node) {
    if (!node || !node->parent) return nullptr;
    return static_cast<T*>(static_cast<Base*>(node->parent->context));
}

}  // namespace mosaic
