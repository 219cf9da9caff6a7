/*
 * Builds a Layout that sets its type to RELATIVE during init, optionally with a starting size.
 */
#include "engine/ui/RelativeBox.h"

#include <new>

namespace mosaic {
namespace ui {

RelativeBox* RelativeBox::create() {
    return initAutoreleased(new (std::nothrow) RelativeBox(), [](RelativeBox& box) { return box.init(); });
}

RelativeBox* RelativeBox::create(const Size& size) {
    return initAutoreleased(new (std::nothrow) RelativeBox(), [&](RelativeBox& box) { return box.initWithSize(size); });
}

bool RelativeBox::init() {
    if (!Layout::init()) return false;
    setLayoutType(Layout::Type::RELATIVE);
    return true;
}

bool RelativeBox::initWithSize(const Size& size) {
    // The size is applied only after the type is set; if init fails, it is left untouched.
    if (!init()) return false;
    setContentSize(size);
    return true;
}

}  // namespace ui
}  // namespace mosaic
