#pragma once

#include "engine/actions/ActionEase.h"

namespace mosaic {
namespace builder {

// Easing type 0: the inner action jumps to its end at the first step and
// holds it for the rest of the segment.
class CCBEaseInstant : public ActionEase {
public:
    static CCBEaseInstant* create(ActionInterval* action);

    CCBEaseInstant* clone() const override;
    CCBEaseInstant* reverse() const override;
    void update(float time) override;

protected:
    CCBEaseInstant() = default;
};

}  // namespace builder
}  // namespace mosaic
