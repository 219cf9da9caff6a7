#include "extensions/GUI/Invocation.h"

#include <new>

namespace mosaic {
namespace extension {

Invocation* Invocation::create(Ref* target, Control::Handler action, int controlEvent) {
    auto* invocation = new (std::nothrow) Invocation(target, action, controlEvent);
    if (invocation) invocation->autorelease();
    return invocation;
}

Invocation::Invocation(Ref* target, Control::Handler action, int controlEvent)
    : _action(action), _target(target), _controlEvent(controlEvent) {}

void Invocation::invoke(Ref* sender) {
    if (!_target || !_action) return;
    (_target->*_action)(sender, static_cast<Control::EventType>(_controlEvent));
}

}  // namespace extension
}  // namespace mosaic
