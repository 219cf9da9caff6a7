#pragma once

#include "engine/scripting/js-bindings/manual/JSCallbackWrapper.h"

namespace mosaic {

// The completion target of a builder animation manager: calls the script
// function with the stored `this` and no arguments whenever one of the
// manager's sequences completes. The manager retains it; its values are
// kept reachable from its owner, the manager's script object.
class JSCCBAnimationWrapper : public JSCallbackWrapper {
public:
    explicit JSCCBAnimationWrapper(JS::HandleValue owner) : JSCallbackWrapper(owner) {}

    // Nothing is called unless both the function and `this` are set; a
    // throwing function is reported, and the next completion calls again.
    void animationCompleteCallback();
};

}  // namespace mosaic
