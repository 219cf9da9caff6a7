#pragma once

#include <string>

#include "engine/editor-support/studio/InputDelegate.h"
#include "engine/scene/Component.h"

namespace mosaic {
namespace studio {

// Makes its owner receive per-frame updates and carries an input delegate.
class ComController : public Component, public InputDelegate {
public:
    static const std::string COMPONENT_NAME;

    static ComController* create();
    static Ref* createInstance();

    ComController();
    ~ComController() override = default;

    bool init() override { return true; }
    void onEnter() override;
    void onAdd() override;
    void onExit() override {}
    void onRemove() override {}
    void update(float delta) override {}
};

}  // namespace studio
}  // namespace mosaic
