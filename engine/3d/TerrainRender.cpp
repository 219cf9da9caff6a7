// Drawing the terrain: textures, program and state, level of detail per
// chunk, frustum culling over the quad tree, and the shared index lists that
// hide the cracks between chunks (skirts or edge stitching).
#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <new>

#include "engine/3d/Terrain.h"
#include "engine/foundation/Director.h"
#include "engine/platform/Image.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/Camera.h"

namespace mosaic {

namespace {

// Indexes into _uniformLocations, not texture units. Slots 0 to 3 hold the detail textures and 8
// to 11 their sizes, so layer i is reached as kTexture0 + i and kDetailSize0 + i. The light map,
// for example, has slot 7 but is bound to unit 5.
enum UniformSlot {
    kTexture0 = 0,
    kAlphaMap = 4,
    kHasAlpha = 5,
    kHasLightMap = 6,
    kLightMap = 7,
    kDetailSize0 = 8,
    kLightDir = 12,
};

void setInt(GLint location, int value) {
    if (location >= 0) glUniform1i(location, value);
}

}  // namespace

// Returns a texture the caller owns and must release, or null for an empty path, a failed
// allocation or an unreadable image. The image is only a carrier for the pixels, so it is released
// on success and failure alike.
Texture2D* Terrain::loadTexture(const std::string& path, const Texture2D::TexParams& params, bool mipmaps) const {
    if (path.empty()) return nullptr;
    auto* image = new (std::nothrow) Image();
    if (image == nullptr) return nullptr;
    Texture2D* texture = nullptr;
    if (image->initWithImageFile(path)) {
        texture = new (std::nothrow) Texture2D();
        if (texture != nullptr && texture->initWithImage(image)) {
            if (mipmaps) texture->generateMipmap();
            texture->setTexParameters(params);
        } else {
            safeRelease(texture);
        }
    }
    image->release();
    return texture;
}

// Fills the texture slots from _terrainData. With an alpha map up to four detail layers are loaded
// to be blended; without one only layer 0 is. A file that fails to load does not change the
// result: its slot is left without a texture and the layer count set at the end takes that into
// account.
bool Terrain::initTextures() {
    for (Texture2D*& texture : _detailMapTextures) safeRelease(texture);
    // The mipmapping min filter needs a full mip chain, hence the true passed for mipmaps with
    // these parameters; without the chain GL treats the texture as incomplete.
    const Texture2D::TexParams detailParams{GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, GL_REPEAT, GL_REPEAT};
    if (!_terrainData.alphaMap.empty()) {
        safeRelease(_alphaMapTexture);
        _alphaMapTexture =
            loadTexture(_terrainData.alphaMap, {GL_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE}, false);
        const int count = std::min(std::max(_terrainData.detailMapCount, 0), 4);
        for (int i = 0; i < count; ++i)
            _detailMapTextures[i] = loadTexture(_terrainData.detailMap[i].file, detailParams, true);
    } else {
        _detailMapTextures[0] = loadTexture(_terrainData.detailMap[0].file, detailParams, true);
    }
    // Only layers that hold a texture count: a draw never binds a missing one.
    setMaxDetailMapAmount(_terrainData.detailMapCount);
    return true;
}

// Succeeds even when no program is found. renderTerrain then returns early for as long as there is
// no program state.
bool Terrain::initProperties() {
    GLProgramCache* cache = GLProgramCache::getInstance();
    GLProgram* program = cache ? cache->getGLProgram(GLProgram::SHADER_3D_TERRAIN) : nullptr;
    if (program) setGLProgramState(GLProgramState::create(program));
    if (_stateBlock) {
        _stateBlock->setBlend(false);
        _stateBlock->setDepthWrite(true);
        _stateBlock->setDepthTest(true);
        _stateBlock->setCullFace(true);
    }
    _drawWire = false;
    _frustumCull = true;
    setAnchorPoint(Vec2(0, 0));
    return true;
}

// An empty or unreadable path leaves the terrain without a light map, and renderTerrain then sets
// u_has_light_map to 0.
void Terrain::setLightMap(const std::string& path) {
    safeRelease(_lightMapTexture);
    _lightMapTexture = loadTexture(path, {GL_LINEAR, GL_LINEAR, GL_REPEAT, GL_REPEAT}, false);
}

void Terrain::setAlphaMap(Texture2D* texture) { setRetained(_alphaMapTexture, texture); }

// The distances should ascend, because updateChunkLods takes the first one that is not exceeded.
// With 100, 50, 200 the second level could never be chosen.
void Terrain::setLODDistance(float lod1, float lod2, float lod3) {
    _lodDistance[0] = lod1;
    _lodDistance[1] = lod2;
    _lodDistance[2] = lod3;
}

// Counting stops at the first gap, since drawing walks the layers from 0 without checking for
// null. With layers 0, 1 and 3 loaded, a count of 4 becomes 2; a negative count becomes 0.
void Terrain::setMaxDetailMapAmount(int count) {
    // The leading layers that hold a texture; asking for more is clamped.
    int loaded = 0;
    while (loaded < 4 && _detailMapTextures[loaded] != nullptr) ++loaded;
    _loadedDetailMapCount = std::max(0, std::min(count, loaded));
}

// Bounds and the remembered matrix are set together, so renderTerrain has to refresh the bounds
// only once the transform differs from this one.
void Terrain::onEnter() {
    Node::onEnter();
    _lastModelMatrix = getNodeToWorldTransform();
    if (_quadRoot) _quadRoot->updateWorldBounds(_lastModelMatrix);
    cacheProgramLocations();
}

void Terrain::cacheProgramLocations() {
    GLProgram* program = getGLProgram();
    if (program == nullptr) return;
    _positionLocation = program->getAttribLocation("a_position");
    _texCoordLocation = program->getAttribLocation("a_texCoord");
    _normalLocation = program->getAttribLocation("a_normal");
    // The per-layer and alpha map slots are filled only in some cases below, so they are cleared
    // first. Otherwise a location from an earlier call could survive for a uniform that is no
    // longer looked up.
    for (int i = 0; i <= 4; ++i) _uniformLocations[i] = -1;
    for (int i = 8; i <= 11; ++i) _uniformLocations[i] = -1;
    _uniformLocations[kHasAlpha] = program->getUniformLocation("u_has_alpha");
    _uniformLocations[kHasLightMap] = program->getUniformLocation("u_has_light_map");
    if (_alphaMapTexture) {
        for (int i = 0; i < _loadedDetailMapCount; ++i) {
            char name[32];
            std::snprintf(name, sizeof(name), "u_texture%d", i);
            _uniformLocations[kTexture0 + i] = program->getUniformLocation(name);
            std::snprintf(name, sizeof(name), "u_detailSize[%d]", i);
            _uniformLocations[kDetailSize0 + i] = program->getUniformLocation(name);
        }
        _uniformLocations[kAlphaMap] = program->getUniformLocation("u_alphaMap");
    } else {
        _uniformLocations[kTexture0] = program->getUniformLocation("u_texture0");
    }
    _uniformLocations[kLightMap] = program->getUniformLocation("u_lightMap");
    _uniformLocations[kLightDir] = program->getUniformLocation("u_lightDir");
}

void Terrain::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    // A terrain without geometry draws nothing.
    if (renderer == nullptr || _quadRoot == nullptr) return;
    // Only queues the work: the GL calls run when the renderer executes the command. The transform
    // is captured by value because the reference may be gone by then, while the terrain itself is
    // captured as a pointer and must outlive the queued command.
    _customCommand.func = [this, transform, flags]() { renderTerrain(transform, flags); };
    renderer->addCommand(&_customCommand);
}

// Sets up program, attributes, uniforms and textures, then refreshes detail levels and visibility
// if the view changed, and finally walks the quad tree. Detail levels, visibility flags and index
// lists persist between frames, so a still camera skips that work.
void Terrain::renderTerrain(const Mat4& transform, uint32_t /*flags*/) {
    GLProgramState* state = getGLProgramState();
    if (_quadRoot == nullptr || state == nullptr) return;
    const Mat4 model = getNodeToWorldTransform();
    if (std::memcmp(model.m, _lastModelMatrix.m, sizeof(model.m)) != 0) {
        _lastModelMatrix = model;
        _quadRoot->updateWorldBounds(_lastModelMatrix);
    }
    // Covers the case where no program was available in onEnter: the lookup is repeated until
    // a_position is found.
    if (_positionLocation < 0) cacheProgramLocations();

    GLProgram* program = state->getGLProgram();
    program->use();
    if (_stateBlock) _stateBlock->bind();
    uint32_t attributes = 0;
    // Builds a bit mask with one bit per attribute location. Locations 0, 1 and 2, for example,
    // give 0b111. A location of -1 is left out, as shifting by it would be undefined.
    for (GLint location : {_normalLocation, _positionLocation, _texCoordLocation})
        if (location >= 0) attributes |= 1u << location;
    GL::enableVertexAttribs(attributes);
    program->setUniformsForBuiltins(transform);
    state->applyUniforms();

    if (_uniformLocations[kLightDir] >= 0) glUniform3f(_uniformLocations[kLightDir], _lightDir.x, _lightDir.y, _lightDir.z);
    if (_alphaMapTexture) {
        // _loadedDetailMapCount covers only leading slots that hold a texture, which is why they
        // are dereferenced here without a null check. Units 0 to 3 belong to these layers, 4 to
        // the alpha map and 5 to the light map.
        for (int i = 0; i < _loadedDetailMapCount; ++i) {
            GL::bindTexture2DN(i, _detailMapTextures[i]->getName());
            setInt(_uniformLocations[kTexture0 + i], i);
            if (_uniformLocations[kDetailSize0 + i] >= 0)
                glUniform1f(_uniformLocations[kDetailSize0 + i], _terrainData.detailMap[i].size);
        }
        setInt(_uniformLocations[kHasAlpha], 1);
        GL::bindTexture2DN(4, _alphaMapTexture->getName());
        setInt(_uniformLocations[kAlphaMap], 4);
    } else {
        GL::bindTexture2DN(0, _detailMapTextures[0] ? _detailMapTextures[0]->getName() : 0);
        setInt(_uniformLocations[kTexture0], 0);
        setInt(_uniformLocations[kHasAlpha], 0);
    }
    if (_lightMapTexture) {
        setInt(_uniformLocations[kHasLightMap], 1);
        GL::bindTexture2DN(5, _lightMapTexture->getName());
        setInt(_uniformLocations[kLightMap], 5);
    } else {
        setInt(_uniformLocations[kHasLightMap], 0);
    }

    const Camera* camera = Camera::getVisitingCamera();
    if (camera != nullptr && std::memcmp(camera->getViewMatrix().m, _lastViewMatrix.m, sizeof(_lastViewMatrix.m)) != 0) {
        _viewChanged = true;
        _lastViewMatrix = camera->getViewMatrix();
    }
    if (_viewChanged) {
        Vec3 cameraPosition;
        if (camera != nullptr) {
            const Mat4 world = camera->getNodeToWorldTransform();
            cameraPosition = Vec3(world.m[12], world.m[13], world.m[14]);
        }
        // The order matters. All chunks get their level before any is drawn, because stitching
        // reads the neighbours' levels. Visibility is then switched on for the whole tree, since
        // cull only ever switches it off; without the reset, a chunk that left the view once would
        // stay hidden.
        updateChunkLods(cameraPosition);
        _quadRoot->setNeedDraw(true);
        if (_frustumCull && camera != nullptr) _quadRoot->cull(camera);
    }
    _quadRoot->draw();
    // Cleared only after the tree is drawn, because Chunk::draw reads the flag to decide whether
    // to revisit its index list.
    _viewChanged = false;
    glActiveTexture(GL_TEXTURE0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

// Gives each chunk a level from 0, the finest, to 3, by the horizontal distance from the camera to
// the centre of its parent node's bounds; height is ignored. With distances 100, 200 and 300, a
// chunk at 150 gets level 1, one at exactly 200 also gets 1, and one at 301 gets 3. Culled chunks
// are included, as a visible neighbour may need their level.
void Terrain::updateChunkLods(const Vec3& cameraPosition) {
    for (int r = 0; r < _chunkRows; ++r) {
        for (int c = 0; c < _chunkCols; ++c) {
            Chunk* chunk = _chunkGrid[r][c];
            if (chunk == nullptr || chunk->parent == nullptr) continue;
            const Vec3 centre = chunk->parent->worldAABB.getCenter();
            const float dx = centre.x - cameraPosition.x;
            const float dz = centre.z - cameraPosition.z;
            const float d = std::sqrt(dx * dx + dz * dz);
            int lod = 3;
            for (int k = 0; k < 3; ++k) {
                if (d <= _lodDistance[k]) {
                    lod = k;
                    break;
                }
            }
            chunk->currentLod = lod;
        }
    }
}

// Rebuilds GPU data after the GL context was lost. The index caches are dropped without deleting
// their buffers, whose names belonged to the lost context. uploadVertices resets oldLod to -1, so
// each chunk fetches or builds a new index list at its next draw, even if the camera has not
// moved.
bool Terrain::reload() {
    for (int r = 0; r < _chunkRows; ++r)
        for (int c = 0; c < _chunkCols; ++c)
            if (Chunk* chunk = _chunkGrid[r][c]) {
                // The old names died with the old context.
                chunk->vbo = 0;
                chunk->uploadVertices();
            }
    const bool ok = initTextures();
    _stitchedIndexCache.clear();
    _skirtIndexCache.clear();
    return ok;
}

// --- index caches ---

const Terrain::ChunkIndexBuffer* Terrain::findStitchedIndices(const int neighbourLods[4], int lod) const {
    for (const StitchedIndicesEntry& entry : _stitchedIndexCache) {
        if (entry.lod != lod) continue;
        if (std::equal(neighbourLods, neighbourLods + 4, entry.neighbourLods)) return &entry.indices;
    }
    return nullptr;
}

// Uploads the list and records its buffer under the given key. It does not look for an existing
// entry, so call it only after findStitchedIndices has returned null, or the same list is stored
// twice.
Terrain::ChunkIndexBuffer Terrain::addStitchedIndices(const int neighbourLods[4], int lod,
                                                      const std::vector<GLushort>& list) {
    StitchedIndicesEntry entry{};
    std::copy(neighbourLods, neighbourLods + 4, entry.neighbourLods);
    entry.lod = lod;
    glGenBuffers(1, &entry.indices.buffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.indices.buffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.size() * sizeof(GLushort)), list.data(),
                 GL_STATIC_DRAW);
    entry.indices.count = static_cast<uint16_t>(list.size());
    _stitchedIndexCache.push_back(entry);
    return entry.indices;
}

// The level alone is the key, because a skirt hangs from the chunk's own edge and does not depend
// on the neighbours.
const Terrain::ChunkIndexBuffer* Terrain::findSkirtIndices(int lod) const {
    for (const SkirtIndicesEntry& entry : _skirtIndexCache)
        if (entry.lod == lod) return &entry.indices;
    return nullptr;
}

Terrain::ChunkIndexBuffer Terrain::addSkirtIndices(int lod, const std::vector<GLushort>& list) {
    SkirtIndicesEntry entry{};
    entry.lod = lod;
    glGenBuffers(1, &entry.indices.buffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.indices.buffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.size() * sizeof(GLushort)), list.data(),
                 GL_STATIC_DRAW);
    entry.indices.count = static_cast<uint16_t>(list.size());
    _skirtIndexCache.push_back(entry);
    return entry.indices;
}

// --- quad tree passes ---

void Terrain::QuadTree::updateWorldBounds(const Mat4& worldTransform) {
    worldAABB = localAABB;
    worldAABB.transform(worldTransform);
    if (!isTerminal)
        for (QuadTree* child : children) child->updateWorldBounds(worldTransform);
}

void Terrain::QuadTree::setNeedDraw(bool value) {
    needDraw = value;
    if (!isTerminal)
        for (QuadTree* child : children) child->setNeedDraw(value);
}

// A node outside the frustum hides its whole subtree without testing the children. A node that is
// at least partly inside keeps its flag and passes the test down.
void Terrain::QuadTree::cull(const Camera* camera) {
    if (!camera->isVisibleInFrustum(&worldAABB)) {
        setNeedDraw(false);
        return;
    }
    if (!isTerminal)
        for (QuadTree* child : children) child->cull(camera);
}

void Terrain::QuadTree::draw() {
    if (!needDraw) return;
    if (isTerminal) {
        if (chunk) chunk->draw();
        return;
    }
    for (int i : {0, 1, 3, 2}) children[i]->draw();
}

// --- chunk drawing ---

void Terrain::Chunk::uploadVertices() {
    if (vbo == 0) glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(baseVertices.size() * sizeof(TerrainVertex)),
                 baseVertices.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    computeSlope();
    const int w = static_cast<int>(size.width);
    const int h = static_cast<int>(size.height);
    // Only a starting capacity; the lists can still grow. A 32 by 32 chunk reserves 6144 indices
    // at level 0, exactly its 1024 cells of two triangles, and 3072 at level 1.
    for (int lod = 0; lod < 4; ++lod) lodIndices[lod].reserve(static_cast<std::size_t>(w * h * 6 / (1 << lod)));
    oldLod = -1;
    smoothedLod = -1;
}

// Measures overall steepness as the height difference between the highest and lowest vertex over
// their horizontal distance. A low point at height 0 and a high point at 15, 6 apart in x and 8 in
// z, give 15 / 10 = 1.5. A flat chunk finds the same vertex twice, so the zero distance yields 0
// instead of a division by zero.
void Terrain::Chunk::computeSlope() {
    if (baseVertices.empty()) return;
    std::size_t lowest = 0;
    std::size_t highest = 0;
    for (std::size_t i = 1; i < baseVertices.size(); ++i) {
        if (baseVertices[i].position.y < baseVertices[lowest].position.y) lowest = i;
        if (baseVertices[i].position.y > baseVertices[highest].position.y) highest = i;
    }
    const Vec3& low = baseVertices[lowest].position;
    const Vec3& high = baseVertices[highest].position;
    const float dx = high.x - low.x;
    const float dz = high.z - low.z;
    const float distance = std::sqrt(dx * dx + dz * dz);
    slope = distance > 0.0f ? (high.y - low.y) / distance : 0.0f;
}

void Terrain::Chunk::draw() {
    // Must come before smoothVertices, which uploads into whatever array buffer is bound.
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    if (terrain->_viewChanged || oldLod < 0) {
        if (terrain->_crackFixType == CrackFixType::EDGE_STITCH) {
            smoothVertices();
            buildStitchedIndices();
        } else {
            buildSkirtIndices();
        }
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices.buffer);
    const GLsizei stride = sizeof(TerrainVertex);
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    // The byte offsets follow the vertex layout: three position floats take 12 bytes, then two
    // texture coordinate floats bring the normal to 20. A change to TerrainVertex must be matched
    // here.
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_TEX_COORD, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(12));
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_NORMAL, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(20));
    glDrawElements(GL_TRIANGLES, indices.count, GL_UNSIGNED_SHORT, nullptr);
    if (Renderer* renderer = Director::getInstance()->getRenderer()) {
        renderer->addDrawnBatches(1);
        renderer->addDrawnVertices(indices.count);
    }
}

namespace {

// Adds the two triangles of a cell whose first corner is n and whose side is s grid steps. With 33
// vertices per row, n = 0 and s = 2 give 0, 66, 2 and 2, 66, 68. Face culling is on, so surface
// triangles built elsewhere must keep this winding. Indices are cut to 16 bits, which limits a
// chunk to 65536 vertices.
void baseCell(std::vector<GLushort>& out, int n, int s, int rowLength) {
    const int sr = s * rowLength;
    out.insert(out.end(), {GLushort(n), GLushort(n + sr), GLushort(n + s), GLushort(n + s), GLushort(n + sr),
                           GLushort(n + sr + s)});
}

void tri(std::vector<GLushort>& out, int a, int b, int c) {
    out.insert(out.end(), {GLushort(a), GLushort(b), GLushort(c)});
}

}  // namespace

// Covers the grid at the current level and hangs a strip from each of the four edges, in the order
// right, bottom, left, top. Gaps towards a neighbour of another level are covered by the strips,
// so no neighbour has to be consulted.
void Terrain::Chunk::buildSkirtIndices() {
    if (currentLod == oldLod) return;
    oldLod = currentLod;
    if (const ChunkIndexBuffer* cached = terrain->findSkirtIndices(currentLod)) {
        indices = *cached;
        return;
    }
    const int w = static_cast<int>(size.width);
    const int h = static_cast<int>(size.height);
    const int s = 1 << currentLod;
    const int rowLength = w + 1;
    std::vector<GLushort>& list = lodIndices[currentLod];
    list.clear();
    for (int r = 0; r < h; r += s)
        for (int c = 0; c < w; c += s) baseCell(list, r * rowLength + c, s, rowLength);
    // The first skirt strip follows directly after the grid vertices: for a 32 by 32 chunk it
    // starts at 33 * 33 = 1089. Strips are indexed by full-resolution row or column, so coarser
    // levels step over the vertices between.
    const int s0 = rowLength * (h + 1);
    const int* offsets = terrain->_skirtVertexOffset;
    const int s1 = offsets[1];
    const int s2 = offsets[2];
    const int s3 = offsets[3];
    for (int r = 0; r < h; r += s) {
        const int e = r * rowLength + w;
        tri(list, e, e + s * rowLength, s0 + r);
        tri(list, s0 + r, e + s * rowLength, s0 + r + s);
    }
    for (int c = 0; c < w; c += s) {
        const int b = h * rowLength;
        tri(list, b + c, s1 + c, b + c + s);
        tri(list, b + c + s, s1 + c, s1 + c + s);
    }
    for (int r = 0; r < h; r += s) {
        const int e = r * rowLength;
        tri(list, e, s2 + r, e + s * rowLength);
        tri(list, e + s * rowLength, s2 + r, s2 + r + s);
    }
    for (int c = 0; c < w; c += s) {
        tri(list, c + s, s3 + c, c);
        tri(list, s3 + c + s, s3 + c, c + s);
    }
    indices = terrain->addSkirtIndices(currentLod, list);
}

// Builds indices whose border skips every second vertex wherever the neighbour is coarser, so both
// chunks use the same edge vertices. The finer chunk does all the adapting; a side with a finer,
// equal or absent neighbour keeps its full edge.
void Terrain::Chunk::buildStitchedIndices() {
    const int neighbours[4] = {left ? left->currentLod : -1, right ? right->currentLod : -1,
                               top ? top->currentLod : -1, bottom ? bottom->currentLod : -1};
    // The neighbours are compared too, because a neighbour's change of level alters the shared
    // edge even when this chunk keeps its own.
    if (currentLod == oldLod && std::equal(neighbours, neighbours + 4, neighbourOldLods)) return;
    oldLod = currentLod;
    std::copy(neighbours, neighbours + 4, neighbourOldLods);
    if (const ChunkIndexBuffer* cached = terrain->findStitchedIndices(neighbours, currentLod)) {
        indices = *cached;
        return;
    }
    const int w = static_cast<int>(size.width);
    const int h = static_cast<int>(size.height);
    const int s = 1 << currentLod;
    const int big = 2 * s;
    const int rl = w + 1;
    std::vector<GLushort>& list = lodIndices[currentLod];
    list.clear();
    auto coarser = [this](int lod) { return lod >= 0 && lod > currentLod; };
    const bool leftCoarser = coarser(neighbours[0]);
    const bool rightCoarser = coarser(neighbours[1]);
    const bool topCoarser = coarser(neighbours[2]);
    const bool bottomCoarser = coarser(neighbours[3]);
    if (!leftCoarser && !rightCoarser && !topCoarser && !bottomCoarser) {
        for (int r = 0; r < h; r += s)
            for (int c = 0; c < w; c += s) baseCell(list, r * rl + c, s, rl);
    } else {
        // The inner cells are the same in every mixed case; the outermost ring is left to the four
        // edge strips below.
        for (int r = s; r < h - s; r += s)
            for (int c = s; c < w - s; c += s) baseCell(list, r * rl + c, s, rl);
        // Decides who owns the corner cells. A strip towards a coarser top or bottom neighbour
        // spans the full width, so regular side columns give up their first or last cell to it.
        // Regular top and bottom strips instead run from s to w - s and leave the corners to the
        // sides.
        const int r0 = topCoarser ? s : 0;
        const int r1 = bottomCoarser ? h - s : h;
        if (!leftCoarser) {
            for (int r = r0; r < r1; r += s) {
                const int n = r * rl;
                tri(list, n + s, n, n + s * rl);
                tri(list, n + s, n + s * rl, n + s * rl + s);
            }
        } else {
            // Each step covers two cells with three triangles and leaves out the middle edge
            // vertex. With s = 1, 33 vertices per row and r = 0 they are 1, 0, 66, then 1, 66, 34,
            // then 34, 66, 67: vertex 33 is never used, just as in a neighbour one level coarser.
            // The other coarse sides work the same way.
            for (int r = 0; r < h; r += big) {
                const int n = r * rl;
                tri(list, n + s, n, n + big * rl);
                tri(list, n + s, n + big * rl, n + s * rl + s);
                tri(list, n + s * rl + s, n + big * rl, n + big * rl + s);
            }
        }
        if (!rightCoarser) {
            for (int r = r0; r < r1; r += s) {
                const int n = r * rl + w;
                tri(list, n, n - s, n + s * rl - s);
                tri(list, n, n + s * rl - s, n + s * rl);
            }
        } else {
            for (int r = 0; r < h; r += big) {
                const int n = r * rl + w;
                tri(list, n, n - s, n + s * rl - s);
                tri(list, n, n + s * rl - s, n + big * rl - s);
                tri(list, n, n + big * rl - s, n + big * rl);
            }
        }
        const int inner = (h - s) * rl;
        const int edge = h * rl;
        if (!bottomCoarser) {
            for (int c = s; c < w - s; c += s) {
                tri(list, inner + c, edge + c, inner + c + s);
                tri(list, inner + c + s, edge + c, edge + c + s);
            }
        } else {
            for (int c = 0; c < w; c += big) {
                tri(list, inner + c, edge + c, inner + c + s);
                tri(list, inner + c + s, edge + c, edge + c + big);
                tri(list, inner + c + s, edge + c + big, inner + c + big);
            }
        }
        const int topInner = s * rl;
        if (!topCoarser) {
            for (int c = s; c < w - s; c += s) {
                tri(list, c, topInner + c, topInner + c + s);
                tri(list, c, topInner + c + s, c + s);
            }
        } else {
            for (int c = 0; c < w; c += big) {
                tri(list, c, topInner + c, topInner + c + s);
                tri(list, c, topInner + c + s, c + big);
                tri(list, c + big, topInner + c + s, topInner + c + big);
            }
        }
    }
    indices = terrain->addStitchedIndices(neighbours, currentLod, list);
}

// Softens steep chunks at levels 2 and 3 and uploads the result. It starts from the base vertices
// each time, so smoothing never builds up, and returning to a finer level restores the original
// heights. Only the height changes; normals stay as they were.
void Terrain::Chunk::smoothVertices() {
    if (currentLod == smoothedLod) return;
    currentVertices = baseVertices;
    const int s = 1 << currentLod;
    const int w = static_cast<int>(size.width);
    const int h = static_cast<int>(size.height);
    const int rl = w + 1;
    if (currentLod > 1 && std::fabs(slope) > 1.2f) {
        // Tent-weighted mean of the base heights around each kept vertex.
        const int half = s / 2;
        // Border vertices are left out and keep their base height. Smoothing them from this
        // chunk's data alone would pull them away from the neighbour's matching edge.
        for (int r = s; r < h - s; r += s) {
            for (int c = s; c < w - s; c += s) {
                float sum = 0.0f;
                float weights = 0.0f;
                for (int i = r - half; i <= r + half - 1; ++i) {
                    for (int j = c - half; j <= c + half - 1; ++j) {
                        // The weight falls off linearly from the centre. At level 2, s is 4 and
                        // half is 2, so the offsets -2, -1, 0, 1 weigh 0, 1, 2, 1 along each axis;
                        // the centre counts 2 * 2 = 4 and the total is 16.
                        const float weight =
                            static_cast<float>((half - std::abs(i - r)) * (half - std::abs(j - c)));
                        sum += baseVertices[static_cast<std::size_t>(i * rl + j)].position.y * weight;
                        weights += weight;
                    }
                }
                if (weights > 0.0f) currentVertices[static_cast<std::size_t>(r * rl + c)].position.y = sum / weights;
            }
        }
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(currentVertices.size() * sizeof(TerrainVertex)),
                 currentVertices.data(), GL_STREAM_DRAW);
    smoothedLod = currentLod;
}

}  // namespace mosaic
