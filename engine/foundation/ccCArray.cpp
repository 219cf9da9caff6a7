#include "engine/foundation/ccCArray.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/foundation/MemoryRanOut.h"
#include "engine/foundation/Ref.h"

namespace mosaic {

namespace {

constexpr ssize_t ccArrayDefaultCapacity = 7;

// Like the hash tables of the same family, running out of memory while
// growing ends the process rather than leaving a half-grown array.
template <typename T>
T* ccArrayReallocSlots(T* slots, ssize_t count) {
    void* grown = MemoryRanOut::reallocate(slots, static_cast<size_t>(count) * sizeof(T));
    if (grown == nullptr) {
        std::fprintf(stderr, "ccArray: out of memory growing to %zd slots\n", count);
        std::abort();
    }
    return static_cast<T*>(grown);
}

}  // namespace

ccArray* ccArrayNew(ssize_t capacity) {
    if (capacity <= 0) capacity = ccArrayDefaultCapacity;
    auto* array = static_cast<ccArray*>(MemoryRanOut::allocate(sizeof(ccArray)));
    if (array == nullptr) return nullptr;
    array->arr = static_cast<Ref**>(
        MemoryRanOut::allocateZeroed(static_cast<size_t>(capacity), sizeof(Ref*)));
    if (array->arr == nullptr) {
        std::free(array);
        return nullptr;
    }
    array->num = 0;
    array->max = capacity;
    return array;
}

void ccArrayFree(ccArray*& array) {
    if (array == nullptr) return;
    ccArrayRemoveAllObjects(array);
    std::free(array->arr);
    std::free(array);
    array = nullptr;
}

void ccArrayDoubleCapacity(ccArray* array) {
    if (array == nullptr) return;
    const ssize_t grown = array->max > 0 ? array->max * 2 : ccArrayDefaultCapacity;
    array->arr = ccArrayReallocSlots(array->arr, grown);
    std::memset(array->arr + array->max, 0, static_cast<size_t>(grown - array->max) * sizeof(Ref*));
    array->max = grown;
}

void ccArrayEnsureExtraCapacity(ccArray* array, ssize_t extra) {
    if (array == nullptr || extra <= 0) return;
    while (array->max < array->num + extra) ccArrayDoubleCapacity(array);
}

ssize_t ccArrayGetIndexOfObject(ccArray* array, Ref* object) {
    if (array == nullptr) return -1;
    for (ssize_t i = 0; i < array->num; ++i) {
        if (array->arr[i] == object) return i;
    }
    return -1;
}

bool ccArrayContainsObject(ccArray* array, Ref* object) {
    return ccArrayGetIndexOfObject(array, object) != -1;
}

void ccArrayAppendObject(ccArray* array, Ref* object) {
    // Growing here costs one comparison and keeps a caller's miscount from
    // writing past the slots.
    ccArrayAppendObjectWithResize(array, object);
}

void ccArrayAppendObjectWithResize(ccArray* array, Ref* object) {
    if (array == nullptr || object == nullptr) return;
    ccArrayEnsureExtraCapacity(array, 1);
    object->retain();
    array->arr[array->num] = object;
    array->num++;
}

void ccArrayRemoveAllObjects(ccArray* array) {
    if (array == nullptr) return;
    // Shrink before each release so a destructor that reaches back into the
    // array sees only live objects.
    while (array->num > 0) {
        array->num--;
        Ref* object = array->arr[array->num];
        array->arr[array->num] = nullptr;
        if (object != nullptr) object->release();
    }
}

void ccArrayRemoveObjectAtIndex(ccArray* array, ssize_t index, bool releaseObject) {
    if (array == nullptr || index < 0 || index >= array->num) return;
    Ref* object = array->arr[index];
    array->num--;
    const ssize_t tail = array->num - index;
    if (tail > 0) {
        std::memmove(array->arr + index, array->arr + index + 1,
                     static_cast<size_t>(tail) * sizeof(Ref*));
    }
    array->arr[array->num] = nullptr;
    if (releaseObject && object != nullptr) object->release();
}

void ccArrayRemoveObject(ccArray* array, Ref* object, bool releaseObject) {
    const ssize_t index = ccArrayGetIndexOfObject(array, object);
    if (index != -1) ccArrayRemoveObjectAtIndex(array, index, releaseObject);
}

ccCArray* ccCArrayNew(ssize_t capacity) {
    if (capacity <= 0) capacity = ccArrayDefaultCapacity;
    auto* array = static_cast<ccCArray*>(MemoryRanOut::allocate(sizeof(ccCArray)));
    if (array == nullptr) return nullptr;
    array->arr =
        static_cast<void**>(MemoryRanOut::allocate(static_cast<size_t>(capacity) * sizeof(void*)));
    if (array->arr == nullptr) {
        std::free(array);
        return nullptr;
    }
    array->num = 0;
    array->max = capacity;
    return array;
}

void ccCArrayFree(ccCArray*& array) {
    if (array == nullptr) return;
    array->num = 0;
    std::free(array->arr);
    std::free(array);
    array = nullptr;
}

void ccCArrayInsertValueAtIndex(ccCArray* array, void* value, ssize_t index) {
    if (array == nullptr || index < 0 || index > array->num) return;
    if (array->num + 1 >= array->max) {
        const ssize_t grown = 2 * (array->num + 1);
        array->arr = ccArrayReallocSlots(array->arr, grown);
        array->max = grown;
    }
    for (ssize_t i = array->num; i > index; --i) array->arr[i] = array->arr[i - 1];
    array->arr[index] = value;
    array->num++;
}

void ccCArrayRemoveValueAtIndex(ccCArray* array, ssize_t index) {
    if (array == nullptr || index < 0 || index >= array->num) return;
    array->num--;
    for (ssize_t i = index; i < array->num; ++i) array->arr[i] = array->arr[i + 1];
}

}  // namespace mosaic
