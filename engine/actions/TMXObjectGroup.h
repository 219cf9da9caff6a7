#pragma once

#include <string>

#include "engine/foundation/Ref.h"
#include "engine/foundation/Value.h"
#include "engine/foundation/Vec2.h"

namespace mosaic {

// One object group of a TMX map: named objects (spawn points, trigger areas,
// polygons) that the map keeps but does not draw. Each object is a Value
// holding a ValueMap, in file order.
class TMXObjectGroup : public Ref {
public:
    TMXObjectGroup();
    ~TMXObjectGroup() override;

    // A copy of the property, or a null Value when absent.
    Value getProperty(const std::string& propertyName) const;
    // A copy of the first object whose "name" reads as objectName; an empty
    // map when none does. An object without a name matches "".
    ValueMap getObject(const std::string& objectName) const;

    const std::string& getGroupName() const { return _groupName; }
    void setGroupName(const std::string& groupName) { _groupName = groupName; }

    const Vec2& getPositionOffset() const { return _positionOffset; }
    void setPositionOffset(const Vec2& offset) { _positionOffset = offset; }

    ValueMap& getProperties() { return _properties; }
    const ValueMap& getProperties() const { return _properties; }
    void setProperties(const ValueMap& properties) { _properties = properties; }

    ValueVector& getObjects() { return _objects; }
    const ValueVector& getObjects() const { return _objects; }
    void setObjects(const ValueVector& objects) { _objects = objects; }

private:
    std::string _groupName;
    Vec2 _positionOffset;
    ValueMap _properties;
    ValueVector _objects;
};

}  // namespace mosaic
