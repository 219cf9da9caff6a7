/*
 * Defines the shared empty string that the header only declares.
 */
#include "engine/foundation/Types.h"

namespace mosaic {

const std::string STD_STRING_EMPTY;

}  // namespace mosaic
