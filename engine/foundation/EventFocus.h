#pragma once

#include "engine/foundation/Event.h"

namespace mosaic {

namespace ui {
class Widget;
}

// Focus moving between two UI widgets (neither retained).
class EventFocus : public Event {
public:
    // Note the order: the widget losing focus comes first.
    EventFocus(ui::Widget* widgetLoseFocus, ui::Widget* widgetGetFocus);

    ui::Widget* getWidgetGetFocus() const { return _widgetGetFocus; }
    ui::Widget* getWidgetLoseFocus() const { return _widgetLoseFocus; }

private:
    ui::Widget* _widgetGetFocus;
    ui::Widget* _widgetLoseFocus;
};

}  // namespace mosaic
