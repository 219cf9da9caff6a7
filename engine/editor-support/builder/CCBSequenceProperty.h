#pragma once

#include <string>

#include "engine/editor-support/builder/CCBKeyframe.h"
#include "engine/foundation/Ref.h"
#include "engine/foundation/Vector.h"

namespace mosaic {
namespace builder {

// The keyframes of one animated property of one node in one sequence, or a
// sequence's callback or sound channel (empty name, type 0).
class CCBSequenceProperty : public Ref {
public:
    CCBSequenceProperty() { init(); }
    ~CCBSequenceProperty() override = default;

    virtual bool init() { return true; }

    const char* getName() const { return _name.c_str(); }
    void setName(const char* name) { _name = name ? name : ""; }

    int getType() const { return _type; }
    void setType(int type) { _type = type; }

    // In time order; the reader appends to it.
    Vector<CCBKeyframe*>& getKeyframes() { return _keyframes; }
    const Vector<CCBKeyframe*>& getKeyframes() const { return _keyframes; }

private:
    std::string _name;
    int _type = 0;
    Vector<CCBKeyframe*> _keyframes;
};

}  // namespace builder
}  // namespace mosaic
