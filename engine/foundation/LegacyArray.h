#pragma once

#include <sys/types.h>

#include "engine/foundation/Clonable.h"
#include "engine/foundation/Ref.h"

namespace mosaic {

class DataVisitor;
struct ccArray;

// The reference-counted array of the older container family; it retains the
// objects it holds. Built through the constructor it holds nothing until init
// (or the first addObject).
class __Array : public Ref, public Clonable {
public:
    __Array() = default;
    ~__Array() override;

    // Autoreleased, with room for 7 objects; null when memory runs out.
    static __Array* create();
    bool init();

    // A null object is not stored.
    void addObject(Ref* object);
    bool containsObject(Ref* object) const;
    void removeObject(Ref* object, bool releaseObject = true);
    void removeAllObjects();

    ssize_t count() const;
    ssize_t capacity() const;
    // Null for an index out of range.
    Ref* getObjectAtIndex(ssize_t index) const;
    ccArray* getCArray() const { return _data; }

    virtual void acceptVisitor(DataVisitor& visitor) const;
    // Clones of the clonable elements, in order; other elements are left out.
    __Array* clone() const override;

private:
    ccArray* _data = nullptr;
};

}  // namespace mosaic
