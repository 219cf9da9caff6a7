/*
 * Keeps an array of quads in memory, mirrors it in a GL vertex buffer and draws it with one
 * texture. Edits change the memory copy and most of them raise _dirty; the next draw then sends
 * the used quads before issuing its calls. The index buffer holds a fixed pattern that depends on
 * the capacity alone, so it is written at initialisation and on a resize, not while drawing. A
 * vertex array object records the attribute setup where the driver has them; otherwise the draw
 * sets the attributes itself. Initialisation must succeed before quads are written or drawn.
 */
#include "engine/renderer/TextureAtlas.h"

#include <GLES2/gl2ext.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "engine/foundation/Configuration.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/Log.h"
#include "engine/foundation/MemoryRanOut.h"
#include "engine/foundation/StringUtils.h"
#include "engine/renderer/GLExtensions.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"

namespace mosaic {

namespace {

constexpr size_t textureAtlasQuadBytes = sizeof(V3F_C4B_T2F_Quad);
// Two triangles of three 16-bit indices take 12 bytes a quad.
constexpr size_t textureAtlasIndexBytes = 6 * sizeof(GLushort);
constexpr GLsizei textureAtlasStride = sizeof(V3F_C4B_T2F);

}  // namespace

TextureAtlas* TextureAtlas::create(const std::string& file, ssize_t capacity) {
    return initAutoreleased(new (std::nothrow) TextureAtlas(),
                            [&](TextureAtlas& atlas) { return atlas.initWithFile(file, capacity); });
}

TextureAtlas* TextureAtlas::createWithTexture(Texture2D* texture, ssize_t capacity) {
    return initAutoreleased(new (std::nothrow) TextureAtlas(),
                            [&](TextureAtlas& atlas) { return atlas.initWithTexture(texture, capacity); });
}

TextureAtlas::TextureAtlas() = default;

// The C arrays come from malloc-style allocation, so they are freed rather than deleted. GL
// ignores the name 0 in a delete call, which is why one non-zero buffer name is enough to delete
// the pair. Zero is bound after the VAO goes so that its name is not left as the current one.
TextureAtlas::~TextureAtlas() {
    std::free(_quads);
    std::free(_indices);
    if (_buffersVBO[0] || _buffersVBO[1]) glDeleteBuffers(2, _buffersVBO);
    if (_withVAO && _VAOname) {
        glext::deleteVertexArrays(1, &_VAOname);
        ccGLBindVAO(0);
    }
    safeRelease(_texture);
}

// Both conditions are needed: the configuration may allow VAOs while the driver gave no entry
// points for them. The answer is read at initialisation and kept in _withVAO, and later steps test
// that field instead of asking again.
bool TextureAtlas::usesVAO() const {
    return Configuration::getInstance()->supportsShareableVAO() && glext::hasVertexArrayEntryPoints();
}

std::string TextureAtlas::getDescription() const {
    return StringUtils::format("<TextureAtlas | totalQuads = %d>", static_cast<int>(_totalQuads));
}

// A missing director, a missing cache and an unreadable file all end in the same log line and
// false, before the atlas has been touched. The cache owns the texture it returns, and setTexture
// takes the atlas's own reference.
bool TextureAtlas::initWithFile(const std::string& file, ssize_t capacity) {
    Director* director = Director::getInstance();
    TextureCache* cache = director ? director->getTextureCache() : nullptr;
    Texture2D* texture = cache ? cache->addImage(file) : nullptr;
    if (!texture) {
        log("mosaic: Could not open file: %s", file.c_str());
        return false;
    }
    return initWithTexture(texture, capacity);
}

// A refused capacity returns before anything changes, so an atlas already in use stays as it was.
// Past that check the old contents are given up. Arrays come first and GL buffers last, because
// the buffers are filled from the arrays.
bool TextureAtlas::initWithTexture(Texture2D* texture, ssize_t capacity) {
    if (capacity < 0 || capacity > MAX_CAPACITY) {
        log("mosaic: TextureAtlas capacity %ld refused (at most %ld quads)", static_cast<long>(capacity),
            static_cast<long>(MAX_CAPACITY));
        return false;
    }
    _totalQuads = 0;
    // Set before indexedQuads() is called below, since that method reads _capacity.
    _capacity = capacity;
    setTexture(texture);

    std::free(_quads);
    std::free(_indices);
    const size_t count = static_cast<size_t>(capacity);
    const size_t indexed = static_cast<size_t>(indexedQuads());
    // A capacity of 0 still allocates one element, so a null pointer here means failure and never
    // an empty atlas.
    _quads = static_cast<V3F_C4B_T2F_Quad*>(
        MemoryRanOut::allocateZeroed(count ? count : 1, textureAtlasQuadBytes));
    _indices = static_cast<GLushort*>(
        MemoryRanOut::allocateZeroed(indexed ? indexed : 1, textureAtlasIndexBytes));
    // One array without the other is useless, so both are dropped. free accepts null, so it does
    // not matter which of the two failed. Capacity 0 then makes later writes and draws return
    // early.
    if (!_quads || !_indices) {
        std::free(_quads);
        std::free(_indices);
        _quads = nullptr;
        _indices = nullptr;
        _capacity = 0;
        safeRelease(_texture);
        return false;
    }

    // Must run before the buffers are made: the index data is copied to GL there, and
    // uploadIfDirty later sends quads but no indices.
    setupIndices();
    // A second initialisation must not leak the first one's GL objects.
    if (_buffersVBO[0] || _buffersVBO[1]) glDeleteBuffers(2, _buffersVBO);
    _buffersVBO[0] = _buffersVBO[1] = 0;
    if (_withVAO && _VAOname) {
        glext::deleteVertexArrays(1, &_VAOname);
        ccGLBindVAO(0);
    }
    _VAOname = 0;
    // Read after the old VAO is deleted, because that deletion has to follow the mode the old
    // objects were made with.
    _withVAO = usesVAO();
    if (_withVAO)
        setupVBOandVAO();
    else
        setupVBO();
    _dirty = true;
    return true;
}

// The new texture is retained before the old one is released, so the atlas never holds a pointer
// it has no reference to. Null is accepted, and the draw then binds texture name 0.
void TextureAtlas::setTexture(Texture2D* texture) {
    if (texture == _texture) return;
    if (texture) texture->retain();
    if (_texture) _texture->release();
    _texture = texture;
}

// The flag is raised when the pointer is fetched, not when it is written through. Writes made
// through a kept pointer after a draw go unnoticed, so fetch it again for each batch of edits.
// resizeCapacity may move the array, which leaves older pointers dangling.
V3F_C4B_T2F_Quad* TextureAtlas::getQuads() {
    _dirty = true;
    return _quads;
}

// Quad i uses vertices 4i to 4i+3 as two triangles sharing the edge between the second and third
// vertex. For i = 2 the indices are 8, 9, 10 and 11, 10, 9. The last quad covered, i = 16383,
// starts at 65532 and ends at 65535, the largest value a GLushort holds.
void TextureAtlas::setupIndices() {
    const ssize_t indexed = indexedQuads();
    for (ssize_t i = 0; i < indexed; ++i) {
        const GLushort base = static_cast<GLushort>(i * 4);
        GLushort* index = _indices + i * 6;
        index[0] = base;
        index[1] = static_cast<GLushort>(base + 1);
        index[2] = static_cast<GLushort>(base + 2);
        index[3] = static_cast<GLushort>(base + 3);
        index[4] = static_cast<GLushort>(base + 2);
        index[5] = static_cast<GLushort>(base + 1);
    }
}

// With a buffer bound, GL reads the pointer arguments as byte offsets into it, so the target
// buffer must be bound to GL_ARRAY_BUFFER before the call. Moving the base by whole quads lets
// index 0 mean the first vertex of firstQuad. For firstQuad = 16384, vertex 65536 of the buffer is
// reached by index 0.
void TextureAtlas::setAttributePointers(ssize_t firstQuad) {
    const uintptr_t base = static_cast<uintptr_t>(firstQuad) * textureAtlasQuadBytes;
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 3, GL_FLOAT, GL_FALSE, textureAtlasStride,
                          reinterpret_cast<const GLvoid*>(base + offsetof(V3F_C4B_T2F, vertices)));
    // GL_TRUE normalises the colour bytes, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, textureAtlasStride,
                          reinterpret_cast<const GLvoid*>(base + offsetof(V3F_C4B_T2F, colors)));
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_TEX_COORD, 2, GL_FLOAT, GL_FALSE, textureAtlasStride,
                          reinterpret_cast<const GLvoid*>(base + offsetof(V3F_C4B_T2F, texCoords)));
}

// The attribute enables, their pointers and the element binding are recorded in the VAO while it
// is bound, so a draw needs little more than binding it again.
void TextureAtlas::setupVBOandVAO() {
    glext::genVertexArrays(1, &_VAOname);
    ccGLBindVAO(_VAOname);
    glGenBuffers(2, _buffersVBO);

    // GL_ARRAY_BUFFER is not itself part of the VAO's state. The buffer bound at the moment of
    // glVertexAttribPointer is what gets recorded, so this binding has to come before
    // setAttributePointers.
    glBindBuffer(GL_ARRAY_BUFFER, _buffersVBO[0]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(textureAtlasQuadBytes * _capacity), _quads,
                 GL_DYNAMIC_DRAW);
    glEnableVertexAttribArray(GLProgram::VERTEX_ATTRIB_POSITION);
    glEnableVertexAttribArray(GLProgram::VERTEX_ATTRIB_COLOR);
    glEnableVertexAttribArray(GLProgram::VERTEX_ATTRIB_TEX_COORD);
    setAttributePointers();

    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _buffersVBO[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(textureAtlasIndexBytes * indexedQuads()), _indices,
                 GL_STATIC_DRAW);

    // The VAO keeps the element binding, so it is unbound first.
    ccGLBindVAO(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void TextureAtlas::setupVBO() {
    glGenBuffers(2, _buffersVBO);
    mapBuffers();
}

// Gives both buffers new storage of the current capacity under their existing names. Since the
// names stay the same, a VAO made earlier still refers to the right buffers after a resize.
void TextureAtlas::mapBuffers() {
    // An element binding made while a VAO is bound would land in that VAO.
    if (_withVAO) ccGLBindVAO(0);
    glBindBuffer(GL_ARRAY_BUFFER, _buffersVBO[0]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(textureAtlasQuadBytes * _capacity), _quads,
                 GL_DYNAMIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);

    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _buffersVBO[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(textureAtlasIndexBytes * indexedQuads()), _indices,
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

// ---------------------------------------------------------------- quads

void TextureAtlas::updateQuad(V3F_C4B_T2F_Quad* quad, ssize_t index) {
    if (index < 0 || index >= _capacity || quad == nullptr) return;
    // Writing past the used range extends it. With 3 quads used, writing index 7 makes the count
    // 8, and quads 3 to 6 are drawn with whatever the array held there.
    if (index + 1 > _totalQuads) _totalQuads = index + 1;
    _quads[index] = *quad;
    _dirty = true;
}

void TextureAtlas::insertQuad(V3F_C4B_T2F_Quad* quad, ssize_t index) {
    // A full atlas has no room: the last quad would be pushed past the end.
    if (index < 0 || index > _totalQuads || _totalQuads >= _capacity || quad == nullptr) return;
    // An index equal to _totalQuads appends and nothing moves. Otherwise the tail goes up one
    // place; source and destination overlap, so memmove is required rather than memcpy.
    const ssize_t remaining = _totalQuads - index;
    if (remaining > 0)
        std::memmove(&_quads[index + 1], &_quads[index], textureAtlasQuadBytes * remaining);
    _totalQuads++;
    _quads[index] = *quad;
    _dirty = true;
}

void TextureAtlas::removeQuadAtIndex(ssize_t index) {
    if (index < 0 || index >= _totalQuads) return;
    const ssize_t remaining = _totalQuads - 1 - index;
    if (remaining > 0) std::memmove(&_quads[index], &_quads[index + 1], textureAtlasQuadBytes * remaining);
    _totalQuads--;
    _dirty = true;
}

// Closes the gap by sliding the tail down, keeping the order. With 10 quads, removing 4 at index 3
// moves quads 7 to 9 into places 3 to 5 and leaves 6 in use. The vacated places keep their old
// bytes. A range that runs past the used quads is refused whole, not trimmed.
void TextureAtlas::removeQuadsAtIndex(ssize_t index, ssize_t amount) {
    if (index < 0 || amount <= 0 || index + amount > _totalQuads) return;
    const ssize_t remaining = _totalQuads - (index + amount);
    _totalQuads -= amount;
    if (remaining > 0) std::memmove(&_quads[index], &_quads[index + amount], textureAtlasQuadBytes * remaining);
    _dirty = true;
}

// Here newIndex is where the run starts after the move, which is why both ranges must fit in the
// used count. For A B C D E, moving 2 quads from 1 to 3 saves B C, slides D E down to place 1 and
// writes B C at 3, giving A D E B C. The count does not change.
void TextureAtlas::moveQuadsFromIndex(ssize_t oldIndex, ssize_t amount, ssize_t newIndex) {
    if (oldIndex == newIndex || amount <= 0) return;
    if (oldIndex < 0 || newIndex < 0 || oldIndex + amount > _totalQuads || newIndex + amount > _totalQuads) return;

    V3F_C4B_T2F_Quad* run =
        static_cast<V3F_C4B_T2F_Quad*>(MemoryRanOut::allocate(textureAtlasQuadBytes * amount));
    // Without the temporary copy nothing has been moved yet, so the order stays as it was.
    if (!run) return;
    std::memcpy(run, &_quads[oldIndex], textureAtlasQuadBytes * amount);
    if (newIndex < oldIndex) {
        std::memmove(&_quads[newIndex + amount], &_quads[newIndex], textureAtlasQuadBytes * (oldIndex - newIndex));
    } else {
        std::memmove(&_quads[oldIndex], &_quads[oldIndex + amount], textureAtlasQuadBytes * (newIndex - oldIndex));
    }
    std::memcpy(&_quads[newIndex], run, textureAtlasQuadBytes * amount);
    std::free(run);
    _dirty = true;
}

// Opens or closes a gap without changing _totalQuads, so the caller corrects the count. With 10
// quads, moving index 4 to 6 puts six quads in places 6 to 11, which needs a capacity of 12, and
// the count must then grow by 2.
void TextureAtlas::shiftQuadsFromIndex(ssize_t index, ssize_t newIndex) {
    if (index < 0 || newIndex < 0 || index > _totalQuads) return;
    const ssize_t count = _totalQuads - index;
    if (count <= 0 || newIndex + count > _capacity) return;
    std::memmove(&_quads[newIndex], &_quads[index], textureAtlasQuadBytes * count);
}

// The limit is the capacity, so places beyond the used range can be cleared too. A zeroed quad has
// all its corners on one point and covers no pixels. Neither the count nor the dirty flag changes.
void TextureAtlas::fillWithEmptyQuadsFromIndex(ssize_t index, ssize_t amount) {
    if (index < 0 || amount <= 0 || index + amount > _capacity) return;
    std::memset(static_cast<void*>(&_quads[index]), 0, textureAtlasQuadBytes * amount);
}

// ---------------------------------------------------------------- capacity

bool TextureAtlas::resizeCapacity(ssize_t newCapacity) {
    if (newCapacity == _capacity) return true;
    if (newCapacity < 0 || newCapacity > MAX_CAPACITY) {
        log("mosaic: TextureAtlas capacity %ld refused (at most %ld quads)", static_cast<long>(newCapacity),
            static_cast<long>(MAX_CAPACITY));
        return false;
    }
    const ssize_t oldCapacity = _capacity;
    const ssize_t oldIndexed = indexedQuads();
    // At least one element is kept, because reallocating to zero bytes may return null, which
    // would be taken for a failure.
    const size_t count = newCapacity > 0 ? static_cast<size_t>(newCapacity) : 1u;
    const size_t indexCount = std::min<size_t>(count, static_cast<size_t>(MAX_QUADS));

    V3F_C4B_T2F_Quad* quads = static_cast<V3F_C4B_T2F_Quad*>(
        MemoryRanOut::reallocate(_quads, count * textureAtlasQuadBytes));
    // Stored at once: after a successful reallocation the old pointer is no longer valid, even if
    // the index array fails next.
    if (quads) _quads = quads;
    GLushort* indices = quads ? static_cast<GLushort*>(MemoryRanOut::reallocate(
                                    _indices, indexCount * textureAtlasIndexBytes))
                              : nullptr;
    if (indices) _indices = indices;
    if (!quads || !indices) {
        std::free(_quads);
        std::free(_indices);
        _quads = nullptr;
        _indices = nullptr;
        _capacity = 0;
        _totalQuads = 0;
        return false;
    }

    // Shrinking cuts off the quads that no longer fit: 100 used quads resized to 60 leave the
    // first 60.
    _totalQuads = std::min(_totalQuads, newCapacity);
    _capacity = newCapacity;
    if (newCapacity > oldCapacity) {
        // Reallocated memory beyond the old size is undefined, so the new places are cleared.
        // Growing from 100 to 150 zeroes quads 100 to 149.
        std::memset(static_cast<void*>(&_quads[oldCapacity]), 0, textureAtlasQuadBytes * (newCapacity - oldCapacity));
        const ssize_t newIndexed = indexedQuads();
        if (newIndexed > oldIndexed)
            std::memset(&_indices[oldIndexed * 6], 0, textureAtlasIndexBytes * (newIndexed - oldIndexed));
    }

    setupIndices();
    // The GL buffers still have the old size, and glBufferSubData cannot write past the end of a
    // buffer, so they are given new storage before the next upload.
    mapBuffers();
    _dirty = true;
    return true;
}

// ---------------------------------------------------------------- drawing

void TextureAtlas::drawQuads() { drawNumberOfQuads(_totalQuads, 0); }

void TextureAtlas::drawNumberOfQuads(ssize_t numberOfQuads) { drawNumberOfQuads(numberOfQuads, 0); }

void TextureAtlas::uploadIfDirty() {
    // An unchanged atlas costs no transfer. When something did change, the whole used range is
    // sent, not just the edited quads.
    if (!_dirty) return;
    glBindBuffer(GL_ARRAY_BUFFER, _buffersVBO[0]);
    // Mapping waits for a render thread to catch up; its queued upload does
    // not.
    if (_withVAO && !gl::isRouted()) {
        // Orphaning the old storage lets the driver keep draws in flight.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(textureAtlasQuadBytes * _capacity), nullptr,
                     GL_DYNAMIC_DRAW);
        void* buffer = glext::mapBuffer(GL_ARRAY_BUFFER, GL_WRITE_ONLY_OES);
        if (buffer) {
            std::memcpy(buffer, _quads, textureAtlasQuadBytes * _totalQuads);
            glext::unmapBuffer(GL_ARRAY_BUFFER);
        } else {
            // No mapping on this driver: the same bytes the plain way.
            glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(textureAtlasQuadBytes * _totalQuads), _quads);
        }
    } else {
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(textureAtlasQuadBytes * _totalQuads), _quads);
    }
    // The array binding is left at 0, so the draw binds the vertex buffer again after this call.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    _dirty = false;
    ++_uploadCount;
}

void TextureAtlas::drawNumberOfQuads(ssize_t numberOfQuads, ssize_t start) {
    if (numberOfQuads <= 0 || start < 0) return;
    // Drawing past the used range would read indices and quads never written.
    if (start + numberOfQuads > _capacity) return;

    // An atlas without a texture binds name 0 instead of keeping the last one used.
    ccGLBindTexture2D(_texture ? _texture->getName() : 0);
    uploadIfDirty();
    if (_withVAO) {
        ccGLBindVAO(_VAOname);
    } else {
        // Without a VAO the attribute enables and the element buffer are shared GL state that
        // other drawing code may have changed, so they are set for each draw.
        ccGLEnableVertexAttribs(GL::VERTEX_ATTRIB_FLAG_POS_COLOR_TEX);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _buffersVBO[1]);
    }
    glBindBuffer(GL_ARRAY_BUFFER, _buffersVBO[0]);

    // A range the index pattern covers is one call from its place in the
    // pattern; any other goes in runs, each run's vertices moved to its
    // first quad so the pattern starts again at 0.
    ssize_t calls = 0;
    const ssize_t end = start + numberOfQuads;
    if (end <= indexedQuads()) {
        // The VAO already has these pointers recorded from its setup.
        if (!_withVAO) setAttributePointers(0);
        // A byte offset into the element buffer: starting at quad 10 skips 10 * 12 = 120 bytes.
        const GLvoid* indexOffset =
            reinterpret_cast<const GLvoid*>(static_cast<uintptr_t>(start) * textureAtlasIndexBytes);
        gl::drawElementsFromBuffers(GL_TRIANGLES, static_cast<GLsizei>(numberOfQuads * 6), GL_UNSIGNED_SHORT,
                                     reinterpret_cast<uintptr_t>(indexOffset));
        calls = 1;
    } else {
        // Drawing 40000 quads from 0 takes runs of 16384, 16384 and 7232, so three calls. A short
        // range can land here as well: 1000 quads from 16000 end at 17000, past the pattern, and
        // go in a single run with the pointers moved to quad 16000.
        for (ssize_t first = start; first < end; first += MAX_QUADS) {
            const ssize_t run = std::min(MAX_QUADS, end - first);
            setAttributePointers(first);
            gl::drawElementsFromBuffers(GL_TRIANGLES, static_cast<GLsizei>(run * 6), GL_UNSIGNED_SHORT, 0);
            ++calls;
        }
        // The VAO keeps its pointers: they go back to the first quad.
        if (_withVAO) setAttributePointers(0);
    }
    _drawCallCount += static_cast<unsigned long>(calls);

    if (_withVAO) {
        // The VAO is unbound first, so that a later element binding made elsewhere does not alter
        // it.
        ccGLBindVAO(0);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    } else {
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }

    Director* director = Director::getInstance();
    // Statistics only: the renderer is told the real number of GL calls and six vertices a quad,
    // so 10 quads count as 60.
    if (Renderer* renderer = director ? director->getRenderer() : nullptr) {
        renderer->addDrawnBatches(calls);
        renderer->addDrawnVertices(numberOfQuads * 6);
    }
}

}  // namespace mosaic
