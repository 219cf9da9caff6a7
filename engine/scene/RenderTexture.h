#pragma once

#include "engine/platform/GLCalls.h"

#include <cstdint>
#include <functional>
#include <string>

#include "engine/foundation/Color.h"
#include "engine/foundation/ContentBudget.h"
#include "engine/foundation/Geometry.h"
#include "engine/foundation/Mat4.h"
#include "engine/platform/Image.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/GroupCommand.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/Node.h"

namespace mosaic {

class Renderer;
class Sprite;

// A node owning an off-screen frame buffer whose colour target is a texture
// (with an optional depth / depth-stencil render buffer). Whatever the
// renderer draws between begin and end lands in the texture; the node shows
// the texture through a child sprite, flipped vertically. begin, end and the
// clears only queue commands: the frame-buffer switches, clears and pixel
// reads run when the renderer executes the frame. One begin/end pair, one
// clear of each kind and one save per frame: each kind owns one command,
// and a second call in the same frame re-initialises the one already queued.
class RenderTexture : public Node {
public:
    // Called with the node and the full path after the file was written
    // (not called when the write failed).
    using SaveCallback = std::function<void(RenderTexture*, const std::string&)>;

    // Width and height in points; depthStencilFormat is a GL render-buffer
    // internal format, 0 for none.
    static RenderTexture* create(int width, int height);
    static RenderTexture* create(int width, int height, Texture2D::PixelFormat format);
    static RenderTexture* create(int width, int height, Texture2D::PixelFormat format, GLuint depthStencilFormat);

    ~RenderTexture() override;

    bool initWithWidthAndHeight(int width, int height, Texture2D::PixelFormat format);
    // False when the pixels, a texture or a complete frame buffer cannot be made.
    bool initWithWidthAndHeight(int width, int height, Texture2D::PixelFormat format, GLuint depthStencilFormat);

    virtual void begin();
    virtual void beginWithClear(float r, float g, float b, float a);
    virtual void beginWithClear(float r, float g, float b, float a, float depthValue);
    virtual void beginWithClear(float r, float g, float b, float a, float depthValue, int stencilValue);
    virtual void end();
    virtual void clearDepth(float depthValue);
    // Acts at once, on whatever frame buffer is bound at the call.
    virtual void clearStencil(int stencilValue);
    virtual void beginWithClear(float r, float g, float b, float a, float depthValue, int stencilValue,
                                GLbitfield flags);
    void endToLua() { end(); }
    // beginWithClear (r, g, b, a) followed by end.
    void clear(float r, float g, float b, float a);

    // Queues a save of the texture to the writable path followed by the
    // file name: PNG when the name contains ".png" (any case), else JPEG
    // without alpha. False when nothing can be saved (no texture, empty
    // name); the write itself happens when the frame renders, and only a
    // successful write calls the callback.
    bool saveToFile(const std::string& fileName, bool isRGBA = true, SaveCallback callback = nullptr);
    // The format decides nothing further: the writer picks the type from the name.
    bool saveToFile(const std::string& fileName, Image::Format format, bool isRGBA = true,
                    SaveCallback callback = nullptr);
    // Whether the last executed save wrote its file.
    bool getLastSaveSucceeded() const { return _lastSaveSucceeded; }

    // Reads the texture back (at once, on the main thread): a new image the
    // caller releases, top row first when flipImage, else as GL reads it
    // (bottom row first). Null without a texture.
    Image* newImage(bool flipImage = true);

    Sprite* getSprite() const { return _sprite; }
    // Retains the new sprite and releases the old; the child list is not
    // touched. A sprite that draws this node is refused (see mayShow).
    void setSprite(Sprite* sprite);
    void appendShownTrees(std::vector<const Node*>& out) const override;
    void setKeepMatrix(bool keepMatrix) { _keepMatrix = keepMatrix; }
    void setVirtualViewport(const Vec2& rtBegin, const Rect& fullRect, const Rect& fullViewport);

    bool isAutoDraw() const { return _autoDraw; }
    void setAutoDraw(bool autoDraw) { _autoDraw = autoDraw; }
    GLbitfield getClearFlags() const { return _clearFlags; }
    void setClearFlags(GLbitfield clearFlags) { _clearFlags = clearFlags; }
    const Color4F& getClearColor() const { return _clearColor; }
    void setClearColor(const Color4F& clearColor) { _clearColor = clearColor; }
    float getClearDepth() const { return _clearDepth; }
    void setClearDepth(float clearDepth) { _clearDepth = clearDepth; }
    int getClearStencil() const { return _clearStencil; }
    void setClearStencil(int clearStencil) { _clearStencil = clearStencil; }

    // Inspection.
    GLuint getFrameBufferName() const { return _FBO; }
    GLuint getDepthRenderBufferName() const { return _depthRenderBufffer; }
    Texture2D::PixelFormat getPixelFormat() const { return _pixelFormat; }
    const Rect& getFullViewport() const { return _fullviewPort; }
    // The texture's drawn area in pixels (the texture itself may be larger:
    // the next powers of two where the GPU needs them).
    const Size& getContentSizeInPixels() const { return _contentSizeInPixels; }

    // The size of the texture behind a drawn area of the given pixels.
    static Size textureSizeFor(int pixelsWide, int pixelsHigh, bool supportsNPOT);

    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    using Node::visit;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    using Node::draw;

protected:
    RenderTexture();

    void onBegin();
    void onEnd();
    void onClear();
    void onClearDepth();
    void onSaveToFile(const std::string& fileName, bool isRGBA);
    // Multiplies the director's projection by the texture's off-centre orthographic matrix.
    void applyTextureProjection();

    bool _keepMatrix = false;
    Rect _rtTextureRect;
    Rect _fullRect;
    Rect _fullviewPort;

    GLuint _FBO = 0;
    GLuint _depthRenderBufffer = 0;
    GLint _oldFBO = 0;
    // Retained: the frame buffer draws into it for the node's whole life,
    // whatever sprite shows it.
    Texture2D* _texture = nullptr;
    Size _contentSizeInPixels;
    Texture2D* _textureCopy = nullptr;
    Texture2D::PixelFormat _pixelFormat = Texture2D::PixelFormat::RGBA8888;

    GLbitfield _clearFlags = 0;
    Color4F _clearColor{0.0f, 0.0f, 0.0f, 0.0f};
    float _clearDepth = 0.0f;
    int _clearStencil = 0;
    bool _autoDraw = false;

    Sprite* _sprite = nullptr;

    GroupCommand _groupCommand;
    CustomCommand _beginWithClearCommand;
    CustomCommand _clearDepthCommand;
    CustomCommand _clearCommand;
    CustomCommand _beginCommand;
    CustomCommand _endCommand;
    CustomCommand _saveToFileCommand;

    SaveCallback _saveFileCallback;
    bool _lastSaveSucceeded = false;
    // The frame buffer, its depth and stencil buffer and what the driver
    // keeps of them, beside the texture's own charge for its pixels.
    ContentCharge _charge;

    Mat4 _oldTransMatrix;
    Mat4 _oldProjMatrix;
    Mat4 _transformMatrix;
    Mat4 _projectionMatrix;
};

}  // namespace mosaic
