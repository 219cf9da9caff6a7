#pragma once

#include "engine/platform/GLCalls.h"

#include "engine/foundation/Ref.h"

namespace mosaic {

class Texture2D;

// A frame buffer that redirects drawing into a grid's texture, then puts the
// previous frame buffer and clear colour back.
class Grabber : public Ref {
public:
    Grabber();
    ~Grabber() override;

    // Attaches the texture as colour attachment 0. False when GL reports the
    // frame buffer incomplete (nothing drawn into it would ever show).
    bool attachTexture(Texture2D* texture);
    void beforeRender(Texture2D* texture) { beginCapture(texture); }
    void afterRender(Texture2D* texture) { endCapture(texture); }
    // Binds the frame buffer and clears it to transparent black.
    void beginCapture(Texture2D* texture);
    // Rebinds the frame buffer and clear colour found by beginCapture.
    void endCapture(Texture2D* texture);

    GLuint getFrameBuffer() const { return _FBO; }

private:
    GLuint _FBO = 0;
    GLint _oldFBO = 0;
    GLfloat _oldClearColor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace mosaic
