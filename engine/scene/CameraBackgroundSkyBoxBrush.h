#pragma once

#include "engine/platform/GLCalls.h"

#include <string>

#include "engine/scene/CameraBackgroundBrush.h"

namespace mosaic {

class Camera;
class TextureCube;

// Draws a cube texture behind everything a camera sees: the far plane is
// covered with the sky along the camera's rotation (its position does not
// matter) and the depth buffer is reset to the far value. Leaves depth test
// and writes on, depth function GL_ALWAYS, back faces culled and blending off
// (mirrored in the default render-state block); the commands drawn next set
// their own state.
class CameraBackgroundSkyBoxBrush : public CameraBackgroundBrush {
public:
    // Null when the cube texture cannot be made from the six images.
    static CameraBackgroundSkyBoxBrush* create(const std::string& positiveX, const std::string& negativeX,
                                               const std::string& positiveY, const std::string& negativeY,
                                               const std::string& positiveZ, const std::string& negativeZ);
    // A brush without texture: it draws whatever the sampler holds.
    static CameraBackgroundSkyBoxBrush* create();

    ~CameraBackgroundSkyBoxBrush() override;

    BrushType getBrushType() const override { return BrushType::SKYBOX; }
    void drawBackground(Camera* camera) override;
    bool isValid() override { return _actived; }
    bool init() override;
    // Recorded only; no drawing decision reads it.
    virtual void setTextureValid(bool valid) { _textureValid = valid; }
    bool isTextureValid() const { return _textureValid; }

    // Retained; null clears the texture.
    void setTexture(TextureCube* texture);
    TextureCube* getTexture() const { return _texture; }

    // An inactive brush draws nothing and is not valid.
    bool isActived() const { return _actived; }
    void setActived(bool actived) { _actived = actived; }

protected:
    CameraBackgroundSkyBoxBrush();

    // The program state and the cube's buffers; both wait for the built-in
    // programs to exist (a brush may be made before the GL view).
    bool prepareGLObjects();
    void loadProgramState();
    void initBuffer();
    void deleteBuffers();

    GLuint _vao = 0;
    GLuint _vertexBuffer = 0;
    GLuint _indexBuffer = 0;
    TextureCube* _texture = nullptr;  // retained
    bool _actived = true;
    bool _textureValid = true;
};

}  // namespace mosaic
