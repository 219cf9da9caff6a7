// GLU's header declares the desktop GL entry points: it comes before the
// engine's GL routing macros, which the engine headers bring.
#include <GL/glu.h>

#include "engine/scene/AutoPolygon.h"
#include <clipper.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <limits>
#include <new>
#include <unordered_set>

#include "engine/foundation/Director.h"
#include "engine/foundation/Log.h"
#include "engine/platform/Image.h"

namespace mosaic {

namespace {

// Two triangles that share the edge between corners 1 and 2. Every mesh made by setQuad points at
// this one array, so it must never be freed; ownsMesh = false sees to that.
unsigned short autoPolygonQuadIndices[] = {0, 1, 2, 3, 2, 1};

// What the tessellator callbacks build: corner positions of the emitted
// triangles (three per triangle), plus the points made by the combine callback.
struct AutoPolygonTessContext {
    const std::vector<Vec2>* outline = nullptr;
    // GLU keeps the addresses of these points until the polygon ends. A deque does not move its
    // elements when it grows at the end; a vector could, and would leave those pointers dangling.
    std::deque<Vec2> combined;
    std::vector<Vec2> corners;
    bool failed = false;
};

void GLAPIENTRY autoPolygonTessBegin(GLenum type, void* data) {
    // The edge-flag callback makes the tessellator emit plain triangles only.
    if (type != GL_TRIANGLES) static_cast<AutoPolygonTessContext*>(data)->failed = true;
}

// The body has nothing to do, but the function must stay registered: without it GLU may emit fans
// and strips, which autoPolygonTessBegin marks as a failure.
void GLAPIENTRY autoPolygonTessEdgeFlag(GLboolean flag, void* data) {}

void GLAPIENTRY autoPolygonTessVertex(void* vertex, void* data) {
    auto* ctx = static_cast<AutoPolygonTessContext*>(data);
    ctx->corners.push_back(*static_cast<const Vec2*>(vertex));
}

// GLU calls this where edges cross or points fall together and it needs a vertex there. Only the
// position matters, so the weights go unused: the colour is constant and texture coordinates are
// worked out later from the position.
void GLAPIENTRY autoPolygonTessCombine(GLdouble coords[3], void* vertexData[4], GLfloat weight[4], void** outData,
                                       void* data) {
    auto* ctx = static_cast<AutoPolygonTessContext*>(data);
    ctx->combined.emplace_back(static_cast<float>(coords[0]), static_cast<float>(coords[1]));
    *outData = &ctx->combined.back();
}

void GLAPIENTRY autoPolygonTessError(GLenum error, void* data) {
    static_cast<AutoPolygonTessContext*>(data)->failed = true;
}

// The first outer (non-hole) contour of a clipper result, or null.
const ClipperLib::PolyNode* autoPolygonFirstOuter(const ClipperLib::PolyTree& tree) {
    const ClipperLib::PolyNode* node = tree.GetFirst();
    while (node && node->IsHole()) node = node->GetNext();
    return node;
}

}  // namespace

// ---------------------------------------------------------------- PolygonInfo

PolygonInfo::PolygonInfo() = default;

PolygonInfo::PolygonInfo(const PolygonInfo& other) { copyFrom(other); }

PolygonInfo::PolygonInfo(PolygonInfo&& other) noexcept
    : regionInPixels(other.regionInPixels),
      imageFile(std::move(other.imageFile)),
      meshTriangles(other.meshTriangles),
      ownsMesh(other.ownsMesh) {
    // Without this both objects would free the same arrays. The source is left as an empty mesh
    // that can be assigned to or destroyed.
    other.meshTriangles = TrianglesCommand::Triangles();
    other.ownsMesh = true;
}

PolygonInfo& PolygonInfo::operator=(const PolygonInfo& other) {
    // Assigning an object to itself would otherwise free the arrays before copyFrom reads them.
    if (this != &other) {
        releaseGeometry();
        copyFrom(other);
    }
    return *this;
}

PolygonInfo& PolygonInfo::operator=(PolygonInfo&& other) noexcept {
    if (this != &other) {
        releaseGeometry();
        regionInPixels = other.regionInPixels;
        imageFile = std::move(other.imageFile);
        meshTriangles = other.meshTriangles;
        ownsMesh = other.ownsMesh;
        other.meshTriangles = TrianglesCommand::Triangles();
        other.ownsMesh = true;
    }
    return *this;
}

// Makes a deep copy that owns its arrays even when the source only borrows them, so a copy of a
// setQuad mesh does not depend on the quad. The present pointers are overwritten without being
// freed: the caller releases them first.
void PolygonInfo::copyFrom(const PolygonInfo& other) {
    imageFile = other.imageFile;
    regionInPixels = other.regionInPixels;
    meshTriangles = TrianglesCommand::Triangles();
    ownsMesh = true;
    const int vertCount = other.meshTriangles.verts ? other.meshTriangles.vertCount : 0;
    const int indexCount = other.meshTriangles.indices ? other.meshTriangles.indexCount : 0;
    if (vertCount > 0) {
        meshTriangles.verts = new (std::nothrow) V3F_C4B_T2F[vertCount];
        if (meshTriangles.verts) {
            std::memcpy(meshTriangles.verts, other.meshTriangles.verts, sizeof(V3F_C4B_T2F) * vertCount);
            meshTriangles.vertCount = vertCount;
        }
    }
    if (indexCount > 0) {
        meshTriangles.indices = new (std::nothrow) unsigned short[indexCount];
        if (meshTriangles.indices) {
            std::memcpy(meshTriangles.indices, other.meshTriangles.indices, sizeof(unsigned short) * indexCount);
            meshTriangles.indexCount = indexCount;
        }
    }
}

PolygonInfo::~PolygonInfo() { releaseGeometry(); }

void PolygonInfo::releaseGeometry() {
    // Borrowed arrays are left alone, pointers included; the setters and assignments overwrite
    // those next.
    if (!ownsMesh) return;
    delete[] meshTriangles.verts;
    meshTriangles.verts = nullptr;
    delete[] meshTriangles.indices;
    meshTriangles.indices = nullptr;
    // The counts go with the arrays: nothing may index freed memory.
    meshTriangles.vertCount = 0;
    meshTriangles.indexCount = 0;
}

void PolygonInfo::setQuad(V3F_C4B_T2F_Quad* quad) {
    // Has to come before ownsMesh is cleared, or arrays this object owns would leak. The quad is
    // only borrowed and is read as four vertices in a row, so it must outlive its use here.
    releaseGeometry();
    ownsMesh = false;
    meshTriangles.verts = reinterpret_cast<V3F_C4B_T2F*>(quad);
    meshTriangles.indices = autoPolygonQuadIndices;
    meshTriangles.vertCount = 4;
    meshTriangles.indexCount = 6;
}

void PolygonInfo::setTriangles(const TrianglesCommand::Triangles& triangles) {
    releaseGeometry();
    ownsMesh = false;
    meshTriangles = triangles;
}

unsigned int PolygonInfo::getVertCount() const { return static_cast<unsigned int>(meshTriangles.vertCount); }

unsigned int PolygonInfo::getTrianglesCount() const { return static_cast<unsigned int>(meshTriangles.indexCount / 3); }

// Sums signed areas: the triangle (0,0), (4,0), (0,3) gives 4 * (3 - 0) / 2 = 6, and the same
// corners in the opposite order give -6.
float PolygonInfo::getArea() const {
    float area = 0.0f;
    const V3F_C4B_T2F* verts = meshTriangles.verts;
    const unsigned short* indices = meshTriangles.indices;
    if (!verts || !indices) return 0.0f;
    for (int i = 0; i + 2 < meshTriangles.indexCount; i += 3) {
        const Vec3& a = verts[indices[i]].vertices;
        const Vec3& b = verts[indices[i + 1]].vertices;
        const Vec3& c = verts[indices[i + 2]].vertices;
        area += (a.x * (b.y - c.y) + b.x * (c.y - a.y) + c.x * (a.y - b.y)) / 2.0f;
    }
    return area;
}

// ---------------------------------------------------------------- AutoPolygon

AutoPolygon::AutoPolygon(const std::string& filename) : _fileName(filename) {
    _contentScale = Director::getInstance()->getContentScaleFactor();
    // Held here until read: a constructor that throws runs no destructor.
    MadeRef<Image> image(new (std::nothrow) Image());
    // The early returns come before _pixels is set; trace and buildPolygonInfo take a null _pixels
    // as nothing to trace.
    if (!image || !image->initWithImageFile(filename)) return;
    _image = image.release();
    // Tracing reads the alpha byte of 4-byte pixels; anything else has no
    // outline we could find safely.
    if (_image->isCompressed() || _image->getBitPerPixel() != 32 || _image->getData() == nullptr ||
        _image->getWidth() <= 0 || _image->getHeight() <= 0 ||
        _image->getDataLen() < static_cast<ssize_t>(_image->getWidth()) * _image->getHeight() * 4) {
        return;
    }
    _pixels = _image->getData();
    _imageWidth = static_cast<unsigned int>(_image->getWidth());
    _imageHeight = static_cast<unsigned int>(_image->getHeight());
}

AutoPolygon::~AutoPolygon() { delete _image; }

PolygonInfo AutoPolygon::generatePolygon(const std::string& filename, const Rect& rect, float epsilon,
                                         float threshold) {
    AutoPolygon ap(filename);
    return ap.buildPolygonInfo(rect, epsilon, threshold);
}

// Turns a rectangle in points into whole pixels inside the image; one equal to Rect() means the
// whole image. With a scale of 2, x 10.3 and width 20 span 20.6 to 60.6, which becomes origin 20
// and width 40 if the image reaches that far.
Rect AutoPolygon::resolveRect(const Rect& rect) const {
    Rect region;
    if (rect.equals(Rect())) {
        region = Rect(0.0f, 0.0f, static_cast<float>(_imageWidth), static_cast<float>(_imageHeight));
    } else {
        region = Rect(rect.origin.x * _contentScale, rect.origin.y * _contentScale, rect.size.width * _contentScale,
                      rect.size.height * _contentScale);
    }
    // Tracing reads pixels inside the region: keep it inside the image.
    const float minX = std::max(0.0f, std::floor(region.origin.x));
    const float minY = std::max(0.0f, std::floor(region.origin.y));
    const float maxX = std::min(static_cast<float>(_imageWidth), region.origin.x + region.size.width);
    const float maxY = std::min(static_cast<float>(_imageHeight), region.origin.y + region.size.height);
    if (maxX <= minX || maxY <= minY) return Rect(minX, minY, 0.0f, 0.0f);
    return Rect(minX, minY, std::floor(maxX - minX), std::floor(maxY - minY));
}

// Expects a position inside the image and does not check it. In an image 100 wide, (2, 1) reads
// byte (100 + 2) * 4 + 3 = 411.
unsigned char AutoPolygon::getAlphaByPos(int x, int y) const {
    return _pixels[(static_cast<std::size_t>(y) * _imageWidth + static_cast<std::size_t>(x)) * 4 + 3];
}

// Scans row by row from the top, so the region's pixels above and to the left of the hit are not
// opaque, and the hit's upper left corner lies on the outline. The comparison is strict: an alpha
// equal to the threshold is transparent.
bool AutoPolygon::findFirstOpaquePixel(const Rect& rect, float threshold, Vec2* start) const {
    const int x0 = static_cast<int>(rect.origin.x);
    const int y0 = static_cast<int>(rect.origin.y);
    const int x1 = x0 + static_cast<int>(rect.size.width);
    const int y1 = y0 + static_cast<int>(rect.size.height);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            if (static_cast<float>(getAlphaByPos(x, y)) > threshold) {
                *start = Vec2(static_cast<float>(x), static_cast<float>(y));
                return true;
            }
        }
    }
    return false;
}

// Looks at the four pixels around the corner point (x, y): upper left adds 1, upper right 2, lower
// left 4, lower right 8. On a left edge, with opaque pixels to the right, the value is 2 + 8 = 10.
unsigned int AutoPolygon::squareValue(int x, int y, const Rect& rect, float threshold) const {
    // The region shrunk by 2 pixels, edges inclusive: a pixel outside it does
    // not count, which also keeps every read inside the image.
    const int minX = static_cast<int>(rect.origin.x);
    const int minY = static_cast<int>(rect.origin.y);
    const int maxX = minX + static_cast<int>(rect.size.width) - 2;
    const int maxY = minY + static_cast<int>(rect.size.height) - 2;
    auto counts = [&](int px, int py) {
        if (px < minX || py < minY || px > maxX || py > maxY) return false;
        return static_cast<float>(getAlphaByPos(px, py)) > threshold;
    };
    unsigned int value = 0;
    if (counts(x - 1, y - 1)) value += 1;
    if (counts(x, y - 1)) value += 2;
    if (counts(x - 1, y)) value += 4;
    if (counts(x, y)) value += 8;
    return value;
}

// Walks along pixel corners with the opaque side at the walker's left hand until it is back at the
// start. A lone opaque pixel at (3, 2) gives the values 8, 2, 1, 4 and the steps down, right, up,
// left. Image rows grow downwards, so stepY = 1 is down.
std::vector<Vec2> AutoPolygon::marchSquares(const Rect& rect, const Vec2& start, float threshold) const {
    const int startX = static_cast<int>(start.x);
    const int startY = static_cast<int>(start.y);
    int curX = startX;
    int curY = startY;
    int stepX = 0, stepY = 0;
    int prevX = 0, prevY = 0;
    // At 9 and 6 only two diagonal pixels are opaque, so the outline can pass that corner twice
    // and must leave it a different way each time. The first pass is noted here; the second finds
    // the note and removes it.
    std::unordered_set<long long> case9s;
    std::unordered_set<long long> case6s;
    std::vector<Vec2> points;

    // Each of the (w + 1) x (h + 1) corners can be passed a few times at most;
    // a walk longer than that cannot close and is given up.
    const long long maxSteps =
        4LL * (static_cast<long long>(rect.size.width) + 2) * (static_cast<long long>(rect.size.height) + 2) + 16;
    long long steps = 0;
    do {
        const unsigned int sv = squareValue(curX, curY, rect, threshold);
        const long long index = static_cast<long long>(curY) * _imageWidth + curX;
        switch (sv) {
            case 1:
            case 5:
            case 13:
                stepX = 0;
                stepY = -1;
                break;
            case 8:
            case 10:
            case 11:
                stepX = 0;
                stepY = 1;
                break;
            case 4:
            case 12:
            case 14:
                stepX = -1;
                stepY = 0;
                break;
            case 2:
            case 3:
            case 7:
                stepX = 1;
                stepY = 0;
                break;
            case 9:
                stepX = 0;
                if (case9s.erase(index)) {
                    stepY = 1;
                } else {
                    stepY = -1;
                    case9s.insert(index);
                }
                break;
            case 6:
                stepY = 0;
                if (case6s.erase(index)) {
                    stepX = -1;
                } else {
                    stepX = 1;
                    case6s.insert(index);
                }
                break;
            default:
                // 0 and 15 keep the previous step; with none yet the walk has
                // nowhere to go (a start the shrunk region does not see).
                if (stepX == 0 && stepY == 0) return {};
                break;
        }
        curX += stepX;
        curY += stepY;
        // From image pixels to points, with the region's lower left corner as origin and y
        // upwards. With region origin (20, 10), height 40 and scale 2, the corner (30, 20) becomes
        // (5, 15).
        const Vec2 point((curX - rect.origin.x) / _contentScale,
                         (rect.size.height - curY + rect.origin.y) / _contentScale);
        // A step in the same direction moves the last point on, so a straight run of any length
        // leaves one point.
        if (stepX == prevX && stepY == prevY && !points.empty()) {
            points.back() = point;
        } else {
            points.push_back(point);
        }
        prevX = stepX;
        prevY = stepY;
        if (++steps > maxSteps) return {};
    } while (curX != startX || curY != startY);
    return points;
}

std::vector<Vec2> AutoPolygon::trace(const Rect& rect, float threshold) {
    if (!_pixels || rect.size.width <= 0.0f || rect.size.height <= 0.0f) return {};
    Vec2 first;
    if (!findFirstOpaquePixel(rect, threshold, &first)) return {};
    return marchSquares(rect, first, threshold);
}

// Measures to the endless line through a and b, not to the stretch between them. A vertical line
// has no slope and would divide by zero, so it is handled first.
float AutoPolygon::pointLineDistance(const Vec2& p, const Vec2& a, const Vec2& b) const {
    if (a.x == b.x) return std::fabs(p.x - b.x);
    if (a.y == b.y) return std::fabs(p.y - b.y);
    const float slope = (b.y - a.y) / (b.x - a.x);
    const float intercept = a.y - slope * a.x;
    return std::fabs(slope * p.x - p.y + intercept) / std::sqrt(slope * slope + 1.0f);
}

// The Douglas-Peucker method: both ends stay, and the point farthest from the line between them
// stays if it is more than the tolerance away. The run is then split there and each half is
// treated the same way.
std::vector<Vec2> AutoPolygon::simplifyRecursive(const std::vector<Vec2>& v, float optimization) const {
    if (v.size() < 3) return v;
    std::size_t index = 0;
    float dist = 0.0f;
    for (std::size_t i = 1; i + 1 < v.size(); ++i) {
        const float d = pointLineDistance(v[i], v.front(), v.back());
        if (d > dist) {
            dist = d;
            index = i;
        }
    }
    if (dist > optimization) {
        std::vector<Vec2> left(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(index) + 1);
        std::vector<Vec2> right(v.begin() + static_cast<std::ptrdiff_t>(index), v.end());
        std::vector<Vec2> result = simplifyRecursive(left, optimization);
        std::vector<Vec2> rest = simplifyRecursive(right, optimization);
        // The split point ends the left half and starts the right one, so its second copy is
        // skipped.
        result.insert(result.end(), rest.begin() + 1, rest.end());
        return result;
    }
    return {v.front(), v.back()};
}

std::vector<Vec2> AutoPolygon::reducePoints(const std::vector<Vec2>& points, const Rect& rect, float epsilon) {
    const std::size_t size = points.size();
    if (size < 3) {
        log("AUTOPOLYGON: cannot reduce points for %s that has less than 3 points in input, e: %f", _fileName.c_str(),
            epsilon);
        return {};
    }
    if (size < 9) {
        log("AUTOPOLYGON: cannot reduce points for %s e: %f", _fileName.c_str(), epsilon);
        return points;
    }
    // Caps the tolerance at half the shorter side, in points: a region of 100 x 40 pixels at scale
    // 2 allows 10 at most.
    const float maxEp = std::min(rect.size.width, rect.size.height) / _contentScale / 2.0f;
    // Must not be negative: for points all on one line simplifyRecursive would then split at index
    // 0 and call itself with the same points without end.
    const float ep = std::max(0.0f, std::min(epsilon, maxEp));
    std::vector<Vec2> result = simplifyRecursive(points, ep);
    if (result.size() >= 2) {
        const Vec2 last = result.back();
        // Both ends survive the simplification although they are neighbours on the closed outline.
        // When the last lies slightly above the first, the two become one: with a tolerance of 2,
        // (0, 9.5) and (0, 10) merge into (0, 10).
        if (last.y > result.front().y && last.distance(result.front()) < ep * 0.5f) {
            result.front().y = last.y;
            result.pop_back();
        }
    }
    return result;
}

// Grows the outline by epsilon, to take back opaque pixels that the simplification cut off, then
// clips it to the region.
std::vector<Vec2> AutoPolygon::expandPoints(const std::vector<Vec2>& points, const Rect& rect, float epsilon) {
    if (points.size() < 3) {
        log("AUTOPOLYGON: cannot expand points for %s with less than 3 points, e: %f", _fileName.c_str(), epsilon);
        return {};
    }
    ClipperLib::Path subject;
    subject.reserve(points.size());
    for (const Vec2& p : points) {
        // Clipper works in integers, so coordinates are held in tenths: 12.34 becomes 123 and
        // comes back as 12.3. The offset is multiplied by 10 for the same reason.
        subject.emplace_back(static_cast<ClipperLib::cInt>(p.x * 10.0f), static_cast<ClipperLib::cInt>(p.y * 10.0f));
    }
    ClipperLib::PolyTree offsetTree;
    // The miter limit of 2 keeps a sharp corner from reaching out farther than twice the offset.
    // The second value matters for round joins only, which are not used here.
    ClipperLib::ClipperOffset offset(2.0, 0.25);
    offset.AddPath(subject, ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
    offset.Execute(offsetTree, static_cast<double>(epsilon) * 10.0);
    const ClipperLib::PolyNode* outer = autoPolygonFirstOuter(offsetTree);
    if (!outer || outer->Contour.empty()) {
        log("AUTOPOLYGON: Clipper failed to expand the points");
        return points;
    }

    // The points are relative to the region, so the clip starts at 0: 100 pixels at scale 2 are 50
    // points, or 500 tenths. Unclipped, the texture coordinates could reach into pixels beyond the
    // region.
    const ClipperLib::cInt w = static_cast<ClipperLib::cInt>(rect.size.width / _contentScale * 10.0f);
    const ClipperLib::cInt h = static_cast<ClipperLib::cInt>(rect.size.height / _contentScale * 10.0f);
    ClipperLib::Path clip{{0, 0}, {w, 0}, {w, h}, {0, h}};
    ClipperLib::Clipper clipper;
    clipper.StrictlySimple(true);
    clipper.AddPath(outer->Contour, ClipperLib::ptSubject, true);
    clipper.AddPath(clip, ClipperLib::ptClip, true);
    ClipperLib::PolyTree clipped;
    clipper.Execute(ClipperLib::ctIntersection, clipped, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    const ClipperLib::PolyNode* clippedOuter = autoPolygonFirstOuter(clipped);
    // Nothing left inside the image: keep the offset contour as it is.
    const ClipperLib::Path& result =
        clippedOuter && !clippedOuter->Contour.empty() ? clippedOuter->Contour : outer->Contour;

    std::vector<Vec2> out;
    out.reserve(result.size());
    for (const ClipperLib::IntPoint& p : result) {
        out.emplace_back(static_cast<float>(p.X) / 10.0f, static_cast<float>(p.Y) / 10.0f);
    }
    return out;
}

// GLU hands its triangles to the callbacks, which collect them in ctx; the corners are then merged
// into indexed vertices. A failed tessellation returns an empty mesh. The arrays of the result
// belong to the caller, who frees them with delete[].
TrianglesCommand::Triangles AutoPolygon::triangulatePoints(const std::vector<Vec2>& points) {
    TrianglesCommand::Triangles triangles;
    if (points.size() < 3) {
        log("AUTOPOLYGON: cannot triangulate %s with less than 3 points", _fileName.c_str());
        return triangles;
    }

    AutoPolygonTessContext ctx;
    ctx.outline = &points;
    GLUtesselator* tess = gluNewTess();
    if (!tess) return triangles;
    gluTessCallback(tess, GLU_TESS_BEGIN_DATA, reinterpret_cast<_GLUfuncptr>(&autoPolygonTessBegin));
    gluTessCallback(tess, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<_GLUfuncptr>(&autoPolygonTessEdgeFlag));
    gluTessCallback(tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<_GLUfuncptr>(&autoPolygonTessVertex));
    gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<_GLUfuncptr>(&autoPolygonTessCombine));
    gluTessCallback(tess, GLU_TESS_ERROR_DATA, reinterpret_cast<_GLUfuncptr>(&autoPolygonTessError));
    // Parts that the outline covers twice stay filled; GLU's default odd rule would leave holes
    // there.
    gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_NONZERO);
    gluTessNormal(tess, 0.0, 0.0, 1.0);

    // GLU may read these coordinates until the polygon ends, so each point has its own three
    // values and the vector is sized once, before addresses are taken.
    std::vector<GLdouble> coords(points.size() * 3);
    gluTessBeginPolygon(tess, &ctx);
    gluTessBeginContour(tess);
    for (std::size_t i = 0; i < points.size(); ++i) {
        coords[i * 3] = points[i].x;
        coords[i * 3 + 1] = points[i].y;
        coords[i * 3 + 2] = 0.0;
        gluTessVertex(tess, &coords[i * 3], const_cast<Vec2*>(&points[i]));
    }
    gluTessEndContour(tess);
    gluTessEndPolygon(tess);
    gluDeleteTess(tess);

    if (ctx.failed || ctx.corners.size() % 3 != 0) return triangles;

    // Corners shared by several triangles become one vertex.
    std::vector<V3F_C4B_T2F> verts;
    verts.reserve(points.size());
    std::vector<unsigned short> indices;
    indices.reserve(ctx.corners.size());
    // Equal corners are copies of the same point, so exact float comparison finds them. A square
    // arrives as 6 corners and leaves as 4 vertices and 6 indices.
    for (const Vec2& corner : ctx.corners) {
        std::size_t found = verts.size();
        for (std::size_t j = 0; j < verts.size(); ++j) {
            if (verts[j].vertices.x == corner.x && verts[j].vertices.y == corner.y) {
                found = j;
                break;
            }
        }
        if (found == verts.size()) {
            // Indices are 16 bits wide and 65535 is the last that fits, so a mesh that needs a
            // 65537th vertex is given up.
            if (verts.size() > std::numeric_limits<unsigned short>::max()) return triangles;
            V3F_C4B_T2F v;
            v.vertices = Vec3(corner.x, corner.y, 0.0f);
            v.colors = Color4B(255, 255, 255, 255);
            v.texCoords = Tex2F(0.0f, 0.0f);
            verts.push_back(v);
        }
        indices.push_back(static_cast<unsigned short>(found));
    }
    if (indices.empty()) return triangles;

    triangles.verts = new V3F_C4B_T2F[verts.size()];
    std::copy(verts.begin(), verts.end(), triangles.verts);
    triangles.vertCount = static_cast<int>(verts.size());
    triangles.indices = new unsigned short[indices.size()];
    std::copy(indices.begin(), indices.end(), triangles.indices);
    triangles.indexCount = static_cast<int>(indices.size());
    return triangles;
}

// Undoes the conversion in marchSquares, then divides by the size of the whole image, not of the
// region. With region origin (20, 10), height 40 and scale 2, the point (5, 15) goes back to pixel
// (30, 20); in a 100 x 100 image that is u 0.3, v 0.2.
void AutoPolygon::computeUVs(const Rect& rect, V3F_C4B_T2F* verts, ssize_t count) {
    if (_imageWidth == 0 || _imageHeight == 0) return;
    const float texWidth = static_cast<float>(_imageWidth);
    const float texHeight = static_cast<float>(_imageHeight);
    for (ssize_t i = 0; i < count; ++i) {
        V3F_C4B_T2F& v = verts[i];
        v.texCoords.u = (v.vertices.x * _contentScale + rect.origin.x) / texWidth;
        v.texCoords.v = (rect.origin.y + rect.size.height - v.vertices.y * _contentScale) / texHeight;
    }
}

// Runs the stages in order, each on the result of the one before. An outline that comes out empty
// passes through the rest as empty, so the caller gets the file name and the region but no
// triangles.
PolygonInfo AutoPolygon::buildPolygonInfo(const Rect& rect, float epsilon, float threshold) {
    PolygonInfo info;
    info.imageFile = _fileName;
    if (!_pixels) {
        log("AUTOPOLYGON: cannot trace %s: the image did not load as 4-byte pixels", _fileName.c_str());
        return info;
    }
    const Rect region = resolveRect(rect);
    info.regionInPixels = region;
    std::vector<Vec2> points = trace(region, threshold);
    points = reducePoints(points, region, epsilon);
    points = expandPoints(points, region, epsilon);
    TrianglesCommand::Triangles tris = triangulatePoints(points);
    computeUVs(region, tris.verts, tris.vertCount);
    info.meshTriangles = tris;
    // Tells the destructor of info to free the arrays that triangulatePoints allocated.
    info.ownsMesh = true;
    return info;
}

}  // namespace mosaic
