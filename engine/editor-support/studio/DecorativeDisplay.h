/*
 * Groups the node, record and collider that belong to one display of a bone, so that they are kept
 * and dropped together. DisplayFactory stores the record first, then builds the node and the
 * optional collider from it.
 */
#pragma once

#include "engine/editor-support/studio/ColliderDetector.h"
#include "engine/editor-support/studio/Datas.h"
#include "engine/foundation/Ref.h"

namespace mosaic {
class Node;

namespace studio {

// One display alternative of a bone: its node, its record and its collider.
class DecorativeDisplay : public Ref {
public:
    static DecorativeDisplay* create();
    DecorativeDisplay() = default;
    ~DecorativeDisplay() override;

    virtual bool init() { return true; }

    virtual void setDisplay(Node* display);
    virtual Node* getDisplay() const { return _display; }
    virtual void setDisplayData(DisplayData* data);
    virtual DisplayData* getDisplayData() const { return _displayData; }
    virtual void setColliderDetector(ColliderDetector* detector);
    virtual ColliderDetector* getColliderDetector() const { return _colliderDetector; }

protected:
    // Each pointer is an owned reference or null; assign through the setters to keep the counts
    // balanced.
    Node* _display = nullptr;
    DisplayData* _displayData = nullptr;
    ColliderDetector* _colliderDetector = nullptr;
};

}  // namespace studio
}  // namespace mosaic
