#include "engine/renderer/RenderCommand.h"

#include "engine/scene/Camera.h"

namespace mosaic {

namespace {
// The visit flag that 3D objects set for their subtree.
constexpr uint32_t renderCommandFlagRenderAs3D = 1u << 3;
}  // namespace

RenderCommand::RenderCommand() = default;

RenderCommand::~RenderCommand() = default;

void RenderCommand::init(float globalZOrder, const Mat4& modelViewTransform, uint32_t flags) {
    _globalOrder = globalZOrder;
    if (flags & renderCommandFlagRenderAs3D) {
        _is3D = true;
        if (Camera* camera = Camera::getVisitingCamera()) _depth = camera->getDepthInView(modelViewTransform);
    } else {
        _is3D = false;
        _depth = 0.0f;
    }
}

}  // namespace mosaic
