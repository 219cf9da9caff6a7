#pragma once

#include <string>

#include "engine/foundation/EventKeyboard.h"
#include "engine/foundation/Geometry.h"

namespace mosaic {

// The on-screen keyboard's frame before and after its animation, in design
// units with the origin at the bottom left.
struct KeyboardNotificationInfo {
    Rect begin;
    Rect end;
    float duration = 0.0f;
};

// A text-input client of the on-screen keyboard. Every live delegate is known
// to the IME dispatcher, which attaches at most one of them at a time.
class IMEDelegate {
public:
    virtual ~IMEDelegate();

    // Ask the dispatcher to attach or detach this delegate; its answer.
    virtual bool attachWithIME();
    virtual bool detachWithIME();

protected:
    friend class IMEDispatcher;

    IMEDelegate();

    virtual bool canAttachWithIME() { return false; }
    virtual void didAttachWithIME() {}
    virtual bool canDetachWithIME() { return false; }
    virtual void didDetachWithIME() {}

    // UTF-8 text, `len` bytes, not necessarily terminated within them.
    virtual void insertText(const char* text, size_t len) {}
    virtual void deleteBackward() {}
    virtual void controlKey(EventKeyboard::KeyCode keyCode) {}
    virtual const std::string& getContentText();

    virtual void keyboardWillShow(KeyboardNotificationInfo& info) {}
    virtual void keyboardDidShow(KeyboardNotificationInfo& info) {}
    virtual void keyboardWillHide(KeyboardNotificationInfo& info) {}
    virtual void keyboardDidHide(KeyboardNotificationInfo& info) {}
};

}  // namespace mosaic
