#pragma once

#include "engine/foundation/Ref.h"

namespace mosaic {
namespace studio {
namespace timeline {

// The action tag of a node, carried by its extension-data component.
class ActionTimelineData : public Ref {
public:
    static ActionTimelineData* create(int actionTag);

    ActionTimelineData() = default;
    ~ActionTimelineData() override = default;

    virtual void setActionTag(int actionTag) { _actionTag = actionTag; }
    virtual int getActionTag() const { return _actionTag; }
    virtual bool init(int actionTag);

protected:
    int _actionTag = 0;
};

}  // namespace timeline
}  // namespace studio
}  // namespace mosaic
