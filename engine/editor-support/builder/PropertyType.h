#pragma once

namespace mosaic {
namespace builder {

// The value layouts of property records and keyframe tracks in a .ccbi
// document. The numbers are the ones written in the file.
enum class PropertyType : int {
    POSITION = 0,
    SIZE = 1,
    POINT = 2,
    LOCKED_POINT = 3,
    SCALE = 4,
    DEGREES = 5,
    INTEGER = 6,
    FLOAT = 7,
    FLOAT_VARIANCE = 8,
    BOOLEAN = 9,
    SPRITE_FRAME = 10,
    TEXTURE = 11,
    BYTE = 12,
    COLOR3 = 13,
    COLOR4F_VARIANCE = 14,
    FLIP = 15,
    BLEND_FUNC = 16,
    FNT_FILE = 17,
    TEXT = 18,
    FONT_TTF = 19,
    INTEGER_CHOICE = 20,
    CALLBACK = 21,
    ANIMATION = 22,
    CCB_FILE = 23,
    STRING = 24,
    CONTROL_CALLBACK = 25,
    SCALED_FLOAT = 26,
    FLOAT_PAIR = 27,
};

// One past the highest property type a document may use.
constexpr int kPropertyTypeCount = 28;

}  // namespace builder
}  // namespace mosaic
