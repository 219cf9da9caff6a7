#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace mosaic {
namespace studio {

// Wraps a render node (sprite, tile map, particle system, armature or UI
// widget tree) and keeps it a child of its owner.
class ComRender : public Component {
public:
    static const std::string COMPONENT_NAME;

    static ComRender* create();
    static ComRender* create(Node* node, const char* comName);
    static Ref* createInstance();

    ComRender();
    ComRender(Node* node, const char* comName);
    ~ComRender() override;

    bool init() override { return true; }
    void onEnter() override;
    void onAdd() override;
    // The render node stays the owner's child.
    void onExit() override {}
    void onRemove() override {}
    // Takes a component description (ComponentReadRecord) and makes the
    // render node it names; false when none was made.
    bool readFromData(void* data) override;

    virtual Node* getNode() { return _render; }
    virtual void setNode(Node* node);

private:
    void attachToOwner();

    Node* _render = nullptr;
};

}  // namespace studio
}  // namespace mosaic
