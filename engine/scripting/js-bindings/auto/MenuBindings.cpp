#include "engine/scripting/js-bindings/auto/MenuBindings.h"

#include "engine/foundation/Vector.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"

namespace mosaic {

void js_mosaic_Menu_register(BindingContext& ctx) {
    ctx.cls<Menu>("cc", "Menu")
        .parent<Layer>()
        .constructor()
        .extendable()
        .method("initWithArray", &Menu::initWithArray)
        .method("setEnabled", &Menu::setEnabled)
        .method("alignItemsVertically", &Menu::alignItemsVertically)
        .method("isEnabled", &Menu::isEnabled)
        .method("alignItemsHorizontallyWithPadding", &Menu::alignItemsHorizontallyWithPadding)
        .method("alignItemsVerticallyWithPadding", &Menu::alignItemsVerticallyWithPadding)
        .method("alignItemsHorizontally", &Menu::alignItemsHorizontally);
}

}  // namespace mosaic
