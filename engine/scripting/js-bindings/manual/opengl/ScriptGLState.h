#pragma once

// Around a script's own drawing: the GL state the engine relies on is saved
// and put back, and the vertex attribute arrays the engine left enabled are
// turned off first, so a script draw never reads an engine client array and
// the engine's next draw finds what its state cache believes.

#include "engine/platform/GLCalls.h"

namespace mosaic {

class ScriptGLState {
public:
    ScriptGLState();
    ~ScriptGLState();
    ScriptGLState(const ScriptGLState&) = delete;
    ScriptGLState& operator=(const ScriptGLState&) = delete;

private:
    GLint _program = 0;
    GLint _activeTexture = GL_TEXTURE0;
    GLint _texture2D = 0;
    GLint _arrayBuffer = 0;
    GLint _elementBuffer = 0;
    GLint _framebuffer = 0;
    GLint _viewport[4] = {0, 0, 0, 0};
    GLboolean _blend = GL_FALSE;
    GLint _blendSrcRGB = GL_ONE, _blendDstRGB = GL_ZERO, _blendSrcAlpha = GL_ONE, _blendDstAlpha = GL_ZERO;
    GLint _blendEquationRGB = GL_FUNC_ADD, _blendEquationAlpha = GL_FUNC_ADD;
    GLboolean _depthTest = GL_FALSE, _cullFace = GL_FALSE, _scissorTest = GL_FALSE, _stencilTest = GL_FALSE;
    GLboolean _depthMask = GL_TRUE;
    GLboolean _colorMask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
    GLint _depthFunc = GL_LESS;
    unsigned _engineAttribs = 0;
    // Where each cached attribute array pointed before the script ran.
    struct Attrib {
        GLint buffer = 0, size = 4, type = GL_FLOAT, normalized = 0, stride = 0;
        void* pointer = nullptr;
    };
    Attrib _attribs[16];
};

}  // namespace mosaic
