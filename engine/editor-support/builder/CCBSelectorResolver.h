#pragma once

#include "engine/foundation/Ref.h"
#include "extensions/GUI/Control.h"

namespace mosaic {

class Node;

namespace builder {

// Member functions a document's callbacks resolve to.
using SEL_MenuHandler = void (Ref::*)(Ref* sender);
using SEL_CallFuncN = void (Ref::*)(Node* node);
using SEL_CallFunc = void (Ref::*)();
using SEL_CCControlHandler = extension::Control::Handler;

// Turns the callback names of a document into member functions of a target.
// A null result means the name was not resolved.
class CCBSelectorResolver {
public:
    virtual ~CCBSelectorResolver() = default;
    virtual SEL_MenuHandler resolveMenuItemSelector(Ref* target, const char* selectorName) = 0;
    virtual SEL_CallFuncN resolveCallFuncSelector(Ref* target, const char* selectorName) {
        (void)target;
        (void)selectorName;
        return nullptr;
    }
    virtual SEL_CCControlHandler resolveControlSelector(Ref* target, const char* selectorName) = 0;
};

}  // namespace builder
}  // namespace mosaic
