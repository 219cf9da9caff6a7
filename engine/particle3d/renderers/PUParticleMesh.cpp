/*
 * Supplies what the mesh-building particle renderers share: programs, commands and buffers for a
 * ParticleMeshDraw, and a meter that limits how much screen area particles may fill.
 * queueParticleMeshRanges() is the centre: it takes ranges such as those from
 * splitParticleItems(), lets ParticleFillMeter shorten or stop them, uploads each into buffers of
 * its own and passes a command to the renderer. The meter projects, clips and measures triangles
 * on the CPU and books accepted work with the system's frame fill and FrameLoad.
 * resetParticleDraw() has to run first, as without a command and program state nothing is queued.
 */
#include "engine/particle3d/renderers/PUParticleMesh.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/foundation/ContentBudget.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/Log.h"
#include "engine/particle3d/system/ParticleSystem3D.h"
#include "engine/renderer/FrameBuffer.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/MeshCommand.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/renderer/VertexIndexBuffer.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Node.h"

namespace mosaic {

// No reference is taken on the texture, and releaseParticleDraw() accordingly leaves it alone. An
// empty name, or no director or cache, gives null.
Texture2D* loadParticleTexture(const std::string& textureFile) {
    if (textureFile.empty()) return nullptr;
    Director* director = Director::getInstance();
    TextureCache* cache = director ? director->getTextureCache() : nullptr;
    return cache ? cache->addImage(textureFile) : nullptr;
}

GLProgramState* createParticleProgramState(bool textured) {
    GLProgramCache* programs = GLProgramCache::getInstance();
    GLProgram* program = programs->getGLProgram(textured ? "Shader3DParticleTexture" : "Shader3DParticleColor");
    GLProgramState* state = GLProgramState::create(program);
    if (!state) return nullptr;
    // The reference is handed to the caller; resetParticleDraw() and releaseParticleDraw() give it
    // back.
    state->retain();
    // The three attributes are interleaved, so the sizes, types and offsets here have to follow
    // any change to VertexInfo.
    const GLsizei stride = sizeof(VertexInfo);
    state->setVertexAttribPointer("a_position", 3, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<GLvoid*>(offsetof(VertexInfo, position)));
    state->setVertexAttribPointer("a_texCoord", 2, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<GLvoid*>(offsetof(VertexInfo, uv)));
    state->setVertexAttribPointer("a_color", 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<GLvoid*>(offsetof(VertexInfo, color)));
    return state;
}

MeshCommand* createParticleMeshCommand() {
    auto* command = new (std::nothrow) MeshCommand();
    if (!command) return nullptr;
    command->setTransparent(true);
    command->setSkipBatching(true);
    return command;
}

namespace {

void releaseParts(ParticleMeshDraw& draw) {
    for (ParticleMeshPart& part : draw.moreParts) {
        delete part.command;
        safeRelease(part.indexBuffer);
        safeRelease(part.vertexBuffer);
    }
    draw.moreParts.clear();
}

// Buffers of at least the given sizes, made anew when smaller.
bool fitBuffers(VertexBuffer*& vertexBuffer, IndexBuffer*& indexBuffer, size_t vertices, size_t indices) {
    // A buffer is reused while it is large enough: one for 400 vertices serves a request for 100.
    // The creation below relies on safeRelease() to set the pointer to null.
    if (vertexBuffer && static_cast<size_t>(vertexBuffer->getVertexNumber()) < vertices) safeRelease(vertexBuffer);
    if (indexBuffer && static_cast<size_t>(indexBuffer->getIndexNumber()) < indices) safeRelease(indexBuffer);
    if (!vertexBuffer) {
        vertexBuffer = VertexBuffer::create(sizeof(VertexInfo), static_cast<int>(vertices), GL_DYNAMIC_DRAW);
        if (!vertexBuffer) return false;
        vertexBuffer->retain();
    }
    if (!indexBuffer) {
        indexBuffer = IndexBuffer::create(IndexBuffer::IndexType::INDEX_16_BIT, static_cast<int>(indices),
                                          GL_DYNAMIC_DRAW);
        if (!indexBuffer) return false;
        indexBuffer->retain();
    }
    return true;
}

void queueOneDraw(MeshCommand* command, VertexBuffer* vertexBuffer, IndexBuffer* indexBuffer,
                  const ParticleMeshDraw& draw, Renderer* renderer, const Mat4& transform,
                  const std::vector<VertexInfo>& vertices, const std::vector<unsigned short>& indices,
                  const ParticleMeshRange& range) {
    // The range's data goes to the start of the buffer, because its indices count from its own
    // first vertex and not from the start of the list.
    vertexBuffer->updateVertices(vertices.data() + range.firstVertex, static_cast<int>(range.vertexCount), 0);
    indexBuffer->updateIndices(indices.data() + range.firstIndex, static_cast<int>(range.indexCount), 0);
    const GLuint textureName = draw.texture ? draw.texture->getName() : 0;
    command->init(0.0f, textureName, draw.programState, draw.stateBlock, vertexBuffer->getVBO(),
                  indexBuffer->getVBO(), GL_TRIANGLES, GL_UNSIGNED_SHORT, static_cast<ssize_t>(range.indexCount),
                  transform, Node::FLAG_RENDER_AS_3D);
    command->setTransparent(true);
    command->setSkipBatching(true);
    if (renderer) renderer->addCommand(command);
}

}  // namespace

size_t itemsPerParticleDraw(size_t perItemVertices, size_t perItemIndices) {
    if (perItemVertices == 0 || perItemIndices == 0) return 0;
    // Whole items, within both limits. For quads the index limit gives 65535 / 6 = 10922, for
    // boxes 65535 / 36 = 1820; the smaller of that and the vertex limit counts.
    return std::min(kMaxParticleVertices / perItemVertices, size_t(65535) / perItemIndices);
}

std::vector<ParticleMeshRange> splitParticleItems(size_t items, size_t perItemVertices, size_t perItemIndices) {
    std::vector<ParticleMeshRange> ranges;
    const size_t perDraw = itemsPerParticleDraw(perItemVertices, perItemIndices);
    if (perDraw == 0) return ranges;
    // With 1820 boxes a draw, 4000 boxes split into 1820, 1820 and 360; the second range starts at
    // vertex 14560 and index 65520. Zero items give no ranges.
    for (size_t first = 0; first < items; first += perDraw) {
        const size_t count = std::min(perDraw, items - first);
        ParticleMeshRange range;
        range.firstVertex = first * perItemVertices;
        range.vertexCount = count * perItemVertices;
        range.firstIndex = first * perItemIndices;
        range.indexCount = count * perItemIndices;
        ranges.push_back(range);
    }
    return ranges;
}

void resetParticleDraw(ParticleMeshDraw& draw, bool textured, bool depthTest, bool depthWrite) {
    // Program state, command and extra parts are dropped or made anew, but the main vertex and
    // index buffers stay for reuse. The state block has to exist already.
    safeRelease(draw.programState);
    draw.programState = createParticleProgramState(textured);
    delete draw.command;
    draw.command = createParticleMeshCommand();
    releaseParts(draw);
    draw.stateBlock->setDepthTest(depthTest);
    draw.stateBlock->setDepthWrite(depthWrite);
    draw.stateBlock->setCullFaceSide(GL_BACK);
    draw.stateBlock->setCullFace(true);
}

void releaseParticleDraw(ParticleMeshDraw& draw) {
    releaseParts(draw);
    delete draw.command;
    draw.command = nullptr;
    safeRelease(draw.stateBlock);
    safeRelease(draw.programState);
    safeRelease(draw.indexBuffer);
    safeRelease(draw.vertexBuffer);
}

void queueParticleMesh(ParticleMeshDraw& draw, Renderer* renderer, const Mat4& transform,
                       const BlendFunc& blend, const std::vector<VertexInfo>& vertices, size_t vertexCount,
                       const std::vector<unsigned short>& indices, size_t indexCount) {
    ParticleMeshRange range;
    range.vertexCount = vertexCount;
    range.indexCount = indexCount;
    // One range over the whole mesh; the null system leaves the meter without a fill, so no area
    // limit applies.
    queueParticleMeshRanges(draw, renderer, transform, blend, vertices, indices, {range}, nullptr);
}

void queueParticleMeshRanges(ParticleMeshDraw& draw, Renderer* renderer, const Mat4& transform,
                             const BlendFunc& blend, const std::vector<VertexInfo>& vertices,
                             const std::vector<unsigned short>& indices, const std::vector<ParticleMeshRange>& ranges,
                             ParticleSystem3D* system) {
    // Set to 0 before the first exit, so that a frame that draws nothing does not report the
    // previous frame's count.
    draw.queuedIndices = 0;
    if (!draw.command || !draw.programState) return;
    draw.stateBlock->setBlendFunc(blend);
    draw.programState->setUniformVec4("u_color", Vec4(1.0f, 1.0f, 1.0f, 1.0f));
    ParticleFillMeter meter(system, transform);
    meter.setCulling(draw.stateBlock);
    size_t queued = 0;
    for (ParticleMeshRange range : ranges) {
        if (range.vertexCount == 0 || range.indexCount == 0) continue;
        if (range.firstVertex + range.vertexCount > vertices.size() ||
            range.firstIndex + range.indexCount > indices.size()) {
            continue;
        }
        if (meter.isActive()) {
            // The range's vertices are booked in full even when fitTriangles() then keeps just the
            // first part of its triangles.
            if (!meter.takeVertices(range.vertexCount)) break;
            range.indexCount =
                meter.fitTriangles(vertices, range.firstVertex, indices.data() + range.firstIndex, range.indexCount);
            if (range.indexCount == 0) break;
        }
        // The first draw uses the command and buffers in draw itself, the third moreParts[1]. Each
        // needs buffers of its own, as a second upload into the same one would replace data that
        // an already queued command refers to. queued counts ranges really queued, so skipped ones
        // leave no gap.
        if (queued == 0) {
            if (!fitBuffers(draw.vertexBuffer, draw.indexBuffer, range.vertexCount, range.indexCount)) return;
            queueOneDraw(draw.command, draw.vertexBuffer, draw.indexBuffer, draw, renderer, transform, vertices,
                         indices, range);
        } else {
            if (draw.moreParts.size() < queued) draw.moreParts.resize(queued);
            ParticleMeshPart& part = draw.moreParts[queued - 1];
            if (!part.command) part.command = createParticleMeshCommand();
            if (!part.command || !fitBuffers(part.vertexBuffer, part.indexBuffer, range.vertexCount, range.indexCount)) {
                return;
            }
            queueOneDraw(part.command, part.vertexBuffer, part.indexBuffer, draw, renderer, transform, vertices,
                         indices, range);
        }
        draw.queuedIndices += range.indexCount;
        ++queued;
        if (meter.isFull()) break;
    }
}

namespace {

// A point in clip space.
struct ClipPoint {
    double x, y, z, w;
};

// The signed distance of the point inside plane `plane` of the view volume:
// -x <= w, x <= w, -y <= w, y <= w, -z <= w, z <= w.
double insideBy(const ClipPoint& p, int plane) {
    // Comparing with w avoids a division and stays valid for points behind the camera, where w is
    // negative. With x 3 and w 2, plane 1 gives -1: outside.
    switch (plane) {
    case 0: return p.w + p.x;
    case 1: return p.w - p.x;
    case 2: return p.w + p.y;
    case 3: return p.w - p.y;
    case 4: return p.w + p.z;
    default: return p.w - p.z;
    }
}

unsigned outcode(const ClipPoint& p) {
    unsigned code = 0;
    for (int plane = 0; plane < 6; ++plane) {
        // Written as not >= so that a NaN distance counts as outside.
        if (!(insideBy(p, plane) >= 0.0)) code |= 1u << plane;
    }
    return code;
}

// A triangle clipped by six planes has at most nine corners.
constexpr int kMaxClipped = 9;

// The part of `in` inside `plane`, corner by corner.
int clipByPlane(const ClipPoint* in, int count, int plane, ClipPoint* out) {
    // Walks the edges, keeps the corners inside and adds a point wherever an edge crosses the
    // plane, so a triangle with one corner outside comes back with four. in and out must be
    // different arrays.
    int n = 0;
    for (int i = 0; i < count; ++i) {
        const ClipPoint& a = in[i];
        const ClipPoint& b = in[(i + 1) % count];
        const double da = insideBy(a, plane);
        const double db = insideBy(b, plane);
        if (da >= 0.0 && n < kMaxClipped) out[n++] = a;
        if ((da >= 0.0) != (db >= 0.0) && n < kMaxClipped) {
            // da and db lie on different sides, so the divisor is not 0. da 1 and db -3 give t
            // 0.25, a quarter of the way from a to b.
            const double t = da / (da - db);
            out[n++] = {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
        }
    }
    return n;
}

// Twice the area of the polygon in normalised device coordinates, positive
// when its corners run counter-clockwise.
double doubleAreaOnScreen(const ClipPoint* points, int count) {
    // Shoelace sum after dividing by w. The full square from -1 to 1 has area 4 and gives 8.
    // Corners must lie inside the view volume, where w is not negative; a w of 0 gives a
    // non-finite sum, which triangleArea() turns into 0.
    double sum = 0.0;
    for (int i = 0; i < count; ++i) {
        const ClipPoint& a = points[i];
        const ClipPoint& b = points[(i + 1) % count];
        sum += (a.x / a.w) * (b.y / b.w) - (b.x / b.w) * (a.y / a.w);
    }
    return sum;
}

// The pixel size of the viewport the visiting camera draws into.
void visitingViewportSize(const Camera* camera, double& width, double& height) {
    if (const experimental::FrameBuffer* fbo = camera->getFrameBufferObject()) {
        // For a frame buffer the viewport is a fraction of its size: 0.5 of 1024 pixels is 512.
        width = double(camera->getViewport()._width) * fbo->getWidth();
        height = double(camera->getViewport()._height) * fbo->getHeight();
    } else {
        width = Camera::getDefaultViewport()._width;
        height = Camera::getDefaultViewport()._height;
    }
    if (!(width > 0.0)) width = 0.0;
    if (!(height > 0.0)) height = 0.0;
}

}  // namespace

ParticleFillMeter::ParticleFillMeter(ParticleSystem3D* system, const Mat4& transform) : _system(system) {
    const Camera* camera = Camera::getVisitingCamera();
    Director* director = Director::getInstance();
    // Without these the fill stays unset, and the metering methods then let everything through.
    if (!system || !camera || !director) return;
    visitingViewportSize(camera, _width, _height);
    const Mat4 mvp = camera->getViewProjectionMatrix() * transform;
    for (int i = 0; i < 16; ++i) _mvp[i] = mvp.m[i];
    // The fill belongs to the system and not to the meter, so it outlives this object;
    // beginFrame() is given the current frame number before anything is added.
    _fill = &system->getFrameFill();
    _fill->beginFrame(director->getTotalFrames());
}

double ParticleFillMeter::triangleArea(const Vec3& a, const Vec3& b, const Vec3& c) const {
    ClipPoint corners[3];
    const Vec3* points[3] = {&a, &b, &c};
    const double* m = _mvp;
    for (int i = 0; i < 3; ++i) {
        // In doubles: far-flung particles (1e30) stay finite.
        const double x = points[i]->x, y = points[i]->y, z = points[i]->z;
        corners[i] = {m[0] * x + m[4] * y + m[8] * z + m[12], m[1] * x + m[5] * y + m[9] * z + m[13],
                      m[2] * x + m[6] * y + m[10] * z + m[14], m[3] * x + m[7] * y + m[11] * z + m[15]};
    }
    // One bit per plane: a bit set in all three codes means the whole triangle lies beyond that
    // plane, and no bit in any means no clipping is needed.
    const unsigned codes[3] = {outcode(corners[0]), outcode(corners[1]), outcode(corners[2])};
    // Wholly beyond one plane: nothing of it is drawn.
    if (codes[0] & codes[1] & codes[2]) return 0.0;
    double doubled = 0.0;
    if ((codes[0] | codes[1] | codes[2]) == 0) {
        doubled = doubleAreaOnScreen(corners, 3);
    } else {
        // Two arrays take turns as source and target; current points to the newest result, also
        // when the loop ends early.
        ClipPoint polygon[2][kMaxClipped];
        int count = 3;
        std::copy(corners, corners + 3, polygon[0]);
        int current = 0;
        for (int plane = 0; plane < 6 && count >= 3; ++plane) {
            count = clipByPlane(polygon[current], count, plane, polygon[1 - current]);
            current = 1 - current;
        }
        if (count < 3) return 0.0;
        doubled = doubleAreaOnScreen(polygon[current], count);
    }
    // A corner that is not a number is not drawn by the rasterizer either.
    if (!std::isfinite(doubled)) return 0.0;
    const bool counterClockwise = doubled > 0.0;
    if (_culled == Culled::All || (_culled == Culled::CounterClockwise && counterClockwise) ||
        (_culled == Culled::Clockwise && !counterClockwise)) {
        return 0.0;
    }
    doubled = std::fabs(doubled);
    // Device coordinates run over 2 units each way.
    const double pixels = doubled * 0.5 * (_width * 0.5) * (_height * 0.5);
    return std::min(pixels, screenPixels());
}

void ParticleFillMeter::setCulling(const RenderState::StateBlock* block) {
    _culled = Culled::None;
    if (!block || !block->getCullFace()) return;
    const GLenum side = block->getCullFaceSide();
    // Back faces with a counter-clockwise front are the clockwise ones; so are front faces with a
    // clockwise front. The comparison below covers both at once.
    const bool frontIsCounterClockwise = block->getFrontFace() != GL_CW;
    if (side == GL_FRONT_AND_BACK) {
        _culled = Culled::All;
    } else if ((side == GL_BACK) == frontIsCounterClockwise) {
        _culled = Culled::Clockwise;
    } else {
        _culled = Culled::CounterClockwise;
    }
}

bool ParticleFillMeter::takeVertices(size_t vertices) {
    if (!_fill) return true;
    // The number of vertices causes no refusal here; a full area does. The vertices are just
    // reported to FrameLoad.
    if (_fill->isFull()) return false;
    FrameLoad::current().addVertices(FrameLoad::Kind::Particles3D, vertices);
    return true;
}

bool ParticleFillMeter::take(double pixels) {
    if (!_fill) return true;
    if (_fill->take(pixels, screenPixels())) {
        FrameLoad::current().addFill(FrameLoad::Kind::Particles3D, pixels, screenPixels());
        return true;
    }
    if (_fill->firstCut()) {
        ParticleSystem3D* root = _system->getFrameRoot();
        log("particle system '%s': technique '%s' covers more than %zu screens of %.0fx%.0f pixels a frame; "
            "the particles past that are not drawn while they cover that much",
            root->getName().c_str(), _system->getName().c_str(), PUSystemBudget::kMaxFrameScreens, _width, _height);
    }
    return false;
}

size_t ParticleFillMeter::fitTriangles(const std::vector<VertexInfo>& vertices, size_t firstVertex,
                                       const unsigned short* indices, size_t indexCount) {
    if (!_fill) return indexCount;
    if (_fill->isFull()) return 0;
    const size_t end = indexCount - indexCount % 3;
    for (size_t i = 0; i < end; i += 3) {
        const size_t a = firstVertex + indices[i];
        const size_t b = firstVertex + indices[i + 1];
        const size_t c = firstVertex + indices[i + 2];
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        // i is the count of indices before the refused triangle: if the third is refused, 6
        // remain, which is two whole triangles.
        if (!take(triangleArea(vertices[a].position, vertices[b].position, vertices[c].position))) return i;
    }
    return indexCount;
}

Tex2F turnTextureCoordinate(const Mat4& turn, float u, float v) {
    Vec3 turned;
    // The turn is about the texture origin (0, 0), and the z that a tilted axis produces is
    // dropped.
    turn.transformVector(Vec3(u, v, 0.0f), &turned);
    return Tex2F(turned.x, turned.y);
}

Mat4 visitingCameraTransform() {
    Camera* camera = Camera::getVisitingCamera();
    // Without a visiting camera the identity stands for a camera at the origin with unturned axes.
    return camera ? camera->getNodeToWorldTransform() : Mat4();
}

}  // namespace mosaic
