/*
 * An easing that hands its inner action only progress 0 or 1, so the change shows as a jump.
 */
#include "engine/editor-support/builder/CCBEaseInstant.h"

#include <new>

namespace mosaic {
namespace builder {

CCBEaseInstant* CCBEaseInstant::create(ActionInterval* action) {
    return initAutoreleased(new (std::nothrow) CCBEaseInstant(),
                            [&](CCBEaseInstant& ease) { return ease.initWithAction(action); });
}

// The inner action is shared, not copied.
CCBEaseInstant* CCBEaseInstant::clone() const { return create(_inner); }

CCBEaseInstant* CCBEaseInstant::reverse() const { return _inner ? create(_inner->reverse()) : nullptr; }

// Progress 0.0 already maps to 1, as does 0.3; only negative time gives the start.
void CCBEaseInstant::update(float time) {
    if (_inner) _inner->update(time < 0.0f ? 0.0f : 1.0f);
}

}  // namespace builder
}  // namespace mosaic
