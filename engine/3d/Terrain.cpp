// The terrain's geometry: reading and checking the height map, the vertex
// grid and normals, chunks, the quad tree and the height and ray queries.
#include "engine/3d/Terrain.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <new>
#include <set>

#include "engine/foundation/NumberCast.h"
#include "engine/platform/Image.h"
#include "engine/renderer/PixelFormat.h"

namespace mosaic {

namespace {

// A power of two has a single bit set, so n & (n - 1) leaves 0: 8 & 7 is 0, while 6 & 5 is 4. One
// counts as a power; zero and negative numbers do not.
bool isPowerOfTwo(int n) { return n >= 1 && (n & (n - 1)) == 0; }

// Bytes per pixel of the formats a height map may come in; 0 refuses the
// format (compressed or packed: no byte is a channel).
int heightMapStride(PixelFormat format) {
    switch (format) {
        case PixelFormat::I8:
        case PixelFormat::A8: return 1;
        case PixelFormat::AI88: return 2;
        case PixelFormat::RGB888: return 3;
        case PixelFormat::RGBA8888:
        case PixelFormat::BGRA8888: return 4;
        default: return 0;
    }
}

int clampInt(int value, int low, int high) { return value < low ? low : (value > high ? high : value); }

}  // namespace

// Carries a checked map from readHeightMap to installHeightMap. It has no destructor, so whoever
// holds a filled one must hand the image on or release it.
struct Terrain::LoadedMap {
    Image* image = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
    int rows = 0;
    int cols = 0;
};

// --- triangles ---

void Terrain::Triangle::transform(const Mat4& matrix) {
    matrix.transformPoint(&a);
    matrix.transformPoint(&b);
    matrix.transformPoint(&c);
}

// Möller-Trumbore test that accepts both faces. u and v stay multiplied by det, so they are
// compared with det instead of 1 and the one division waits until the ray is known to pass through
// the triangle.
bool Terrain::Triangle::intersect(const Ray& ray, Vec3* point) const {
    const Vec3& origin = ray.origin;
    const Vec3& dir = ray.direction;
    const Vec3 e1 = b - a;
    const Vec3 e2 = c - a;
    Vec3 p;
    Vec3::cross(dir, e2, &p);
    float det = e1.dot(p);
    Vec3 t;
    if (det > 0) {
        t = origin - a;
    } else {
        // A negative det means the ray meets the other face; flipping t and det together lets the
        // same comparisons serve both.
        t = a - origin;
        det = -det;
    }
    // A det near zero is a ray almost parallel to the triangle, or a triangle almost without area,
    // and the division below would blow up.
    if (det < 0.0001f) return false;
    const float u = t.dot(p);
    if (u < 0.0f || u > det) return false;
    Vec3 q;
    Vec3::cross(t, e1, &q);
    const float v = dir.dot(q);
    if (v < 0.0f || u + v > det) return false;
    const float distance = e2.dot(q) * (1.0f / det);
    // Behind the origin is no hit: picking must not answer a point behind
    // the camera.
    if (distance < 0.0f) return false;
    if (point) *point = origin + dir * distance;
    return true;
}

// --- creation and the height map ---

Terrain::Terrain() {
    _customCommand.setTransparent(false);
    _customCommand.set3D(true);
    _stateBlock = RenderState::StateBlock::create();
    if (_stateBlock) _stateBlock->retain();
}

Terrain::~Terrain() {
    safeRelease(_stateBlock);
    safeRelease(_alphaMapTexture);
    safeRelease(_lightMapTexture);
    for (Texture2D*& texture : _detailMapTextures) safeRelease(texture);
    deleteGeometry();
    safeRelease(_heightMapImage);
    // The cached index buffers are deleted here, as deleteGeometry leaves both caches alone.
    for (const StitchedIndicesEntry& entry : _stitchedIndexCache) glDeleteBuffers(1, &entry.indices.buffer);
    for (const SkirtIndicesEntry& entry : _skirtIndexCache) glDeleteBuffers(1, &entry.indices.buffer);
}

Terrain* Terrain::create(const TerrainData& data, CrackFixType type) {
    return initAutoreleased(new (std::nothrow) Terrain(), [&](Terrain& terrain) {
        return terrain.initWithTerrainData(data, type);
    });
}

bool Terrain::initWithTerrainData(const TerrainData& data, CrackFixType type) {
    _skirtHeightRatio = data.skirtHeightRatio;
    _terrainData = data;
    _crackFixType = type;
    _viewChanged = true;
    _chunkSize = data.chunkSize;
    // A refused map does not stop the setup: textures and properties are still prepared, and only
    // the return value tells. The chunk size, crack fix type and skirt ratio are set above because
    // checking the map and building its chunks use them.
    const bool loaded = initHeightMap(data.heightMap);
    initTextures();
    initProperties();
    return loaded;
}

bool Terrain::readHeightMap(const std::string& path, LoadedMap& map) const {
    // Released however the read ends, until the map takes it.
    MadeRef<Image> image(new (std::nothrow) Image());
    if (image == nullptr) return false;
    if (path.empty() || !image->initWithImageFile(path)) return false;
    const int width = image->getWidth();
    const int height = image->getHeight();
    const bool powers = isPowerOfTwo(width) && isPowerOfTwo(height);
    // Both sides must be of the same kind: 128 x 64 and 129 x 65 pass, 128 x 129 does not.
    const bool powersPlusOne = width >= 2 && height >= 2 && isPowerOfTwo(width - 1) && isPowerOfTwo(height - 1);
    if (width < 1 || !(powers || powersPlusOne)) return false;
    const int stride = image->isCompressed() ? 0 : heightMapStride(image->getRenderFormat());
    // Data shorter than its pixels is refused, since pixelHeight indexes by width, height and
    // stride without checking the length.
    if (stride == 0 || image->getData() == nullptr ||
        image->getDataLen() < static_cast<ssize_t>(stride) * width * height)
        return false;

    // The chunk grid holds at most 256 x 256 chunks and a chunk's vertices
    // are reached by 16-bit indices.
    // The script's chunk size is any number: held to an int before anything
    // is counted with it.
    if (!(_chunkSize.width >= 1.0f) || !(_chunkSize.height >= 1.0f)) return false;
    const long long chunkW = saturatingCast<int>(_chunkSize.width);
    const long long chunkH = saturatingCast<int>(_chunkSize.height);
    // Rounded down, so a partial chunk is dropped: 129 pixels in chunks of 32 give 4. A chunk
    // larger than the map gives 0 and is refused.
    const int rows = saturatingCast<int>(static_cast<float>(height) / _chunkSize.height);
    const int cols = saturatingCast<int>(static_cast<float>(width) / _chunkSize.width);
    if (rows < 1 || cols < 1 || rows > kMaxChunkGrid || cols > kMaxChunkGrid) return false;
    // A side has one vertex more than it has cells. 32 x 32 cells need 33 * 33 = 1089 vertices,
    // and skirts add 4 * 33 = 132 for 1221. A 254 x 254 chunk has 65025 and fits with stitched
    // edges, but 1020 skirt vertices take it to 66045 and it is refused.
    long long vertexCount = (chunkW + 1) * (chunkH + 1);
    if (_crackFixType == CrackFixType::SKIRTS) vertexCount += 2LL * (chunkW + 1) + 2LL * (chunkH + 1);
    if (vertexCount >= 65536) return false;

    map.image = image.release();
    map.width = width;
    map.height = height;
    map.stride = stride;
    map.rows = rows;
    map.cols = cols;
    return true;
}

// Expects a map filled by readHeightMap and the old chunks already deleted, since buildChunks
// overwrites the grid slots. The steps build on each other: loadVertices reads the pixels and
// sizes set here, calculateNormal adds to its vertices, and buildChunks copies vertices whose
// normals must be finished.
void Terrain::installHeightMap(LoadedMap& map) {
    safeRelease(_heightMapImage);
    _heightMapImage = map.image;
    map.image = nullptr;
    _heightMapPixels = _heightMapImage->getData();
    _pixelStride = map.stride;
    _imageWidth = map.width;
    _imageHeight = map.height;
    _chunkRows = map.rows;
    _chunkCols = map.cols;
    loadVertices();
    calculateNormal();
    buildChunks();
}

bool Terrain::initHeightMap(const std::string& path) {
    LoadedMap map;
    if (!readHeightMap(path, map)) return false;
    deleteGeometry();
    installHeightMap(map);
    return true;
}

bool Terrain::resetHeightMap(const std::string& path) {
    // The new map is checked before anything of the old one goes, so a
    // refused map leaves a terrain that still draws and answers queries.
    return initHeightMap(path);
}

// The tree only points at chunks, so they are deleted through the grid. All 256 x 256 slots are
// visited, which makes the call independent of the current chunk counts and lets it run before any
// map exists.
void Terrain::deleteGeometry() {
    delete _quadRoot;
    _quadRoot = nullptr;
    for (int r = 0; r < kMaxChunkGrid; ++r) {
        for (int c = 0; c < kMaxChunkGrid; ++c) {
            delete _chunkGrid[r][c];
            _chunkGrid[r][c] = nullptr;
        }
    }
    _vertices.clear();
}

// Maps the first byte of the pixel, whatever the format, linearly to a height centred on zero.
// With a mapHeight of 2, byte 0 gives -1, byte 51 gives 0.2 * 2 - 1 = -0.6 and byte 255 gives 1.
// Coordinates outside the map are clamped to its border, and without a map the height is 0.
float Terrain::pixelHeight(int x, int y) const {
    if (_heightMapPixels == nullptr || _imageWidth < 1 || _imageHeight < 1) return 0.0f;
    x = clampInt(x, 0, _imageWidth - 1);
    y = clampInt(y, 0, _imageHeight - 1);
    // Widened before multiplying, so that a large map does not overflow an int.
    const std::size_t at = static_cast<std::size_t>(_pixelStride) * (static_cast<std::size_t>(x) +
                                                                     static_cast<std::size_t>(y) * _imageWidth);
    const double byte = _heightMapPixels[at];
    const double mapHeight = _terrainData.mapHeight;
    return static_cast<float>(byte / 255.0 * mapHeight - 0.5 * mapHeight);
}

float Terrain::getImageHeight(int x, int y) const { return pixelHeight(x, y); }

void Terrain::loadVertices() {
    _maxHeight = -99999.0f;
    _minHeight = 99999.0f;
    _vertices.clear();
    _vertices.reserve(static_cast<std::size_t>(_imageWidth) * _imageHeight);
    const float scale = _terrainData.mapScale;
    for (int i = 0; i < _imageHeight; ++i) {
        for (int j = 0; j < _imageWidth; ++j) {
            TerrainVertex vertex;
            const float height = getImageHeight(j, i);
            // Centres the grid on the node's origin, with image rows running along z. For 128
            // pixels at scale 0.1 the columns go from 0 - 6.4 = -6.4 to 12.7 - 6.4 = 6.3.
            vertex.position = Vec3(j * scale - scale * static_cast<float>(_imageWidth / 2), height,
                                   i * scale - scale * static_cast<float>(_imageHeight / 2));
            // Divided by the full width, so the last of 128 columns gets 127 / 128 and not 1.
            vertex.u = static_cast<float>(j) / _imageWidth;
            vertex.v = static_cast<float>(i) / _imageHeight;
            _maxHeight = std::max(_maxHeight, height);
            _minHeight = std::min(_minHeight, height);
            _vertices.push_back(vertex);
        }
    }
}

// Gives each vertex the average direction of the triangles around it: every cell is split in two,
// the unit normals are summed on the corners and the sums are normalised at the end. Since face
// normals have length one, large and small triangles count alike.
void Terrain::calculateNormal() {
    _indexScratch.clear();
    for (int i = 0; i < _imageHeight - 1; ++i) {
        for (int j = 0; j < _imageWidth - 1; ++j) {
            const unsigned int n = static_cast<unsigned int>(j + i * _imageWidth);
            const unsigned int w = static_cast<unsigned int>(_imageWidth);
            // This order makes the normals point up: for the first triangle of a flat cell with
            // side s, (0, 0, s) x (s, 0, 0) is (0, s * s, 0).
            _indexScratch.insert(_indexScratch.end(), {n, n + w, n + 1, n + 1, n + w, n + w + 1});
        }
    }
    for (std::size_t k = 0; k + 2 < _indexScratch.size(); k += 3) {
        TerrainVertex& va = _vertices[_indexScratch[k]];
        TerrainVertex& vb = _vertices[_indexScratch[k + 1]];
        TerrainVertex& vc = _vertices[_indexScratch[k + 2]];
        Vec3 normal;
        Vec3::cross(vb.position - va.position, vc.position - va.position, &normal);
        normal.normalize();
        va.normal += normal;
        vb.normal += normal;
        vc.normal += normal;
    }
    for (TerrainVertex& vertex : _vertices) vertex.normal.normalize();
    _indexScratch.clear();
}

// Works in passes because each needs the one before: all chunks exist before neighbours are
// linked, and their boxes are known before the quad tree gathers them. At the map's edge a
// neighbour pointer stays null.
void Terrain::buildChunks() {
    for (int r = 0; r < _chunkRows; ++r) {
        for (int c = 0; c < _chunkCols; ++c) {
            auto* chunk = new Chunk(this);
            chunk->size = _chunkSize;
            _chunkGrid[r][c] = chunk;
            chunk->generate(_imageWidth, _imageHeight, r, c);
        }
    }
    for (int r = 0; r < _chunkRows; ++r) {
        for (int c = 0; c < _chunkCols; ++c) {
            Chunk* chunk = _chunkGrid[r][c];
            if (c > 0) chunk->left = _chunkGrid[r][c - 1];
            if (c + 1 < _chunkCols) chunk->right = _chunkGrid[r][c + 1];
            if (r > 0) chunk->top = _chunkGrid[r - 1][c];
            if (r + 1 < _chunkRows) chunk->bottom = _chunkGrid[r + 1][c];
        }
    }
    _quadRoot = new QuadTree(0, 0, _imageWidth, _imageHeight, this);
    // Each installed map sets these back to one, two and three chunk widths, such as 32, 64 and
    // 96.
    _lodDistance[0] = _chunkSize.width;
    _lodDistance[1] = 2 * _chunkSize.width;
    _lodDistance[2] = 3 * _chunkSize.width;
}

// Also null for slots within the limit that the current map does not fill.
Terrain::Chunk* Terrain::getChunk(int row, int col) const {
    if (row < 0 || col < 0 || row >= kMaxChunkGrid || col >= kMaxChunkGrid) return nullptr;
    return _chunkGrid[row][col];
}

// --- chunks ---

void Terrain::Chunk::generate(int imageWidth, int imageHeight, int chunkRow, int chunkCol) {
    row = chunkRow;
    col = chunkCol;
    const int w = static_cast<int>(size.width);
    const int h = static_cast<int>(size.height);
    const std::vector<TerrainVertex>& grid = terrain->_vertices;
    // Maps of 2^k pixels leave the last row and column of chunks one line
    // short: the border line repeats, so every chunk keeps its full
    // (w + 1) x (h + 1) layout and nothing reads past the grid.
    auto at = [&](int i, int j) -> const TerrainVertex& {
        return grid[static_cast<std::size_t>(clampInt(i, 0, imageHeight - 1)) * imageWidth +
                    static_cast<std::size_t>(clampInt(j, 0, imageWidth - 1))];
    };
    baseVertices.clear();
    baseVertices.reserve(static_cast<std::size_t>(w + 1) * (h + 1));
    // Both ends are included, so neighbouring chunks each hold the line they share: with 32 cells,
    // chunk 0 takes columns 0 to 32 and chunk 1 takes 32 to 64. On a 128-pixel map chunk 3 asks
    // for column 128 and gets 127 again.
    for (int i = row * h; i <= (row + 1) * h; ++i)
        for (int j = col * w; j <= (col + 1) * w; ++j) baseVertices.push_back(at(i, j));

    // A skirt repeats each border line at a lower height, so that a wall can cover gaps between
    // chunks of different detail. With a ratio of 1 and a scale of 0.1 it hangs 0.8 down.
    if (terrain->_crackFixType == CrackFixType::SKIRTS) {
        const float depth = terrain->_skirtHeightRatio * terrain->_terrainData.mapScale * 8.0f;
        auto lowered = [depth](TerrainVertex vertex) {
            vertex.position.y -= depth;
            return vertex;
        };
        // The sides follow the grid in the order right, bottom, left, top. For 32 x 32 cells they
        // start at 1089, 1122, 1155 and 1188. All chunks have one size and write the same values,
        // so one array in the terrain is enough.
        int* offsets = terrain->_skirtVertexOffset;
        offsets[0] = static_cast<int>(baseVertices.size());
        for (int i = row * h; i <= (row + 1) * h; ++i) baseVertices.push_back(lowered(at(i, (col + 1) * w)));
        offsets[1] = static_cast<int>(baseVertices.size());
        for (int j = col * w; j <= (col + 1) * w; ++j) baseVertices.push_back(lowered(at((row + 1) * h, j)));
        offsets[2] = static_cast<int>(baseVertices.size());
        for (int i = row * h; i <= (row + 1) * h; ++i) baseVertices.push_back(lowered(at(i, col * w)));
        offsets[3] = static_cast<int>(baseVertices.size());
        for (int j = col * w; j <= (col + 1) * w; ++j) baseVertices.push_back(lowered(at(row * h, j)));
    }

    triangles.clear();
    for (int i = 0; i < h; ++i) {
        for (int j = 0; j < w; ++j) {
            // A row has w + 1 vertices, so n + w + 1 lies directly below n. n stays within the
            // grid part, which keeps skirts out of picking.
            const int n = j + i * (w + 1);
            const Vec3& p0 = baseVertices[n].position;
            const Vec3& p1 = baseVertices[n + w + 1].position;
            const Vec3& p2 = baseVertices[n + 1].position;
            const Vec3& p3 = baseVertices[n + w + 2].position;
            triangles.emplace_back(p0, p1, p2);
            triangles.emplace_back(p2, p1, p3);
        }
    }
    // Runs after the skirts are appended, so the box covers them too.
    computeBounds();
    uploadVertices();
}

void Terrain::Chunk::computeBounds() {
    aabb.reset();
    for (const TerrainVertex& vertex : baseVertices) aabb.updateMinMax(&vertex.position, 1);
}

// Tests the box first, then every triangle, and keeps the hit nearest the origin. On a miss point
// is left untouched.
bool Terrain::Chunk::intersectRay(const Ray& ray, Vec3& point) const {
    if (!ray.intersects(aabb)) return false;
    float best = FLT_MAX;
    bool hit = false;
    for (const Triangle& triangle : triangles) {
        Vec3 p;
        if (!triangle.intersect(ray, &p)) continue;
        const float distance = (p - ray.origin).length();
        if (distance < best) {
            best = distance;
            point = p;
            hit = true;
        }
    }
    return hit;
}

// Only the chunk's own vertex buffer goes; the cached index buffers are freed by ~Terrain.
Terrain::Chunk::~Chunk() {
    if (vbo != 0) glDeleteBuffers(1, &vbo);
}

// --- quad tree ---

Terrain::QuadTree::QuadTree(int px, int py, int w, int h, Terrain* owner)
    : x(px), y(py), height(h), width(w), terrain(owner) {
    const Size& chunkSize = owner->_chunkSize;
    // Splits while the area is larger than a chunk in both directions. A 256 x 256 map with chunks
    // of 32 goes through 128 and 64 to 32 and ends in 64 leaves.
    if (chunkSize.width < w && chunkSize.height < h) {
        try {
            children[0] = new QuadTree(x, y, w / 2, h / 2, owner);
            children[1] = new QuadTree(x + w / 2, y, w / 2, h / 2, owner);
            children[2] = new QuadTree(x, y + h / 2, w / 2, h / 2, owner);
            children[3] = new QuadTree(x + w / 2, y + h / 2, w / 2, h / 2, owner);
        } catch (...) {
            // A constructor that throws runs no destructor: the children
            // made before memory ran out go here.
            for (QuadTree* child : children) delete child;
            throw;
        }
        // A parent's box is the union of its children's, so it can only be formed once all four
        // are built.
        for (QuadTree* child : children) {
            child->parent = this;
            localAABB.merge(child->localAABB);
        }
    } else {
        isTerminal = true;
        const int r = static_cast<int>(static_cast<float>(y) / chunkSize.height);
        const int c = static_cast<int>(static_cast<float>(x) / chunkSize.width);
        // A leaf can start past the last whole chunk and then has none: 64 pixels in chunks of 5
        // make 12 rows, and the leaf at y = 60 asks for row 12.
        if (r < owner->_chunkRows && c < owner->_chunkCols) this->chunk = owner->_chunkGrid[r][c];
        if (this->chunk != nullptr) {
            localAABB = this->chunk->aabb;
            // Odd chunk sizes can put two leaves on one chunk: its picking
            // triangles move to world space once.
            if (this->chunk->parent == nullptr) {
                const Mat4 world = owner->getNodeToWorldTransform();
                for (Triangle& triangle : this->chunk->triangles) triangle.transform(world);
            }
            this->chunk->parent = this;
        }
    }
    worldAABB = localAABB;
    worldAABB.transform(owner->getNodeToWorldTransform());
}

Terrain::QuadTree::~QuadTree() {
    for (QuadTree* child : children) delete child;
}

// --- queries ---

Vec2 Terrain::convertToTerrainSpace(const Vec2& worldXZ) const {
    const Mat4 m = getNodeToWorldTransform();
    const float scale = _terrainData.mapScale;
    Vec3 origin;
    m.transformVector(-_imageWidth * scale * 0.5f, 0.0f, -_imageHeight * scale * 0.5f, 1.0f, &origin);
    Vec3 extent;
    m.transformVector(_imageWidth * scale, 0.0f, _imageHeight * scale, 0.0f, &extent);
    const float u = (worldXZ.x - origin.x) / extent.x * _imageWidth;
    const float v = (worldXZ.y - origin.z) / extent.z * _imageHeight;
    return Vec2(u, v);
}

// Blends the four pixels around a world position and applies the node's y scale. Outside the map
// it returns 0 with a zero normal, and that normal tells the case apart from a real height of 0.
float Terrain::getHeight(float x, float z, Vec3* normal) const {
    const Vec2 uv = convertToTerrainSpace(Vec2(x, z));
    const float u = uv.x;
    const float v = uv.y;
    // Written so that a NaN (a terrain scaled to nothing) lands outside too.
    const bool inside = u < _imageWidth - 1 && !(v < 0.0f) && !(u < 0.0f) && v < _imageHeight - 1;
    if (!inside || _heightMapPixels == nullptr) {
        if (normal) *normal = Vec3(0, 0, 0);
        return 0.0f;
    }
    // The check above keeps u below width - 1 and v below height - 1, so i + 1 and j + 1 are still
    // pixels of the map. Neither is negative, so the cast rounds down.
    const int i = static_cast<int>(u);
    const int j = static_cast<int>(v);
    const float fu = u - i;
    const float fv = v - j;
    const float scaleY = getScaleY();
    auto h = [this, scaleY](int a, int b) { return getImageHeight(a, b) * scaleY; };
    // The slopes come from the two diagonals of the cell and y is a fixed 2, so level ground gives
    // (0, 1, 0).
    if (normal) {
        *normal = Vec3(h(i + 1, j) - h(i, j + 1), 2.0f, h(i + 1, j + 1) - h(i, j));
        normal->normalize();
    }
    // The four weights add up to 1: fu = 0.25 and fv = 0.5 give 0.375, 0.375, 0.125 and 0.125.
    return (1 - fu) * (1 - fv) * h(i, j) + (1 - fu) * fv * h(i, j + 1) + fu * (1 - fv) * h(i + 1, j) +
           fu * fv * h(i + 1, j + 1);
}

float Terrain::getHeight(const Vec2& xz, Vec3* normal) const { return getHeight(xz.x, xz.y, normal); }

Vec3 Terrain::getNormal(int x, int y) const {
    const float scaleY = getScaleY();
    auto h = [this, scaleY](int a, int b) { return getImageHeight(a, b) * scaleY; };
    Vec3 normal(h(x + 1, y) - h(x, y + 1), 2.0f, h(x + 1, y + 1) - h(x, y));
    normal.normalize();
    return normal;
}

// Heights come row by row, so pixel (x, y) is at y * width + x, and the node's scale is not
// applied.
std::vector<float> Terrain::getHeightData() const {
    std::vector<float> heights;
    heights.reserve(_vertices.size());
    for (const TerrainVertex& vertex : _vertices) heights.push_back(vertex.position.y);
    return heights;
}

// Marches over the chunk grid along the ray's ground direction, one cell per step, and tests the
// chunks around each position. It goes on after a hit and keeps the nearest one; point is written
// only on a hit.
bool Terrain::getIntersectionPoint(const Ray& ray, Vec3& point) const {
    if (_quadRoot == nullptr || _chunkRows == 0) return false;
    Ray local(ray.origin, ray.direction);
    getWorldToNodeTransform().transformPoint(&local.origin);

    // The cells looked at in successive steps overlap, so chunks already tested are remembered and
    // skipped.
    std::set<const Chunk*> tested;
    const Vec2 start = convertToTerrainSpace(Vec2(ray.origin.x, ray.origin.z));
    float e = start.x / (_chunkSize.width + 1);
    float t = start.y / (_chunkSize.height + 1);
    Vec2 step(ray.direction.x, ray.direction.z);
    step.normalize();
    const bool vertical = step.x == 0.0f && step.y == 0.0f;
    // An infinite or NaN position, as from a terrain scaled to zero, must not reach the casts to
    // int below.
    if (!std::isfinite(e) || !std::isfinite(t)) return false;
    float best = FLT_MAX;
    bool hit = false;
    // A march leaves the grid within a few hundred steps; the cap only
    // guards against a direction that rounds to no progress.
    for (int iteration = 0; iteration < 4 * kMaxChunkGrid + 8; ++iteration) {
        for (int a = static_cast<int>(std::floor(e)); a <= static_cast<int>(std::ceil(e)); ++a) {
            for (int b = static_cast<int>(std::floor(t)); b <= static_cast<int>(std::ceil(t)); ++b) {
                // The ray may start outside the grid, so cells off it are passed over and the
                // march goes on.
                if (a < 0 || b < 0 || a >= kMaxChunkGrid || b >= kMaxChunkGrid) continue;
                const Chunk* chunk = _chunkGrid[b][a];
                if (chunk == nullptr || tested.count(chunk) != 0) continue;
                tested.insert(chunk);
                Vec3 p;
                if (!chunk->intersectRay(local, p)) continue;
                const float distance = (p - local.origin).length();
                if (distance < best) {
                    best = distance;
                    point = p;
                    hit = true;
                }
            }
        }
        // A ray straight up or down crosses only the cells under its origin.
        if (vertical) break;
        // Stops only beyond a side and still moving away from it, so a ray that starts outside and
        // heads inward continues.
        if ((e > _imageWidth / (_chunkSize.width + 1) && step.x > 0) || (e < 0 && step.x < 0) ||
            (t > _imageHeight / (_chunkSize.height + 1) && step.y > 0) || (t < 0 && step.y < 0))
            break;
        e += step.x;
        t += step.y;
    }
    return hit;
}

// A miss also gives (0, 0, 0); the other overload tells it apart from a hit at that point.
Vec3 Terrain::getIntersectionPoint(const Ray& ray) const {
    Vec3 point;
    if (getIntersectionPoint(ray, point)) return point;
    return Vec3(0, 0, 0);
}

}  // namespace mosaic
