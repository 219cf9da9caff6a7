/*
 * Builds a Layout whose type is set to HORIZONTAL during init; the sized variant runs that same
 * init first and sets the content size after it, so a failed init stops both.
 */
#include "engine/ui/HBox.h"

#include <new>

namespace mosaic {
namespace ui {

HBox* HBox::create() {
    return initAutoreleased(new (std::nothrow) HBox(), [](HBox& box) { return box.init(); });
}

HBox* HBox::create(const Size& size) {
    return initAutoreleased(new (std::nothrow) HBox(), [&](HBox& box) { return box.initWithSize(size); });
}

bool HBox::init() {
    if (!Layout::init()) return false;
    setLayoutType(Layout::Type::HORIZONTAL);
    return true;
}

bool HBox::initWithSize(const Size& size) {
    if (!init()) return false;
    setContentSize(size);
    return true;
}

}  // namespace ui
}  // namespace mosaic
