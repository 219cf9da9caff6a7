#pragma once

namespace mosaic {

// Mixin for objects that can produce a copy of themselves. Engine objects
// return their clone autoreleased, under their own covariant return type.
class Clonable {
public:
    virtual Clonable* clone() const = 0;
    virtual ~Clonable() = default;
};

}  // namespace mosaic
