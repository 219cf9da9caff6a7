/*
 * Answers typed lookups by key from two layers: a map filled by the setters and a JSON document
 * loaded from a file. A getter tries the map, then the document, and falls back to the caller's
 * default last. Loading another file replaces the document alone, so values set at run time stay
 * in place and still come first.
 */
#include "engine/editor-support/studio/ComAttribute.h"

#include <new>

#include "engine/editor-support/studio/ComponentDescription.h"
#include "engine/editor-support/studio/DictionaryHelper.h"
#include "engine/foundation/ObjectFactory.h"
#include "engine/platform/FileUtils.h"

namespace mosaic {
namespace studio {

const std::string ComAttribute::COMPONENT_NAME = "CCComAttribute";

// Set up during static initialisation. Its text differs from COMPONENT_NAME, the name a new
// instance carries, so the two are not interchangeable.
static ObjectFactory::TypeEntry comAttributeTypeEntry("ComAttribute", &ComAttribute::createInstance);

ComAttribute* ComAttribute::create() {
    return initAutoreleased(new (std::nothrow) ComAttribute(), [](ComAttribute& c) { return c.init(); });
}

Ref* ComAttribute::createInstance() { return create(); }

ComAttribute::ComAttribute() { _name = COMPONENT_NAME; }

ComAttribute::~ComAttribute() { _dict.clear(); }

// The four setters share one map, so a key holds a single value: setFloat on a key last written by
// setInt replaces the integer.
void ComAttribute::setInt(const std::string& key, int value) { _dict[key] = Value(value); }
void ComAttribute::setFloat(const std::string& key, float value) { _dict[key] = Value(value); }
void ComAttribute::setBool(const std::string& key, bool value) { _dict[key] = Value(value); }
void ComAttribute::setString(const std::string& key, const std::string& value) { _dict[key] = Value(value); }

bool ComAttribute::documentHas(const std::string& key) const {
    return DictionaryHelper::getInstance()->checkObjectExist(_doc, key.c_str());
}

// With {"hp": 9} parsed, getInt("hp", 1) gives 9; after setInt("hp", 5) it gives 5. A key found in
// neither layer gives the 1.
int ComAttribute::getInt(const std::string& key, int def) const {
    auto it = _dict.find(key);
    if (it != _dict.end()) return it->second.asInt();
    // The fallback handed to the helper is 0, not def: def is kept for a key that neither layer
    // has.
    if (documentHas(key)) return DictionaryHelper::getInstance()->getIntValue(_doc, key.c_str(), 0);
    return def;
}

float ComAttribute::getFloat(const std::string& key, float def) const {
    auto it = _dict.find(key);
    if (it != _dict.end()) return it->second.asFloat();
    if (documentHas(key)) return DictionaryHelper::getInstance()->getFloatValue(_doc, key.c_str(), 0.0f);
    return def;
}

bool ComAttribute::getBool(const std::string& key, bool def) const {
    auto it = _dict.find(key);
    if (it != _dict.end()) return it->second.asBool();
    if (documentHas(key)) return DictionaryHelper::getInstance()->getBooleanValue(_doc, key.c_str(), false);
    return def;
}

std::string ComAttribute::getString(const std::string& key, const std::string& def) const {
    auto it = _dict.find(key);
    if (it != _dict.end()) return it->second.asString();
    // A member that is null or not a string reads as the empty text.
    if (documentHas(key)) {
        const char* text = DictionaryHelper::getInstance()->getStringValue(_doc, key.c_str(), nullptr);
        return text ? text : "";
    }
    return def;
}

bool ComAttribute::parse(const std::string& jsonFile) {
    const std::string content = FileUtils::getInstance()->getStringFromFile(jsonFile);
    _doc.SetNull();
    // RapidJSON reports empty text as a parse error, so empty content ends in the failure branch
    // below.
    _doc.Parse<0>(content.c_str());
    if (_doc.HasParseError()) {
        _doc.SetNull();
        return false;
    }
    return true;
}

bool ComAttribute::readFromData(void* data) {
    ComponentDescription description;
    if (!description.read(static_cast<ComponentReadRecord*>(data), ComponentDescription::kAttributeFileDataPosition))
        return false;
    if (!description.hasPath || description.resourceType != 0) return false;
    // The name is set before the file is parsed, so it stays changed even when parse fails.
    setName(description.name.empty() ? description.className : description.name);
    return parse(FileUtils::getInstance()->fullPathForLoading(description.path));
}

}  // namespace studio
}  // namespace mosaic
