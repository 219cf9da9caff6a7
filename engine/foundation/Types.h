#pragma once

#include <string>

#include "engine/foundation/Color.h"
#include "engine/foundation/Vec2.h"
#include "engine/foundation/Vec3.h"

namespace mosaic {

// A texture coordinate.
struct Tex2F {
    constexpr Tex2F() : u(0.0f), v(0.0f) {}
    constexpr Tex2F(float uu, float vv) : u(uu), v(vv) {}
    bool operator==(const Tex2F& other) const { return u == other.u && v == other.v; }
    bool operator!=(const Tex2F& other) const { return !(*this == other); }

    float u;
    float v;
};

// Texture coordinates of a quad's four corners.
struct T2F_Quad {
    Tex2F bl;
    Tex2F br;
    Tex2F tl;
    Tex2F tr;
};

// A 2D vertex: position, byte colour, texture coordinate (20 bytes).
struct V2F_C4B_T2F {
    Vec2 vertices;
    Color4B colors;
    Tex2F texCoords;
};

// A 2D vertex with a float colour.
struct V2F_C4F_T2F {
    Vec2 vertices;
    Color4F colors;
    Tex2F texCoords;
};

// The vertex of the built-in programs: position, byte colour, texture
// coordinate (attributes 0, 1 and 2), 24 bytes.
struct V3F_C4B_T2F {
    Vec3 vertices;
    Color4B colors;
    Tex2F texCoords;
};

struct V2F_C4B_T2F_Triangle {
    V2F_C4B_T2F a;
    V2F_C4B_T2F b;
    V2F_C4B_T2F c;
};

struct V2F_C4B_T2F_Quad {
    V2F_C4B_T2F bl;
    V2F_C4B_T2F br;
    V2F_C4B_T2F tl;
    V2F_C4B_T2F tr;
};

// Four vertices drawn as the triangles 0-1-2 and 3-2-1 (96 bytes).
struct V3F_C4B_T2F_Quad {
    V3F_C4B_T2F tl;
    V3F_C4B_T2F bl;
    V3F_C4B_T2F tr;
    V3F_C4B_T2F br;
};

struct V2F_C4F_T2F_Quad {
    V2F_C4F_T2F bl;
    V2F_C4F_T2F br;
    V2F_C4F_T2F tl;
    V2F_C4F_T2F tr;
};

static_assert(sizeof(V2F_C4B_T2F) == 20, "V2F_C4B_T2F is packed vertex data");
static_assert(sizeof(V3F_C4B_T2F) == 24, "V3F_C4B_T2F is packed vertex data");
static_assert(sizeof(V3F_C4B_T2F_Quad) == 96, "V3F_C4B_T2F_Quad is four packed vertices");

// Source and destination factors of glBlendFunc. The constants carry the GL
// enum values so that this header does not need the GL headers.
struct BlendFunc {
    unsigned int src;
    unsigned int dst;

    bool operator==(const BlendFunc& other) const { return src == other.src && dst == other.dst; }
    bool operator!=(const BlendFunc& other) const { return !(*this == other); }
    bool operator<(const BlendFunc& other) const { return src < other.src || (src == other.src && dst < other.dst); }

    // {GL_ONE, GL_ZERO}: blending off.
    static const BlendFunc DISABLE;
    // {GL_ONE, GL_ONE_MINUS_SRC_ALPHA}
    static const BlendFunc ALPHA_PREMULTIPLIED;
    // {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}
    static const BlendFunc ALPHA_NON_PREMULTIPLIED;
    // {GL_SRC_ALPHA, GL_ONE}
    static const BlendFunc ADDITIVE;
};

inline constexpr BlendFunc BlendFunc::DISABLE{1u, 0u};
inline constexpr BlendFunc BlendFunc::ALPHA_PREMULTIPLIED{1u, 0x0303u};
inline constexpr BlendFunc BlendFunc::ALPHA_NON_PREMULTIPLIED{0x0302u, 0x0303u};
inline constexpr BlendFunc BlendFunc::ADDITIVE{0x0302u, 1u};

enum class TextHAlignment { LEFT = 0, CENTER = 1, RIGHT = 2 };
enum class TextVAlignment { TOP = 0, CENTER = 1, BOTTOM = 2 };

// A process-wide empty string, for functions that return a reference to
// text they may not have.
extern const std::string STD_STRING_EMPTY;

}  // namespace mosaic
