#pragma once

#include <cstdint>
#include <string>

#include "engine/foundation/ccCArray.h"
#include "engine/foundation/Mat4.h"
#include "engine/foundation/Ref.h"
#include "engine/foundation/Vec2.h"
#include "engine/scene/Node.h"

namespace mosaic {

class Renderer;

// One parallax child's ratio and offset (the child is not retained).
class PointObject : public Ref {
public:
    static PointObject* create(const Vec2& ratio, const Vec2& offset);

    bool initWithPoint(const Vec2& ratio, const Vec2& offset);

    const Vec2& getRatio() const { return _ratio; }
    void setRatio(const Vec2& ratio) { _ratio = ratio; }
    const Vec2& getOffset() const { return _offset; }
    void setOffset(const Vec2& offset) { _offset = offset; }
    Node* getChild() const { return _child; }
    void setChild(Node* child) { _child = child; }

    ~PointObject() override = default;

protected:
    PointObject() = default;

    Vec2 _ratio;
    Vec2 _offset;
    Node* _child = nullptr;
};

// Moves its children at different speeds as the node (or an ancestor)
// moves: a child follows `ratio` of the node's accumulated movement and sits
// at its offset. Children are added only with a ratio and an offset.
class ParallaxNode : public Node {
public:
    static ParallaxNode* create();

    ~ParallaxNode() override;

    void addChild(Node* child, int z, const Vec2& ratio, const Vec2& offset);

    // Children without a ratio and an offset are refused (nothing happens).
    using Node::addChild;
    void addChild(Node* child, int zOrder, int tag) override;
    void addChild(Node* child, int zOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;

    // The point objects, in insertion order (retained by the array).
    ccArray* getParallaxArray() { return _parallaxArray; }
    const ccArray* getParallaxArray() const { return _parallaxArray; }
    // Adopts the array (the node frees it); the previous one is freed.
    void setParallaxArray(ccArray* parallaxArray);

protected:
    ParallaxNode();

    // The node's position plus the positions of all its ancestors.
    Vec2 absolutePosition() const;

    // The positions of the ancestors, added up, while the placement epoch
    // and the parent stay what they were then.
    Vec2 positionsAbove() const;

    Vec2 _lastPosition;
    ccArray* _parallaxArray = nullptr;
    mutable Vec2 _aboveSum;
    mutable uint64_t _aboveEpoch = 0;
    mutable const Node* _aboveParent = nullptr;
};

}  // namespace mosaic
