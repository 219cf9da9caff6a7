#pragma once

#include <string>

#include "engine/actions/TMXObjectGroup.h"
#include "engine/foundation/Geometry.h"
#include "engine/foundation/Value.h"
#include "engine/foundation/Vector.h"
#include "engine/scene/Node.h"

namespace mosaic {

class TMXLayer;
class TMXLayerInfo;
class TMXMapInfo;
class TMXTilesetInfo;

// A TMX map as a node: one TMXLayer child per visible tile layer that has
// tiles, plus the map's object groups and properties.
class TMXTiledMap : public Node {
public:
    static TMXTiledMap* create(const std::string& tmxFile);
    static TMXTiledMap* createWithXML(const std::string& tmxString, const std::string& resourcePath);

    TMXTiledMap();
    ~TMXTiledMap() override;

    bool initWithTMXFile(const std::string& tmxFile);
    bool initWithXML(const std::string& tmxString, const std::string& resourcePath);

    // The first layer child, in the current child order, with this name.
    TMXLayer* getLayer(const std::string& layerName) const;
    TMXObjectGroup* getObjectGroup(const std::string& groupName) const;
    Value getProperty(const std::string& propertyName) const;
    // A copy of the GID's property map, or a null Value. Flag bits are part
    // of the key, so a flipped GID finds nothing.
    Value getPropertiesForGID(int gid) const;
    // True with *value pointing at the stored entry when there is one.
    bool getPropertiesForGID(int gid, Value** value);

    const Size& getMapSize() const { return _mapSize; }
    void setMapSize(const Size& mapSize) { _mapSize = mapSize; }
    const Size& getTileSize() const { return _tileSize; }
    void setTileSize(const Size& tileSize) { _tileSize = tileSize; }
    int getMapOrientation() const { return _mapOrientation; }
    void setMapOrientation(int orientation) { _mapOrientation = orientation; }
    const Vector<TMXObjectGroup*>& getObjectGroups() const { return _objectGroups; }
    Vector<TMXObjectGroup*>& getObjectGroups() { return _objectGroups; }
    void setObjectGroups(const Vector<TMXObjectGroup*>& groups) { _objectGroups = groups; }
    const ValueMap& getProperties() const { return _properties; }
    void setProperties(const ValueMap& properties) { _properties = properties; }
    const std::string& getResourceFile() const { return _tmxFile; }
    int getLayerNum() const { return _layerCount; }

    std::string getDescription() const override;

protected:
    TMXLayer* parseLayer(TMXLayerInfo* layerInfo, TMXMapInfo* mapInfo);
    TMXTilesetInfo* tilesetForLayer(TMXLayerInfo* layerInfo, TMXMapInfo* mapInfo);
    void buildWithMapInfo(TMXMapInfo* mapInfo);

    Size _mapSize;
    Size _tileSize;
    int _mapOrientation = 0;
    Vector<TMXObjectGroup*> _objectGroups;
    ValueMap _properties;
    ValueMapIntKey _tileProperties;
    std::string _tmxFile;
    int _layerCount = 0;
    long long _drawnTiles = 0;  // by the layers built so far, within TMXMapInfo::kMaxMapDrawnTiles
};

}  // namespace mosaic
