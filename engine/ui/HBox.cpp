#include "engine/ui/HBox.h"

#include <new>

namespace mosaic {
namespace ui {

HBox* HBox::create() {
    auto* box = new (std::nothrow) HBox();
    if (box && box->init()) {
        box->autorelease();
        return box;
    }
    delete box;
    return nullptr;
}

HBox* HBox::create(const Size& size) {
    auto* box = new (std::nothrow) HBox();
    if (box && box->initWithSize(size)) {
        box->autorelease();
        return box;
    }
    delete box;
    return nullptr;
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
