// TMXTiledMap.h on its own, in a translation unit of its own (a header test
// stays out of the unity batches): its inline object-group accessors copy a
// Vector<TMXObjectGroup*>, which needs the group's class from the header
// itself, not from whatever a batch happened to include before it.
#include "engine/actions/TMXTiledMap.h"

#include <gtest/gtest.h>

namespace mosaic {
namespace tmx_tiled_map_header_test {

TEST(TMXTiledMapHeader, ObjectGroupsSetOnTheMapAreFoundByName) {
    auto* map = new TMXTiledMap();
    auto* group = new TMXObjectGroup();
    group->setGroupName("doors");
    Vector<TMXObjectGroup*> groups;
    groups.pushBack(group);
    group->release();
    map->setObjectGroups(groups);
    groups.clear();
    EXPECT_EQ(map->getObjectGroup("doors"), group);
    EXPECT_EQ(map->getObjectGroup("windows"), nullptr);
    EXPECT_EQ(group->getReferenceCount(), 1u);
    map->release();
}

}  // namespace tmx_tiled_map_header_test
}  // namespace mosaic
