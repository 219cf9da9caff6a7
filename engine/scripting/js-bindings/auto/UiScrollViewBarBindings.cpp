#include <new>

#include "engine/scripting/js-bindings/auto/UiBindingArgs.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_ui_auto.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"
#include "engine/ui/ScrollViewBar.h"

namespace mosaic {

namespace {

using UiBar = ui::ScrollViewBar;
using UiBarDirection = ui::ScrollView::Direction;

// What `new` and ctor build: the bar constructed for its view and
// direction, not initialised (its images come with init).
struct UiScrollViewBarMade final : UiBar {
    UiScrollViewBarMade(ui::ScrollView* parent, UiBarDirection direction) : UiBar(parent, direction) {}
};

}  // namespace

void js_mosaic_ui_ScrollViewBar_register(BindingContext& ctx) {
    ctx.cls<UiBar>("ccui", "ScrollViewBar")
        .parent<ProtectedNode>()
        .constructor([](ui::ScrollView* parent, UiBarDirection direction) -> UiBar* {
            return new (std::nothrow) UiScrollViewBarMade(parent, direction);
        })
        .extendable()
        .method("setAutoHideEnabled", &UiBar::setAutoHideEnabled)
        // Sizing and following the view need the bar's images: a bar that
        // was never initialised refuses.
        .method("onScrolled", [](UiBar& bar, const Vec2& outOfBoundary) {
            if (!bar.hasImages()) return JsbRefusal{true};
            bar.onScrolled(outOfBoundary);
            return JsbRefusal{false};
        })
        .method("isAutoHideEnabled", &UiBar::isAutoHideEnabled)
        .method("setAutoHideTime", &UiBar::setAutoHideTime)
        .method("getWidth", &UiBar::getWidth)
        .method("getPositionFromCorner", &UiBar::getPositionFromCorner)
        .method("setPositionFromCorner", &UiBar::setPositionFromCorner)
        .method("getAutoHideTime", &UiBar::getAutoHideTime)
        .method("setWidth", [](UiBar& bar, float width) {
            if (!bar.hasImages()) return JsbRefusal{true};
            bar.setWidth(width);
            return JsbRefusal{false};
        })
        // The bar measures its scroll view from its first layout on: it
        // cannot be made without one.
        .staticMethod("create", [](const UiBoundObject<ui::ScrollView>& parent, UiBarDirection direction) {
            return UiBar::create(parent.native, direction);
        });
}

}  // namespace mosaic
