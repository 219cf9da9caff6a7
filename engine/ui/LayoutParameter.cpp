/*
 * Creates and copies layout parameters. Each create hands out an autoreleased object, and clone
 * builds a copy in two virtual steps: createCloneInstance picks the concrete class, then
 * copyProperties fills it, with the subclasses copying the base fields first.
 */
#include "engine/ui/LayoutParameter.h"

#include <new>

namespace mosaic {
namespace ui {

namespace {
template <typename T>
T* layoutParameterAutoreleased(T* p) {
    // A failed nothrow allocation arrives here as null and is passed on, so create can return
    // null.
    if (p) p->autorelease();
    return p;
}
}  // namespace

LayoutParameter* LayoutParameter::create() {
    return layoutParameterAutoreleased(new (std::nothrow) LayoutParameter());
}

LayoutParameter* LayoutParameter::clone() {
    LayoutParameter* p = createCloneInstance();
    if (p) p->copyProperties(this);
    return p;
}

LayoutParameter* LayoutParameter::createCloneInstance() { return LayoutParameter::create(); }

void LayoutParameter::copyProperties(LayoutParameter* model) {
    if (model) _margin = model->_margin;
}

LinearLayoutParameter* LinearLayoutParameter::create() {
    return layoutParameterAutoreleased(new (std::nothrow) LinearLayoutParameter());
}

LayoutParameter* LinearLayoutParameter::createCloneInstance() { return LinearLayoutParameter::create(); }

void LinearLayoutParameter::copyProperties(LayoutParameter* model) {
    LayoutParameter::copyProperties(model);
    // A model of another class still passes on its margin; the gravity then keeps its current
    // value.
    if (auto* linear = dynamic_cast<LinearLayoutParameter*>(model)) setGravity(linear->_linearGravity);
}

RelativeLayoutParameter* RelativeLayoutParameter::create() {
    return layoutParameterAutoreleased(new (std::nothrow) RelativeLayoutParameter());
}

LayoutParameter* RelativeLayoutParameter::createCloneInstance() { return RelativeLayoutParameter::create(); }

void RelativeLayoutParameter::copyProperties(LayoutParameter* model) {
    LayoutParameter::copyProperties(model);
    // _put is not copied, so a clone starts with it false.
    if (auto* relative = dynamic_cast<RelativeLayoutParameter*>(model)) {
        setAlign(relative->_relativeAlign);
        setRelativeName(relative->_relativeLayoutName);
        setRelativeToWidgetName(relative->_relativeWidgetName);
    }
}

}  // namespace ui
}  // namespace mosaic
