#include "engine/editor-support/studio/GameMapReader.h"

#include <cstdio>

#include "engine/actions/TMXMapInfo.h"
#include "engine/actions/TMXTiledMap.h"
#include "engine/editor-support/studio/FlatBuffersSerialize.h"
#include "engine/editor-support/studio/NodeReader.h"
#include "engine/foundation/ObjectFactory.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Label.h"

namespace mosaic {
namespace studio {

static ObjectFactory::TypeEntry gameMapReaderTypeEntry("GameMapReader",
                                                       &GameMapReader::createInstance);

namespace game_map_reader {

// The first visible layer none of whose tiles belongs to a tileset, or null.
const TMXLayerInfo* layerWithBadGids(TMXMapInfo* info) {
    constexpr uint32_t kGidMask = 0x1FFFFFFFu;  // without the three flip bits
    for (const TMXLayerInfo* layer : info->getLayers()) {
        if (!layer->_visible) continue;
        bool passes = false;
        const size_t count = layer->_tiles ? static_cast<size_t>(layer->_layerSize.width) *
                                                 static_cast<size_t>(layer->_layerSize.height)
                                           : 0;
        for (size_t i = 0; i < count && !passes; ++i) {
            const uint32_t gid = layer->_tiles[i] & kGidMask;
            if (gid == 0) continue;
            for (const TMXTilesetInfo* tileset : info->getTilesets()) {
                if (gid >= tileset->_firstGid) {
                    passes = true;
                    break;
                }
            }
        }
        if (!passes) return layer;
    }
    return nullptr;
}

}  // namespace game_map_reader

flatbuffers::Offset<flatbuffers::Table> GameMapReader::createOptionsWithFlatBuffers(
    const tinyxml2::XMLElement* objectData, flatbuffers::FlatBufferBuilder* builder) {
    auto nodeOptions = NodeReader::getInstance()->createOptionsWithFlatBuffers(objectData, builder);
    auto file = flat::resource(builder, flat::child(objectData, "FileData"));
    const flatbuffers::uoffset_t start = builder->StartTable();
    builder->AddOffset(flat::slot(0), nodeOptions);
    builder->AddOffset(flat::slot(1), file);
    return flatbuffers::Offset<flatbuffers::Table>(builder->EndTable(start));
}

void GameMapReader::setPropsWithFlatBuffers(Node* node, const flatbuffers::Table* options) {
    NodeReader::getInstance()->setPropsWithFlatBuffers(node, flat::table(options, 0));
}

Node* GameMapReader::createNodeWithFlatBuffers(const flatbuffers::Table* options) {
    const flat::Resource file = flat::resourceOf(options, 1);
    if (!file.path.empty() && FileUtils::getInstance()->isFileExist(file.path)) {
        TMXMapInfo* info = TMXMapInfo::create(file.path);
        const TMXLayerInfo* bad = info ? game_map_reader::layerWithBadGids(info) : nullptr;
        if (info && !bad) {
            TMXTiledMap* map = TMXTiledMap::create(file.path);
            if (map) {
                const Size size = map->getContentSize();
                setPropsWithFlatBuffers(map, options);
                map->setContentSize(size);
                return map;
            }
        }
        if (bad) {
            Node* node = Node::create();
            setPropsWithFlatBuffers(node, options);
            node->setScale(1.0f);
            char text[512];
            std::snprintf(text, sizeof text, "Some error of gid are in TMX Layer '%s'",
                          bad->_name.c_str());
            if (Label* label = Label::create()) {
                label->setString(text);
                node->addChild(label);
            }
            return node;
        }
    }
    Node* node = Node::create();
    if (node) setPropsWithFlatBuffers(node, options);
    return node;
}

}  // namespace studio
}  // namespace mosaic
