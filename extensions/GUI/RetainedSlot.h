#pragma once

namespace mosaic {
namespace extension {

// Stores value in slot, holding a reference on the new object and dropping
// the one on the old.
template <class T>
inline void retainIntoSlot(T*& slot, T* value) {
    if (value) value->retain();
    if (slot) slot->release();
    slot = value;
}

}  // namespace extension
}  // namespace mosaic
