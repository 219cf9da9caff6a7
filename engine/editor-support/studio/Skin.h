/*
 * Declares a sprite that keeps its offset, its bone and its armature together, so that its
 * transform can be recomputed whenever the bone moves. Setting a bone does not move the skin by
 * itself; the position follows at the next setSkinData or updateArmatureTransform.
 */
#pragma once

#include <string>

#include "engine/editor-support/studio/Datas.h"
#include "engine/renderer/QuadCommand.h"
#include "engine/scene/Sprite.h"

namespace mosaic {
namespace studio {

class Armature;
class Bone;

// The sprite of a sprite display: it carries its offset inside the bone and
// is drawn directly in the armature's space.
class Skin : public Sprite {
public:
    static Skin* create();
    static Skin* createWithSpriteFrameName(const std::string& spriteFrameName);
    static Skin* create(const std::string& fileName);

    Skin();
    ~Skin() override = default;

    bool initWithSpriteFrameName(const std::string& spriteFrameName) override;
    bool initWithFile(const std::string& fileName) override;

    // Does nothing until a bone is set.
    void updateArmatureTransform();
    void updateTransform() override;
    Mat4 getNodeToWorldTransform() const override;
    Mat4 getNodeToWorldTransformAR() const;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

    virtual void setSkinData(const BaseData& data);
    virtual const BaseData& getSkinData() const { return _skinData; }
    virtual void setBone(Bone* bone);
    virtual Bone* getBone() const { return _bone; }
    Armature* getArmature() const { return _armature; }
    virtual const std::string& getDisplayName() const { return _displayName; }
    const Mat4& getSkinTransform() const { return _skinTransform; }

protected:
    // Charged with its bone (ContentCosts::kArmatureBoneBytes).
    size_t contentBytes() const override { return 0; }

    BaseData _skinData;
    // A plain pointer that this class neither retains nor releases; the same goes for the armature
    // below.
    Bone* _bone = nullptr;
    Armature* _armature = nullptr;
    // Kept apart from the node's own transform, which is overwritten with the combined one.
    Mat4 _skinTransform;
    std::string _displayName;
    // A member rather than a local, because the renderer uses the queued command after draw has
    // returned.
    QuadCommand _quadCommand;
};

}  // namespace studio
}  // namespace mosaic
