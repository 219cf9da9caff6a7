#pragma once

#include "engine/foundation/Geometry.h"
#include "engine/foundation/Vec2.h"
#include "engine/foundation/Vec3.h"
#include "engine/scene/Sprite.h"

struct cpBody;

namespace mosaic {

class EventCustom;
class EventListenerCustom;
class SpriteFrame;

namespace extension {

// A sprite whose position and rotation are those of a Chipmunk body; after
// every scheduler update it rebuilds its transform from the body. Without a
// body it is a plain sprite.
class PhysicsSprite : public Sprite {
public:
    static PhysicsSprite* create();
    static PhysicsSprite* create(const char* fileName);
    static PhysicsSprite* create(const char* fileName, const Rect& rect);
    static PhysicsSprite* createWithSpriteFrame(SpriteFrame* spriteFrame);
    static PhysicsSprite* createWithSpriteFrameName(const char* spriteFrameName);

    cpBody* getCPBody() const { return _cpBody; }
    // Not retained: the scripts keep the body alive.
    void setCPBody(cpBody* body);
    // The body is being freed: every sprite on it keeps the body's last
    // place and angle as its own and goes on as a plain sprite.
    static void forgetBody(cpBody* body);
    bool isIgnoreBodyRotation() const { return _ignoreBodyRotation; }
    void setIgnoreBodyRotation(bool ignore) { _ignoreBodyRotation = ignore; }

    bool isDirty() const override { return true; }
    const Vec2& getPosition() const override;
    void getPosition(float* x, float* y) const override;
    float getPositionX() const override;
    float getPositionY() const override;
    Vec3 getPosition3D() const override;
    void setPosition(const Vec2& position) override;
    void setPosition(float x, float y) override;
    void setPositionX(float x) override;
    void setPositionY(float y) override;
    void setPosition3D(const Vec3& position) override;
    float getRotation() const override;
    void setRotation(float rotation) override;
    void onEnter() override;
    void onExit() override;

    // Writes the node's transform from the body (nothing without a body).
    virtual void syncPhysicsTransform() const;
    void afterUpdate(EventCustom* event);

protected:
    PhysicsSprite() = default;
    ~PhysicsSprite() override;

private:
    template <typename Init>
    static PhysicsSprite* createWith(Init init);

    bool _ignoreBodyRotation = false;
    cpBody* _cpBody = nullptr;
    EventListenerCustom* _afterUpdateListener = nullptr;
};

}  // namespace extension
}  // namespace mosaic
