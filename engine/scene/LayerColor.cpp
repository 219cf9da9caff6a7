/*
 * Draws a rectangle from four coloured corners, flat in LayerColor and blended from a start to an
 * end colour in LayerGradient. The init methods fill the colour and corner state, setContentSize
 * keeps the corners in step with the node size, and the virtual updateColor turns the displayed
 * colour and opacity into corner colours. draw transforms the corners on the CPU and queues a
 * command; onDraw later hands the same member arrays to GL. The layer must therefore stay alive
 * until the renderer has run that command.
 */
#include "engine/scene/LayerColor.h"

#include "engine/platform/GLCalls.h"

#include <cmath>
#include <new>

#include "engine/foundation/Director.h"
#include "engine/foundation/StringUtils.h"
#include "engine/foundation/Vec4.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/Renderer.h"

namespace mosaic {

LayerColor::LayerColor() {}

LayerColor* LayerColor::create() {
    return initAutoreleased(new (std::nothrow) LayerColor(), [&](LayerColor& layer) { return layer.init(); });
}

LayerColor* LayerColor::create(const Color4B& color) {
    return initAutoreleased(new (std::nothrow) LayerColor(),
                            [&](LayerColor& layer) { return layer.initWithColor(color); });
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    return initAutoreleased(new (std::nothrow) LayerColor(),
                            [&](LayerColor& layer) { return layer.initWithColor(color, width, height); });
}

// Starts with alpha 0, which under the blend function set by initWithColor leaves the background
// unchanged until the opacity is raised.
bool LayerColor::init() {
    const Size size = _director->getWinSize();
    return initWithColor(Color4B(0, 0, 0, 0), size.width, size.height);
}

bool LayerColor::initWithColor(const Color4B& color) {
    const Size size = _director->getWinSize();
    return initWithColor(color, size.width, size.height);
}

// Layer::init comes first, and its failure ends the set-up. The colour goes straight into the real
// and displayed fields so that updateColor can read it at once; that call is virtual, so a
// gradient computes its own corners here. A blend function set earlier is replaced.
bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    _displayedColor.r = _realColor.r = color.r;
    _displayedColor.g = _realColor.g = color.g;
    _displayedColor.b = _realColor.b = color.b;
    _displayedOpacity = _realOpacity = color.a;
    for (Vec2& vertex : _squareVertices) vertex = Vec2::ZERO;
    updateColor();
    setContentSize(Size(width, height));
    setGLProgramState(GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_COLOR_NO_MVP));
    return true;
}

// Only the coordinates that depend on the size are written; the other four keep the zeros from
// initWithColor. A 200 by 100 layer gets (0, 0), (200, 0), (0, 100) and (200, 100).
void LayerColor::setContentSize(const Size& size) {
    _squareVertices[1].x = size.width;
    _squareVertices[2].y = size.height;
    _squareVertices[3].x = size.width;
    _squareVertices[3].y = size.height;
    Layer::setContentSize(size);
}

void LayerColor::changeWidthAndHeight(float width, float height) { setContentSize(Size(width, height)); }

void LayerColor::changeWidth(float width) { setContentSize(Size(width, _contentSize.height)); }

void LayerColor::changeHeight(float height) { setContentSize(Size(_contentSize.width, height)); }

void LayerColor::updateColor() {
    for (Color4F& colour : _squareColors) {
        colour.r = _displayedColor.r / 255.0f;
        colour.g = _displayedColor.g / 255.0f;
        colour.b = _displayedColor.b / 255.0f;
        colour.a = _displayedOpacity / 255.0f;
    }
}

void LayerColor::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    _customCommand.init(_globalZOrder, transform, flags);
    // The transform and flags are captured by value because the references may be gone when the
    // command runs. The corners are not copied: onDraw reads _noMVPVertices, which the loop below
    // fills.
    _customCommand.func = [this, transform, flags]() { onDraw(transform, flags); };
    renderer->addCommand(&_customCommand);

    for (int i = 0; i < 4; ++i) {
        Vec4 pos(_squareVertices[i].x, _squareVertices[i].y, _positionZ, 1.0f);
        _modelViewTransform.transformVector(&pos);
        // GL receives three floats per corner, so the division by w has to happen here.
        _noMVPVertices[i] = Vec3(pos.x, pos.y, pos.z) / pos.w;
    }
    // Only the layers' own program draws just the corners' colours.
    static const std::string kFlatProgram(GLProgram::SHADER_NAME_POSITION_COLOR_NO_MVP);
    const GLProgramState* state = getGLProgramState();
    GLProgramCache* programs = GLProgramCache::getInstance();
    if (state && programs && state->getGLProgram() &&
        state->getGLProgram() == programs->getGLProgram(kFlatProgram))
        _customCommand.footprint =
            DrawFootprint::flatQuad(_noMVPVertices, _squareColors, _blendFunc);
}

void LayerColor::onDraw(const Mat4& transform, uint32_t flags) {
    GLProgramState* state = getGLProgramState();
    GLProgram* program = state ? state->getGLProgram() : nullptr;
    if (!program) return;
    program->use();
    program->setUniformsForBuiltins(transform);

    GL::enableVertexAttribs(GL::VERTEX_ATTRIB_FLAG_POSITION | GL::VERTEX_ATTRIB_FLAG_COLOR);
    // With no buffer bound, GL takes the two pointers below as addresses in client memory. Stride
    // 0 means tightly packed, so Vec3 must stay three plain floats and Color4F four.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 3, GL_FLOAT, GL_FALSE, 0, _noMVPVertices);
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_COLOR, 4, GL_FLOAT, GL_FALSE, 0, _squareColors);
    GL::blendFunc(_blendFunc.src, _blendFunc.dst);
    // The strip forms triangles from corners 0, 1, 2 and 1, 2, 3, which fill the rectangle only in
    // the corner order setContentSize uses.
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    if (Renderer* renderer = _director->getRenderer()) {
        renderer->addDrawnBatches(1);
        renderer->addDrawnVertices(4);
    }
}

std::string LayerColor::getDescription() const {
    return StringUtils::format("<LayerColor | Tag = %d>", _nodeTag);
}

// ---------------------------------------------------------------- gradient

LayerGradient* LayerGradient::create() {
    return initAutoreleased(new (std::nothrow) LayerGradient(), [&](LayerGradient& layer) { return layer.init(); });
}

LayerGradient* LayerGradient::create(const Color4B& start, const Color4B& end) {
    return initAutoreleased(new (std::nothrow) LayerGradient(),
                            [&](LayerGradient& layer) { return layer.initWithColor(start, end); });
}

LayerGradient* LayerGradient::create(const Color4B& start, const Color4B& end, const Vec2& v) {
    return initAutoreleased(new (std::nothrow) LayerGradient(),
                            [&](LayerGradient& layer) { return layer.initWithColor(start, end, v); });
}

bool LayerGradient::init() { return initWithColor(Color4B(0, 0, 0, 255), Color4B(0, 0, 0, 255), Vec2(0.0f, -1.0f)); }

bool LayerGradient::initWithColor(const Color4B& start, const Color4B& end) {
    return initWithColor(start, end, Vec2(0.0f, -1.0f));
}

// The members are set before the base call because that call reaches updateColor, which reads
// them. The node opacity starts at 255 since start.a is already kept in _startOpacity: applying
// 128 in both places would give a start alpha near 0.25 instead of 0.5.
bool LayerGradient::initWithColor(const Color4B& start, const Color4B& end, const Vec2& v) {
    _endColor = Color3B(end.r, end.g, end.b);
    _endOpacity = end.a;
    _startOpacity = start.a;
    _alongVector = v;
    _compressedInterpolation = true;
    return LayerColor::initWithColor(Color4B(start.r, start.g, start.b, 255));
}

void LayerGradient::updateColor() {
    LayerColor::updateColor();
    const float h = _alongVector.length();
    // A zero vector has no direction and cannot be normalised, so the flat colours from the base
    // call stay.
    if (h == 0.0f) return;

    const float c = std::sqrt(2.0f);
    Vec2 u(_alongVector.x / h, _alongVector.y / h);
    // Scales u so that |u.x| + |u.y| equals c, which makes the extreme corners reach the pure
    // colours. For (0, -1), u becomes (0, -1.414): corner 0 gets t = 0, the end colour, and corner
    // 2 gets t = 2.828, the start colour. Without this step their start shares are 0.146 and
    // 0.854.
    if (_compressedInterpolation) {
        const float k = 1.0f / (std::fabs(u.x) + std::fabs(u.y));
        u = u * (k * c);
    }
    const float opacity = _displayedOpacity / 255.0f;
    const Color4F s(_displayedColor.r / 255.0f, _displayedColor.g / 255.0f, _displayedColor.b / 255.0f,
                    opacity * _startOpacity / 255.0f);
    const Color4F e(_endColor.r / 255.0f, _endColor.g / 255.0f, _endColor.b / 255.0f, opacity * _endOpacity / 255.0f);
    // f is the share of the start colour, from 0 for pure end to 1 for pure start.
    auto mix = [&s, &e, c](float t) {
        const float f = t / (2.0f * c);
        return Color4F(e.r + (s.r - e.r) * f, e.g + (s.g - e.g) * f, e.b + (s.b - e.b) * f, e.a + (s.a - e.a) * f);
    };
    _squareColors[0] = mix(c + u.x + u.y);
    _squareColors[1] = mix(c - u.x + u.y);
    _squareColors[2] = mix(c + u.x - u.y);
    _squareColors[3] = mix(c - u.x - u.y);
}

void LayerGradient::setEndColor(const Color3B& color) {
    _endColor = color;
    updateColor();
}

void LayerGradient::setStartOpacity(uint8_t opacity) {
    _startOpacity = opacity;
    updateColor();
}

void LayerGradient::setEndOpacity(uint8_t opacity) {
    _endOpacity = opacity;
    updateColor();
}

// Only the direction counts, as updateColor normalises it: (0, -5) gives the same corners as (0,
// -1).
void LayerGradient::setVector(const Vec2& alongVector) {
    _alongVector = alongVector;
    updateColor();
}

void LayerGradient::setCompressedInterpolation(bool compressed) {
    _compressedInterpolation = compressed;
    updateColor();
}

std::string LayerGradient::getDescription() const {
    return StringUtils::format("<LayerGradient | Tag = %d>", _nodeTag);
}

}  // namespace mosaic
