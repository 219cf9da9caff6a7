#pragma once

#include <cstddef>

namespace mosaic {

class BindingContext;

// cc.Properties: the reader of property files (no `new`; trees come from
// cc.Properties.createNonRefCounted and stay for the rest of the run).
void js_mosaic_Properties_register(BindingContext& ctx);

// How many times the host's list of the trees it keeps took more room, in
// the process's life: it doubles, so n trees cost it a few dozen at most.
size_t js_mosaic_Properties_treeListGrowths();

}  // namespace mosaic
