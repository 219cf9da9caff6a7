#pragma once

#include <memory>
#include <vector>

#include <cstdint>

namespace mosaic {

// Base of every engine object: an intrusive, non-atomic reference count.
// Creation functions return autoreleased objects; owners retain what they keep.
class Ref {
public:
    Ref();
    virtual ~Ref();

    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain() { ++_referenceCount; }
    void release();
    // Hands the caller's reference to the current autorelease pool. The
    // reference is the pool's even when this throws (the pool's list found
    // no memory: the object is released first), so a caller that holds it
    // in an owner (MadeRef) lets go of it before the call.
    Ref* autorelease();

    unsigned int getReferenceCount() const { return _referenceCount; }

    // Object ids come from one process-wide counter and are never reused.
    unsigned int _id = 0;
    // Non-zero when a script engine refers to this object by id.
    int _scriptId = 0;
    // The script host's object bound to this one.
    void* _scriptObject = nullptr;
    // Set while the script host keeps the bound script object rooted.
    bool _rooted = false;

protected:
    unsigned int _referenceCount = 1;
};

// Retains the new value before releasing the old one; no change when equal.
template <typename T>
inline void setRetained(T*& slot, T* value) {
    if (slot == value) return;
    if (value) value->retain();
    if (slot) slot->release();
    slot = value;
}

// The deleter of MadeRef.
struct RefRelease {
    void operator()(Ref* object) const { object->release(); }
};

// The reference to an object just made that a function holds until it
// hands it on: released however the function ends (memory that runs out
// half-way unwinds through it).
template <typename T>
using MadeRef = std::unique_ptr<T, RefRelease>;

// The body of a creation function: `object`, just made with
// new (std::nothrow), goes to the autorelease pool once `init(*object)`
// succeeds; otherwise it is released and the result is null. An init (or
// the pool) that runs out of memory releases it on the way out too.
template <typename T, typename Init>
inline T* initAutoreleased(T* object, Init&& init) {
    MadeRef<T> made(object);
    if (!made || !init(*made)) return nullptr;
    T* whole = made.release();
    whole->autorelease();
    return whole;
}

// Holds `object` for a scope, released however the scope ends (a frame that
// runs out of memory unwinds through the visits that hold their children).
class ScopedRetain {
public:
    explicit ScopedRetain(Ref* object) : _object(object) { _object->retain(); }
    ~ScopedRetain() { _object->release(); }
    ScopedRetain(const ScopedRetain&) = delete;
    ScopedRetain& operator=(const ScopedRetain&) = delete;

private:
    Ref* _object;
};

// A copy of a list of objects (a node's children for a visit's walk, which a
// draw may change), each held for a scope and released however it ends.
template <typename T>
class ScopedRetainAll {
public:
    template <typename Range>
    explicit ScopedRetainAll(const Range& range) : _objects(range.begin(), range.end()) {
        for (T* object : _objects) object->retain();
    }
    ~ScopedRetainAll() {
        for (T* object : _objects) object->release();
    }
    ScopedRetainAll(const ScopedRetainAll&) = delete;
    ScopedRetainAll& operator=(const ScopedRetainAll&) = delete;
    const std::vector<T*>& objects() const { return _objects; }

private:
    std::vector<T*> _objects;
};

template <typename T>
inline void safeRelease(T*& slot) {
    if (slot) {
        slot->release();
        slot = nullptr;
    }
}

}  // namespace mosaic
