/*
 * Captures a node's drawing into a texture and hands it to a subclass to draw back as a mesh. The
 * initWithSize overloads end in one that stores the texture, rect and step, attaches a Grabber and
 * then calls the virtual calculateVertexPoints. Per frame, beforeDraw must run before the subtree
 * is drawn and afterDraw after it: the first switches to a pixel projection and starts the
 * capture, the second ends it, restores the view and blits. The mesh helpers work on arrays passed
 * in by the subclass, which owns them.
 */
#include "engine/actions/GridBase.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "engine/actions/Grabber.h"
#include "engine/foundation/Mat4.h"
#include "engine/foundation/MemoryRanOut.h"
#include "engine/renderer/FrameBuffer.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/Camera.h"

namespace mosaic {

namespace {

unsigned int gridBaseNextPOT(unsigned int x) {
    if (x == 0) return 0;
    // Subtracting one first keeps exact powers unchanged. The shifts then copy the top bit into
    // every lower one: 960 becomes 959, fills to 1023 and returns 1024, while 1024 returns 1024.
    x = x - 1;
    x |= x >> 1;
    x |= x >> 2;
    x |= x >> 4;
    x |= x >> 8;
    x |= x >> 16;
    return x + 1;
}

}  // namespace

GridBase* GridBase::create(const Size& gridSize) {
    return initAutoreleased(new (std::nothrow) GridBase(), [&](GridBase& grid) { return grid.initWithSize(gridSize); });
}

GridBase* GridBase::create(const Size& gridSize, Texture2D* texture, bool flipped) {
    return initAutoreleased(new (std::nothrow) GridBase(),
                            [&](GridBase& grid) { return grid.initWithSize(gridSize, texture, flipped); });
}

GridBase::~GridBase() {
    safeRelease(_texture);
    safeRelease(_grabber);
}

bool GridBase::initWithSize(const Size& gridSize) { return initWithSize(gridSize, Rect::ZERO); }

bool GridBase::initWithSize(const Size& gridSize, const Rect& rect) {
    Director* director = Director::getInstance();
    const Size s = director->getWinSizeInPixels();
    // Also refuses a NaN size. With at least one pixel each way, neither texture side can come out
    // as 0.
    if (!(s.width >= 1.0f) || !(s.height >= 1.0f)) return false;
    const unsigned int potWide = gridBaseNextPOT(static_cast<unsigned int>(s.width));
    const unsigned int potHigh = gridBaseNextPOT(static_cast<unsigned int>(s.height));
    const size_t dataLen = static_cast<size_t>(potWide) * potHigh * 4;
    void* data = MemoryRanOut::allocateZeroed(dataLen, 1);
    if (!data) return false;

    Texture2D* texture = new (std::nothrow) Texture2D();
    const bool uploaded = texture && texture->initWithData(data, static_cast<ssize_t>(dataLen),
                                                           Texture2D::PixelFormat::RGBA8888, static_cast<int>(potWide),
                                                           static_cast<int>(potHigh), s);
    // The pixels serve only as the initial contents for the upload, so they are freed on success
    // and failure alike.
    std::free(data);
    if (!uploaded) {
        if (texture) texture->release();
        return false;
    }
    // The texture holds the window's pixels in its lower left corner only.
    _captureSizeInPixels = s;
    const bool ok = initWithSize(gridSize, texture, false, rect);
    // Gives up the creating reference; on success the grid holds its own through _texture.
    texture->release();
    return ok;
}

bool GridBase::initWithSize(const Size& gridSize, Texture2D* texture, bool flipped) {
    return initWithSize(gridSize, texture, flipped, Rect::ZERO);
}

bool GridBase::initWithSize(const Size& gridSize, Texture2D* texture, bool flipped, const Rect& rect) {
    // Tested before any field changes, so a refused call leaves an earlier setup intact. The size
    // check is virtual, so a subclass's tighter limit applies here.
    if (!texture || !isGridSizeSupported(gridSize)) return false;
    _active = false;
    _reuseGrid = 0;
    _gridSize = gridSize;
    setRetained(_texture, texture);
    _isTextureFlipped = flipped;

    if (rect.equals(Rect::ZERO)) {
        // The content size is in pixels and the rect in points: 960 pixels at a scale of 2 give a
        // rect 480 wide.
        const float scale = Director::getInstance()->getContentScaleFactor();
        const Size content = textureContentSizeInPixels();
        _gridRect = Rect(0.0f, 0.0f, content.width / scale, content.height / scale);
    } else {
        _gridRect = rect;
    }
    // The size of one cell: a rect 480 wide split into 16 columns gives a step of 30.
    _step = Vec2(_gridRect.size.width / _gridSize.width, _gridRect.size.height / _gridSize.height);

    // A repeated init gets a fresh grabber, and with it a new frame buffer for the new texture.
    safeRelease(_grabber);
    _grabber = new (std::nothrow) Grabber();
    // A capture that cannot complete would show nothing at all: refuse it.
    const bool attached = _grabber && _grabber->attachTexture(_texture);

    // Borrowed from the cache: the grid neither retains nor releases the program.
    _shaderProgram = GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE);
    // Must come after the texture, flip flag, rect and step are set, since the mesh is computed
    // from them. It runs even when attaching failed; the result still reports that failure.
    calculateVertexPoints();
    return attached;
}

bool GridBase::isGridSizeSupported(const Size& gridSize) const {
    // The upper bound keeps the later conversions to unsigned int defined;
    // the concrete grids bound the vertex count further.
    return std::isfinite(gridSize.width) && std::isfinite(gridSize.height) && gridSize.width >= 0.0f &&
           gridSize.height >= 0.0f && gridSize.width <= 65535.0f && gridSize.height <= 65535.0f;
}

void GridBase::freeMeshArrays(GLfloat*& texCoordinates, GLfloat*& vertices, GLfloat*& originalVertices,
                              GLushort*& indices) {
    for (GLfloat** array : {&texCoordinates, &vertices, &originalVertices}) {
        std::free(*array);
        *array = nullptr;
    }
    std::free(indices);
    indices = nullptr;
}

void GridBase::reuseMesh(GLfloat* originalVertices, const GLfloat* vertices, size_t floatCount) {
    // The counter is how many more calls may copy: after setReuseGrid(2), two calls copy and a
    // third does nothing. A call without a mesh still uses one up.
    if (_reuseGrid <= 0) return;
    if (vertices && originalVertices) std::memcpy(originalVertices, vertices, sizeof(GLfloat) * floatCount);
    --_reuseGrid;
}

bool GridBase::drawMesh(const GLfloat* vertices, const GLfloat* texCoordinates, const GLushort* indices) const {
    // setGridSize takes any size; only a supported one becomes a count.
    if (!isGridSizeSupported(_gridSize) || !vertices || !_shaderProgram) return false;
    const unsigned int n = static_cast<unsigned int>(_gridSize.width * _gridSize.height);
    if (n == 0) return false;
    // The program has to be current before its uniforms are set, because GL applies uniform values
    // to the program in use.
    _shaderProgram->use();
    _shaderProgram->setUniformsForBuiltins();
    GL::enableVertexAttribs(GL::VERTEX_ATTRIB_FLAG_POSITION | GL::VERTEX_ATTRIB_FLAG_TEX_COORD);
    // Client-side arrays: no buffer object may be bound while they are read.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 3, GL_FLOAT, GL_FALSE, 0, vertices);
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_TEX_COORD, 2, GL_FLOAT, GL_FALSE, 0, texCoordinates);
    // With no element buffer bound, GL reads the last argument as a memory address, so the indices
    // must stay allocated during the call.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(n * 6), GL_UNSIGNED_SHORT, indices);
    return true;
}

Size GridBase::textureContentSizeInPixels() const {
    // A capture texture is larger than the picture in it, so the recorded window size takes
    // precedence over what the texture reports.
    if (_captureSizeInPixels.width > 0.0f && _captureSizeInPixels.height > 0.0f) return _captureSizeInPixels;
    return _texture ? _texture->getContentSizeInPixels() : Size::ZERO;
}

void GridBase::setActive(bool active) {
    _active = active;
    if (!active) {
        Director* director = Director::getInstance();
        // Setting the projection the director already has makes it load its matrices again,
        // replacing those left by set2DProjection.
        director->setProjection(director->getProjection());
    }
}

void GridBase::setTextureFlipped(bool flipped) {
    if (_isTextureFlipped != flipped) {
        _isTextureFlipped = flipped;
        // The flip is baked into the texture coordinates, so the mesh is rebuilt; vertices moved
        // so far return to their flat positions.
        calculateVertexPoints();
    }
}

void GridBase::set2DProjection() {
    Director* director = Director::getInstance();
    const Size size = director->getWinSizeInPixels();
    director->loadIdentityMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
    Mat4 orthoMatrix;
    // One unit equals one pixel, with the origin at the lower left, so the capture fills the same
    // corner of the texture that the mesh later samples.
    Mat4::createOrthographicOffCenter(0, size.width, 0, size.height, -1, 1, &orthoMatrix);
    director->multiplyMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION, orthoMatrix);
    director->loadIdentityMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    GL::setProjectionMatrixDirty();
}

void GridBase::beforeDraw() {
    Director* director = Director::getInstance();
    // Remembered before the projection is replaced, for afterDraw to put back.
    _directorProjection = director->getProjection();
    set2DProjection();
    const Size size = director->getWinSizeInPixels();
    glViewport(0, 0, static_cast<GLsizei>(size.width), static_cast<GLsizei>(size.height));
    if (_grabber) _grabber->beginCapture(_texture);
}

void GridBase::afterDraw(Node* /*target*/) {
    // The capture has to end before the blit; otherwise the mesh would be drawn into the very
    // texture it samples.
    if (_grabber) _grabber->endCapture(_texture);
    Director* director = Director::getInstance();
    director->setProjection(_directorProjection);
    director->setViewport();
    const experimental::Viewport& vp = Camera::getDefaultViewport();
    glViewport(static_cast<GLint>(vp._left), static_cast<GLint>(vp._bottom), static_cast<GLsizei>(vp._width),
               static_cast<GLsizei>(vp._height));
    // drawMesh binds no texture itself, so the captured picture must be bound here.
    if (_texture) GL::bindTexture2D(_texture->getName());
    beforeBlit();
    blit();
    afterBlit();
}

}  // namespace mosaic
