/*
 * Answers lookups by name on one object group: a property comes from a keyed search, an object
 * from a scan that stops at the first match.
 */
#include "engine/actions/TMXObjectGroup.h"

namespace mosaic {

TMXObjectGroup::TMXObjectGroup() : _positionOffset(0.0f, 0.0f) {}

TMXObjectGroup::~TMXObjectGroup() = default;

Value TMXObjectGroup::getProperty(const std::string& propertyName) const {
    auto it = _properties.find(propertyName);
    if (it == _properties.end()) return Value();
    return it->second;
}

ValueMap TMXObjectGroup::getObject(const std::string& objectName) const {
    for (const Value& object : _objects) {
        // Entries that are not maps are passed over, so asValueMap is reached only for a map.
        if (object.getType() != Value::Type::MAP) continue;
        const ValueMap& map = object.asValueMap();
        auto it = map.find("name");
        if (it == map.end()) continue;
        if (it->second.asString() == objectName) return map;
    }
    return ValueMap();
}

}  // namespace mosaic
