#pragma once

#include "engine/platform/GLCalls.h"
#include <sys/types.h>

#include <string>

#include "engine/foundation/Ref.h"
#include "engine/foundation/Types.h"

namespace mosaic {

class Texture2D;

// A growable array of textured quads sampling one texture, with the vertex
// and index buffers that draw them. Owners write quads by index; the quads
// are uploaded lazily, only after a change. The caller makes the program
// current first. Main thread only.
//
// One draw call addresses at most MAX_QUADS quads (16-bit indices); an atlas
// holding more draws them in runs of MAX_QUADS, each with the vertex
// attributes moved to the run's first quad, so every quad is drawn.
class TextureAtlas : public Ref {
public:
    // 16-bit indices address 65536 vertices: four per quad, per draw call.
    static constexpr ssize_t MAX_QUADS = 16384;
    // The most quads one atlas holds (the largest tile layer a map may have).
    static constexpr ssize_t MAX_CAPACITY = ssize_t{1} << 22;

    static TextureAtlas* create(const std::string& file, ssize_t capacity);
    static TextureAtlas* createWithTexture(Texture2D* texture, ssize_t capacity);

    TextureAtlas();
    ~TextureAtlas() override;

    // False for a negative capacity or one above MAX_CAPACITY, or when the
    // arrays cannot be allocated.
    bool initWithTexture(Texture2D* texture, ssize_t capacity);
    bool initWithFile(const std::string& file, ssize_t capacity);

    virtual std::string getDescription() const;

    ssize_t getTotalQuads() const { return _totalQuads; }
    ssize_t getCapacity() const { return _capacity; }
    Texture2D* getTexture() const { return _texture; }
    void setTexture(Texture2D* texture);

    // For direct writing: marks the atlas dirty.
    V3F_C4B_T2F_Quad* getQuads();
    // The quads without marking anything (for inspection).
    const V3F_C4B_T2F_Quad* peekQuads() const { return _quads; }
    // The index pattern of one draw call: min(capacity, MAX_QUADS) quads.
    const GLushort* getIndices() const { return _indices; }
    bool isDirty() const { return _dirty; }
    void setDirty(bool dirty) { _dirty = dirty; }

    // Index arguments are the caller's responsibility (within the capacity,
    // within the used range for moves and removals).
    void updateQuad(V3F_C4B_T2F_Quad* quad, ssize_t index);
    void insertQuad(V3F_C4B_T2F_Quad* quad, ssize_t index);
    void removeQuadAtIndex(ssize_t index);
    void removeQuadsAtIndex(ssize_t index, ssize_t amount);
    void removeAllQuads() { _totalQuads = 0; }
    void increaseTotalQuadsWith(ssize_t amount) { _totalQuads += amount; }
    void moveQuadsFromIndex(ssize_t oldIndex, ssize_t amount, ssize_t newIndex);
    // Moves the quads from index to the end of the used range so that they
    // start at newIndex (not marked dirty).
    void shiftQuadsFromIndex(ssize_t index, ssize_t newIndex);
    void fillWithEmptyQuadsFromIndex(ssize_t index, ssize_t amount);

    // False above MAX_CAPACITY (nothing changes) or when allocation fails
    // (the atlas is then empty with capacity 0).
    bool resizeCapacity(ssize_t newCapacity);

    void drawQuads();
    void drawNumberOfQuads(ssize_t numberOfQuads);
    void drawNumberOfQuads(ssize_t numberOfQuads, ssize_t start);

    // GL names, for diagnostics and tests.
    GLuint getVAO() const { return _VAOname; }
    GLuint getVertexBuffer() const { return _buffersVBO[0]; }
    GLuint getIndexBuffer() const { return _buffersVBO[1]; }
    // How many times the quads were sent to GL.
    unsigned long getUploadCount() const { return _uploadCount; }
    // How many draw calls the atlas has made.
    unsigned long getDrawCallCount() const { return _drawCallCount; }

private:
    // Quads the index pattern covers.
    ssize_t indexedQuads() const { return _capacity < MAX_QUADS ? _capacity : MAX_QUADS; }
    void uploadIfDirty();
    void setupIndices();
    void mapBuffers();
    void setupVBOandVAO();
    void setupVBO();
    // Points the vertex attributes at the quad firstQuad of the bound buffer.
    void setAttributePointers(ssize_t firstQuad = 0);
    bool usesVAO() const;

    GLushort* _indices = nullptr;
    GLuint _VAOname = 0;
    GLuint _buffersVBO[2] = {0, 0};
    bool _dirty = false;
    ssize_t _totalQuads = 0;
    ssize_t _capacity = 0;
    Texture2D* _texture = nullptr;
    V3F_C4B_T2F_Quad* _quads = nullptr;
    // Whether the buffers were made with a VAO; fixed at initialisation so a
    // configuration change cannot mix the paths of one atlas.
    bool _withVAO = false;
    unsigned long _uploadCount = 0;
    unsigned long _drawCallCount = 0;
};

}  // namespace mosaic
