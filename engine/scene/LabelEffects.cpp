// Label's effects (outline, glow, shadow, bold, italics, underline,
// strikethrough), its shader choice, its visit and draw, the colours of its
// quads and the system-font kind.

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/foundation/Director.h"
#include "engine/foundation/NumberCast.h"
#include "engine/platform/Device.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureAtlas.h"
#include "engine/scene/Camera.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/FontAtlas.h"
#include "engine/scene/Label.h"
#include "engine/scene/LabelLetter.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"

namespace mosaic {

// ---------------------------------------------------------------- shaders

void Label::applyEffectShader() {
    // Stays null for a glow without a distance field, in which case the current program is kept
    // and only the text colour location is looked up again.
    const char* name = nullptr;
    switch (_currLabelEffect) {
        case LabelEffect::NORMAL:
            // The order decides: distance field first, then A8, then shadow. A shadow needs the
            // program with a matrix, because draw then takes the custom command and onDraw sets a
            // different matrix for the shadow and for the text. Without a shadow, bitmap kinds go
            // out as quad commands and use the NO_MVP program.
            if (_useDistanceField)
                name = GLProgram::SHADER_NAME_LABEL_DISTANCEFIELD_NORMAL;
            else if (_useA8Shader)
                name = GLProgram::SHADER_NAME_LABEL_NORMAL;
            else if (_shadowEnabled)
                name = GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR;
            else
                name = GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP;
            break;
        case LabelEffect::OUTLINE:
            name = GLProgram::SHADER_NAME_LABEL_OUTLINE;
            break;
        case LabelEffect::GLOW:
            if (_useDistanceField) name = GLProgram::SHADER_NAME_LABEL_DISTANCEFIELD_GLOW;
            break;
        default:
            return;
    }
    if (name) {
        if (GLProgramState* state = GLProgramState::getOrCreateWithGLProgramName(name)) setGLProgramState(state);
        // Uniform locations belong to one program, so they are fetched again after each change.
        // The normal effect has no use for the effect colour, and its location is left as it was.
        if (_currLabelEffect != LabelEffect::NORMAL && getGLProgramState())
            _uniformEffectColor = getGLProgramState()->getGLProgram()->getUniformLocation("u_effectColor");
    }
    if (getGLProgramState()) _uniformTextColor = getGLProgramState()->getGLProgram()->getUniformLocation("u_textColor");
}

// ---------------------------------------------------------------- effects

void Label::setTextColor(const Color4B& color) {
    // A system font has its colour drawn into the bitmap, so a new colour means a new bitmap,
    // while an equal one costs nothing. A TTF label gets the colour as a uniform in onDraw and
    // needs no rebuild.
    if (_currentLabelType == FontKind::SYSTEM_FONT && !(_textColor == color)) _contentDirty = true;
    _textColor = color;
    _textColorF = Color4F(color);
}

void Label::enableOutline(const Color4B& outlineColor, int outlineSize) {
    // Scripts and files pass any number; it sizes every glyph or text bitmap.
    outlineSize = std::min(outlineSize, Device::kMaxOutlineSize);
    // A size of zero or less passes only while an outline is in effect. For a system font, going
    // from size 2 to 0 marks the content dirty and stores 0, and makeFontDefinition then leaves
    // the stroke out.
    if (!(outlineSize > 0 || _currLabelEffect == LabelEffect::OUTLINE)) return;
    if (_currentLabelType == FontKind::TTF) {
        _effectColorF = Color4F(outlineColor);
        // The colour of a TTF outline is a uniform, so a change of colour alone ends here. Only a
        // new size has to go through setTTFConfig, with a changed copy of the current
        // configuration.
        if (outlineSize > 0 && _fontConfig.outlineSize != outlineSize) {
            TTFConfig config = _fontConfig;
            config.outlineSize = outlineSize;
            setTTFConfig(config);
        }
    } else if (!(_effectColorF == Color4F(outlineColor)) || _outlineSize != float(outlineSize)) {
        _effectColorF = Color4F(outlineColor);
        _currLabelEffect = LabelEffect::OUTLINE;
        _contentDirty = true;
    }
    _outlineSize = static_cast<float>(outlineSize);
}

void Label::enableGlow(const Color4B& glowColor) {
    if (_currentLabelType != FontKind::TTF) return;
    // The glow program works on distance field glyphs only, so the font configuration is switched
    // to them first, with the outline size set to zero in the same step.
    if (!_fontConfig.distanceFieldEnabled) {
        TTFConfig config = _fontConfig;
        config.outlineSize = 0;
        config.distanceFieldEnabled = true;
        setTTFConfig(config);
        _contentDirty = true;
    }
    // applyEffectShader switches on the current effect, so the effect has to be set before the
    // call.
    _currLabelEffect = LabelEffect::GLOW;
    _effectColorF = Color4F(glowColor);
    applyEffectShader();
}

// Records the shadow and, for a system font whose sprite is up to date, changes the shadow sprite
// at once. While a content rebuild is pending the sprites are left alone. Other kinds have no
// shadow sprite: onDraw draws their quads a second time with the matrix that visit computes.
void Label::enableShadow(const Color4B& shadowColor, const Size& offset, int blurRadius) {
    _shadowEnabled = true;
    _shadowDirty = true;
    _shadowOffset = offset;
    const Color4F oldShadowColor = _shadowColor4F;
    // These two are read by createShadowSpriteForSystemFont, so they must hold the new values
    // before it is called below.
    _shadowColor3B = Color3B(shadowColor.r, shadowColor.g, shadowColor.b);
    _shadowOpacity = shadowColor.a;

    if (!_systemFontDirty && !_contentDirty && _textSprite) {
        const FontDefinition fontDef = makeFontDefinition();
        if (_shadowNode) {
            // The colour is part of the shadow's bitmap, so a new colour needs a new sprite. A new
            // offset with the same colour only moves the existing one.
            if (!(Color4F(shadowColor) == oldShadowColor)) {
                safeRelease(_shadowNode);
                createShadowSpriteForSystemFont(fontDef);
            } else {
                _shadowNode->setPosition(Vec2(_shadowOffset.width, _shadowOffset.height));
            }
        } else {
            createShadowSpriteForSystemFont(fontDef);
        }
    }
    _shadowColor4F = Color4F(shadowColor);
    // From now on draw sends these kinds through onDraw, which passes its matrix to the program,
    // so they need a program that takes one.
    if (_currentLabelType == FontKind::BMFONT || _currentLabelType == FontKind::CHARMAP) {
        if (GLProgramState* state =
                GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR))
            setGLProgramState(state);
    }
}

// The skew is on the node itself, not on the glyphs, so it also slants the children. disableEffect
// sets it back to zero, whatever value was there.
void Label::enableItalics() { setRotationSkewX(12.0f); }

void Label::enableBold() {
    // The guard keeps the kerning in balance: enabling twice would add 2, while disabling takes
    // only 1 away.
    if (_boldEnabled) return;
    // Bold is a shadow 0.9 to the right of the text, with kerning raised by 1 to make room. The
    // white given here is not what onDraw uses, as it draws a bold label's shadow in the text
    // colour. Bold and shadow share the same state, so this replaces a shadow set earlier.
    enableShadow(Color4B::WHITE, Size(0.9f, 0.0f), 0);
    setAdditionalKerning(_additionalKerning + 1);
    _boldEnabled = true;
}

void Label::enableUnderline() {
    if (_underlineNode) return;
    _underlineNode = DrawNode::create();
    if (!_underlineNode) return;
    // The high local order puts the lines after the text and after children of lower order in
    // visit.
    addChild(_underlineNode, 100000);
    _contentDirty = true;
}

void Label::enableStrikethrough() {
    if (_strikethroughEnabled) return;
    // Strikethrough uses the same DrawNode as the underline, so enabling it makes that node when
    // there is none, and disabling it removes the node for both.
    enableUnderline();
    _strikethroughEnabled = true;
}

void Label::disableEffect() { disableEffect(LabelEffect::ALL); }

// Undoes one effect. Outline and glow share one slot, the current effect, so each is undone only
// if it is the one in the slot: disabling the glow of an outlined label changes nothing.
void Label::disableEffect(LabelEffect effect) {
    switch (effect) {
        case LabelEffect::NORMAL:
            break;
        case LabelEffect::OUTLINE:
            if (_currLabelEffect == LabelEffect::OUTLINE) {
                if (_currentLabelType == FontKind::TTF) {
                    TTFConfig config = _fontConfig;
                    config.outlineSize = 0;
                    setTTFConfig(config);
                }
                _currLabelEffect = LabelEffect::NORMAL;
                _contentDirty = true;
            }
            break;
        case LabelEffect::SHADOW:
            if (_shadowEnabled) {
                _shadowEnabled = false;
                safeRelease(_shadowNode);
                // Run after the flag is cleared, so that a normal label without distance field or
                // A8 glyphs goes back to the program without a matrix that quad commands use.
                applyEffectShader();
            }
            break;
        case LabelEffect::GLOW:
            if (_currLabelEffect == LabelEffect::GLOW) {
                _currLabelEffect = LabelEffect::NORMAL;
                applyEffectShader();
            }
            break;
        case LabelEffect::ITALICS:
            setRotationSkewX(0.0f);
            break;
        case LabelEffect::BOLD:
            if (_boldEnabled) {
                _boldEnabled = false;
                setAdditionalKerning(_additionalKerning - 1);
                // Bold owns the shadow it switched on, so that goes as well. Under ALL the shadow
                // is already off by then and this call does nothing.
                disableEffect(LabelEffect::SHADOW);
            }
            break;
        case LabelEffect::UNDERLINE:
            if (_underlineNode) {
                DrawNode* node = _underlineNode;
                // The member is cleared before the removal, so it never names a node that
                // removeChild may have freed.
                _underlineNode = nullptr;
                removeChild(node, true);
            }
            break;
        case LabelEffect::STRIKETHROUGH:
            _strikethroughEnabled = false;
            disableEffect(LabelEffect::UNDERLINE);
            break;
        case LabelEffect::ALL:
            disableEffect(LabelEffect::SHADOW);
            disableEffect(LabelEffect::GLOW);
            disableEffect(LabelEffect::OUTLINE);
            disableEffect(LabelEffect::ITALICS);
            disableEffect(LabelEffect::BOLD);
            disableEffect(LabelEffect::UNDERLINE);
            disableEffect(LabelEffect::STRIKETHROUGH);
            break;
    }
}

// ---------------------------------------------------------------- system font

FontDefinition Label::makeFontDefinition() const {
    // Describes the label's present state for drawing a system font bitmap. The size is cut to a
    // whole number, so 24.8 asks for 24. The shadow is always off here because it is a sprite of
    // its own, which can be moved without drawing the text again.
    FontDefinition fontDef;
    fontDef._fontName = _systemFont;
    fontDef._fontSize = static_cast<int>(_systemFontSize);
    fontDef._alignment = _hAlignment;
    fontDef._vertAlignment = _vAlignment;
    fontDef._dimensions = Size(_labelWidth, _labelHeight);
    fontDef._fontFillColor = Color3B(_textColor.r, _textColor.g, _textColor.b);
    fontDef._fontAlpha = _textColor.a;
    fontDef._shadow._shadowEnabled = false;
    // The size is tested along with the effect, because enableOutline with size 0 leaves the
    // effect at OUTLINE and relies on this test to drop the stroke.
    if (_currLabelEffect == LabelEffect::OUTLINE && _outlineSize > 0.0f) {
        fontDef._stroke._strokeEnabled = true;
        fontDef._stroke._strokeSize = _outlineSize;
        fontDef._stroke._strokeColor = Color3B(static_cast<uint8_t>(_effectColorF.r * 255),
                                               static_cast<uint8_t>(_effectColorF.g * 255),
                                               static_cast<uint8_t>(_effectColorF.b * 255));
        fontDef._stroke._strokeAlpha = static_cast<uint8_t>(_effectColorF.a * 255);
    } else {
        fontDef._stroke._strokeEnabled = false;
    }
    return fontDef;
}

// Draws the text into a texture and makes the sprite that stands for the whole label. The sprite
// is not added as a child, so the label has to pass on camera mask, global order, blending, colour
// and opacity by hand, here and in the setters further down.
void Label::createSpriteForSystemFont(const FontDefinition& fontDef) {
    _currentLabelType = FontKind::SYSTEM_FONT;
    MadeRef<Texture2D> texture(new (std::nothrow) Texture2D());
    if (!texture) return;
    texture->initWithString(_utf8Text.c_str(), fontDef);
    _textSprite = Sprite::createWithTexture(texture.get());
    // Ends this function's own hold on the texture, on the failure path too, where nothing else
    // may be holding it.
    texture.reset();
    if (!_textSprite) {
        setContentSize(Size(0.0f, 0.0f));
        return;
    }
    // Held at once: the destructor releases what the slot names, whatever
    // below runs out of memory.
    _textSprite->retain();
    _textSprite->setCameraMask(getCameraMask());
    _textSprite->setGlobalZOrder(getGlobalZOrder());
    _textSprite->setAnchorPoint(Vec2::ZERO);
    setContentSize(_textSprite->getContentSize());
    // Passed on only after setBlendFunc was called on the label; until then the sprite keeps the
    // blending it chose itself.
    if (_blendFuncDirty) _textSprite->setBlendFunc(_blendFunc);
    _textSprite->updateDisplayedColor(_displayedColor);
    _textSprite->updateDisplayedOpacity(_displayedOpacity);
}

void Label::createShadowSpriteForSystemFont(const FontDefinition& fontDef) {
    if (!_textSprite) return;
    // Without a stroke, and with fill and opacity equal to the shadow's, a shadow bitmap would be
    // identical to the text's, so the texture is shared. Black text at alpha 255 with a black
    // shadow at alpha 255 needs one bitmap; a shadow alpha of 128 needs a second.
    if (!fontDef._stroke._strokeEnabled && fontDef._fontFillColor == _shadowColor3B &&
        fontDef._fontAlpha == _shadowOpacity) {
        _shadowNode = Sprite::createWithTexture(_textSprite->getTexture());
    } else {
        FontDefinition shadowFontDefinition = fontDef;
        shadowFontDefinition._fontFillColor = _shadowColor3B;
        shadowFontDefinition._fontAlpha = _shadowOpacity;
        // The stroke takes the shadow's colour too, so an outlined text casts a shadow of one
        // colour that includes the outline.
        shadowFontDefinition._stroke._strokeColor = shadowFontDefinition._fontFillColor;
        shadowFontDefinition._stroke._strokeAlpha = shadowFontDefinition._fontAlpha;
        auto* texture = new (std::nothrow) Texture2D();
        if (!texture) return;
        texture->initWithString(_utf8Text.c_str(), shadowFontDefinition);
        _shadowNode = Sprite::createWithTexture(texture);
        texture->release();
    }
    if (!_shadowNode) return;
    if (_blendFuncDirty) _shadowNode->setBlendFunc(_blendFunc);
    _shadowNode->setCameraMask(getCameraMask());
    _shadowNode->setGlobalZOrder(getGlobalZOrder());
    _shadowNode->setAnchorPoint(Vec2::ZERO);
    _shadowNode->setPosition(Vec2(_shadowOffset.width, _shadowOffset.height));
    // This hold pairs with the safeRelease calls in enableShadow and disableEffect.
    _shadowNode->retain();
    _shadowNode->updateDisplayedColor(_displayedColor);
    _shadowNode->updateDisplayedOpacity(_displayedOpacity);
}

// Applies a definition through the public setters, so each marks what it changes. A stroke or
// shadow that is off is just not applied, and one set earlier stays.
void Label::applyFontDefinition(const FontDefinition& fontDefinition) {
    setSystemFontName(fontDefinition._fontName);
    setSystemFontSize(static_cast<float>(fontDefinition._fontSize));
    setAlignment(fontDefinition._alignment, fontDefinition._vertAlignment);
    setDimensions(fontDefinition._dimensions.width, fontDefinition._dimensions.height);
    const Color3B& fill = fontDefinition._fontFillColor;
    setTextColor(Color4B(fill.r, fill.g, fill.b, fontDefinition._fontAlpha));
    if (fontDefinition._stroke._strokeEnabled && fontDefinition._stroke._strokeSize > 0) {
        const Color3B& stroke = fontDefinition._stroke._strokeColor;
        enableOutline(Color4B(stroke.r, stroke.g, stroke.b, fontDefinition._stroke._strokeAlpha),
                      saturatingCast<int>(fontDefinition._stroke._strokeSize));
    }
    if (fontDefinition._shadow._shadowEnabled) {
        // The definition's shadow has no colour, only an opacity, so it becomes black: opacity 1.0
        // gives alpha 255.
        enableShadow(Color4B(0, 0, 0, saturatingCast<uint8_t>(255 * fontDefinition._shadow._shadowOpacity)),
                     fontDefinition._shadow._shadowOffset, saturatingCast<int>(fontDefinition._shadow._shadowBlur));
    }
}

// ---------------------------------------------------------------- visit and draw

void Label::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!_visible || (_utf8Text.empty() && _children.empty())) return;
    // Comes before the flags are worked out, since a rebuild can change the content size, which
    // the transform and the flags depend on.
    if (_systemFontDirty || _contentDirty) updateContent();

    const uint32_t flags = processParentFlags(parentTransform, parentFlags);

    if (!_utf8Text.empty() && _shadowEnabled &&
        (_shadowDirty || (flags & (FLAG_TRANSFORM_DIRTY | FLAG_CONTENT_SIZE_DIRTY)))) {
        // The shadow's matrix is the label's own with the position moved for a moment: at (10, 20)
        // with offset (2, -2) it is computed for (12, 18). The offset thus counts in the parent's
        // space and is not turned or scaled with the label. _shadowDirty makes this run after
        // enableShadow even if the label has not moved.
        _position.x += _shadowOffset.width;
        _position.y += _shadowOffset.height;
        // The position was written directly, past its setter, so the cached matrices must be
        // marked stale by hand. The same is done after moving back, or the label would keep the
        // shadow's matrix as its own.
        _transformDirty = _inverseDirty = true;
        _shadowTransform = parentTransform * getNodeToParentTransform();
        _position.x -= _shadowOffset.width;
        _position.y -= _shadowOffset.height;
        _transformDirty = _inverseDirty = true;
        _shadowDirty = false;
    }

    const bool visibleByCamera = isVisibleToVisitingCamera();
    // Being outside the visiting camera ends the visit only if there is nothing else to visit.
    // Children and the text sprite have camera masks of their own and are visited regardless.
    if (_children.empty() && !_textSprite && !visibleByCamera) return;

    Director* director = Director::getInstance();
    // Every path from here on must reach the popMatrix at the end.
    director->pushAndLoadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW, _modelViewTransform);

    if (!_children.empty()) {
        sortAllChildren();
        size_t i = 0;
        for (; i < _children.size(); ++i) {
            Node* child = _children.at(i);
            // Children with a negative local order are drawn behind the text, the rest, starting
            // with order 0, in front of it. The index carries on from the first loop to the
            // second, so each child is visited once.
            if (child->getLocalZOrder() >= 0) break;
            child->visit(renderer, _modelViewTransform, flags);
        }
        drawContent(visibleByCamera, renderer, flags);
        for (; i < _children.size(); ++i) _children.at(i)->visit(renderer, _modelViewTransform, flags);
    } else {
        drawContent(visibleByCamera, renderer, flags);
    }

    director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
}

void Label::drawContent(bool visibleByCamera, Renderer* renderer, uint32_t flags) {
    if (_textSprite) {
        // The shadow goes first, so that the text lies over it. A system font label ends here and
        // never reaches draw.
        if (_shadowNode) _shadowNode->visit(renderer, _modelViewTransform, flags);
        _textSprite->visit(renderer, _modelViewTransform, flags);
    } else if (visibleByCamera && !_utf8Text.empty()) {
        draw(renderer, _modelViewTransform, flags);
    }
}

void Label::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (_batchNodes.empty() || _lengthOfString <= 0) return;

    renderer->updateVisibility((flags & FLAG_TRANSFORM_DIRTY) != 0, transform, _contentSize, &_cullViewGeneration,
                               &_insideBounds);
    // Culled labels stop before the load is counted, so only text that is really drawn adds to the
    // frame's figures.
    if (!_insideBounds) return;

    // A quad a letter and the work of placing it, in the scene's frame load.
    FrameLoad& load = FrameLoad::current();
    // The length is known to be above zero here, so the cast cannot turn a negative number into a
    // huge count.
    const size_t letters = static_cast<size_t>(_lengthOfString);
    load.addVertices(FrameLoad::Kind::Labels, letters * ContentCosts::kQuadVertices);
    load.addWork(FrameLoad::Kind::Labels, letters * ContentCosts::kDrawnQuadWork);

    if (!_shadowEnabled && (_currentLabelType == FontKind::BMFONT || _currentLabelType == FontKind::CHARMAP)) {
        // Letters moved since the last frame are brought up to date before the quads are handed to
        // the renderer.
        for (auto& entry : _letters) entry.second->updateTransform();
        // Each page's glyphs in one batch with that page's texture.
        while (_quadCommands.size() < _batchNodes.size()) _quadCommands.emplace_back();
        // One command a page, since a batch has a single texture. The list of commands only grows:
        // a label that goes from three pages to one keeps three and uses the first.
        for (size_t page = 0; page < _batchNodes.size(); ++page) {
            TextureAtlas* atlas = _batchNodes[page]->getTextureAtlas();
            Texture2D* texture = atlas->getTexture();
            _quadCommands[page].add(renderer, _globalZOrder, texture ? texture->getName() : 0,
                                    getGLProgramState(), _blendFunc, atlas->getQuads(),
                                    atlas->getTotalQuads(), transform, flags);
        }
        return;
    }
    _customCommand.init(_globalZOrder, transform, flags);
    const bool transformUpdated = (flags & FLAG_TRANSFORM_DIRTY) != 0;
    const Mat4 modelView = transform;
    // The function runs later, when the renderer executes the command, so it captures the matrix
    // by value. It holds the label by a plain pointer, so the label must still exist at that time.
    _customCommand.func = [this, modelView, transformUpdated]() { onDraw(modelView, transformUpdated); };
    renderer->addCommand(&_customCommand);
}

void Label::onDraw(const Mat4& transform, bool transformUpdated) {
    GLProgramState* state = getGLProgramState();
    if (!state) return;
    GLProgram* glProgram = state->getGLProgram();
    glProgram->use();
    GL::blendFunc(_blendFunc.src, _blendFunc.dst);

    // Drawn before the text, so it lies beneath.
    if (_shadowEnabled) onDrawShadow(glProgram, _boldEnabled ? _textColorF : _shadowColor4F);

    // Set after the shadow, which leaves its own matrix in the program.
    glProgram->setUniformsForBuiltins(transform);
    for (auto& entry : _letters) entry.second->updateTransform();

    if (_currentLabelType == FontKind::TTF) {
        switch (_currLabelEffect) {
            // An outlined label is drawn twice: here with the outline's alpha, then by the shared
            // draw at the end with the effect alpha at 0. What the second pass draws lies over all
            // of the first, across neighbouring letters too.
            case LabelEffect::OUTLINE:
                glProgram->setUniformLocationWith4f(_uniformTextColor, _textColorF.r, _textColorF.g, _textColorF.b,
                                                    _textColorF.a);
                glProgram->setUniformLocationWith4f(_uniformEffectColor, _effectColorF.r, _effectColorF.g,
                                                    _effectColorF.b, _effectColorF.a);
                for (SpriteBatchNode* batch : _batchNodes) batch->getTextureAtlas()->drawQuads();
                glProgram->setUniformLocationWith4f(_uniformEffectColor, _effectColorF.r, _effectColorF.g,
                                                    _effectColorF.b, 0.0f);
                break;
            case LabelEffect::GLOW:
                glProgram->setUniformLocationWith4f(_uniformEffectColor, _effectColorF.r, _effectColorF.g,
                                                    _effectColorF.b, _effectColorF.a);
                glProgram->setUniformLocationWith4f(_uniformTextColor, _textColorF.r, _textColorF.g, _textColorF.b,
                                                    _textColorF.a);
                break;
            default:
                glProgram->setUniformLocationWith4f(_uniformTextColor, _textColorF.r, _textColorF.g, _textColorF.b,
                                                    _textColorF.a);
                break;
        }
    }
    // The only text pass for labels without an outline. Bitmap kinds come here only with a shadow,
    // and set no colour uniforms, as their colours are in the quads.
    for (SpriteBatchNode* batch : _batchNodes) batch->getTextureAtlas()->drawQuads();
}

void Label::onDrawShadow(GLProgram* glProgram, const Color4F& shadowColor) {
    if (_currentLabelType == FontKind::TTF) {
        // For TTF the shadow's colour goes into the uniforms alone and the letters stay untouched.
        // Nothing is put back here, because onDraw sets these uniforms again before it draws the
        // text.
        glProgram->setUniformLocationWith4f(_uniformTextColor, shadowColor.r, shadowColor.g, shadowColor.b,
                                            shadowColor.a);
        if (_currLabelEffect == LabelEffect::OUTLINE || _currLabelEffect == LabelEffect::GLOW)
            glProgram->setUniformLocationWith4f(_uniformEffectColor, shadowColor.r, shadowColor.g, shadowColor.b,
                                                shadowColor.a);
        glProgram->setUniformsForBuiltins(_shadowTransform);
        for (auto& entry : _letters) entry.second->updateTransform();
        for (SpriteBatchNode* batch : _batchNodes) batch->getTextureAtlas()->drawQuads();
        return;
    }
    // Bitmap kinds have their colour in the quads, so the whole label is tinted for the shadow
    // pass and then restored. Opacity is written before setColor each time, so it is already in
    // place when setColor runs.
    const Color3B oldColor = _realColor;
    const uint8_t oldOpacity = _displayedOpacity;
    _displayedOpacity = static_cast<uint8_t>(shadowColor.a * 255);
    setColor(Color3B(static_cast<uint8_t>(shadowColor.r * 255), static_cast<uint8_t>(shadowColor.g * 255),
                     static_cast<uint8_t>(shadowColor.b * 255)));
    glProgram->setUniformsForBuiltins(_shadowTransform);
    for (auto& entry : _letters) entry.second->updateTransform();
    for (SpriteBatchNode* batch : _batchNodes) batch->getTextureAtlas()->drawQuads();
    _displayedOpacity = oldOpacity;
    setColor(oldColor);
}

// ---------------------------------------------------------------- colour, blend, order

void Label::updateDisplayedColor(const Color3B& parentColor) {
    Node::updateDisplayedColor(parentColor);
    if (_textSprite) {
        _textSprite->updateDisplayedColor(_displayedColor);
        if (_shadowNode) _shadowNode->updateDisplayedColor(_displayedColor);
        // The lines have to follow the new colour, so the next visit rebuilds the content.
        if (_underlineNode) _contentDirty = true;
    }
    for (auto& entry : _letters) entry.second->updateDisplayedColor(_displayedColor);
}

void Label::updateDisplayedOpacity(uint8_t parentOpacity) {
    Node::updateDisplayedOpacity(parentOpacity);
    if (_textSprite) {
        _textSprite->updateDisplayedOpacity(_displayedOpacity);
        if (_shadowNode) _shadowNode->updateDisplayedOpacity(_displayedOpacity);
    }
    for (auto& entry : _letters) entry.second->updateDisplayedOpacity(_displayedOpacity);
}

void Label::setOpacityModifyRGB(bool isOpacityModifyRGB) {
    if (isOpacityModifyRGB == _isOpacityModifyRGB) return;
    _isOpacityModifyRGB = isOpacityModifyRGB;
    // The colours in the quads depend on this flag, so they are computed again.
    updateColor();
}

void Label::setBlendFunc(const BlendFunc& blendFunc) {
    _blendFunc = blendFunc;
    // Remembered for sprites made later: the two functions that create them pass the blending on
    // only when this is set.
    _blendFuncDirty = true;
    if (_textSprite) {
        _textSprite->setBlendFunc(blendFunc);
        if (_shadowNode) _shadowNode->setBlendFunc(blendFunc);
    }
}

void Label::setGlobalZOrder(float globalZOrder) {
    Node::setGlobalZOrder(globalZOrder);
    // The sprites are not children and would miss the change. Sprites made later read the order
    // from the label when they are created.
    if (_textSprite) {
        _textSprite->setGlobalZOrder(globalZOrder);
        if (_shadowNode) _shadowNode->setGlobalZOrder(globalZOrder);
    }
}

void Label::setCameraMask(unsigned short mask, bool applyChildren) {
    Node::setCameraMask(mask, applyChildren);
    if (_textSprite) _textSprite->setCameraMask(mask, applyChildren);
    if (_shadowNode) _shadowNode->setCameraMask(mask, applyChildren);
}

}  // namespace mosaic
