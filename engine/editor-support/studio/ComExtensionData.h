#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace mosaic {
namespace studio {

namespace timeline {
class ActionTimelineData;
}

// What the studio tools attach to a node beside its content: an editor's
// custom property text and the node's action tag for timeline animations.
class ComExtensionData : public Component {
public:
    static const std::string COMPONENT_NAME;

    static ComExtensionData* create();
    static Ref* createInstance();

    ComExtensionData();
    ~ComExtensionData() override;

    bool init() override;
    void onEnter() override {}
    void onExit() override {}
    void onAdd() override {}
    void onRemove() override {}

    virtual void setCustomProperty(const std::string& property) { _customProperty = property; }
    virtual std::string getCustomProperty() const { return _customProperty; }
    virtual void setActionTag(int actionTag);
    virtual int getActionTag() const;

protected:
    std::string _customProperty;
    timeline::ActionTimelineData* _timelineData = nullptr;
};

}  // namespace studio
}  // namespace mosaic
