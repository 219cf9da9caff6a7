#pragma once

#include "engine/platform/GLCalls.h"

#include <cstdint>
#include <string>

#include "engine/foundation/Mat4.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/scene/Node.h"

namespace mosaic {

class Renderer;
class TextureCube;

// The distant background of a 3D scene as a node: a cube-map texture drawn
// on the far plane along the visiting camera's rotation (moving the camera
// does not move the sky), tinted by the node's displayed colour. It is drawn
// as an opaque 3D command, so nearer 3D content covers it.
class Skybox : public Node {
public:
    // Without a texture: it samples whatever the sampler holds until
    // setTexture.
    static Skybox* create();
    // Null when the cube texture cannot be made from the six images.
    static Skybox* create(const std::string& positiveX, const std::string& negativeX,
                          const std::string& positiveY, const std::string& negativeY,
                          const std::string& positiveZ, const std::string& negativeZ);

    ~Skybox() override;

    bool init() override;
    bool init(const std::string& positiveX, const std::string& negativeX, const std::string& positiveY,
              const std::string& negativeY, const std::string& positiveZ, const std::string& negativeZ);

    // Retained; null clears the texture.
    void setTexture(TextureCube* texture);
    TextureCube* getTexture() const { return _texture; }

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

    // Makes the cube's buffers again after the GL context was lost (the old
    // names died with it). The texture reloads itself.
    void reload();

protected:
    Skybox();

    void initBuffers();
    void renderSkybox(const Mat4& transform, uint32_t flags);

    GLuint _vao = 0;
    GLuint _vertexBuffer = 0;
    GLuint _indexBuffer = 0;
    CustomCommand _customCommand;
    TextureCube* _texture = nullptr;  // retained
};

}  // namespace mosaic
