/*
 * A render command whose drawing is a stored callback; init leaves func in place, so a reused
 * command keeps running the last one assigned.
 */
#include "engine/renderer/CustomCommand.h"

namespace mosaic {

CustomCommand::CustomCommand() { _type = Type::CUSTOM_COMMAND; }

CustomCommand::~CustomCommand() = default;

void CustomCommand::init(float globalZOrder, const Mat4& modelViewTransform, uint32_t flags) {
    RenderCommand::init(globalZOrder, modelViewTransform, flags);
    footprint = DrawFootprint();
}

void CustomCommand::init(float globalZOrder) {
    _globalOrder = globalZOrder;
    footprint = DrawFootprint();
}

void CustomCommand::execute() {
    if (func) func();
}

}  // namespace mosaic
