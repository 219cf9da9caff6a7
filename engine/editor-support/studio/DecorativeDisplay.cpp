/*
 * Holds one counted reference to each of the three parts of a display alternative: the setters
 * exchange a reference through setRetained, and the destructor gives back those still held.
 */
#include "engine/editor-support/studio/DecorativeDisplay.h"

#include <new>

#include "engine/scene/Node.h"

namespace mosaic {
namespace studio {

DecorativeDisplay* DecorativeDisplay::create() {
    auto* display = new (std::nothrow) DecorativeDisplay();
    return initAutoreleased(display, [](DecorativeDisplay& d) { return d.init(); });
}

DecorativeDisplay::~DecorativeDisplay() {
    safeRelease(_displayData);
    safeRelease(_display);
    safeRelease(_colliderDetector);
}

// Passing null clears the slot, as DisplayFactory does when a particle system cannot be created.
void DecorativeDisplay::setDisplay(Node* display) { setRetained(_display, display); }
void DecorativeDisplay::setDisplayData(DisplayData* data) { setRetained(_displayData, data); }
void DecorativeDisplay::setColliderDetector(ColliderDetector* detector) { setRetained(_colliderDetector, detector); }

}  // namespace studio
}  // namespace mosaic
