/*
 * Defines the static _generation value of PUComponentSet, which starts at zero.
 */
#include "engine/particle3d/system/PUComponentSet.h"

namespace mosaic {

uint64_t PUComponentSet::_generation = 0;

}  // namespace mosaic
