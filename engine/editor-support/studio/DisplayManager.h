#pragma once

#include <string>

#include "engine/editor-support/studio/DecorativeDisplay.h"
#include "engine/foundation/Geometry.h"
#include "engine/foundation/Ref.h"
#include "engine/foundation/Vector.h"

namespace mosaic {
class Node;

namespace studio {

class Bone;

// The displays one bone can show, and which one it shows.
class DisplayManager : public Ref {
public:
    static DisplayManager* create(Bone* bone);
    DisplayManager() = default;
    ~DisplayManager() override;

    bool init(Bone* bone);

    virtual void initDisplayList(BoneData* boneData);

    void addDisplay(DisplayData* displayData, int index);
    void addDisplay(Node* display, int index);
    // An index outside the list is ignored.
    void removeDisplay(int index);

    const Vector<DecorativeDisplay*>& getDecorativeDisplayList() const { return _decoDisplayList; }

    // Shows the display at `index`; a negative index or one past the list
    // hides the current display. `force` keeps key frames from switching it.
    void changeDisplayWithIndex(int index, bool force);
    void changeDisplayWithName(const std::string& name, bool force);

    Node* getDisplayRenderNode() const { return _displayRenderNode; }
    DisplayType getDisplayRenderNodeType() const { return _displayType; }
    int getCurrentDisplayIndex() const { return _displayIndex; }

    virtual void setCurrentDecorativeDisplay(DecorativeDisplay* decoDisplay);
    virtual DecorativeDisplay* getCurrentDecorativeDisplay() const { return _currentDecoDisplay; }
    // Null for an index outside the list.
    virtual DecorativeDisplay* getDecorativeDisplayByIndex(int index) const;

    virtual void setVisible(bool visible);
    virtual bool isVisible() const { return _visible; }

    Size getContentSize() const;
    Rect getBoundingBox() const;
    Vec2 getAnchorPoint() const;
    Vec2 getAnchorPointInPoints() const;

    virtual bool containPoint(const Vec2& point);
    virtual bool containPoint(float x, float y);

    virtual void setForceChangeDisplay(bool force) { _forceChangeDisplay = force; }
    virtual bool isForceChangeDisplay() const { return _forceChangeDisplay; }

protected:
    // The entry an add at `index` uses: the one there, or a new one appended.
    DecorativeDisplay* entryForIndex(int index);
    void reshowIfCurrent(int index);

    Vector<DecorativeDisplay*> _decoDisplayList;
    Node* _displayRenderNode = nullptr;
    DisplayType _displayType = NONE;
    DecorativeDisplay* _currentDecoDisplay = nullptr;
    int _displayIndex = -1;
    bool _forceChangeDisplay = false;
    bool _visible = true;
    Bone* _bone = nullptr;
};

}  // namespace studio
}  // namespace mosaic
