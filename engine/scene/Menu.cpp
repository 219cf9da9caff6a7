/*
 * Builds a menu layer from a list of items, routes one touch at a time to them and places them in
 * stacks or grids. A touch runs through a small state machine: begin picks an item and moves to
 * TRACKING_TOUCH, moves shift the highlight, and end or cancel returns to WAITING. These steps
 * share `_state`, `_selectedItem` and the camera stored at the beginning, so they rely on arriving
 * in that order. Leaving the scene in the middle of a touch resets the same state. The layouts are
 * separate from touch handling: each runs once over the children to measure and once more to set
 * positions, and has to be called again after children or sizes change.
 */
#include "engine/scene/Menu.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "engine/foundation/Director.h"
#include "engine/foundation/EventDispatcher.h"
#include "engine/foundation/EventListenerTouchOneByOne.h"
#include "engine/foundation/Log.h"
#include "engine/foundation/NumberCast.h"
#include "engine/foundation/ScriptEngineProtocol.h"
#include "engine/foundation/StringUtils.h"
#include "engine/foundation/Touch.h"
#include "engine/scene/Camera.h"
#include "engine/scene/MenuItem.h"

namespace mosaic {

namespace {

// The grid layouts add up whole points. An item's size is held to an int
// (a script or file can give 1e30) and the sums are kept in 64 bits, so no
// number of items overflows them; a NaN size leaves a maximum as it is.
using MenuExtent = long long;

MenuExtent menuWholePoints(float value) { return saturatingCast<int>(value); }

// Folds one size into a running maximum. The result never drops below `current`, so a line that
// starts at 0 treats negative sizes as 0.
MenuExtent menuIntMax(MenuExtent current, float value) {
    if (std::isnan(value)) return current;
    return std::max(current, menuWholePoints(value));
}

// The count at `index`. Past the end of the list the answer is 1: every
// item left over gets a line of its own, centred. Logs once per layout.
int menuCountAt(const ValueVector& counts, int index, bool& reported, const char* layout) {
    // The sign is tested before the cast, because a negative int would turn into a huge unsigned
    // index. The count itself may be 0 or negative; callers compare with >=, so such a line closes
    // after its first item.
    if (index >= 0 && static_cast<std::size_t>(index) < counts.size()) return counts[std::size_t(index)].asInt();
    if (!reported) {
        log("Menu::%s: the counts cover fewer items than the menu has; each item left over gets a line of its own",
            layout);
        reported = true;
    }
    return 1;
}

}  // namespace

Menu::Menu() = default;

Menu::~Menu() = default;

Menu* Menu::create() { return createWithArray(Vector<MenuItem*>()); }

Menu* Menu::create(MenuItem* item, ...) {
    // Every extra argument is read as a MenuItem pointer, so the list has to end with a real null
    // pointer. A plain 0 is passed as an int and may be narrower than the pointer that is read.
    va_list args;
    va_start(args, item);
    Menu* menu = createWithItems(item, args);
    // After the call `args` has been consumed by the callee and may only be ended here, not read
    // again.
    va_end(args);
    return menu;
}

Menu* Menu::createWithArray(const Vector<MenuItem*>& arrayOfItems) {
    return initAutoreleased(new (std::nothrow) Menu(), [&](Menu& menu) { return menu.initWithArray(arrayOfItems); });
}

Menu* Menu::createWithItem(MenuItem* item) {
    Vector<MenuItem*> items;
    if (item) items.pushBack(item);
    return createWithArray(items);
}

Menu* Menu::createWithItems(MenuItem* firstItem, va_list args) {
    Vector<MenuItem*> items;
    for (MenuItem* item = firstItem; item != nullptr; item = va_arg(args, MenuItem*)) items.pushBack(item);
    return createWithArray(items);
}

bool Menu::init() { return initWithArray(Vector<MenuItem*>()); }

bool Menu::initWithArray(const Vector<MenuItem*>& arrayOfItems) {
    // The qualified call matters: a plain init() would dispatch to Menu::init, which calls this
    // method again without end.
    if (!Layer::init()) return false;
    _enabled = true;

    const Size winSize = _director->getWinSize();
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(winSize);
    setPosition(winSize.width / 2, winSize.height / 2);

    // Rising z orders keep the array order: three items get 0, 1 and 2. Where items overlap, the
    // last one is tried first by findItemForTouch.
    int z = 0;
    for (MenuItem* item : arrayOfItems) {
        addChild(item, z);
        ++z;
    }

    _selectedItem = nullptr;
    _state = State::WAITING;

    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);

    // The callbacks hold a bare `this`, and the listener is registered against this node. If no
    // listener can be created, the menu still initialises and can be laid out, but this setup
    // delivers no touches to it.
    EventListenerTouchOneByOne* listener = EventListenerTouchOneByOne::create();
    if (listener) {
        listener->setSwallowTouches(true);
        listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
        listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
        listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
        listener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
        if (_eventDispatcher) _eventDispatcher->addEventListenerWithSceneGraphPriority(listener, this);
    }
    return true;
}

// ---------------------------------------------------------------- children

void Menu::addChild(Node* child) { Layer::addChild(child); }

void Menu::addChild(Node* child, int zOrder) { Layer::addChild(child, zOrder); }

void Menu::addChild(Node* child, int zOrder, int tag) { Layer::addChild(child, zOrder, tag); }

void Menu::addChild(Node* child, int zOrder, const std::string& name) { Layer::addChild(child, zOrder, name); }

void Menu::removeChild(Node* child, bool cleanup) {
    MenuItem* item = dynamic_cast<MenuItem*>(child);
    // The selection is not retained, so it is dropped before the removal can free the item. This
    // also covers an item that removes itself from its own callback during onTouchEnded.
    if (item && item == _selectedItem) _selectedItem = nullptr;
    Node::removeChild(child, cleanup);
}

// ---------------------------------------------------------------- life cycle

void Menu::onEnter() {
    // A true result from the script side ends the method here, so the base class's enter work is
    // skipped.
    if (_scriptType == kScriptTypeJavascript && ScriptEngineManager::sendNodeEventToJSExtended(this, kNodeOnEnter))
        return;
    Layer::onEnter();
}

void Menu::onExit() {
    if (_scriptType == kScriptTypeJavascript && ScriptEngineManager::sendNodeEventToJSExtended(this, kNodeOnExit))
        return;
    // Without this reset a menu that leaves while tracking would keep its item highlighted and
    // stay in TRACKING_TOUCH, and onTouchBegan would refuse touches after it enters again.
    if (_state == State::TRACKING_TOUCH) {
        if (_selectedItem) {
            _selectedItem->unselected();
            _selectedItem = nullptr;
        }
        _state = State::WAITING;
    }
    Layer::onExit();
}

// ---------------------------------------------------------------- touches

MenuItem* Menu::findItemForTouch(Touch* touch, const Camera* camera) {
    if (!touch) return nullptr;
    const Vec2 location = touch->getLocation();
    // Walks the children from last to first and skips those that are not menu items, are hidden or
    // are disabled. A skipped child does not block the touch: an item beneath it can still be hit.
    for (auto it = _children.rbegin(); it != _children.rend(); ++it) {
        MenuItem* item = dynamic_cast<MenuItem*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        const Size& size = item->getContentSize();
        // The rectangle is in the item's own space, starting at its corner. Position, scale and
        // rotation come in through the world-to-node transform, so a moved or zoomed item needs no
        // correction here.
        const Rect rect(0.0f, 0.0f, size.width, size.height);
        if (screenPointHitsRect(location, camera, item->getWorldToNodeTransform(), rect, nullptr)) return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch, Event* event) {
    const Camera* camera = Camera::getVisitingCamera();
    // A false result leaves the touch unclaimed. The state test also turns away a second finger
    // while the first is tracked, since there is only one selection to follow.
    if (_state != State::WAITING || !_visible || !camera || !_enabled) return false;
    // The menu's own flag was tested above, so the walk starts at the parent. A hidden ancestor
    // hides the menu although its own flag still says visible.
    for (const Node* ancestor = _parent; ancestor != nullptr; ancestor = ancestor->getParent()) {
        if (!ancestor->isVisible()) return false;
    }
    _selectedItem = findItemForTouch(touch, camera);
    if (!_selectedItem) return false;
    _state = State::TRACKING_TOUCH;
    // Later moves are tested through this same camera, so an item is hit under the same view that
    // began the touch.
    _selectedWithCamera = camera;
    _selectedItem->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch, Event* event) {
    MenuItem* current = findItemForTouch(touch, _selectedWithCamera);
    // Nothing happens while the finger stays on one item, which keeps its highlight from
    // restarting with each move. When the finger leaves all items `current` is null, and lifting
    // it there activates nothing.
    if (current == _selectedItem) return;
    if (_selectedItem) _selectedItem->unselected();
    _selectedItem = current;
    if (_selectedItem) _selectedItem->selected();
}

void Menu::onTouchEnded(Touch* touch, Event* event) {
    // The item's callback may remove the menu.
    retain();
    if (_selectedItem) {
        // Keep the item alive too: its callback may remove it from the menu.
        MenuItem* item = _selectedItem;
        item->retain();
        // The highlight is taken off before the callback runs, so the callback sees the item at
        // rest. For a toggle it also means the item on show is unhighlighted before activate()
        // switches to the next one.
        item->unselected();
        item->activate();
        item->release();
    }
    // The state changes only after the callback, so a touch that begins while it runs is refused.
    // These writes also touch the menu itself, which is why it has to be kept alive until here.
    _state = State::WAITING;
    _selectedWithCamera = nullptr;
    release();
}

void Menu::onTouchCancelled(Touch* touch, Event* event) {
    retain();
    // Takes the highlight off without activating. The pointer itself stays set; the next
    // onTouchBegan overwrites it.
    if (_selectedItem) _selectedItem->unselected();
    _state = State::WAITING;
    release();
}

// ---------------------------------------------------------------- layout

void Menu::alignItemsVertically() { alignItemsVerticallyWithPadding(5.0f); }

void Menu::alignItemsVerticallyWithPadding(float padding) {
    // Starting at minus one padding cancels the extra gap the loop adds, leaving gaps only between
    // items. Heights 40 and 20 with padding 5 give -5 + 45 + 25 = 65.
    float height = -padding;
    for (Node* child : _children) height += child->getContentSize().height * child->getScaleY() + padding;

    float y = height / 2.0f;
    for (Node* child : _children) {
        const float h = child->getContentSize().height * child->getScaleY();
        // `y` is the top edge of the current child, and the position is its middle, which fits the
        // centred anchor that menu items start with. In the example the top is 32.5, so the
        // centres are 12.5 and -22.5 and the stack ends at -32.5.
        child->setPosition(0.0f, y - h / 2.0f);
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontally() { alignItemsHorizontallyWithPadding(5.0f); }

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    // Same sum as in the vertical layout: widths 100 and 50 with padding 5 give 155. The left edge
    // is then -77.5 and the centres fall at -27.5 and 52.5.
    float width = -padding;
    for (Node* child : _children) width += child->getContentSize().width * child->getScaleX() + padding;

    float x = -width / 2.0f;
    for (Node* child : _children) {
        const float w = child->getContentSize().width * child->getScaleX();
        child->setPosition(x + w / 2.0f, 0.0f);
        x += w + padding;
    }
}

void Menu::alignItemsInColumns(const ValueVector& rows) {
    bool reported = false;
    // Rows are 5 points apart, and -5 takes back the gap after the last one. Counts {2, 1} with
    // heights 20, 30 and 10 give -5 + 35 + 15 = 45. Unlike the padding layouts, the grids use
    // content sizes without the child's scale.
    MenuExtent height = -5;
    int row = 0;
    MenuExtent rowHeight = 0;
    int columnsOccupied = 0;
    for (Node* child : _children) {
        const int rowColumns = menuCountAt(rows, row, reported, "alignItemsInColumns");
        rowHeight = menuIntMax(rowHeight, child->getContentSize().height);
        ++columnsOccupied;
        if (columnsOccupied >= rowColumns) {
            height += rowHeight + 5;
            columnsOccupied = 0;
            rowHeight = 0;
            ++row;
        }
    }
    // A last row the counts did not close still takes its height.
    if (columnsOccupied > 0) height += rowHeight + 5;

    const Size winSize = _director->getWinSize();
    row = 0;
    rowHeight = 0;
    columnsOccupied = 0;
    int rowColumns = 0;
    float w = 0.0f;
    float x = 0.0f;
    // The halving is done in whole points, so a height of 45 starts the first row at 22, not 22.5.
    float y = static_cast<float>(height / 2);
    for (Node* child : _children) {
        // A zero `rowColumns` marks the start of a row, when its count has yet to be read. Closing
        // a row sets it back to zero.
        if (rowColumns == 0) {
            rowColumns = menuCountAt(rows, row, reported, "alignItemsInColumns");
            // A count below 1 holds one item; never divide by zero.
            w = winSize.width / static_cast<float>(std::max(rowColumns, 0) + 1);
            x = w;
        }
        const float childHeight = child->getContentSize().height;
        rowHeight = menuIntMax(rowHeight, childHeight);
        // Items are spread evenly: two columns in a 480 wide window give a step of 160 and x
        // values of -80 and 80. Subtracting half of each child's own height lines up the tops of a
        // row.
        child->setPosition(x - winSize.width / 2.0f, y - childHeight / 2.0f);
        x += w;
        ++columnsOccupied;
        if (columnsOccupied >= rowColumns) {
            // The row height is rebuilt with the same rule as in the first pass, so the rows use
            // up exactly the height measured there.
            y -= static_cast<float>(rowHeight + 5);
            columnsOccupied = 0;
            rowColumns = 0;
            rowHeight = 0;
            ++row;
        }
    }
}

void Menu::alignItemsInRows(const ValueVector& columns) {
    bool reported = false;
    // One entry per column, filled in the first pass. The second pass needs a column's full width
    // and height before it places that column's first item.
    std::vector<MenuExtent> columnWidths;
    std::vector<MenuExtent> columnHeights;

    MenuExtent width = -10;
    MenuExtent columnHeight = -5;
    int column = 0;
    MenuExtent columnWidth = 0;
    int rowsOccupied = 0;
    for (Node* child : _children) {
        // Both passes read the same counts and close a column by the same test. That keeps
        // `column` in the second pass within the two vectors, including a last column left open.
        const int columnRows = menuCountAt(columns, column, reported, "alignItemsInRows");
        columnWidth = menuIntMax(columnWidth, child->getContentSize().width);
        const float childHeight = child->getContentSize().height;
        columnHeight += menuWholePoints(childHeight) + 5;
        ++rowsOccupied;
        if (rowsOccupied >= columnRows) {
            columnWidths.push_back(columnWidth);
            columnHeights.push_back(columnHeight);
            width += columnWidth + 10;
            rowsOccupied = 0;
            columnWidth = 0;
            columnHeight = -5;
            ++column;
        }
    }
    // A last column the counts did not close still has its extent.
    if (rowsOccupied > 0) {
        columnWidths.push_back(columnWidth);
        columnHeights.push_back(columnHeight);
        width += columnWidth + 10;
    }

    const Size winSize = _director->getWinSize();
    column = 0;
    columnWidth = 0;
    rowsOccupied = 0;
    int columnRows = 0;
    // Columns start half the total width left of the origin. Widths 60 and 40 give -10 + 70 + 50 =
    // 110, so `x` starts at -55 and the first column is centred at -55 + 30 = -25.
    float x = static_cast<float>(-(width / 2));
    float y = 0.0f;
    for (Node* child : _children) {
        if (columnRows == 0) {
            columnRows = menuCountAt(columns, column, reported, "alignItemsInRows");
            // Each column starts again from its own stacked height, so columns with different
            // numbers of items do not affect one another.
            y = static_cast<float>(columnHeights[std::size_t(column)]);
        }
        columnWidth = menuIntMax(columnWidth, child->getContentSize().width);
        child->setPosition(x + static_cast<float>(columnWidths[std::size_t(column)] / 2),
                           y - winSize.height / 2.0f);
        y -= child->getContentSize().height + 10.0f;
        ++rowsOccupied;
        if (rowsOccupied >= columnRows) {
            x += static_cast<float>(columnWidth + 5);
            rowsOccupied = 0;
            columnRows = 0;
            columnWidth = 0;
            ++column;
        }
    }
}

std::string Menu::getDescription() const { return StringUtils::format("<Menu | Tag = %d>", _nodeTag); }

}  // namespace mosaic
