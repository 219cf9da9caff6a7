#pragma once

#include "engine/ui/Layout.h"

namespace mosaic {
namespace ui {

// A layout whose type is fixed at creation.
class HBox : public Layout {
public:
    static HBox* create();
    static HBox* create(const Size& size);

    bool init() override;
    virtual bool initWithSize(const Size& size);

protected:
    HBox() = default;
};

}  // namespace ui
}  // namespace mosaic
