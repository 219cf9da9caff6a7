/*
 * Keeps a particle system's squares as vertex quads, either in memory of its own or in the atlas
 * of a batch node. Initialisation allocates quads and indices, fills the indices and copies both
 * into GL buffers. From then on updateParticleQuads turns the particle data into corners and
 * colours, postStep uploads them and draw passes them to the quad commands. Texture coordinates
 * are written apart from that, when the texture or the pool changes, so an update leaves them
 * alone. Whether _batchNode is set decides where the quads live; setBatchNode moves between the
 * two states.
 */
#include "engine/actions/ParticleSystemQuad.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "engine/actions/ParticleBatchNode.h"
#include "engine/foundation/Configuration.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/MemoryRanOut.h"
#include "engine/renderer/GLExtensions.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureAtlas.h"
#include "engine/scene/SpriteFrame.h"

namespace mosaic {

namespace {

constexpr size_t kParticleQuadBytes = sizeof(V3F_C4B_T2F_Quad);
constexpr size_t kParticleIndexBytes = 6 * sizeof(GLushort);
constexpr GLsizei kParticleVertexStride = sizeof(V3F_C4B_T2F);

bool particleUsesVAO() { return Configuration::getInstance()->supportsShareableVAO(); }

// Expects a channel from 0 to 1 and cuts off the fraction instead of rounding: 0.5 gives 127.5 and
// so 127, while 1.0 gives 255.
GLubyte particleColorByte(float value) { return static_cast<GLubyte>(value * 255.0f); }

}  // namespace

ParticleSystemQuad::~ParticleSystemQuad() {
    // While batched there is nothing of its own to free, since setBatchNode already released the
    // arrays and the buffers when the system was attached.
    if (!_batchNode) {
        std::free(_quads);
        std::free(_indices);
        _quads = nullptr;
        _indices = nullptr;
        releaseBuffers();
    }
}

ParticleSystemQuad* ParticleSystemQuad::create() {
    return initAutoreleased(new (std::nothrow) ParticleSystemQuad(), [](ParticleSystemQuad& p) { return p.init(); });
}

ParticleSystemQuad* ParticleSystemQuad::create(const std::string& plistFile) {
    return initAutoreleased(new (std::nothrow) ParticleSystemQuad(),
                            [&](ParticleSystemQuad& p) { return p.initWithFile(plistFile); });
}

ParticleSystemQuad* ParticleSystemQuad::create(const ValueMap& dictionary) {
    return initAutoreleased(new (std::nothrow) ParticleSystemQuad(),
                            [&](ParticleSystemQuad& p) { return p.initWithDictionary(dictionary, ""); });
}

ParticleSystemQuad* ParticleSystemQuad::createWithTotalParticles(int numberOfParticles) {
    return initAutoreleased(new (std::nothrow) ParticleSystemQuad(),
                            [&](ParticleSystemQuad& p) { return p.initWithTotalParticles(numberOfParticles); });
}

std::string ParticleSystemQuad::getDescription() const {
    char text[96];
    std::snprintf(text, sizeof text, "<ParticleSystemQuad | Tag = %d, Total Particles = %d>", _nodeTag,
                  _totalParticles);
    return text;
}

bool ParticleSystemQuad::initWithTotalParticles(int numberOfParticles) {
    if (!ParticleSystem::initWithTotalParticles(numberOfParticles)) return false;
    // The order matters: initIndices writes into the arrays made here, and setupBuffers copies
    // both arrays to GL, so it has to come after them.
    if (!allocMemory()) return false;
    initIndices();
    setupBuffers();
    setGLProgramState(
        GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP));
    return true;
}

// Replaces both arrays with zeroed ones sized for _totalParticles. The old ones are freed first,
// so after a failure the system holds neither array, and both pointers are null rather than one of
// them dangling.
bool ParticleSystemQuad::allocMemory() {
    std::free(_quads);
    std::free(_indices);
    _quads = nullptr;
    _indices = nullptr;
    const size_t count = static_cast<size_t>(std::max(0, _totalParticles));
    // At least one byte is requested, so a system of zero particles still gets pointers that are
    // not null and isn't mistaken for a failed allocation.
    _quads = static_cast<V3F_C4B_T2F_Quad*>(
        MemoryRanOut::allocate(std::max<size_t>(count * kParticleQuadBytes, 1)));
    _indices = static_cast<GLushort*>(
        MemoryRanOut::allocate(std::max<size_t>(count * kParticleIndexBytes, 1)));
    if (!_quads || !_indices) {
        std::free(_quads);
        std::free(_indices);
        _quads = nullptr;
        _indices = nullptr;
        return false;
    }
    std::memset(static_cast<void*>(_quads), 0, count * kParticleQuadBytes);
    std::memset(_indices, 0, count * kParticleIndexBytes);
    return true;
}

// Two triangles are written for a quad's four vertices, sharing the edge between its second and
// third vertex. Particle 1 starts at vertex 4 and gets 4, 5, 6 and 7, 6, 5. The pattern depends on
// the slot alone, so it stays valid while particles move.
void ParticleSystemQuad::initIndices() {
    if (!_indices) return;
    for (int k = 0; k < _totalParticles; ++k) {
        const GLushort base = static_cast<GLushort>(k * 4);
        GLushort* index = _indices + k * 6;
        index[0] = base;
        index[1] = static_cast<GLushort>(base + 1);
        index[2] = static_cast<GLushort>(base + 2);
        index[3] = static_cast<GLushort>(base + 3);
        index[4] = static_cast<GLushort>(base + 2);
        index[5] = static_cast<GLushort>(base + 1);
    }
}

// May be called with nothing allocated: glDeleteBuffers skips names that are 0, and the names are
// zeroed afterwards, so a second call deletes nothing. Both setup methods start here, which lets
// them be repeated without leaking the earlier buffers.
void ParticleSystemQuad::releaseBuffers() {
    if (_buffersVBO[0] || _buffersVBO[1]) glDeleteBuffers(2, _buffersVBO);
    _buffersVBO[0] = _buffersVBO[1] = 0;
    if (_VAOname) {
        glext::deleteVertexArrays(1, &_VAOname);
        GL::bindVAO(0);
    }
    _VAOname = 0;
}

void ParticleSystemQuad::setupBuffers() {
    if (particleUsesVAO())
        setupVBOandVAO();
    else
        setupVBO();
}

void ParticleSystemQuad::setupVBOandVAO() {
    releaseBuffers();
    GL::bindVAO(0);
    glext::genVertexArrays(1, &_VAOname);
    GL::bindVAO(_VAOname);
    glGenBuffers(2, _buffersVBO);
    // The vertex buffer must be bound before the attribute pointers are set, because
    // glVertexAttribPointer records whichever buffer is bound to GL_ARRAY_BUFFER at that moment.
    // The pointers themselves are then offsets into it.
    glBindBuffer(GL_ARRAY_BUFFER, _buffersVBO[0]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(kParticleQuadBytes * _totalParticles), _quads,
                 GL_DYNAMIC_DRAW);
    glEnableVertexAttribArray(GLProgram::VERTEX_ATTRIB_POSITION);
    // Two of the three position floats are read; the corners are written with a z of 0, which is
    // also what GL supplies for the missing component.
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 2, GL_FLOAT, GL_FALSE, kParticleVertexStride,
                          reinterpret_cast<const GLvoid*>(offsetof(V3F_C4B_T2F, vertices)));
    glEnableVertexAttribArray(GLProgram::VERTEX_ATTRIB_COLOR);
    // GL_TRUE normalises the colour bytes, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, kParticleVertexStride,
                          reinterpret_cast<const GLvoid*>(offsetof(V3F_C4B_T2F, colors)));
    glEnableVertexAttribArray(GLProgram::VERTEX_ATTRIB_TEX_COORD);
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_TEX_COORD, 2, GL_FLOAT, GL_FALSE, kParticleVertexStride,
                          reinterpret_cast<const GLvoid*>(offsetof(V3F_C4B_T2F, texCoords)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _buffersVBO[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(kParticleIndexBytes * _totalParticles), _indices,
                 GL_STATIC_DRAW);
    // The VAO keeps the element binding, so it is unbound first.
    GL::bindVAO(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

// Without a vertex array object there is nowhere to keep attribute pointers, so this fills the two
// buffers and leaves the attributes to be set when drawing.
void ParticleSystemQuad::setupVBO() {
    releaseBuffers();
    glGenBuffers(2, _buffersVBO);
    glBindBuffer(GL_ARRAY_BUFFER, _buffersVBO[0]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(kParticleQuadBytes * _totalParticles), _quads,
                 GL_DYNAMIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _buffersVBO[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(kParticleIndexBytes * _totalParticles), _indices,
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void ParticleSystemQuad::listenRendererRecreated() {
    // The old names belong to the lost context: forget them, delete nothing.
    _buffersVBO[0] = _buffersVBO[1] = 0;
    // The names have to be zero before setupBuffers runs, since it begins with releaseBuffers.
    // That would otherwise delete old numbers which the new context may have given to other
    // objects.
    _VAOname = 0;
    if (!_batchNode) setupBuffers();
}

// Takes a rectangle in points, turns it into pixels with the content scale and divides by the
// texture's size in pixels. With a scale of 2, a rectangle of 32 by 32 points at the origin covers
// 64 pixels, which on a texture 128 pixels wide gives u from 0 to 0.5.
void ParticleSystemQuad::initTexCoordsWithRect(const Rect& pointRect) {
    const float scale = _director ? _director->getContentScaleFactor() : 1.0f;
    const Rect rect(pointRect.origin.x * scale, pointRect.origin.y * scale, pointRect.size.width * scale,
                    pointRect.size.height * scale);
    float wide = pointRect.size.width;
    float high = pointRect.size.height;
    if (_texture) {
        wide = static_cast<float>(_texture->getPixelsWide());
        high = static_cast<float>(_texture->getPixelsHigh());
    }
    const float left = rect.origin.x / wide;
    const float bottom = rect.origin.y / high;
    const float right = left + rect.size.width / wide;
    const float top = bottom + rect.size.height / high;
    // Texture rows run downwards: the rectangle's top is the smaller v.
    const float texTop = bottom;
    const float texBottom = top;

    V3F_C4B_T2F_Quad* quads = nullptr;
    int start = 0;
    // In a batch node the quads belong to a shared atlas, so the loop must stay within this
    // system's own run, which begins at _atlasIndex.
    if (_batchNode) {
        quads = _batchNode->getTextureAtlas()->getQuads();
        start = _atlasIndex;
    } else {
        quads = _quads;
    }
    if (!quads) return;
    for (int i = start; i < start + _totalParticles; ++i) {
        quads[i].tl.texCoords = Tex2F(left, texTop);
        quads[i].bl.texCoords = Tex2F(left, texBottom);
        quads[i].tr.texCoords = Tex2F(right, texTop);
        quads[i].br.texCoords = Tex2F(right, texBottom);
    }
}

void ParticleSystemQuad::setTextureWithRect(Texture2D* texture, const Rect& rect) {
    if (!texture) return;
    // Textures are compared by GL name, so passing the current one again skips the base class and
    // just rewrites the coordinates, for instance for a different rectangle.
    if (!_texture || texture->getName() != _texture->getName()) ParticleSystem::setTexture(texture);
    initTexCoordsWithRect(rect);
}

void ParticleSystemQuad::setTexture(Texture2D* texture) {
    if (!texture) return;
    const Size size = texture->getContentSize();
    setTextureWithRect(texture, Rect(0, 0, size.width, size.height));
}

// Uses the frame for its texture alone: setTexture then maps the whole texture onto the particles.
// A frame on the texture already in use changes nothing.
void ParticleSystemQuad::setDisplayFrame(SpriteFrame* spriteFrame) {
    if (!spriteFrame || !spriteFrame->getTexture()) return;
    if (!_texture || spriteFrame->getTexture()->getName() != _texture->getName())
        setTexture(spriteFrame->getTexture());
}

// Rewrites positions and colours of the first _particleCount quads; those behind them keep old
// contents, and draw leaves them out by passing the same count. Texture coordinates aren't
// touched.
void ParticleSystemQuad::updateParticleQuads() {
    if (_particleCount <= 0) return;

    Vec2 currentPosition;
    if (_positionType == PositionType::WORLD) {
        currentPosition = convertToWorldSpace(Vec2(0.0f, 0.0f));
    } else if (_positionType == PositionType::PARENT) {
        currentPosition = _position;
    }

    V3F_C4B_T2F_Quad* quads = nullptr;
    Vec2 offset;
    if (_batchNode) {
        quads = _batchNode->getTextureAtlas()->getQuads() + _atlasIndex;
        // Quads in the atlas are relative to the batch node, not to this system, so the system's
        // own position is added to them. On its own the offset stays zero, as the draw transform
        // already contains the position.
        offset = _position;
    } else {
        quads = _quads;
    }
    if (!quads) return;

    const ParticleData& d = _particleData;
    Mat4 worldToNode;
    if (_positionType == PositionType::WORLD) worldToNode = getWorldToNodeTransform();

    double sized = 0.0;
    for (int k = 0; k < _particleCount; ++k) {
        Vec2 p;
        if (_positionType == PositionType::WORLD) {
            Vec3 q1;
            Vec3 q2;
            // Both the emitter's present place and the particle's birthplace are brought into node
            // space; their difference is how far the emitter has moved since. Taking it off again
            // keeps the particle where it was in the world. Transforming both points also accounts
            // for rotation and scale of the node.
            worldToNode.transformPoint(Vec3(currentPosition.x, currentPosition.y, 0), &q1);
            worldToNode.transformPoint(Vec3(d.startPosX[k], d.startPosY[k], 0), &q2);
            const Vec2 diff(q1.x - q2.x, q1.y - q2.y);
            p = Vec2(d.posX[k] - (diff.x - offset.x), d.posY[k] - (diff.y - offset.y));
        } else if (_positionType == PositionType::PARENT) {
            // The same compensation without matrices, in the parent's space. If the emitter was at
            // x 80 when the particle was born and is at 100 now, a particle at 5 is drawn at 5 -
            // (100 - 80) = -15, which is 85 in the parent, still 5 from its birthplace.
            p = Vec2(d.posX[k] - (currentPosition.x - d.startPosX[k]) + offset.x,
                     d.posY[k] - (currentPosition.y - d.startPosY[k]) + offset.y);
        } else {
            p = Vec2(d.posX[k] + offset.x, d.posY[k] + offset.y);
        }

        const float h = d.size[k] / 2;
        // Four times the squared half side is the square's area, so a size of 10 adds 100.
        // Rotation doesn't change it, and draw scales the sum later.
        sized += 4.0 * double(h) * double(h);
        // The factor converts degrees to radians, and the minus sign makes positive rotations turn
        // clockwise, as the corner formula below turns the other way.
        const float theta = -(d.rotation[k] * 0.017453292f);
        const float c = std::cos(theta);
        const float s = std::sin(theta);
        auto corner = [&](float x, float y) { return Vec3(x * c - y * s + p.x, x * s + y * c + p.y, 0.0f); };
        V3F_C4B_T2F_Quad& quad = quads[k];
        quad.bl.vertices = corner(-h, -h);
        quad.br.vertices = corner(h, -h);
        quad.tr.vertices = corner(h, h);
        quad.tl.vertices = corner(-h, h);

        Color4B color;
        // Here the colour is multiplied by its alpha before the conversion to bytes: a red of 1.0
        // at alpha 0.5 is stored as 127, with 127 as alpha.
        if (_opacityModifyRGB) {
            color = Color4B(particleColorByte(d.colorR[k] * d.colorA[k]), particleColorByte(d.colorG[k] * d.colorA[k]),
                            particleColorByte(d.colorB[k] * d.colorA[k]), particleColorByte(d.colorA[k]));
        } else {
            color = Color4B(particleColorByte(d.colorR[k]), particleColorByte(d.colorG[k]),
                            particleColorByte(d.colorB[k]), particleColorByte(d.colorA[k]));
        }
        quad.bl.colors = quad.br.colors = quad.tr.colors = quad.tl.colors = color;
    }
    _sizedArea = sized;
}

// Copies the quads into the existing vertex buffer without reallocating it. A batched system has
// neither buffer nor quads and returns at once.
void ParticleSystemQuad::postStep() {
    if (!_buffersVBO[0] || !_quads) return;
    glBindBuffer(GL_ARRAY_BUFFER, _buffersVBO[0]);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(kParticleQuadBytes * _totalParticles), _quads);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void ParticleSystemQuad::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (_particleCount <= 0 || !_texture || !_quads) return;
    // A quad a particle, in the scene's frame load, covering its area as it
    // was sized this frame and as the transform scales it; a quad is clipped
    // to the view, so they cover at most a view each.
    FrameLoad& load = FrameLoad::current();
    load.addVertices(FrameLoad::Kind::Particles2D,
                     static_cast<size_t>(_particleCount) * ContentCosts::kQuadVertices);
    // The determinant of the transform's x and y part is the factor by which it scales areas, and
    // a mirroring transform makes it negative, hence fabs. Scaling by 2 both ways gives 4, so an
    // area of 100 counts as 400.
    const double scale = std::fabs(double(transform.m[0]) * transform.m[5] -
                                   double(transform.m[1]) * transform.m[4]);
    if (scale > 0.0) {
        load.addFill(FrameLoad::Kind::Particles2D,
                     std::min(_sizedArea * scale, double(_particleCount) * load.viewArea()),
                     load.viewArea());
    }
    _quadCommands.add(renderer, _globalZOrder, _texture->getName(), getGLProgramState(), _blendFunc, _quads,
                      _particleCount, transform, flags);
}

// A count above _allocatedParticles needs a larger pool; any other just changes the limit. Either
// way the system is reset, except when growing is refused or fails, where the method returns with
// the old count and the running particles untouched.
void ParticleSystemQuad::setTotalParticles(int totalParticles) {
    totalParticles = std::max(0, weighParticles(totalParticles));
    const int held = _allocatedParticles;
    if (totalParticles > held) {
        // The larger pool is charged in place of the one held; past the
        // room of all loaded content it is refused and the system keeps
        // the pool it held, as it was.
        if (!holdParticles(totalParticles)) return;
        // Everything new is allocated before anything old is let go, so a
        // failure leaves the system as it was.
        ParticleData grown;
        const size_t count = static_cast<size_t>(totalParticles);
        auto* quads =
            static_cast<V3F_C4B_T2F_Quad*>(MemoryRanOut::allocateZeroed(count, kParticleQuadBytes));
        auto* indices =
            static_cast<GLushort*>(MemoryRanOut::allocateZeroed(count, kParticleIndexBytes));
        if (!quads || !indices || !grown.init(totalParticles)) {
            std::free(quads);
            std::free(indices);
            // The charge was already raised to the new size, so it is put back to match the pool
            // that stays.
            holdParticles(held);
            return;
        }
        // The live particles move along; the reset below ends their lives.
        grown.copyFrom(_particleData, _particleCount);
        _particleData.swap(grown);
        // After the swap this holds the former pool, so releasing it frees the old arrays and not
        // the new ones.
        grown.release();
        if (_batchNode) {
            std::free(quads);
            std::free(indices);
        } else {
            std::free(_quads);
            std::free(_indices);
            _quads = quads;
            _indices = indices;
        }
        _allocatedParticles = totalParticles;
        // Has to be set before initIndices and setupBuffers, which both take their sizes from it.
        _totalParticles = totalParticles;
        if (!_batchNode) {
            initIndices();
            setupBuffers();
        }
        // The new quads are zeroed, so without this step the particles would show a single texel
        // of the texture.
        if (_texture) {
            const Size size = _texture->getContentSize();
            initTexCoordsWithRect(Rect(0, 0, size.width, size.height));
        }
    } else {
        _totalParticles = totalParticles;
    }
    // Ties the rate to the new count: 100 particles with a life of 2 give 50, which is the rate
    // that replaces particles as fast as a full pool loses them.
    _emissionRate = static_cast<float>(_totalParticles) / _life;
    resetSystem();
}

void ParticleSystemQuad::setBatchNode(ParticleBatchNode* batchNode) {
    if (_batchNode == batchNode) return;
    ParticleBatchNode* oldBatch = _batchNode;
    ParticleSystem::setBatchNode(batchNode);

    if (!batchNode) {
        // On leaving a batch node the system needs arrays again. They are allocated before
        // setTexture, which writes coordinates into the quads, and setupBuffers comes last so that
        // its upload includes those coordinates and the indices.
        allocMemory();
        initIndices();
        if (oldBatch) setTexture(oldBatch->getTexture());
        setupBuffers();
        return;
    }
    // Coming from another batch node there are no private arrays to copy or free, so this is for a
    // system that was on its own until now.
    if (!oldBatch) {
        V3F_C4B_T2F_Quad* atlasQuads = batchNode->getTextureAtlas()->getQuads();
        // The quads are carried over whole, so the atlas has this system's texture coordinates as
        // well, which updateParticleQuads wouldn't write.
        if (_quads && atlasQuads)
            std::memcpy(atlasQuads + _atlasIndex, _quads, kParticleQuadBytes * static_cast<size_t>(_totalParticles));
        // These must be freed now, because the destructor skips them while a batch node is set.
        std::free(_quads);
        std::free(_indices);
        _quads = nullptr;
        _indices = nullptr;
        releaseBuffers();
    }
}

}  // namespace mosaic
