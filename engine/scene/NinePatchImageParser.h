#pragma once

#include <string>
#include <utility>

#include "engine/foundation/Geometry.h"

namespace mosaic {

class Image;

// Reads the stretch markers of a nine-patch image: its outermost pixel row
// and column, where pixels with non-zero alpha mark the stretchable columns
// and rows. Works on decoded RGBA8888 pixels of a whole image or of one
// sprite frame in a sheet (possibly stored rotated). The image is not
// retained; a parser lives on its caller's stack.
class NinePatchImageParser {
public:
    // True when the path is longer than 6 characters and ends with ".9.png"
    // (case-sensitive).
    static bool hasNinePatchSuffix(const std::string& path);

    NinePatchImageParser() = default;
    NinePatchImageParser(Image* image, const Rect& frameRect, bool rotated);
    virtual ~NinePatchImageParser();

    void setImageFrame(Image* image, const Rect& frameRect, bool rotated);

    // The cap insets in points (divided by the director's content scale
    // factor). Zero when there is no usable RGBA8888 image or the frame
    // reaches outside it.
    Rect computeCapInsets();
    Rect parseCapInsets() { return computeCapInsets(); }

    // (start, end) of the marker run along the frame's top row and left
    // column, counted from the frame's edge; end is 0 when the run reaches
    // the end of the line.
    std::pair<float, float> scanHorizontalMarkers() const;
    std::pair<float, float> scanVerticalMarkers() const;

private:
    std::pair<float, float> scan(int x0, int y0, int stepX, int stepY, int length) const;
    bool usable() const;

    Image* _image = nullptr;
    Rect _frame;
    bool _rotated = false;
};

}  // namespace mosaic
