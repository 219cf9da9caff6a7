#include "engine/editor-support/studio/ActionTimelineData.h"

#include <new>

namespace mosaic {
namespace studio {
namespace timeline {

ActionTimelineData* ActionTimelineData::create(int actionTag) {
    auto* data = new (std::nothrow) ActionTimelineData();
    if (data == nullptr) return nullptr;
    if (!data->init(actionTag)) {
        delete data;
        return nullptr;
    }
    data->autorelease();
    return data;
}

bool ActionTimelineData::init(int actionTag) {
    _actionTag = actionTag;
    return true;
}

}  // namespace timeline
}  // namespace studio
}  // namespace mosaic
