/*
 * Fills what lies behind a camera's scene with a chosen depth and, for the colour brush, a colour.
 * A camera calls drawBackground on its brush, which either issues a plain depth clear or draws a
 * full-size quad with the camera-clear program. The colour brush reuses the depth brush's drawing
 * and differs in its quad colours and in the _clearColor flag that turns colour writes on. The
 * program may be looked up at creation or as late as the first draw that needs it, and drawing
 * puts the depth state back as it found it.
 */
#include "engine/scene/CameraBackgroundBrush.h"

#include "engine/platform/GLCalls.h"

#include <cstddef>
#include <new>

#include "engine/foundation/Mat4.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/scene/Camera.h"

namespace mosaic {

CameraBackgroundBrush::CameraBackgroundBrush() {}

// The program state was taken with setRetained in loadProgramState; this is the matching release.
CameraBackgroundBrush::~CameraBackgroundBrush() { safeRelease(_glProgramState); }

CameraBackgroundBrush* CameraBackgroundBrush::createNoneBrush() {
    return initAutoreleased(new (std::nothrow) CameraBackgroundBrush(),
                            [](CameraBackgroundBrush& made) {
                                made.init();
                                return true;
                            });
}

CameraBackgroundDepthBrush* CameraBackgroundBrush::createDepthBrush(float depth) {
    return CameraBackgroundDepthBrush::create(depth);
}

CameraBackgroundColorBrush* CameraBackgroundBrush::createColorBrush(const Color4F& color, float depth) {
    return CameraBackgroundColorBrush::create(color, depth);
}

// ---------------------------------------------------------------- depth brush

CameraBackgroundDepthBrush::CameraBackgroundDepthBrush() {}

CameraBackgroundDepthBrush* CameraBackgroundDepthBrush::create(float depth) {
    return initAutoreleased(new (std::nothrow) CameraBackgroundDepthBrush(),
                            [&](CameraBackgroundDepthBrush& made) {
                                made._depth = depth;
                                made.init();
                                return true;
                            });
}

bool CameraBackgroundDepthBrush::init() {
    // Cameras are made before any GL context may exist (a scene built ahead
    // of its view): the built-in programs are only looked up once they have
    // been compiled, else at the first draw.
    if (GLProgramCache::peekInstance()) loadProgramState();

    // The corners span -1 to 1, the full extent of NDC. Their z stays 0 because the depth is
    // passed to the program separately, as a uniform.
    _quad.bl.vertices = Vec3(-1.0f, -1.0f, 0.0f);
    _quad.br.vertices = Vec3(1.0f, -1.0f, 0.0f);
    _quad.tl.vertices = Vec3(-1.0f, 1.0f, 0.0f);
    _quad.tr.vertices = Vec3(1.0f, 1.0f, 0.0f);
    _quad.bl.colors = _quad.br.colors = _quad.tl.colors = _quad.tr.colors = Color4B(0, 0, 0, 1);
    _quad.bl.texCoords = Tex2F(0.0f, 0.0f);
    _quad.br.texCoords = Tex2F(1.0f, 0.0f);
    _quad.tl.texCoords = Tex2F(0.0f, 1.0f);
    _quad.tr.texCoords = Tex2F(1.0f, 1.0f);
    return true;
}

void CameraBackgroundDepthBrush::loadProgramState() {
    GLProgramCache* cache = GLProgramCache::getInstance();
    GLProgram* program = cache ? cache->getGLProgram(GLProgram::SHADER_CAMERA_CLEAR) : nullptr;
    // When the program is not available the member stays as it was, so drawBackground can try
    // again on a later frame.
    if (program) setRetained(_glProgramState, GLProgramState::getOrCreateWithGLProgram(program));
}

// Decides whether a plain clear gives the same result as the quad. The comparison with 1 is exact,
// so a depth of 0.999 takes the quad, as does a brush that writes colour. Without a frame buffer
// of its own the camera qualifies whatever its viewport holds.
bool CameraBackgroundDepthBrush::isFarPlaneClear(Camera* camera) const {
    if (_depth != 1.0f || _clearColor) return false;
    // A clear ignores the viewport, so only a camera drawing to the whole of
    // its frame buffer takes it.
    if (camera && camera->getFrameBufferObject()) {
        const experimental::Viewport& v = camera->getViewport();
        return v._left == 0.0f && v._bottom == 0.0f && v._width == 1.0f && v._height == 1.0f;
    }
    return true;
}

void CameraBackgroundDepthBrush::applyFarPlaneClearState() {
    glClearDepthf(1.0f);
    // What the quad's pass leaves behind.
    glStencilMask(0xFFFFF);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

void CameraBackgroundDepthBrush::drawBackground(Camera* camera) {
    // The far plane and no colour: the same depth values as the quad, at the
    // price of a clear instead of a pass over every pixel.
    if (isFarPlaneClear(camera)) {
        GLboolean oldDepthMask = GL_TRUE;
        glGetBooleanv(GL_DEPTH_WRITEMASK, &oldDepthMask);
        // glClear obeys the depth write mask, so with writes off the clear would do nothing. The
        // caller's mask is put back after it.
        glDepthMask(GL_TRUE);
        glClearDepthf(1.0f);
        glClear(GL_DEPTH_BUFFER_BIT);
        if (oldDepthMask == GL_FALSE) glDepthMask(GL_FALSE);
        applyFarPlaneClearState();
        return;
    }
    if (!_glProgramState) loadProgramState();
    // Returns before any GL state has been changed, so there is nothing to restore.
    if (!_glProgramState) return;
    const GLboolean writeColor = _clearColor ? GL_TRUE : GL_FALSE;
    // A depth-only brush must leave the picture untouched, so its quad runs with all four colour
    // channels masked. The stencil mask of 0 protects the stencil buffer in the same way.
    glColorMask(writeColor, writeColor, writeColor, writeColor);
    glStencilMask(0);

    const GLboolean oldDepthTest = glIsEnabled(GL_DEPTH_TEST);
    GLint oldDepthFunc = GL_LESS;
    glGetIntegerv(GL_DEPTH_FUNC, &oldDepthFunc);
    GLboolean oldDepthMask = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &oldDepthMask);

    glDepthMask(GL_TRUE);
    // GL writes no depth while the depth test is disabled, so the test has to be on even though
    // each pixel should pass. GL_ALWAYS makes it pass whatever depth is already stored.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_ALWAYS);

    _glProgramState->setUniformFloat("depth", _depth);
    _glProgramState->apply(Mat4::IDENTITY);

    // With no array buffer bound, the attribute pointers below are read as addresses in client
    // memory, here the brush's own _quad. A buffer left bound would make GL take them as offsets
    // into it.
    GL::bindVAO(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    GL::enableVertexAttribs(GL::VERTEX_ATTRIB_FLAG_POS_COLOR_TEX);
    const GLsizei stride = sizeof(V3F_C4B_T2F);
    const unsigned char* base = reinterpret_cast<const unsigned char*>(&_quad.tl);
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 3, GL_FLOAT, GL_FALSE, stride,
                          base + offsetof(V3F_C4B_T2F, vertices));
    // Colour bytes are normalized, so 255 reaches the program as 1.0 and 51 as 0.2.
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          base + offsetof(V3F_C4B_T2F, colors));
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_TEX_COORD, 2, GL_FLOAT, GL_FALSE, stride,
                          base + offsetof(V3F_C4B_T2F, texCoords));
    // The same holds for the indices: unbound, the last argument of glDrawElements is the address
    // of the array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    // Two triangles share the edge between vertices 1 and 2; the second lists it reversed so that
    // both wind the same way.
    static const GLushort indices[] = {0, 1, 2, 3, 2, 1};
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, indices);

    // Depth test, function and write mask return to the values saved above. The stencil and colour
    // masks are not saved, and go to fully writable instead.
    if (oldDepthTest == GL_FALSE) glDisable(GL_DEPTH_TEST);
    glDepthFunc(static_cast<GLenum>(oldDepthFunc));
    if (oldDepthMask == GL_FALSE) glDepthMask(GL_FALSE);
    // Every stencil bit writable again (more than the 8 a stencil buffer has).
    glStencilMask(0xFFFFF);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

// ---------------------------------------------------------------- colour brush

CameraBackgroundColorBrush::CameraBackgroundColorBrush() {}

CameraBackgroundColorBrush* CameraBackgroundColorBrush::create(const Color4F& color, float depth) {
    return initAutoreleased(new (std::nothrow) CameraBackgroundColorBrush(),
                            [&](CameraBackgroundColorBrush& made) {
                                // init has to run before setColor, because the base init writes
                                // its own colour into all four corners and would overwrite the
                                // chosen one.
                                made.init();
                                made.setColor(color);
                                made.setDepth(depth);
                                return true;
                            });
}

bool CameraBackgroundColorBrush::init() {
    CameraBackgroundDepthBrush::init();
    // Set after the base init, this makes drawBackground write colour and rules out the plain
    // depth clear, even at a depth of 1.
    _clearColor = 1;
    return true;
}

void CameraBackgroundColorBrush::setColor(const Color4F& color) {
    // Clamped: a script's colour may be out of range or not a number.
    const Color4B bytes(color);
    // All four corners get the same bytes, so interpolation across the quad gives one flat colour.
    // The next draw reads them straight from _quad, with no buffer to update.
    _quad.bl.colors = _quad.br.colors = _quad.tl.colors = _quad.tr.colors = bytes;
}

}  // namespace mosaic
