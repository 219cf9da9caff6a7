#include "engine/ui/CheckBox.h"

#include <new>

#include "engine/foundation/ObjectFactory.h"

namespace mosaic {
namespace ui {

static ObjectFactory::TypeEntry checkBoxTypeEntry("CheckBox", &CheckBox::createInstance);

CheckBox* CheckBox::create() {
    return initAutoreleased(new (std::nothrow) CheckBox(), [](CheckBox& box) { return box.init(); });
}

CheckBox* CheckBox::create(const std::string& backGround, const std::string& backGroundSelected,
                           const std::string& cross, const std::string& backGroundDisabled,
                           const std::string& frontCrossDisabled, TextureResType texType) {
    return initAutoreleased(new (std::nothrow) CheckBox(), [&](CheckBox& box) {
        return box.init(backGround, backGroundSelected, cross, backGroundDisabled, frontCrossDisabled, texType);
    });
}

CheckBox* CheckBox::create(const std::string& backGround, const std::string& cross, TextureResType texType) {
    return create(backGround, "", cross, "", "", texType);
}

Ref* CheckBox::createInstance() { return create(); }

void CheckBox::onTouchEnded(Touch* touch, Event* event) {
    setSelected(!_isSelected);
    Widget::onTouchEnded(touch, event);
    notifySelectChanged(_isSelected);
}

void CheckBox::notifySelectChanged(bool selected) {
    retain();
    const EventType type = selected ? EventType::SELECTED : EventType::UNSELECTED;
    if (_checkBoxEventCallback) _checkBoxEventCallback(this, type);
    if (_ccEventCallback) _ccEventCallback(this, static_cast<int>(type));
    release();
}

Widget* CheckBox::createCloneInstance() { return CheckBox::create(); }

void CheckBox::copySpecialProperties(Widget* widget) {
    auto* box = dynamic_cast<CheckBox*>(widget);
    if (!box) return;
    AbstractCheckButton::copySpecialProperties(widget);
    _checkBoxEventCallback = box->_checkBoxEventCallback;
    _ccEventCallback = box->_ccEventCallback;
}

}  // namespace ui
}  // namespace mosaic
