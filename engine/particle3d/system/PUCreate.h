#pragma once

#include <new>

#include "engine/foundation/Ref.h"

namespace mosaic {

// The body of the components' create(): a default-constructed object,
// autoreleased, or null when allocation fails.
template <typename T>
T* createAutoreleased() {
    return initAutoreleased(new (std::nothrow) T(), [](T&) { return true; });
}

}  // namespace mosaic
