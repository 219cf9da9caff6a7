#pragma once

#include "engine/foundation/Color.h"
#include "engine/scene/DrawNode.h"

struct cpSpace;

namespace mosaic {
namespace extension {

// Redraws every shape and the common joints of a Chipmunk space each time
// it is drawn. The space is not owned.
class PhysicsDebugNode : public DrawNode {
public:
    static PhysicsDebugNode* create(cpSpace* space);

    cpSpace* getSpace() const { return _spacePtr; }
    void setSpace(cpSpace* space);
    // The space is being freed: every node drawing it draws nothing more.
    static void forgetSpace(cpSpace* space);

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

    static const Color4F constraintColor;

protected:
    PhysicsDebugNode() : DrawNode(2) {}
    ~PhysicsDebugNode() override;

private:
    cpSpace* _spacePtr = nullptr;
};

}  // namespace extension
}  // namespace mosaic
