#pragma once

#include <vector>

#include "engine/foundation/Ref.h"
#include "engine/foundation/Vec2.h"

struct cpShape;

namespace mosaic {

class PhysicsBody;

// The collision geometry of a body: one or more Chipmunk shapes (owned, freed
// with this object) and the bit sets that decide which pairs collide and
// which pairs are reported. Every Chipmunk shape carries this object as its
// user data, which is how contacts find their way back.
class PhysicsShape : public Ref {
public:
    // An empty shape; give it geometry with addCpShape.
    static PhysicsShape* create();

    ~PhysicsShape() override;

    // Adopts a Chipmunk shape made by the caller (circle, segment or
    // polygon). False, and the caller keeps it, for null, for a shape that is
    // already in a space, or for one that carries user data (the slot is ours).
    bool addCpShape(cpShape* shape);
    const std::vector<cpShape*>& getCpShapes() const { return _cpShapes; }

    PhysicsBody* getBody() const { return _body; }

    int getCategoryBitmask() const { return _categoryBitmask; }
    void setCategoryBitmask(int bitmask) { _categoryBitmask = bitmask; }
    int getCollisionBitmask() const { return _collisionBitmask; }
    void setCollisionBitmask(int bitmask) { _collisionBitmask = bitmask; }
    int getContactTestBitmask() const { return _contactTestBitmask; }
    void setContactTestBitmask(int bitmask) { _contactTestBitmask = bitmask; }
    // Shapes of one non-zero group always collide (positive group) or never
    // do (negative group), whatever their bit sets.
    int getGroup() const { return _group; }
    void setGroup(int group) { _group = group; }

    // Scales every Chipmunk shape's geometry from the geometry it had when it
    // was adopted (scale 1).
    void setScale(float scaleX, float scaleY);

protected:
    PhysicsShape() = default;

    friend class PhysicsBody;
    // Binds the Chipmunk shapes to the body's Chipmunk body (null: unbound).
    void setBody(PhysicsBody* body);

    // The unscaled geometry of one adopted Chipmunk shape.
    struct Geometry {
        int kind = 0;  // the Chipmunk shape type
        float radius = 0.0f;
        Vec2 a;  // circle offset, segment start
        Vec2 b;  // segment end
        std::vector<Vec2> verts;  // polygon
    };

    PhysicsBody* _body = nullptr;  // not retained: the body holds the shape
    std::vector<cpShape*> _cpShapes;
    std::vector<Geometry> _geometry;  // one per Chipmunk shape
    int _categoryBitmask = -1;  // every category
    int _collisionBitmask = -1;  // collides with every category
    int _contactTestBitmask = 0;  // reports nothing
    int _group = 0;
};

}  // namespace mosaic
