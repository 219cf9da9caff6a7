#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/foundation/Geometry.h"
#include "engine/foundation/Types.h"
#include "engine/foundation/Vec2.h"
#include "engine/renderer/TrianglesCommand.h"

namespace mosaic {

class Image;

// The indexed-triangle mesh a sprite draws instead of its quad. When it owns
// its arrays they were allocated with new[] and are freed with delete[].
class PolygonInfo {
public:
    PolygonInfo();
    PolygonInfo(const PolygonInfo& other);
    PolygonInfo(PolygonInfo&& other) noexcept;
    PolygonInfo& operator=(const PolygonInfo& other);
    PolygonInfo& operator=(PolygonInfo&& other) noexcept;
    ~PolygonInfo();

    // Points at the quad's four vertices with the shared indices 0,1,2, 3,2,1
    // (not owned: the quad must outlive this record's use of it).
    void setQuad(V3F_C4B_T2F_Quad* quad);
    // Points at the caller's arrays (not owned).
    void setTriangles(const TrianglesCommand::Triangles& triangles);
    // Frees the arrays when owned; nothing otherwise.
    void releaseGeometry();

    unsigned int getVertCount() const;
    unsigned int getTrianglesCount() const;
    // Signed sum of the triangles' areas: counter-clockwise ones count positive.
    float getArea() const;

    const Rect& getRect() const { return regionInPixels; }
    void setRect(const Rect& rect) { regionInPixels = rect; }
    const std::string& getFilename() const { return imageFile; }
    void setFilename(const std::string& filename) { imageFile = filename; }

    Rect regionInPixels;
    std::string imageFile;
    TrianglesCommand::Triangles meshTriangles;
    bool ownsMesh = true;

private:
    void copyFrom(const PolygonInfo& other);
};

// Builds a PolygonInfo that hugs the opaque pixels of an image: traces the
// outline (marching squares), simplifies it (Ramer-Douglas-Peucker), grows it
// by a margin and clips it to the region (ClipperLib), triangulates it (GLU's
// tessellator) and computes texture coordinates.
class AutoPolygon {
public:
    explicit AutoPolygon(const std::string& filename);
    ~AutoPolygon();

    AutoPolygon(const AutoPolygon&) = delete;
    AutoPolygon& operator=(const AutoPolygon&) = delete;

    // A zero rectangle means the whole image; any other is in points.
    static PolygonInfo generatePolygon(const std::string& filename, const Rect& rect = Rect(),
                                       float epsilon = 2.0f, float threshold = 0.05f);

    PolygonInfo buildPolygonInfo(const Rect& rect = Rect(), float epsilon = 2.0f, float threshold = 0.05f);

    // The steps of the pipeline, in the order buildPolygonInfo runs them.
    // Points are in points relative to the region's lower-left corner (Y up);
    // rectangles and pixel positions are in pixels (Y down).
    std::vector<Vec2> trace(const Rect& rect, float threshold);
    std::vector<Vec2> reducePoints(const std::vector<Vec2>& points, const Rect& rect, float epsilon);
    std::vector<Vec2> expandPoints(const std::vector<Vec2>& points, const Rect& rect, float epsilon);
    TrianglesCommand::Triangles triangulatePoints(const std::vector<Vec2>& points);
    void computeUVs(const Rect& rect, V3F_C4B_T2F* verts, ssize_t count);

    // Whether the image loaded as plain 4-byte-per-pixel data that can be traced.
    bool isTraceable() const { return _pixels != nullptr; }

protected:
    Rect resolveRect(const Rect& rect) const;
    bool findFirstOpaquePixel(const Rect& rect, float threshold, Vec2* start) const;
    unsigned int squareValue(int x, int y, const Rect& rect, float threshold) const;
    std::vector<Vec2> marchSquares(const Rect& rect, const Vec2& start, float threshold) const;
    unsigned char getAlphaByPos(int x, int y) const;
    float pointLineDistance(const Vec2& p, const Vec2& a, const Vec2& b) const;
    std::vector<Vec2> simplifyRecursive(const std::vector<Vec2>& v, float optimization) const;

    Image* _image = nullptr;
    unsigned char* _pixels = nullptr;
    std::string _fileName;
    unsigned int _imageWidth = 0;
    unsigned int _imageHeight = 0;
    float _contentScale = 1.0f;
};

}  // namespace mosaic
