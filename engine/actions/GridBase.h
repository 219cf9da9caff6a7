#pragma once

#include "engine/platform/GLCalls.h"

#include <cstddef>

#include "engine/foundation/Director.h"
#include "engine/foundation/Geometry.h"
#include "engine/foundation/Ref.h"
#include "engine/foundation/Vec2.h"
#include "engine/foundation/Vec3.h"

namespace mosaic {

class Grabber;
class GLProgram;
class Node;
class Texture2D;

// The four corners of one tile of a tiled grid.
struct TileQuad {
    Vec3 bl;
    Vec3 br;
    Vec3 tl;
    Vec3 tr;
};

// Turns what a NodeGrid draws into a deformable picture: while active, the
// host renders its subtree into the grid's texture (beforeDraw .. afterDraw)
// and the grid draws that texture back as a mesh the grid actions move.
// A plain GridBase captures but draws nothing; Grid3D and TiledGrid3D carry
// the meshes.
class GridBase : public Ref {
public:
    static GridBase* create(const Size& gridSize);
    static GridBase* create(const Size& gridSize, Texture2D* texture, bool flipped);

    ~GridBase() override;

    // Without a texture the grid makes its own capture texture, the size of
    // the window in pixels rounded up to powers of two. A zero rect covers
    // the texture's content. False when the capture frame buffer cannot be
    // made complete.
    bool initWithSize(const Size& gridSize);
    bool initWithSize(const Size& gridSize, const Rect& rect);
    bool initWithSize(const Size& gridSize, Texture2D* texture, bool flipped);
    bool initWithSize(const Size& gridSize, Texture2D* texture, bool flipped, const Rect& rect);

    bool isActive() const { return _active; }
    // Turning the grid off restores the director's projection.
    void setActive(bool active);

    int getReuseGrid() const { return _reuseGrid; }
    void setReuseGrid(int reuseGrid) { _reuseGrid = reuseGrid; }

    const Size& getGridSize() const { return _gridSize; }
    void setGridSize(const Size& gridSize) { _gridSize = gridSize; }

    const Vec2& getStep() const { return _step; }
    void setStep(const Vec2& step) { _step = step; }

    bool isTextureFlipped() const { return _isTextureFlipped; }
    // Rebuilds the mesh when the value changes.
    void setTextureFlipped(bool flipped);

    const Rect& getGridRect() const { return _gridRect; }
    void setGridRect(const Rect& rect) { _gridRect = rect; }

    Texture2D* getTexture() const { return _texture; }

    // The capture sequence the host runs while the grid is active.
    void set2DProjection();
    void beforeDraw();
    void afterDraw(Node* target);

    virtual void beforeBlit() {}
    virtual void afterBlit() {}
    virtual void blit() {}
    virtual void reuse() {}
    virtual void calculateVertexPoints() {}

protected:
    GridBase() = default;

    // The body of a subclass's create: the grid autoreleased once
    // initWithSize(args...) succeeds on it, else released and null.
    template <typename G, typename... Args>
    static G* autoreleasedGrid(G* grid, const Args&... args) {
        return initAutoreleased(grid, [&](G& g) { return g.initWithSize(args...); });
    }
    // Frees a mesh's arrays and nulls them.
    static void freeMeshArrays(GLfloat*& texCoordinates, GLfloat*& vertices, GLfloat*& originalVertices,
                               GLushort*& indices);
    // While the grid is reused, the deformed vertices become the next
    // action's undeformed ones.
    void reuseMesh(GLfloat* originalVertices, const GLfloat* vertices, size_t floatCount);
    // Draws the mesh's quads, one a grid cell and six indices each, from
    // client-side arrays with the grid's program; false when there is no
    // mesh or no program to draw with.
    bool drawMesh(const GLfloat* vertices, const GLfloat* texCoordinates, const GLushort* indices) const;

    // The size in pixels of the part of the texture that holds the picture:
    // the window for a capture texture the grid made, else the texture's
    // own content size.
    Size textureContentSizeInPixels() const;
    // Whether the mesh of a grid of this size can be built (16-bit indices
    // address at most 65536 vertices).
    virtual bool isGridSizeSupported(const Size& gridSize) const;

    bool _active = false;
    int _reuseGrid = 0;
    Size _gridSize;
    Texture2D* _texture = nullptr;
    Vec2 _step;
    Grabber* _grabber = nullptr;
    bool _isTextureFlipped = false;
    GLProgram* _shaderProgram = nullptr;
    Director::Projection _directorProjection = Director::Projection::DEFAULT;
    Rect _gridRect;
    // Set when the grid built its capture texture; zero otherwise.
    Size _captureSizeInPixels;
};

}  // namespace mosaic
