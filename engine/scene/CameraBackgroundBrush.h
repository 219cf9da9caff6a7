#pragma once

#include <string>

#include "engine/foundation/Color.h"
#include "engine/foundation/Ref.h"
#include "engine/foundation/Types.h"

namespace mosaic {

class Camera;
class GLProgramState;
class CameraBackgroundDepthBrush;
class CameraBackgroundColorBrush;
class CameraBackgroundSkyBoxBrush;

// What a camera does to its target before the tree is drawn for it: nothing
// (this base brush), reset depth, reset depth and colour, or draw a sky box
// (CameraBackgroundSkyBoxBrush.h). Brushes draw directly with GL, outside the
// renderer's queue.
class CameraBackgroundBrush : public Ref {
public:
    enum class BrushType { NONE = 0, DEPTH = 1, COLOR = 2, SKYBOX = 3 };

    static CameraBackgroundBrush* createNoneBrush();
    static CameraBackgroundDepthBrush* createDepthBrush(float depth = 0.0f);
    static CameraBackgroundColorBrush* createColorBrush(const Color4F& color, float depth);
    // Null when the cube texture cannot be made from the six images.
    static CameraBackgroundSkyBoxBrush* createSkyboxBrush(const std::string& positiveX, const std::string& negativeX,
                                                          const std::string& positiveY, const std::string& negativeY,
                                                          const std::string& positiveZ,
                                                          const std::string& negativeZ);

    ~CameraBackgroundBrush() override;

    virtual BrushType getBrushType() const { return BrushType::NONE; }
    virtual void drawBackground(Camera* camera) {}
    virtual bool isValid() { return true; }
    virtual bool init() { return true; }

    GLProgramState* getGLProgramState() const { return _glProgramState; }

protected:
    CameraBackgroundBrush();

    GLProgramState* _glProgramState = nullptr;  // retained
};

// Sets every pixel of the viewport to a depth (in clip units), leaving colours.
class CameraBackgroundDepthBrush : public CameraBackgroundBrush {
public:
    static CameraBackgroundDepthBrush* create(float depth);

    BrushType getBrushType() const override { return BrushType::DEPTH; }
    void drawBackground(Camera* camera) override;
    bool init() override;

    void setDepth(float depth) { _depth = depth; }
    float getDepth() const { return _depth; }
    const V3F_C4B_T2F_Quad& getQuad() const { return _quad; }

    // Whether drawing for the camera is a depth clear of its whole target to
    // the far plane and nothing more.
    bool isFarPlaneClear(Camera* camera) const;
    // What that clear leaves in GL but the clear itself: for a target whose
    // depth is known to hold the far plane already.
    void applyFarPlaneClearState();

protected:
    CameraBackgroundDepthBrush();
    void loadProgramState();

    float _depth = 0.0f;
    unsigned char _clearColor = 0;  // GLboolean: also write the quad's colour
    V3F_C4B_T2F_Quad _quad;
};

// Sets depth and fills the viewport with one colour.
class CameraBackgroundColorBrush : public CameraBackgroundDepthBrush {
public:
    static CameraBackgroundColorBrush* create(const Color4F& color, float depth);

    BrushType getBrushType() const override { return BrushType::COLOR; }
    bool init() override;

    // The four vertex colours: each component * 255, truncated.
    void setColor(const Color4F& color);

protected:
    CameraBackgroundColorBrush();
};

}  // namespace mosaic
