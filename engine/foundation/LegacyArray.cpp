/*
 * Wraps a ccArray in a reference-counted, clonable object. The storage appears in init or, for an
 * array built through the constructor alone, in the first addObject; until then _data is null, and
 * count, capacity and getObjectAtIndex answer 0 or null.
 */
#include "engine/foundation/LegacyArray.h"

#include <algorithm>
#include <new>

#include "engine/foundation/DataVisitor.h"
#include "engine/foundation/ccCArray.h"

namespace mosaic {

namespace {

constexpr ssize_t legacyArrayInitialCapacity = 7;

}  // namespace

__Array::~__Array() {
    ccArrayFree(_data);
}

__Array* __Array::create() {
    return initAutoreleased(new (std::nothrow) __Array(),
                            [&](__Array& made) { return made.init(); });
}

bool __Array::init() {
    // A second init starts over instead of leaking the first array.
    ccArrayFree(_data);
    _data = ccArrayNew(legacyArrayInitialCapacity);
    return _data != nullptr;
}

void __Array::addObject(Ref* object) {
    if (object == nullptr) return;
    // If the storage cannot be made, the object is dropped without a report; callers can only tell
    // from count.
    if (_data == nullptr && !init()) return;
    ccArrayAppendObjectWithResize(_data, object);
}

bool __Array::containsObject(Ref* object) const {
    return ccArrayContainsObject(_data, object);
}

void __Array::removeObject(Ref* object, bool releaseObject) {
    ccArrayRemoveObject(_data, object, releaseObject);
}

void __Array::removeAllObjects() {
    ccArrayRemoveAllObjects(_data);
}

ssize_t __Array::count() const {
    return _data != nullptr ? _data->num : 0;
}

ssize_t __Array::capacity() const {
    return _data != nullptr ? _data->max : 0;
}

Ref* __Array::getObjectAtIndex(ssize_t index) const {
    if (_data == nullptr || index < 0 || index >= _data->num) return nullptr;
    return _data->arr[index];
}

void __Array::acceptVisitor(DataVisitor& visitor) const {
    visitor.visit(this);
}

__Array* __Array::clone() const {
    auto* result = new (std::nothrow) __Array();
    if (result == nullptr) return nullptr;
    ccArrayFree(result->_data);
    // Sized for the case where every element is clonable, and at least 1 so an empty array still
    // gets storage.
    result->_data = ccArrayNew(std::max<ssize_t>(count(), 1));
    if (result->_data == nullptr) {
        // Deleted directly because it has not been autoreleased yet; after that call the pool
        // would still hold the pointer.
        delete result;
        return nullptr;
    }
    result->autorelease();
    // With no storage count() is 0, so the body does not touch a null _data.
    for (ssize_t i = 0; i < count(); ++i) {
        Ref* element = _data->arr[i];
        // A null entry ends the copy, and elements after it are not looked at.
        if (element == nullptr) break;
        const auto* clonable = dynamic_cast<const Clonable*>(element);
        if (clonable == nullptr) continue;
        Clonable* copy = clonable->clone();
        // The cast also gives null when clone returned null, and deleting null below does nothing.
        if (auto* object = dynamic_cast<Ref*>(copy)) {
            result->addObject(object);
        } else {
            // Nobody else can own a clone that is not reference-counted.
            delete copy;
        }
    }
    return result;
}

}  // namespace mosaic
