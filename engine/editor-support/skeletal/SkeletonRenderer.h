#pragma once

// A scene node that loads a skeleton file and its atlas, owns the posed
// skeleton, advances its clock and draws its slots' attachments in draw
// order through a polygon batch.

#include <string>
#include <vector>

#include "engine/editor-support/skeletal/skeletal-mosaic.h"
#include "engine/foundation/ContentBudget.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/scene/Node.h"
#include "engine/scene/Protocols.h"

namespace mosaic {

class Texture2D;

namespace skeletal {

class PolygonBatch;

class SkeletonRenderer : public Node, public BlendProtocol {
public:
    // Null when either file cannot be read or is malformed.
    static SkeletonRenderer* createWithFile(const std::string& skeletonDataFile, const std::string& atlasFile,
                                            float scale = 1);

    SkeletonRenderer();
    SkeletonRenderer(const std::string& skeletonDataFile, const std::string& atlasFile, float scale = 1);
    ~SkeletonRenderer() override;

    void onEnter() override;
    void onExit() override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    Rect getBoundingBox() const override;
    void update(float deltaTime) override;
    void setOpacityModifyRGB(bool value) override;
    bool isOpacityModifyRGB() const override;

    virtual void drawSkeleton(const Mat4& transform, uint32_t flags);
    void setBlendFunc(const BlendFunc& blendFunc) override;
    const BlendFunc& getBlendFunc() const override;

    spSkeleton* getSkeleton() const { return _skeleton; }
    // Whether the account of all loaded content refused its skeleton.
    bool refusedForContent() const { return _refusedForContent; }
    void setTimeScale(float scale) { _timeScale = scale; }
    float getTimeScale() const { return _timeScale; }
    void setDebugSlotsEnabled(bool enabled) { _debugSlots = enabled; }
    bool getDebugSlotsEnabled() const { return _debugSlots; }
    void setDebugBonesEnabled(bool enabled) { _debugBones = enabled; }
    bool getDebugBonesEnabled() const { return _debugBones; }

    void updateWorldTransform();
    void setToSetupPose();
    void setBonesToSetupPose();
    void setSlotsToSetupPose();
    spBone* findBone(const std::string& boneName) const;
    spSlot* findSlot(const std::string& slotName) const;
    // An empty name (or a null one) clears the skin; false when the data has
    // no skin of that name.
    bool setSkin(const std::string& skinName);
    bool setSkin(const char* skinName);
    spAttachment* getAttachment(const std::string& slotName, const std::string& attachmentName) const;
    bool setAttachment(const std::string& slotName, const std::string& attachmentName);
    bool setAttachment(const std::string& slotName, const char* attachmentName);

    // Sets up drawing (batch, blending, program); safe to repeat. Public for
    // the script bindings, which expose it.
    void initialize();

    // Loads both files; false (and nothing built) when either fails.
    bool initWithFile(const std::string& skeletonDataFile, const std::string& atlasFile, float scale = 1);

    // One slot's textured attachment in world space, as the batch takes it.
    struct SlotGeometry {
        float* vertices = nullptr;  // count floats, in the node's scratch buffer
        const float* uvs = nullptr;
        int count = 0;
        const int* triangles = nullptr;
        int trianglesCount = 0;
        float r = 1, g = 1, b = 1, a = 1;
        Texture2D* texture = nullptr;
    };

protected:
    // False when the slot shows nothing drawable (no attachment, a bounding box).
    bool slotGeometry(spSlot* slot, SlotGeometry* out);
    virtual Texture2D* getTexture(spRegionAttachment* attachment) const;
    virtual Texture2D* getTexture(spMeshAttachment* attachment) const;
    virtual Texture2D* getTexture(spSkinnedMeshAttachment* attachment) const;
    // Room for count floats of world vertices.
    float* worldVertices(int count);
    void drawDebug(const Mat4& transform);
    // Frees the skeleton, its data, the atlas and the batch: the
    // destructor's work, and a throwing constructor's, which runs none.
    void releaseModel();

    bool _ownsSkeletonData = false;
    spAtlas* _atlas = nullptr;
    CustomCommand _drawCommand;
    BlendFunc _blendFunc{1, 0x0303};  // GL_ONE, GL_ONE_MINUS_SRC_ALPHA
    PolygonBatch* _batch = nullptr;
    std::vector<float> _worldVertices;
    bool _premultipliedAlpha = true;
    spSkeleton* _skeleton = nullptr;
    float _timeScale = 1;
    bool _debugSlots = false;
    bool _debugBones = false;
    // The skeleton's records, charged to all loaded content while it lives;
    // set when the account had no room for them (and said so).
    ContentCharge _contentCharge;
    bool _refusedForContent = false;
    // The file the skeleton was read from, for the lines.
    std::string _dataFile;
};

}  // namespace skeletal
}  // namespace mosaic
