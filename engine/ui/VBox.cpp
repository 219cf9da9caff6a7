#include "engine/ui/VBox.h"

#include <new>

namespace mosaic {
namespace ui {

VBox* VBox::create() {
    return initAutoreleased(new (std::nothrow) VBox(), [](VBox& box) { return box.init(); });
}

VBox* VBox::create(const Size& size) {
    return initAutoreleased(new (std::nothrow) VBox(), [&](VBox& box) { return box.initWithSize(size); });
}

bool VBox::init() {
    if (!Layout::init()) return false;
    setLayoutType(Layout::Type::VERTICAL);
    return true;
}

bool VBox::initWithSize(const Size& size) {
    if (!init()) return false;
    setContentSize(size);
    return true;
}

}  // namespace ui
}  // namespace mosaic
