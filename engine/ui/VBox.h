#pragma once

#include "engine/ui/Layout.h"

namespace mosaic {
namespace ui {

// A layout whose type is fixed at creation.
class VBox : public Layout {
public:
    static VBox* create();
    static VBox* create(const Size& size);

    bool init() override;
    virtual bool initWithSize(const Size& size);

protected:
    VBox() = default;
};

}  // namespace ui
}  // namespace mosaic
