#pragma once

namespace mosaic {

class BindingContext;

// cc.ActionManager: the director's manager handed to scripts, or one of the
// script's own made with new (stepped only by its update).
void js_mosaic_ActionManager_register(BindingContext& ctx);

}  // namespace mosaic
