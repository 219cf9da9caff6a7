#pragma once

#include <string>

#include "engine/foundation/Quaternion.h"
#include "engine/foundation/Vec2.h"
#include "engine/foundation/Vec3.h"
#include "engine/foundation/Vec4.h"
#include "engine/particle3d/script/PUScriptCompiler.h"

namespace mosaic {

class PUPropertyAbstractNode;

// What a property's values are checked against before use.
enum PUValueKind : int {
    VAL_REAL = 0,
    VAL_BOOL = 1,
    VAL_UINT = 2,
    VAL_INT = 3,
    VAL_STRING = 4,
    VAL_VECTOR2 = 5,
    VAL_VECTOR3 = 6,
    VAL_VECTOR4 = 7,
    VAL_COLOURVALUE = 8,
    VAL_QUATERNION = 9,
};

// Base of every particle-script translator: the dispatch slots and the
// rules by which script values are read.
class PUScriptTranslator {
public:
    using NodeIterator = PUAbstractNodeList::const_iterator;

    virtual ~PUScriptTranslator() = default;

    // Turns one abstract node into engine objects.
    virtual bool translate(PUScriptCompiler* compiler, PUAbstractNode* node) { return false; }
    // A property or object of a child component, on behalf of its parent's
    // translator; true when consumed.
    virtual bool translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) { return false; }
    virtual bool translateChildObject(PUScriptCompiler* compiler, PUAbstractNode* node) { return false; }
    virtual bool isSystemTranslator() const { return false; }

    // Value getters: false unless the node is an atom that reads as asked.
    // A float must be finite.
    static bool getFloat(const PUAbstractNode& node, float& result);
    static bool getInt(const PUAbstractNode& node, int& result);
    // Refuses a minus sign and values above 4294967295 (they would wrap).
    static bool getUInt(const PUAbstractNode& node, unsigned int& result);
    static bool getBoolean(const PUAbstractNode& node, bool& result);
    static bool getString(const PUAbstractNode& node, std::string& result);
    // Read exactly `count` values from [first, last).
    static bool getVector2(NodeIterator first, NodeIterator last, Vec2& result, int count = 2);
    static bool getVector3(NodeIterator first, NodeIterator last, Vec3& result, int count = 3);
    static bool getVector4(NodeIterator first, NodeIterator last, Vec4& result, int count = 4);
    // w first, then x, y, z.
    static bool getQuaternion(NodeIterator first, NodeIterator last, Quaternion& result, int count = 4);

    static bool passValidateProperty(PUScriptCompiler* compiler, PUPropertyAbstractNode* prop,
                                     const std::string& token, int type);
    static bool passValidatePropertyNumberOfValues(PUScriptCompiler* compiler, PUPropertyAbstractNode* prop,
                                                   const std::string& token, unsigned int numberOfValues);
    static bool passValidatePropertyNumberOfValuesRange(PUScriptCompiler* compiler, PUPropertyAbstractNode* prop,
                                                        const std::string& token, unsigned int minNumberOfValues,
                                                        unsigned int maxNumberOfValues);
    static bool passValidatePropertyNoValues(PUScriptCompiler* compiler, PUPropertyAbstractNode* prop);

    // One unsigned value no larger than `max`. A value that is no such count
    // (negative, too large, not a number) is refused with a message naming
    // the script file and line.
    static bool getBoundedUInt(PUScriptCompiler* compiler, PUPropertyAbstractNode* prop, unsigned int max,
                               unsigned int& result);

    // Hands a nested object to its translator; anything else is skipped.
    static bool processNode(PUScriptCompiler* compiler, PUAbstractNode* node);
    // Unknown input is skipped; an unknown property or component type is
    // named with its file and line (once, PUScriptCompiler::reportAt).
    static void errorUnexpectedToken(PUScriptCompiler* compiler, PUAbstractNode* node) {}
    static void errorUnexpectedProperty(PUScriptCompiler* compiler, PUPropertyAbstractNode* prop);
    // An object whose type (its name, as in "affector LinearForce") no
    // translator of its class knows.
    static void errorUnknownType(PUScriptCompiler* compiler, PUObjectAbstractNode* object);

    // The property's values from `index` on, as the vector getters take them.
    static NodeIterator getNodeAt(const PUAbstractNodeList& list, int index);
};

}  // namespace mosaic
