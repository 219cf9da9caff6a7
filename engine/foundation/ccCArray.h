#pragma once

#include <sys/types.h>

namespace mosaic {

class Ref;

// C-style growable arrays from the C allocator, kept for the older containers
// and the code built on them. Functions take the array first; indices out of
// range and null arrays are ignored.

// Objects retained by the array: each slot holds one reference of its own.
struct ccArray {
    ssize_t num;  // objects held
    ssize_t max;  // slots allocated
    Ref** arr;    // zero-filled on creation
};

// A capacity of 0 (or less) means 7. Null only when memory runs out.
ccArray* ccArrayNew(ssize_t capacity);
// Releases every object, frees the array and nulls the caller's pointer.
void ccArrayFree(ccArray*& array);
void ccArrayDoubleCapacity(ccArray* array);
// Doubles the capacity until num + extra objects fit.
void ccArrayEnsureExtraCapacity(ccArray* array, ssize_t extra);
// The first index holding the object, or -1.
ssize_t ccArrayGetIndexOfObject(ccArray* array, Ref* object);
bool ccArrayContainsObject(ccArray* array, Ref* object);
// Retains and appends, growing when full; a null object is not stored.
void ccArrayAppendObject(ccArray* array, Ref* object);
void ccArrayAppendObjectWithResize(ccArray* array, Ref* object);
// Releases the objects from the last to the first.
void ccArrayRemoveAllObjects(ccArray* array);
// Without releaseObject the array's reference passes to the caller.
void ccArrayRemoveObjectAtIndex(ccArray* array, ssize_t index, bool releaseObject = true);
void ccArrayRemoveObject(ccArray* array, Ref* object, bool releaseObject = true);

// Plain pointer-sized values, neither retained nor released.
struct ccCArray {
    ssize_t num;
    ssize_t max;
    void** arr;
};

ccCArray* ccCArrayNew(ssize_t capacity);
void ccCArrayFree(ccCArray*& array);
// Grows one insertion before the array would be full (to 2 * (num + 1)), so
// it is never completely full. Index may equal num (append).
void ccCArrayInsertValueAtIndex(ccCArray* array, void* value, ssize_t index);
void ccCArrayRemoveValueAtIndex(ccCArray* array, ssize_t index);

}  // namespace mosaic
