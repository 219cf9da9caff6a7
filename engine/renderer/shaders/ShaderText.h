#pragma once
// Shader sources assembled at compile time from shared pieces. The result is
// constant-initialised, so the program tables that point at a source see it
// whole before any start-up code runs.

#include <cstddef>
#include <initializer_list>

namespace mosaic {
namespace shaders {

template <std::size_t N>
struct ShaderText {
    char text[N];
};

template <std::size_t... Ns>
constexpr ShaderText<(Ns + ... + 0) - sizeof...(Ns) + 1> shaderConcat(const char (&... parts)[Ns]) {
    ShaderText<(Ns + ... + 0) - sizeof...(Ns) + 1> result{};
    std::size_t at = 0;
    for (const char* part : {static_cast<const char*>(parts)...}) {
        while (*part) result.text[at++] = *part++;
    }
    result.text[at] = '\0';
    return result;
}

// The fragment side of the sprite and text programs: low precision, the
// vertex colour and the texture coordinate.
inline constexpr char colorTexCoordLowpFragHead[] = R"(
#ifdef GL_ES
precision lowp float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
)";

}  // namespace shaders
}  // namespace mosaic
