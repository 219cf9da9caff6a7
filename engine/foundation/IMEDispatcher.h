#pragma once

#include <cstddef>
#include <list>
#include <unordered_map>

#include "engine/foundation/IMEDelegate.h"

namespace mosaic {

// Routes the on-screen keyboard's text to the attached delegate and its
// show/hide notifications to every delegate. One per process.
class IMEDispatcher {
public:
    static IMEDispatcher* sharedDispatcher();

    ~IMEDispatcher();
    IMEDispatcher(const IMEDispatcher&) = delete;
    IMEDispatcher& operator=(const IMEDispatcher&) = delete;

    void dispatchInsertText(const char* text, size_t len);
    void dispatchDeleteBackward();

    void dispatchKeyboardWillShow(KeyboardNotificationInfo& info);
    void dispatchKeyboardDidShow(KeyboardNotificationInfo& info);
    void dispatchKeyboardWillHide(KeyboardNotificationInfo& info);
    void dispatchKeyboardDidHide(KeyboardNotificationInfo& info);

    // The delegate that receives text, or null.
    IMEDelegate* getAttachedDelegate() const { return _attached; }
    bool isRegistered(const IMEDelegate* delegate) const;

    // Called by a delegate's constructor and destructor.
    void registerDelegate(IMEDelegate* delegate);
    void unregisterDelegate(IMEDelegate* delegate);
    bool attachDelegateWithIME(IMEDelegate* delegate);
    bool detachDelegateWithIME(IMEDelegate* delegate);

private:
    friend class IMEDelegate;

    IMEDispatcher() = default;

    // False once the process-wide dispatcher has been destroyed at exit, so
    // delegates that outlive it do not reach a dead object.
    static bool isAlive();

    template <typename Notify>
    void notifyAll(Notify notify);

    std::list<IMEDelegate*> _delegates;  // newest first, not owned
    // Each delegate's place in the list: a search of it at each delegate
    // made, gone and told made n text fields cost n squared.
    std::unordered_map<const IMEDelegate*, std::list<IMEDelegate*>::iterator> _places;
    IMEDelegate* _attached = nullptr;
};

}  // namespace mosaic
