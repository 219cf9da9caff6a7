#pragma once

#include "engine/ui/Layout.h"

namespace mosaic {
namespace ui {

// A layout whose type is fixed at creation.
class RelativeBox : public Layout {
public:
    static RelativeBox* create();
    static RelativeBox* create(const Size& size);

    bool init() override;
    virtual bool initWithSize(const Size& size);

protected:
    RelativeBox() = default;
};

}  // namespace ui
}  // namespace mosaic
