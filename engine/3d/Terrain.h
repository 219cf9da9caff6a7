/*
 * Turns a height-map image into one vertex grid and cuts it into chunks that carry their own
 * vertices, bounds and picking triangles. initHeightMap reads and checks the image, then fills the
 * grid, builds and links the chunks and puts a quad tree of boxes over them. Height and normal
 * queries read the image's pixels, while ray queries test the chunks' triangles. The grid owns the
 * chunks and the tree only points at them, so both are replaced together when a new map is
 * installed. Index buffers live in two caches on the terrain.
 */
#pragma once

#include "engine/platform/GLCalls.h"

#include <cstdint>
#include <string>
#include <vector>

#include "engine/3d/AABB.h"
#include "engine/3d/Ray.h"
#include "engine/foundation/Geometry.h"
#include "engine/foundation/Mat4.h"
#include "engine/foundation/Vec2.h"
#include "engine/foundation/Vec3.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/RenderState.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/Node.h"

namespace mosaic {

class Camera;
class Image;

// A height-map terrain: a vertex grid cut into equal chunks, each drawn at
// one of four levels of detail, with height, normal and ray queries.
class Terrain : public Node {
public:
    // Chunk grids are at most this many chunks along each side.
    static constexpr int kMaxChunkGrid = 256;

    struct DetailMap {
        DetailMap() = default;
        DetailMap(const std::string& detailFile, float detailSize = 35.0f) : file(detailFile), size(detailSize) {}
        std::string file;
        float size = 35.0f;
    };

    struct TerrainData {
        TerrainData() = default;
        // Cells per chunk along x and z, counted in pixels of the map.
        Size chunkSize;
        std::string heightMap;
        std::string alphaMap;
        DetailMap detailMap[4];
        // Full range between byte 0 and byte 255: a value of 2 spans -1 to 1.
        float mapHeight = 2.0f;
        // Distance between neighbouring vertices, before the node's own scale.
        float mapScale = 0.1f;
        int detailMapCount = 0;
        // Multiplied by mapScale * 8 to get the depth of the skirts.
        float skirtHeightRatio = 1.0f;
    };

    // SKIRTS gives each chunk four extra border lines, which count towards its vertex limit.
    enum class CrackFixType { SKIRTS = 0, EDGE_STITCH = 1 };

    // 32 bytes: the interleaved layout of the chunk vertex buffers.
    struct TerrainVertex {
        Vec3 position;
        float u = 0.0f;
        float v = 0.0f;
        Vec3 normal;
    };

    struct Triangle {
        Triangle() = default;
        Triangle(const Vec3& p1, const Vec3& p2, const Vec3& p3) : a(p1), b(p2), c(p3) {}
        void transform(const Mat4& matrix);
        // Hits at or in front of the ray's origin only.
        bool intersect(const Ray& ray, Vec3* point) const;
        Vec3 a, b, c;
    };

    struct ChunkIndexBuffer {
        GLuint buffer = 0;
        uint16_t count = 0;
    };
    // An index buffer is looked up by the chunk's own level together with those of its four
    // neighbours.
    struct StitchedIndicesEntry {
        int neighbourLods[4];
        int lod;
        ChunkIndexBuffer indices;
    };
    struct SkirtIndicesEntry {
        int lod;
        ChunkIndexBuffer indices;
    };

    struct QuadTree;

    // One tile with its own copy of its vertices and its own vertex buffer. The neighbours, the
    // parent and the terrain are plain pointers that it does not own. Copying is barred because
    // two copies would delete the same buffer.
    struct Chunk {
        explicit Chunk(Terrain* owner) : terrain(owner) {}
        ~Chunk();
        Chunk(const Chunk&) = delete;
        Chunk& operator=(const Chunk&) = delete;

        void generate(int imageWidth, int imageHeight, int row, int col);
        void computeBounds();
        bool intersectRay(const Ray& ray, Vec3& point) const;
        void uploadVertices();
        void computeSlope();
        void draw();
        void buildSkirtIndices();
        void buildStitchedIndices();
        void smoothVertices();

        // The (w + 1) x (h + 1) grid row by row, followed by the four skirt sides when skirts are
        // used.
        std::vector<TerrainVertex> baseVertices;
        GLuint vbo = 0;
        ChunkIndexBuffer indices;
        std::vector<GLushort> lodIndices[4];
        AABB aabb;
        int currentLod = 0;
        int oldLod = -1;
        int neighbourOldLods[4] = {-1, -1, -1, -1};
        int smoothedLod = -1;
        // Null at the map's border. left and right are the columns before and after, top and
        // bottom the rows before and after.
        Chunk* left = nullptr;
        Chunk* right = nullptr;
        Chunk* bottom = nullptr;
        Chunk* top = nullptr;
        // Null until the quad tree is built; its constructor uses this to notice a chunk that
        // another leaf has already taken.
        QuadTree* parent = nullptr;
        int col = 0;
        int row = 0;
        Terrain* terrain;
        Size size;
        float slope = 0.0f;
        std::vector<TerrainVertex> currentVertices;
        std::vector<Triangle> triangles;
    };

    // Covers a rectangle of the map. An inner node owns four children and has no chunk; a leaf has
    // no children and points at a chunk that the terrain's grid owns, or at none.
    struct QuadTree {
        QuadTree(int x, int y, int width, int height, Terrain* terrain);
        ~QuadTree();
        QuadTree(const QuadTree&) = delete;
        QuadTree& operator=(const QuadTree&) = delete;

        void updateWorldBounds(const Mat4& worldTransform);
        void setNeedDraw(bool value);
        void cull(const Camera* camera);
        void draw();

        // (x, y), (x + w/2, y), (x, y + h/2), (x + w/2, y + h/2).
        QuadTree* children[4] = {nullptr, nullptr, nullptr, nullptr};
        bool isTerminal = false;
        Chunk* chunk = nullptr;
        // Counted in pixels of the map, not in world units.
        int x, y, height, width;
        QuadTree* parent = nullptr;
        // The box in the terrain's own space; worldAABB is the same box under the node's
        // transform.
        AABB localAABB;
        AABB worldAABB;
        Terrain* terrain;
        bool needDraw = true;
    };

    // Null when the height map cannot be read or is refused (sides not both
    // 2^k or both 2^k + 1, a compressed or packed pixel format), or when the
    // chunks would not fit: a chunk size below 1 or above the map, more than
    // 256 chunks a side, or a chunk of 65536 vertices or more.
    static Terrain* create(const TerrainData& data, CrackFixType type = CrackFixType::EDGE_STITCH);

    bool initWithTerrainData(const TerrainData& data, CrackFixType type);
    bool initHeightMap(const std::string& path);
    bool initTextures();
    bool initProperties();

    float getHeight(float x, float z, Vec3* normal = nullptr) const;
    float getHeight(const Vec2& xz, Vec3* normal = nullptr) const;
    // Coordinates outside the map are clamped to its border.
    Vec3 getNormal(int x, int y) const;
    float getImageHeight(int x, int y) const;
    std::vector<float> getHeightData() const;
    float getMinHeight() const { return _minHeight; }
    float getMaxHeight() const { return _maxHeight; }
    Size getTerrainSize() const { return Size(float(_imageWidth), float(_imageHeight)); }
    Vec2 convertToTerrainSpace(const Vec2& worldXZ) const;
    bool getIntersectionPoint(const Ray& ray, Vec3& point) const;
    Vec3 getIntersectionPoint(const Ray& ray) const;
    // A refused map leaves the terrain as it was.
    bool resetHeightMap(const std::string& path);

    // generate() reads the ratio when it builds the skirts, so setting it does not by itself move
    // the vertices of existing chunks.
    void setSkirtHeightRatio(float ratio) { _skirtHeightRatio = ratio; }
    void setDrawWire(bool drawWire) { _drawWire = drawWire; }
    void setLightMap(const std::string& path);
    void setAlphaMap(Texture2D* texture);
    void setLightDir(const Vec3& lightDir) { _lightDir = lightDir; }
    void setLODDistance(float lod1, float lod2, float lod3);
    void setIsEnableFrustumCull(bool enabled) { _frustumCull = enabled; }
    void setMaxDetailMapAmount(int count);
    bool reload();

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    void onEnter() override;

    // Read access for tools and tests.
    Chunk* getChunk(int row, int col) const;
    int getChunkRows() const { return _chunkRows; }
    int getChunkCols() const { return _chunkCols; }
    const float* getLODDistance() const { return _lodDistance; }
    int getLoadedDetailMapCount() const { return _loadedDetailMapCount; }
    const int* getSkirtVertexOffset() const { return _skirtVertexOffset; }
    std::size_t getStitchedIndexCacheSize() const { return _stitchedIndexCache.size(); }
    std::size_t getSkirtIndexCacheSize() const { return _skirtIndexCache.size(); }
    // Installing another map refills this vector and deletes the quad tree, so do not keep the
    // reference or the pointer from getQuadRoot across that.
    const std::vector<TerrainVertex>& getVertices() const { return _vertices; }
    const QuadTree* getQuadRoot() const { return _quadRoot; }

protected:
    Terrain();
    ~Terrain() override;

private:
    friend struct Chunk;
    friend struct QuadTree;

    // The map read and checked, not yet installed.
    struct LoadedMap;
    // Fills map only when every check has passed, and changes nothing in the terrain.
    bool readHeightMap(const std::string& path, LoadedMap& map) const;
    void installHeightMap(LoadedMap& map);
    void loadVertices();
    void calculateNormal();
    void buildChunks();
    void deleteGeometry();
    void renderTerrain(const Mat4& transform, uint32_t flags);
    void updateChunkLods(const Vec3& cameraPosition);
    void cacheProgramLocations();
    float pixelHeight(int x, int y) const;
    Texture2D* loadTexture(const std::string& path, const Texture2D::TexParams& params, bool mipmaps) const;

    const ChunkIndexBuffer* findStitchedIndices(const int neighbourLods[4], int lod) const;
    ChunkIndexBuffer addStitchedIndices(const int neighbourLods[4], int lod, const std::vector<GLushort>& list);
    const ChunkIndexBuffer* findSkirtIndices(int lod) const;
    ChunkIndexBuffer addSkirtIndices(int lod, const std::vector<GLushort>& list);

    std::vector<StitchedIndicesEntry> _stitchedIndexCache;
    std::vector<SkirtIndicesEntry> _skirtIndexCache;
    Mat4 _lastViewMatrix;
    bool _viewChanged = true;
    TerrainData _terrainData;
    bool _drawWire = false;
    // Points into the data of _heightMapImage, so it has to be set again whenever that image is
    // replaced.
    const unsigned char* _heightMapPixels = nullptr;
    int _pixelStride = 1;
    float _lodDistance[3] = {0, 0, 0};
    Texture2D* _detailMapTextures[4] = {nullptr, nullptr, nullptr, nullptr};
    Texture2D* _alphaMapTexture = nullptr;
    Texture2D* _lightMapTexture = nullptr;
    Vec3 _lightDir{-1.0f, -1.0f, 0.0f};
    CustomCommand _customCommand;
    QuadTree* _quadRoot = nullptr;
    // Indexed by row, then column, and owner of the chunks. With 65536 pointers of 8 bytes it
    // takes 512 KB inside the object, so a Terrain belongs on the heap.
    Chunk* _chunkGrid[kMaxChunkGrid][kMaxChunkGrid] = {};
    int _chunkRows = 0;
    int _chunkCols = 0;
    // The whole map row by row, one vertex per pixel; chunks copy their part from it.
    std::vector<TerrainVertex> _vertices;
    // Working space of calculateNormal, empty between calls.
    std::vector<unsigned int> _indexScratch;
    int _imageWidth = 0;
    int _imageHeight = 0;
    Size _chunkSize;
    bool _frustumCull = true;
    int _loadedDetailMapCount = 0;
    // Holds the reference handed over by readHeightMap, released when the next map is installed or
    // the terrain goes.
    Image* _heightMapImage = nullptr;
    Mat4 _lastModelMatrix;
    GLint _normalLocation = -1;
    GLint _positionLocation = -1;
    GLint _texCoordLocation = -1;
    // The two limits start the wrong way round so that the first vertex replaces both.
    float _maxHeight = -99999.0f;
    float _minHeight = 99999.0f;
    CrackFixType _crackFixType = CrackFixType::EDGE_STITCH;
    float _skirtHeightRatio = 1.0f;
    // Index of the first vertex of the right, bottom, left and top skirt within a chunk; stays 0
    // without skirts.
    int _skirtVertexOffset[4] = {0, 0, 0, 0};
    GLint _uniformLocations[13] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    RenderState::StateBlock* _stateBlock = nullptr;
};

}  // namespace mosaic
