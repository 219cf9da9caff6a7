#pragma once

#include <functional>
#include <vector>

#include "engine/ui/Widget.h"

namespace mosaic {
namespace ui {

class Layout;
class TabHeader;

// A strip of tab headers along one side and, in the rest, the container of
// the selected tab.
class TabControl : public Widget {
public:
    enum class Dock : int { TOP = 0, LEFT = 1, BOTTOM = 2, RIGHT = 3 };
    enum class EventType : int { SELECT_CHANGED = 0 };
    using ccTabControlCallback = std::function<void(int tabIndex, EventType)>;

    struct TabEntry {
        TabHeader* header = nullptr;
        Layout* container = nullptr;
    };

    static TabControl* create();
    ~TabControl() override;

    bool init() override;

    void insertTab(int index, TabHeader* header, Layout* container);
    void removeTab(int index);
    size_t getTabCount() const { return _tabItems.size(); }
    TabHeader* getTabHeader(int index) const;
    Layout* getTabContainer(int index) const;
    int indexOfTabHeader(const TabHeader* tabCell) const;
    int getSelectedTabIndex() const;
    void setSelectTab(int index);
    void setSelectTab(TabHeader* tabHeader);
    void setTabChangedEventListener(const ccTabControlCallback& callback) { _tabChangedCallback = callback; }

    void setHeaderWidth(float headerWidth);
    int getHeaderWidth() const { return _headerWidth; }
    void setHeaderHeight(float headerHeight);
    int getHeaderHeight() const { return _headerHeight; }
    void setHeaderDockPlace(Dock dockPlace);
    Dock getHeaderDockPlace() const { return _headerDockPlace; }
    void setHeaderSelectedZoom(float zoom);
    float getHeaderSelectedZoom() const { return _currentHeaderZoom; }
    void ignoreHeadersTextureSize(bool ignore);
    bool isIgnoreHeadersTextureSize() const { return _ignoreHeaderTextureSize; }

protected:
    TabControl();

    void onSizeChanged() override;
    void copySpecialProperties(Widget* model) override;

    void onTabHeaderSelectChanged(int tabIndex, int eventType);
    void setUpInsertedTab(int index);
    void placeHeaders(int startIndex);
    void placeContainers();
    void activateTab(TabEntry* item);
    void deactivateTab(TabEntry* item);
    Vec2 getHeaderAnchorWithDock() const;

    ccTabControlCallback _tabChangedCallback;
    TabEntry* _selectedItem = nullptr;
    int _headerHeight = 20;
    int _headerWidth = 50;
    Dock _headerDockPlace = Dock::TOP;
    Vec2 _containerPosition;
    Size _containerSize;
    float _currentHeaderZoom = 0.1f;
    bool _ignoreHeaderTextureSize = true;
    std::vector<TabEntry*> _tabItems;
};

}  // namespace ui
}  // namespace mosaic
