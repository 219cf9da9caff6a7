#include "engine/ui/TabControl.h"

#include <new>

#include "engine/foundation/NumberCast.h"
#include "engine/ui/Layout.h"
#include "engine/ui/TabHeader.h"

namespace mosaic {
namespace ui {

TabControl::TabControl() {
    setAnchorPoint(Vec2::ZERO);
    ProtectedNode::setContentSize(Size(200, 200));
}

TabControl::~TabControl() {
    for (TabEntry* item : _tabItems) {
        if (item->header) {
            item->header->_tabSelectedEvent = nullptr;
            item->header->_tabView = nullptr;
        }
        delete item;
    }
    _tabItems.clear();
}

bool TabControl::init() {
    if (!Widget::init()) return false;
    // The widget's own set-up centres the anchor; the control keeps its corner.
    setAnchorPoint(Vec2::ZERO);
    return true;
}

TabControl* TabControl::create() {
    return initAutoreleased(new (std::nothrow) TabControl(), [](TabControl& control) { return control.init(); });
}

Vec2 TabControl::getHeaderAnchorWithDock() const {
    switch (_headerDockPlace) {
        case Dock::TOP: return Vec2(0.5f, 0.0f);
        case Dock::LEFT: return Vec2(1.0f, 0.5f);
        case Dock::BOTTOM: return Vec2(0.5f, 1.0f);
        case Dock::RIGHT: return Vec2(0.0f, 0.5f);
    }
    return Vec2(0.5f, 0.0f);
}

void TabControl::insertTab(int index, TabHeader* header, Layout* container) {
    if (!header || !container) return;
    if (index < 0 || index > static_cast<int>(_tabItems.size())) return;
    // A header or container that already sits elsewhere (in this control or
    // another) would be kept by one list and freed through the other.
    if (header->getParent() || container->getParent()) return;
    addProtectedChild(container, -3, -1);
    addProtectedChild(header, -2, -1);
    auto* item = new TabEntry();
    item->header = header;
    item->container = container;
    _tabItems.insert(_tabItems.begin() + index, item);
    header->_tabView = this;
    header->_tabSelectedEvent = [this](int tabIndex, TabHeader::EventType event) {
        onTabHeaderSelectChanged(tabIndex, static_cast<int>(event));
    };
    setUpInsertedTab(index);
}

void TabControl::setUpInsertedTab(int index) {
    TabEntry* item = _tabItems.at(static_cast<std::size_t>(index));
    if (_tabItems.size() == 1)
        onTabHeaderSelectChanged(0, static_cast<int>(TabHeader::EventType::SELECTED));
    else
        deactivateTab(item);
    TabHeader* header = item->header;
    header->setContentSize(Size(static_cast<float>(_headerWidth), static_cast<float>(_headerHeight)));
    header->setAnchorPoint(getHeaderAnchorWithDock());
    if (header->isIgnoreContentAdaptWithSize() == _ignoreHeaderTextureSize) {
        header->ignoreContentAdaptWithSize(!_ignoreHeaderTextureSize);
        if (_ignoreHeaderTextureSize)
            header->setContentSize(Size(static_cast<float>(_headerWidth), static_cast<float>(_headerHeight)));
        header->fitRenderersNow();
    }
    placeHeaders(index);
    if (_containerSize.equals(Size::ZERO)) {
        placeContainers();
    } else {
        item->container->setPosition(_containerPosition);
        item->container->setContentSize(_containerSize);
    }
}

void TabControl::removeTab(int index) {
    if (_tabItems.empty() || index < 0 || index >= static_cast<int>(_tabItems.size())) return;
    TabEntry* item = _tabItems.at(static_cast<std::size_t>(index));
    _tabItems.erase(_tabItems.begin() + index);
    if (item == _selectedItem) _selectedItem = nullptr;
    TabHeader* header = item->header;
    Layout* container = item->container;
    delete item;
    if (header) {
        header->_tabSelectedEvent = nullptr;
        header->_tabView = nullptr;
        removeProtectedChild(header, true);
    }
    if (container) removeProtectedChild(container, true);
    placeHeaders(index);
}

TabHeader* TabControl::getTabHeader(int index) const {
    if (index < 0 || index >= static_cast<int>(_tabItems.size())) return nullptr;
    return _tabItems.at(static_cast<std::size_t>(index))->header;
}

Layout* TabControl::getTabContainer(int index) const {
    if (index < 0 || index >= static_cast<int>(_tabItems.size())) return nullptr;
    return _tabItems.at(static_cast<std::size_t>(index))->container;
}

int TabControl::indexOfTabHeader(const TabHeader* tabCell) const {
    for (std::size_t i = 0; i < _tabItems.size(); ++i)
        if (_tabItems[i]->header == tabCell) return static_cast<int>(i);
    return -1;
}

int TabControl::getSelectedTabIndex() const {
    if (!_selectedItem) return -1;
    return indexOfTabHeader(_selectedItem->header);
}

void TabControl::setSelectTab(int index) {
    onTabHeaderSelectChanged(index, static_cast<int>(TabHeader::EventType::SELECTED));
}

void TabControl::setSelectTab(TabHeader* tabHeader) {
    if (!_selectedItem || _selectedItem->header != tabHeader)
        onTabHeaderSelectChanged(indexOfTabHeader(tabHeader), static_cast<int>(TabHeader::EventType::SELECTED));
}

void TabControl::onTabHeaderSelectChanged(int tabIndex, int eventType) {
    const bool inRange = tabIndex >= 0 && tabIndex < static_cast<int>(_tabItems.size());
    if (eventType == static_cast<int>(TabHeader::EventType::SELECTED)) {
        if (!inRange) {
            deactivateTab(_selectedItem);
            _selectedItem = nullptr;
        } else {
            TabEntry* item = _tabItems.at(static_cast<std::size_t>(tabIndex));
            if (_selectedItem) deactivateTab(_selectedItem);
            activateTab(item);
            _selectedItem = item;
        }
    } else if (inRange && _tabItems.at(static_cast<std::size_t>(tabIndex)) == _selectedItem) {
        deactivateTab(_selectedItem);
        _selectedItem = nullptr;
    }
    if (_tabChangedCallback) _tabChangedCallback(getSelectedTabIndex(), EventType::SELECT_CHANGED);
}

void TabControl::activateTab(TabEntry* item) {
    if (!item) return;
    item->header->setLocalZOrder(-1);
    item->header->setScale(1.0f + _currentHeaderZoom);
    item->header->setSelected(true);
    item->container->setVisible(true);
    _reorderProtectedChildDirty = true;
}

void TabControl::deactivateTab(TabEntry* item) {
    if (!item) return;
    item->header->setLocalZOrder(-2);
    item->header->setScale(1.0f);
    item->header->setSelected(false);
    item->container->setVisible(false);
    _reorderProtectedChildDirty = true;
}

void TabControl::placeHeaders(int startIndex) {
    if (startIndex < 0 || startIndex >= static_cast<int>(_tabItems.size())) return;
    const float W = _contentSize.width;
    const float H = _contentSize.height;
    const float w = static_cast<float>(_headerWidth);
    const float h = static_cast<float>(_headerHeight);
    Vec2 origin;
    Vec2 step;
    switch (_headerDockPlace) {
        case Dock::TOP:
            origin = Vec2(w / 2.0f, H - h);
            step = Vec2(w, 0.0f);
            break;
        case Dock::LEFT:
            origin = Vec2(w, H - h / 2.0f);
            step = Vec2(0.0f, -h);
            break;
        case Dock::BOTTOM:
            origin = Vec2(w / 2.0f, h);
            step = Vec2(w, 0.0f);
            break;
        case Dock::RIGHT:
            origin = Vec2(W - w, H - h / 2.0f);
            step = Vec2(0.0f, -h);
            break;
    }
    for (int i = startIndex; i < static_cast<int>(_tabItems.size()); ++i)
        _tabItems[static_cast<std::size_t>(i)]->header->setPosition(origin + step * static_cast<float>(i));
}

void TabControl::placeContainers() {
    const float W = _contentSize.width;
    const float H = _contentSize.height;
    const float w = static_cast<float>(_headerWidth);
    const float h = static_cast<float>(_headerHeight);
    switch (_headerDockPlace) {
        case Dock::TOP:
            _containerPosition = Vec2::ZERO;
            _containerSize = Size(W, H - h);
            break;
        case Dock::LEFT:
            _containerPosition = Vec2(w, 0.0f);
            _containerSize = Size(W - w, H);
            break;
        case Dock::BOTTOM:
            _containerPosition = Vec2(0.0f, h);
            _containerSize = Size(W, H - h);
            break;
        case Dock::RIGHT:
            _containerPosition = Vec2::ZERO;
            _containerSize = Size(W - w, H);
            break;
    }
    for (TabEntry* item : _tabItems) {
        item->container->setPosition(_containerPosition);
        item->container->setContentSize(_containerSize);
    }
}

void TabControl::setHeaderWidth(float headerWidth) {
    _headerWidth = saturatingCast<int>(headerWidth);
    if (_headerDockPlace == Dock::TOP || _headerDockPlace == Dock::BOTTOM)
        placeHeaders(0);
    else
        placeContainers();
}

void TabControl::setHeaderHeight(float headerHeight) {
    _headerHeight = saturatingCast<int>(headerHeight);
    if (_headerDockPlace == Dock::LEFT || _headerDockPlace == Dock::RIGHT)
        placeHeaders(0);
    else
        placeContainers();
}

void TabControl::setHeaderDockPlace(Dock dockPlace) {
    if (_headerDockPlace == dockPlace) return;
    _headerDockPlace = dockPlace;
    placeHeaders(0);
    placeContainers();
    const Vec2 anchor = getHeaderAnchorWithDock();
    for (TabEntry* item : _tabItems) item->header->setAnchorPoint(anchor);
}

void TabControl::setHeaderSelectedZoom(float zoom) {
    if (_currentHeaderZoom == zoom) return;
    _currentHeaderZoom = zoom;
    if (_selectedItem) _selectedItem->header->setScale(1.0f + _currentHeaderZoom);
}

void TabControl::ignoreHeadersTextureSize(bool ignore) {
    if (_ignoreHeaderTextureSize == ignore) return;
    _ignoreHeaderTextureSize = ignore;
    for (TabEntry* item : _tabItems) {
        item->header->ignoreContentAdaptWithSize(!ignore);
        if (ignore)
            item->header->setContentSize(Size(static_cast<float>(_headerWidth), static_cast<float>(_headerHeight)));
        item->header->fitRenderersNow();
    }
}

void TabControl::onSizeChanged() {
    Widget::onSizeChanged();
    placeHeaders(0);
    placeContainers();
}

void TabControl::copySpecialProperties(Widget* model) {
    auto* control = dynamic_cast<TabControl*>(model);
    if (!control) return;
    Widget::copySpecialProperties(model);
    _headerWidth = control->_headerWidth;
    _headerHeight = control->_headerHeight;
    _headerDockPlace = control->_headerDockPlace;
    _currentHeaderZoom = control->_currentHeaderZoom;
    _tabChangedCallback = control->_tabChangedCallback;
}

}  // namespace ui
}  // namespace mosaic
