#include "engine/ui/VBox.h"

#include <new>

namespace mosaic {
namespace ui {

VBox* VBox::create() {
    auto* box = new (std::nothrow) VBox();
    if (box && box->init()) {
        box->autorelease();
        return box;
    }
    delete box;
    return nullptr;
}

VBox* VBox::create(const Size& size) {
    auto* box = new (std::nothrow) VBox();
    if (box && box->initWithSize(size)) {
        box->autorelease();
        return box;
    }
    delete box;
    return nullptr;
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
