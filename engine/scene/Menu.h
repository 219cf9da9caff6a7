#pragma once

#include <cstdarg>
#include <string>

#include "engine/foundation/Value.h"
#include "engine/foundation/Vector.h"
#include "engine/scene/Layer.h"

namespace mosaic {

class Camera;
class Event;
class MenuItem;
class Touch;

// A full-window layer whose children are menu items. It claims one touch at
// a time (one-by-one, swallowing, scene-graph priority), highlights the item
// under the finger while it moves and activates the highlighted item when the
// touch ends. Item positions are relative to the window centre, where the
// menu sits.
class Menu : public Layer {
public:
    enum class State { WAITING = 0, TRACKING_TOUCH = 1 };

    static Menu* create();
    // Items up to the first null pointer.
    static Menu* create(MenuItem* item, ...);
    static Menu* createWithArray(const Vector<MenuItem*>& arrayOfItems);
    static Menu* createWithItem(MenuItem* item);
    static Menu* createWithItems(MenuItem* firstItem, va_list args);

    ~Menu() override;

    bool init() override;
    virtual bool initWithArray(const Vector<MenuItem*>& arrayOfItems);

    // Layout around the menu's origin: a column (first child on top), a row
    // (first child leftmost), rows of the given lengths, columns of the
    // given heights.
    void alignItemsVertically();
    void alignItemsVerticallyWithPadding(float padding);
    void alignItemsHorizontally();
    void alignItemsHorizontallyWithPadding(float padding);
    // Counts are read with Value::asInt. Counts that do not add up to the
    // number of children are tolerated and logged: children past the counts
    // get a row (or column) each, and a row the counts leave open is laid
    // out as it is.
    void alignItemsInColumns(const ValueVector& rows);
    void alignItemsInColumnsWithArray(const ValueVector& rows) { alignItemsInColumns(rows); }
    void alignItemsInRows(const ValueVector& columns);
    void alignItemsInRowsWithArray(const ValueVector& columns) { alignItemsInRows(columns); }

    virtual bool isEnabled() const { return _enabled; }
    // Disabling ignores new touches; a touch already tracked goes on.
    virtual void setEnabled(bool value) { _enabled = value; }
    // The enabled, visible item hit by the touch through the camera (items
    // later in the children order win), or null.
    virtual MenuItem* findItemForTouch(Touch* touch, const Camera* camera);

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

    void addChild(Node* child) override;
    void addChild(Node* child, int zOrder) override;
    void addChild(Node* child, int zOrder, int tag) override;
    void addChild(Node* child, int zOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;

    void onEnter() override;
    void onExit() override;
    void setOpacityModifyRGB(bool value) override {}
    bool isOpacityModifyRGB() const override { return false; }

    std::string getDescription() const override;

    State getState() const { return _state; }
    MenuItem* getSelectedItem() const { return _selectedItem; }

protected:
    Menu();

    bool _enabled = false;
    State _state = State::WAITING;
    MenuItem* _selectedItem = nullptr;       // a child; not retained
    const Camera* _selectedWithCamera = nullptr;  // not retained
};

}  // namespace mosaic
