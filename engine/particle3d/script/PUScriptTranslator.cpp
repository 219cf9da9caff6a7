/*
 * Checks and reads the values of parsed script properties for the concrete translators, and passes
 * nested objects to the translator that fits them. A caller usually validates a property first and
 * then reads it with a getter; getBoundedUInt does both in one call. While a PUScriptProbe is
 * listening, the checks and the refusal of a property also note what was asked, keyed by the
 * property's line. Apart from the probe pointer and a keyword table, the functions keep no state
 * between calls.
 */
#include "engine/particle3d/script/PUScriptTranslator.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <unordered_set>

#include "engine/foundation/Log.h"
#include "engine/particle3d/script/PUScriptKeywords.h"
#include "engine/particle3d/script/PUScriptProbe.h"
#include "engine/particle3d/script/PUTranslateManager.h"

namespace mosaic {

namespace {

// Gives null for a node that is not an atom, which is how the getters refuse other node types
// before any cast.
const PUAtomAbstractNode* asAtom(const PUAbstractNode& node) {
    return node.type == ANT_ATOM ? static_cast<const PUAtomAbstractNode*>(&node) : nullptr;
}

}  // namespace

// Leaves result alone on failure, so a caller's default survives. Only the start of the text has
// to be a number: "1.5x" reads as 1.5.
bool PUScriptTranslator::getFloat(const PUAbstractNode& node, float& result) {
    const PUAtomAbstractNode* atom = asAtom(node);
    if (!atom) return false;
    // "nan", "inf" and numbers beyond float range read as numbers, but no
    // script means them: they would spread through every particle they touch.
    float value = 0.0f;
    if (std::sscanf(atom->value.c_str(), "%f", &value) != 1) return false;
    if (!std::isfinite(value)) {
        const std::string property = atom->parent ? atom->parent->getValue() : std::string();
        log("%s:%u: %s %s is not a finite number; the value is ignored", atom->file.c_str(), atom->line,
            property.c_str(), atom->value.c_str());
        return false;
    }
    result = value;
    return true;
}

// Reading stops at the first character that does not fit, so "3.7" gives 3; text with no leading
// number returns false and leaves result unchanged.
bool PUScriptTranslator::getInt(const PUAbstractNode& node, int& result) {
    const PUAtomAbstractNode* atom = asAtom(node);
    if (!atom) return false;
    return std::sscanf(atom->value.c_str(), "%d", &result) == 1;
}

bool PUScriptTranslator::getUInt(const PUAbstractNode& node, unsigned int& result) {
    const PUAtomAbstractNode* atom = asAtom(node);
    if (!atom) return false;
    // "%u" takes "-1" and wraps it to 4294967295; counts and quotas from a
    // script must never do that.
    const char* text = atom->value.c_str();
    while (*text == ' ' || *text == '\t') ++text;
    // A digit must come first, or one plus sign and then a digit: "+5" reads as 5, while "-1",
    // "+-1" and empty text are refused before strtoull can accept a sign itself.
    if (*text < '0' || *text > '9') {
        if (*text != '+') return false;
        if (text[1] < '0' || text[1] > '9') return false;
    }
    // strtoull sets errno on overflow but does not clear it on success, so an old ERANGE would
    // refuse a good number.
    errno = 0;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text, &end, 10);
    // The wide type lets 4294967296 be seen as too large here instead of being cut to 0 by the
    // cast below. Trailing text is not checked, so "12px" gives 12.
    if (end == text || errno == ERANGE || value > 0xFFFFFFFFull) return false;
    result = static_cast<unsigned int>(value);
    return true;
}

bool PUScriptTranslator::getBoolean(const PUAbstractNode& node, bool& result) {
    const PUAtomAbstractNode* atom = asAtom(node);
    if (!atom) return false;
    // Only the exact word "true" gives true; "on", "1" and "True" set result to false, and the
    // call still succeeds.
    result = atom->value == "true";
    return true;
}

bool PUScriptTranslator::getString(const PUAbstractNode& node, std::string& result) {
    const PUAtomAbstractNode* atom = asAtom(node);
    if (!atom) return false;
    result = atom->value;
    return true;
}

namespace {

// Reads up to `count` floats into `out`; true when exactly count were read.
bool readFloats(PUScriptTranslator::NodeIterator first, PUScriptTranslator::NodeIterator last, float* out,
                int count) {
    int read = 0;
    for (; first != last && read < count; ++first, ++read) {
        if (!PUScriptTranslator::getFloat(**first, out[read])) return false;
    }
    return read == count;
}

}  // namespace

// The current components are loaded first, so a count of 1 sets x and keeps y. A count above the
// array size is clamped for reading and then returns false.
bool PUScriptTranslator::getVector2(NodeIterator first, NodeIterator last, Vec2& result, int count) {
    float values[2] = {result.x, result.y};
    const bool ok = readFloats(first, last, values, count < 2 ? count : 2) && count <= 2;
    result.set(values[0], values[1]);
    return ok;
}

// The result is written even on failure: reading "1 2" with count 3 into (7, 8, 9) leaves (1, 2,
// 9) and returns false, so callers must test the return value.
bool PUScriptTranslator::getVector3(NodeIterator first, NodeIterator last, Vec3& result, int count) {
    float values[3] = {result.x, result.y, result.z};
    const bool ok = readFloats(first, last, values, count < 3 ? count : 3) && count <= 3;
    result.set(values[0], values[1], values[2]);
    return ok;
}

bool PUScriptTranslator::getVector4(NodeIterator first, NodeIterator last, Vec4& result, int count) {
    float values[4] = {result.x, result.y, result.z, result.w};
    const bool ok = readFloats(first, last, values, count < 4 ? count : 4) && count <= 4;
    result.set(values[0], values[1], values[2], values[3]);
    return ok;
}

bool PUScriptTranslator::getQuaternion(NodeIterator first, NodeIterator last, Quaternion& result, int count) {
    float values[4] = {result.w, result.x, result.y, result.z};
    const bool ok = readFloats(first, last, values, count < 4 ? count : 4) && count <= 4;
    // The script gives w first but set takes it last, so "1 0 0 0" becomes x 0, y 0, z 0, w 1, the
    // identity rotation.
    result.set(values[1], values[2], values[3], values[0]);
    return ok;
}

// Null until a probe is constructed. Each probe restores the one before it when destroyed, so
// nested probes must end in reverse order.
PUScriptProbe* PUScriptProbe::_listening = nullptr;

// The line's entry is created on first use. Kinds gather in a set, so a property checked as two
// kinds keeps both, while the limits below keep just the last number noted.
void PUScriptProbe::noteKind(const PUPropertyAbstractNode& property, int kind) {
    lines[property.line].kinds.insert(kind);
}

void PUScriptProbe::noteMostValues(const PUPropertyAbstractNode& property, unsigned int most) {
    lines[property.line].mostValues = most;
}

void PUScriptProbe::noteCountUpTo(const PUPropertyAbstractNode& property, unsigned int most) {
    lines[property.line].countUpTo = most;
}

void PUScriptProbe::noteRefused(const PUPropertyAbstractNode& property) {
    lines[property.line].refused = true;
}

// The probe is told before the values are looked at, so a trial property with wrong or no values
// still shows which kind was wanted. Values are read into throwaway locals; only the verdict comes
// out, and the caller reads them again.
bool PUScriptTranslator::passValidateProperty(PUScriptCompiler* compiler, PUPropertyAbstractNode* prop,
                                              const std::string& token, int type) {
    if (PUScriptProbe* probe = PUScriptProbe::listening(); probe && prop)
        probe->noteKind(*prop, type);
    if (!passValidatePropertyNoValues(compiler, prop)) return false;
    const size_t count = prop->values.size();
    const PUAbstractNode& first = *prop->values.front();
    switch (type) {
    case VAL_REAL: {
        float value = 0.0f;
        return count == 1 && getFloat(first, value);
    }
    case VAL_BOOL:
        return count == 1 && first.type == ANT_ATOM;
    case VAL_UINT: {
        unsigned int value = 0;
        return count == 1 && getUInt(first, value);
    }
    case VAL_INT: {
        int value = 0;
        return count == 1 && getInt(first, value);
    }
    case VAL_STRING:
        return count == 1;
    case VAL_VECTOR2: {
        Vec2 value;
        // getVector2 fails on fewer than two values but ignores extras, so the count test is what
        // refuses a third. The other vector kinds and the quaternion work the same way.
        return count <= 2 && getVector2(prop->values.begin(), prop->values.end(), value, 2);
    }
    case VAL_VECTOR3: {
        Vec3 value;
        return count <= 3 && getVector3(prop->values.begin(), prop->values.end(), value, 3);
    }
    case VAL_VECTOR4: {
        Vec4 value;
        return count <= 4 && getVector4(prop->values.begin(), prop->values.end(), value, 4);
    }
    case VAL_COLOURVALUE:
        // Only the number of values is checked, so whoever reads the colour must still test that
        // each value is a number.
        return count == 3 || count == 4;
    case VAL_QUATERNION: {
        Quaternion value;
        return count <= 4 && getQuaternion(prop->values.begin(), prop->values.end(), value, 4);
    }
    default:
        return true;
    }
}

// This is an upper limit only: an empty list passes, so a caller that needs a value must check for
// one as well.
bool PUScriptTranslator::passValidatePropertyNumberOfValues(PUScriptCompiler* compiler, PUPropertyAbstractNode* prop,
                                                            const std::string& token, unsigned int numberOfValues) {
    if (PUScriptProbe* probe = PUScriptProbe::listening())
        probe->noteMostValues(*prop, numberOfValues);
    return prop->values.size() <= numberOfValues;
}

bool PUScriptTranslator::passValidatePropertyNumberOfValuesRange(PUScriptCompiler* compiler,
                                                                 PUPropertyAbstractNode* prop,
                                                                 const std::string& token,
                                                                 unsigned int minNumberOfValues,
                                                                 unsigned int maxNumberOfValues) {
    if (PUScriptProbe* probe = PUScriptProbe::listening())
        probe->noteMostValues(*prop, maxNumberOfValues);
    const size_t count = prop->values.size();
    return count >= minNumberOfValues && count <= maxNumberOfValues;
}

bool PUScriptTranslator::passValidatePropertyNoValues(PUScriptCompiler* compiler, PUPropertyAbstractNode* prop) {
    return !prop->values.empty();
}

// With max 65535, "65535" passes and "65536" is refused with the message. No value, several values
// or a nested node return false without a message, and result is written only on success.
bool PUScriptTranslator::getBoundedUInt(PUScriptCompiler* compiler, PUPropertyAbstractNode* prop, unsigned int max,
                                        unsigned int& result) {
    if (PUScriptProbe* probe = PUScriptProbe::listening()) probe->noteCountUpTo(*prop, max);
    if (prop->values.size() != 1 || prop->values.front()->type != ANT_ATOM) return false;
    unsigned int value = 0;
    if (!getUInt(*prop->values.front(), value) || value > max) {
        log("%s:%u: %s %s is not a count from 0 to %u; the line is ignored", prop->file.c_str(), prop->line,
            prop->name.c_str(), prop->values.front()->getValue().c_str(), max);
        return false;
    }
    result = value;
    return true;
}

void PUScriptTranslator::errorUnexpectedProperty(PUScriptCompiler* compiler, PUPropertyAbstractNode* prop) {
    // Noted before the keyword test, so a word of the language that this block refuses is recorded
    // too, though nothing is reported for it.
    if (PUScriptProbe* probe = PUScriptProbe::listening(); probe && prop) probe->noteRefused(*prop);
    // A translator also refuses a word of the language whose values it
    // cannot use (skipped quietly); only a word the language does not have
    // is named.
    static const std::unordered_set<std::string> keywords(PUScriptKeywords, PUScriptKeywords + PUScriptKeywordCount);
    if (!compiler || !prop || keywords.count(prop->name)) return;
    // An unknown word foo in a technique named Smoke is reported as "unknown property foo in
    // technique Smoke"; an unnamed owner shows its class alone.
    std::string owner;
    if (prop->parent && prop->parent->type == ANT_OBJECT) {
        const auto* object = static_cast<const PUObjectAbstractNode*>(prop->parent);
        owner = " in " + object->cls + (object->name.empty() ? std::string() : " " + object->name);
    }
    compiler->reportAt(*prop, "unknown property " + prop->name + owner + "; the line is ignored");
}

void PUScriptTranslator::errorUnknownType(PUScriptCompiler* compiler, PUObjectAbstractNode* object) {
    if (!compiler || !object) return;
    const std::string type = object->name.empty() ? "(none)" : object->name;
    compiler->reportAt(*object, "unknown " + object->cls + " type " + type + "; the block is ignored");
}

// False can mean that the node is not an object, is marked abstract or has no translator for its
// place, or that the translator itself returned false; only in the last case has any translation
// run.
bool PUScriptTranslator::processNode(PUScriptCompiler* compiler, PUAbstractNode* node) {
    if (!node || node->type != ANT_OBJECT) return false;
    auto* object = static_cast<PUObjectAbstractNode*>(node);
    if (object->abstract) return false;
    PUScriptTranslator* translator = PUTranslateManager::Instance()->getTranslator(node);
    if (!translator) return false;
    return translator->translate(compiler, node);
}

// An index past the last value gives end(), so a vector getter asked for values from there sees an
// empty range and returns false.
PUScriptTranslator::NodeIterator PUScriptTranslator::getNodeAt(const PUAbstractNodeList& list, int index) {
    auto it = list.begin();
    for (int i = 0; i < index && it != list.end(); ++i) ++it;
    return it;
}

}  // namespace mosaic
