/*
 * Keeps a registry of live text-input delegates and a pointer to the one that is attached.
 * Delegates enter and leave the registry through their own constructor and destructor. Attaching
 * and detaching first ask the delegates' can... methods, then change _attached, and only then call
 * the did... methods, so a callback already sees the new state.
 */
#include "engine/foundation/IMEDispatcher.h"

#include <vector>

namespace mosaic {

namespace {
// A plain bool has no destructor, so it can still be read during exit after the dispatcher itself
// is gone.
bool imeDispatcherDestroyed = false;
}

// ---- IMEDelegate ---------------------------------------------------------

IMEDelegate::IMEDelegate() { IMEDispatcher::sharedDispatcher()->registerDelegate(this); }

IMEDelegate::~IMEDelegate() {
    if (IMEDispatcher::isAlive()) IMEDispatcher::sharedDispatcher()->unregisterDelegate(this);
}

bool IMEDelegate::attachWithIME() { return IMEDispatcher::sharedDispatcher()->attachDelegateWithIME(this); }

bool IMEDelegate::detachWithIME() { return IMEDispatcher::sharedDispatcher()->detachDelegateWithIME(this); }

const std::string& IMEDelegate::getContentText() {
    // Static because the method returns a reference, which must outlive the call.
    static const std::string empty;
    return empty;
}

// ---- IMEDispatcher -------------------------------------------------------

IMEDispatcher* IMEDispatcher::sharedDispatcher() {
    // Built on first use, so a delegate that is itself a static object can register before main
    // starts.
    static IMEDispatcher instance;
    return &instance;
}

IMEDispatcher::~IMEDispatcher() { imeDispatcherDestroyed = true; }

bool IMEDispatcher::isAlive() { return !imeDispatcherDestroyed; }

bool IMEDispatcher::isRegistered(const IMEDelegate* delegate) const {
    // Only the pointer's value is looked up and the delegate is not dereferenced; notifyAll relies
    // on this when it asks about one that may have been destroyed.
    return delegate && _places.count(delegate) != 0;
}

void IMEDispatcher::registerDelegate(IMEDelegate* delegate) {
    if (!delegate || isRegistered(delegate)) return;
    _delegates.push_front(delegate);
    // A list iterator stays valid while other elements come and go, so the stored place holds
    // until this delegate is unregistered.
    _places.emplace(delegate, _delegates.begin());
}

void IMEDispatcher::unregisterDelegate(IMEDelegate* delegate) {
    if (!delegate || !isRegistered(delegate)) return;
    // A delegate going away is detached silently: it is mid-destruction and
    // must not be called back.
    if (_attached == delegate) _attached = nullptr;
    const auto place = _places.find(delegate);
    // The list element goes first, because its iterator is read from the map entry erased next.
    _delegates.erase(place->second);
    _places.erase(place);
}

bool IMEDispatcher::attachDelegateWithIME(IMEDelegate* delegate) {
    if (!isRegistered(delegate)) return false;
    if (_attached) {
        if (_attached == delegate) return true;
        // The attached delegate is asked first, and if it refuses the new one is not asked. A
        // refusal by either leaves the current attachment untouched.
        if (!_attached->canDetachWithIME() || !delegate->canAttachWithIME()) return false;
        IMEDelegate* old = _attached;
        // Cleared before the callback, so the old delegate finds nothing attached while it is
        // being told.
        _attached = nullptr;
        old->didDetachWithIME();
        _attached = delegate;
        delegate->didAttachWithIME();
        return true;
    }
    if (!delegate->canAttachWithIME()) return false;
    _attached = delegate;
    delegate->didAttachWithIME();
    return true;
}

bool IMEDispatcher::detachDelegateWithIME(IMEDelegate* delegate) {
    if (!delegate || _attached != delegate || !delegate->canDetachWithIME()) return false;
    _attached = nullptr;
    delegate->didDetachWithIME();
    return true;
}

void IMEDispatcher::dispatchInsertText(const char* text, size_t len) {
    if (!text || len == 0 || !_attached) return;
    _attached->insertText(text, len);
}

void IMEDispatcher::dispatchDeleteBackward() {
    if (_attached) _attached->deleteBackward();
}

template <typename Notify>
void IMEDispatcher::notifyAll(Notify notify) {
    // A handler may create or destroy delegates; walk a snapshot and skip
    // those that went away meanwhile.
    std::vector<IMEDelegate*> snapshot(_delegates.begin(), _delegates.end());
    // Runs newest first. A delegate created by a handler during the walk is not in the snapshot
    // and misses this notification.
    for (IMEDelegate* delegate : snapshot) {
        if (isRegistered(delegate)) notify(delegate);
    }
}

void IMEDispatcher::dispatchKeyboardWillShow(KeyboardNotificationInfo& info) {
    // The same info object is passed to each delegate in turn, so a change made by one is seen by
    // those after it.
    notifyAll([&info](IMEDelegate* d) { d->keyboardWillShow(info); });
}

void IMEDispatcher::dispatchKeyboardDidShow(KeyboardNotificationInfo& info) {
    notifyAll([&info](IMEDelegate* d) { d->keyboardDidShow(info); });
}

void IMEDispatcher::dispatchKeyboardWillHide(KeyboardNotificationInfo& info) {
    notifyAll([&info](IMEDelegate* d) { d->keyboardWillHide(info); });
}

void IMEDispatcher::dispatchKeyboardDidHide(KeyboardNotificationInfo& info) {
    notifyAll([&info](IMEDelegate* d) { d->keyboardDidHide(info); });
}

}  // namespace mosaic
