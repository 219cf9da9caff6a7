/*
 * Creates autoreleased holders of an action tag, the number that ActionTimeline uses to match
 * timelines to nodes; init() always succeeds, so only allocation can fail.
 */
#include "engine/editor-support/studio/ActionTimelineData.h"

#include <new>

namespace mosaic {
namespace studio {
namespace timeline {

ActionTimelineData* ActionTimelineData::create(int actionTag) {
    return initAutoreleased(new (std::nothrow) ActionTimelineData(),
                            [actionTag](ActionTimelineData& data) { return data.init(actionTag); });
}

bool ActionTimelineData::init(int actionTag) {
    _actionTag = actionTag;
    return true;
}

}  // namespace timeline
}  // namespace studio
}  // namespace mosaic
