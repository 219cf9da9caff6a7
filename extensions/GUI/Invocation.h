#pragma once

#include "engine/foundation/Ref.h"
#include "extensions/GUI/Control.h"

namespace mosaic {
namespace extension {

// One target-action registration of a control for one event bit. The target
// is not retained: whoever registers keeps it alive while registered.
class Invocation : public Ref {
public:
    static Invocation* create(Ref* target, Control::Handler action, int controlEvent);

    Invocation(Ref* target, Control::Handler action, int controlEvent);

    virtual Control::Handler getAction() const { return _action; }
    virtual Ref* getTarget() const { return _target; }
    virtual int getControlEvent() const { return _controlEvent; }

    void invoke(Ref* sender);

private:
    Control::Handler _action = nullptr;
    Ref* _target = nullptr;
    int _controlEvent = 0;
};

}  // namespace extension
}  // namespace mosaic
