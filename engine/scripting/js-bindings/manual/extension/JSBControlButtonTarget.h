#pragma once

// One script target of a control: a script function with its `this`, and
// the event mask it was added for. The control's invocations call
// onControlEvent, which calls the function with (control, event bit). The
// targets of a control are held for as long as the control lives (see
// jsb_mosaic_extension_views.cpp); a removed one is only detached, so that
// a target removing itself from inside its own callback is not destroyed
// under that call. Main thread only.

#include <memory>

#include <jsapi.h>

#include "engine/foundation/Ref.h"
#include "extensions/GUI/Control.h"

namespace mosaic {

class JSFunctionWrapper;

class JSB_ControlButtonTarget : public Ref {
public:
    JSB_ControlButtonTarget();
    ~JSB_ControlButtonTarget() override;

    // Replaces the callback: the function, called with `target` as this.
    void setJSCallback(JS::HandleValue function, JS::HandleObject target);
    void setEventMask(int mask) { _mask = mask; }
    int getEventMask() const { return _mask; }
    // Whether this target was added for (target, function, mask) and not
    // removed since.
    bool matches(JSObject* target, const JS::Value& function, int mask) const;
    void detach() { _attached = false; }
    bool isAttached() const { return _attached; }

    void onControlEvent(Ref* sender, extension::Control::EventType controlEvent);

private:
    std::unique_ptr<JSFunctionWrapper> _callback;
    int _mask = 1;
    bool _attached = true;
};

}  // namespace mosaic
