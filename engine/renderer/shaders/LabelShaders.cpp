// Sources of the text programs. Glyph textures carry the glyph in alpha (and,
// for outlined text, the outline in red); u_textColor and u_effectColor are
// the text and the effect (glow, outline) colours.
#include "engine/renderer/shaders/BuiltinShaders.h"
#include "engine/renderer/shaders/ShaderText.h"

namespace mosaic {
namespace shaders {

// The texts drawn with an effect colour beside the text colour.
constexpr auto labelEffectFragHead = shaderConcat(colorTexCoordLowpFragHead, R"(
uniform vec4 u_effectColor;
uniform vec4 u_textColor;
)");

constexpr auto labelDistanceFieldNormalFragText = shaderConcat(labelEffectFragHead.text, R"(
void main()
{
    float dist = texture2D(CC_Texture0, v_texCoord).a;
    float width = 0.04;
    float alpha = smoothstep(0.5 - width, 0.5 + width, dist) * u_textColor.a;
    gl_FragColor = v_fragmentColor * vec4(u_textColor.rgb, alpha);
}
)");
const char* const labelDistanceFieldNormalFrag = labelDistanceFieldNormalFragText.text;

constexpr auto labelDistanceFieldGlowFragText = shaderConcat(labelEffectFragHead.text, R"(
void main()
{
    float dist = texture2D(CC_Texture0, v_texCoord).a;
    float width = 0.04;
    float alpha = smoothstep(0.5 - width, 0.5 + width, dist);
    float mu = smoothstep(0.5, 1.0, sqrt(dist));
    vec4 color = u_effectColor * (1.0 - alpha) + u_textColor * alpha;
    gl_FragColor = v_fragmentColor * vec4(color.rgb, max(alpha, mu) * color.a);
}
)");
const char* const labelDistanceFieldGlowFrag = labelDistanceFieldGlowFragText.text;

constexpr auto labelNormalFragText = shaderConcat(colorTexCoordLowpFragHead, R"(
uniform vec4 u_textColor;

void main()
{
    gl_FragColor = v_fragmentColor *
                   vec4(u_textColor.rgb, u_textColor.a * texture2D(CC_Texture0, v_texCoord).a);
}
)");
const char* const labelNormalFrag = labelNormalFragText.text;

constexpr auto labelOutlineFragText = shaderConcat(labelEffectFragHead.text, R"(
void main()
{
    vec4 texel = texture2D(CC_Texture0, v_texCoord);
    float fontAlpha = texel.a;
    float outlineAlpha = texel.r;
    if ((fontAlpha + outlineAlpha) > 0.0) {
        vec4 color = u_textColor * fontAlpha + u_effectColor * (1.0 - fontAlpha);
        gl_FragColor = v_fragmentColor * vec4(color.rgb, max(fontAlpha, outlineAlpha) * color.a);
    } else {
        discard;
    }
}
)");
const char* const labelOutlineFrag = labelOutlineFragText.text;

}  // namespace shaders
}  // namespace mosaic
