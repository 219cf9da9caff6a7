/*
 * Applies blend, cull and depth settings from a chain of render states while avoiding redundant GL
 * calls. Each state block pairs its values with bits marking those that differ from the initial
 * ones, and _defaultState mirrors what was last sent to GL. bind() first resets marked states that
 * no block in the chain claims, then applies the blocks from the topmost ancestor down, updating
 * the mirror as it goes. The setters keep bits and values consistent, and both passes rely on
 * that.
 */
#include "engine/renderer/RenderState.h"

#include <algorithm>
#include <cctype>

#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/Texture2D.h"

namespace mosaic {
namespace {

std::string renderStateUpper(const std::string& value) {
    std::string upper = value;
    // Taking the character as unsigned matters: std::toupper is undefined for negative values,
    // which a plain char can hold.
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return upper;
}

// Unlike the enum names, flags are case-sensitive: "TRUE" and "1" both read as false.
bool renderStateFlag(const std::string& value) { return value == "true"; }

GLenum renderStateBlendFactor(const std::string& value) {
    static const struct {
        const char* name;
        GLenum factor;
    } factors[] = {
        {"ZERO", GL_ZERO},
        {"ONE", GL_ONE},
        {"SRC_COLOR", GL_SRC_COLOR},
        {"ONE_MINUS_SRC_COLOR", GL_ONE_MINUS_SRC_COLOR},
        {"DST_COLOR", GL_DST_COLOR},
        {"ONE_MINUS_DST_COLOR", GL_ONE_MINUS_DST_COLOR},
        {"SRC_ALPHA", GL_SRC_ALPHA},
        {"ONE_MINUS_SRC_ALPHA", GL_ONE_MINUS_SRC_ALPHA},
        {"DST_ALPHA", GL_DST_ALPHA},
        {"ONE_MINUS_DST_ALPHA", GL_ONE_MINUS_DST_ALPHA},
        {"CONSTANT_ALPHA", GL_CONSTANT_ALPHA},
        {"ONE_MINUS_CONSTANT_ALPHA", GL_ONE_MINUS_CONSTANT_ALPHA},
        {"SRC_ALPHA_SATURATE", GL_SRC_ALPHA_SATURATE},
    };
    const std::string upper = renderStateUpper(value);
    for (const auto& entry : factors) {
        if (upper == entry.name) return entry.factor;
    }
    // An unknown name gives GL_ONE, whether it was meant for the source or the destination factor.
    return GL_ONE;
}

GLenum renderStateCullFaceSide(const std::string& value) {
    const std::string upper = renderStateUpper(value);
    if (upper == "FRONT") return GL_FRONT;
    if (upper == "FRONT_AND_BACK") return GL_FRONT_AND_BACK;
    return GL_BACK;
}

GLenum renderStateFrontFace(const std::string& value) {
    return renderStateUpper(value) == "CW" ? GL_CW : GL_CCW;
}

// Matches without regard to case, so "lequal" gives GL_LEQUAL; an unknown name gives GL_LESS, the
// value a new block starts with.
GLenum renderStateDepthFunction(const std::string& value) {
    static const struct {
        const char* name;
        GLenum func;
    } funcs[] = {
        {"NEVER", GL_NEVER}, {"LESS", GL_LESS},         {"EQUAL", GL_EQUAL},   {"LEQUAL", GL_LEQUAL},
        {"GREATER", GL_GREATER}, {"NOTEQUAL", GL_NOTEQUAL}, {"GEQUAL", GL_GEQUAL}, {"ALWAYS", GL_ALWAYS},
    };
    const std::string upper = renderStateUpper(value);
    for (const auto& entry : funcs) {
        if (upper == entry.name) return entry.func;
    }
    return GL_LESS;
}

void renderStateSetBit(long& bits, long bit, bool on) {
    if (on) {
        bits |= bit;
    } else {
        bits &= ~bit;
    }
}

}  // namespace

RenderState::StateBlock* RenderState::StateBlock::_defaultState = nullptr;

// Does nothing on a second call. No GL state is read here: the mirror starts from the member
// initial values of StateBlock.
void RenderState::initialize() {
    if (StateBlock::_defaultState) return;
    StateBlock::_defaultState = new StateBlock();
}

void RenderState::finalize() { safeRelease(StateBlock::_defaultState); }

RenderState::RenderState() {
    // create() returns an autoreleased block, so this state takes a reference of its own to keep
    // it.
    _state = StateBlock::create();
    if (_state) _state->retain();
}

RenderState::~RenderState() {
    safeRelease(_texture);
    safeRelease(_state);
    // An owner linked by init() or setOwner() was never retained, so releasing it here would
    // unbalance its count.
    if (_parentRetained) _parent->release();
}

// Overwrites the link without releasing a retained parent or resetting _parentRetained, so it
// belongs before any setParent().
bool RenderState::init(RenderState* parent) {
    _parent = parent;
    return _state != nullptr;
}

// The link holds no reference, so the owner has to outlive it. No check for cycles is made here,
// unlike in setParent().
void RenderState::setOwner(RenderState* owner) {
    if (_parentRetained) _parent->release();
    _parent = owner;
    _parentRetained = false;
    _hashDirty = true;
}

bool RenderState::setParent(RenderState* parent) {
    // The walk starts at `parent` itself, so a state cannot become its own parent either. With
    // pass -> technique -> material, giving the material the pass as parent walks all three, meets
    // the material and leaves its link unchanged.
    for (RenderState* rs = parent; rs; rs = rs->_parent) {
        if (rs == this) return false;
    }
    // Retained before the old one is released, so setting the same parent again cannot destroy it
    // in between.
    if (parent) parent->retain();
    if (_parentRetained) _parent->release();
    _parent = parent;
    _parentRetained = parent != nullptr;
    _hashDirty = true;
    return true;
}

void RenderState::setTexture(Texture2D* texture) {
    if (_texture == texture) return;
    if (texture) texture->retain();
    if (_texture) _texture->release();
    _texture = texture;
}

// The block is shared, not copied: later changes to it show in every state that holds it. Null is
// accepted, and bind() then skips this state's block.
void RenderState::setStateBlock(StateBlock* state) {
    if (_state == state) return;
    if (state) state->retain();
    if (_state) _state->release();
    _state = state;
}

void RenderState::bind(Pass* /*pass*/) {
    // The texture comes from this state alone, not from its ancestors; without one the current
    // binding stays.
    if (_texture) GL::bindTexture2D(_texture->getName());

    // Gathers the bits of the whole chain so that restore() leaves alone whatever some block is
    // about to set. If the material claims culling and the pass blending, neither is reset first.
    long overrideBits = 0;
    for (RenderState* rs = this; rs; rs = rs->_parent) {
        if (rs->_state) overrideBits |= rs->_state->_bits;
    }
    StateBlock::restore(overrideBits);

    // Parents first, so a child's block has the last word.
    RenderState* rs = nullptr;
    // For pass -> technique -> material this yields the material, the technique, the pass, then
    // null, since each call stops just below the state returned before.
    while ((rs = getTopmost(rs)) != nullptr) {
        if (rs->_state) rs->_state->bindNoRestoreInternal();
    }
}

RenderState* RenderState::getTopmost(RenderState* below) {
    RenderState* rs = this;
    if (rs == below) return nullptr;
    while (rs) {
        // If `below` is not in the chain, the walk ends at the root and returns that.
        if (rs->_parent == below || rs->_parent == nullptr) return rs;
        rs = rs->_parent;
    }
    return nullptr;
}

void RenderState::cloneInto(RenderState* renderState) const {
    if (!renderState || renderState == this) return;
    // Values go into the target's own block, so the two can be changed apart afterwards; the
    // texture is shared by reference.
    if (_state && renderState->_state) _state->cloneInto(renderState->_state);
    renderState->_name = _name;
    renderState->setTexture(_texture);
    // Keeps the kind of link: a retained parent is retained again for the clone, an owner stays
    // unretained.
    if (_parentRetained) {
        renderState->setParent(_parent);
    } else {
        renderState->setOwner(_parent);
    }
    renderState->_hashDirty = true;
}

// StateBlock

RenderState::StateBlock* RenderState::StateBlock::create() {
    auto* state = new StateBlock();
    state->autorelease();
    return state;
}

void RenderState::StateBlock::bind() {
    restore(_bits);
    bindNoRestoreInternal();
}

void RenderState::StateBlock::bindNoRestore() { bindNoRestoreInternal(); }

// Sends a value when its bit is set and the mirror differs. A setting equal to the initial value
// has no bit and is passed over, so a child block with the depth test on does not undo a parent
// that turned it off.
void RenderState::StateBlock::bindNoRestoreInternal() {
    StateBlock* def = _defaultState;
    if (!def) return;

    if ((_bits & RS_BLEND) && _blendEnabled != def->_blendEnabled) {
        if (_blendEnabled) {
            glEnable(GL_BLEND);
        } else {
            glDisable(GL_BLEND);
        }
        def->_blendEnabled = _blendEnabled;
    }
    // The two factors share one bit and one GL call, so a change in either sends both.
    if ((_bits & RS_BLEND_FUNC) && (_blendSrc != def->_blendSrc || _blendDst != def->_blendDst)) {
        GL::blendFunc(_blendSrc, _blendDst);
        def->_blendSrc = _blendSrc;
        def->_blendDst = _blendDst;
    }
    if ((_bits & RS_CULL_FACE) && _cullFaceEnabled != def->_cullFaceEnabled) {
        if (_cullFaceEnabled) {
            glEnable(GL_CULL_FACE);
        } else {
            glDisable(GL_CULL_FACE);
        }
        def->_cullFaceEnabled = _cullFaceEnabled;
    }
    if ((_bits & RS_CULL_FACE_SIDE) && _cullFaceSide != def->_cullFaceSide) {
        glCullFace(_cullFaceSide);
        def->_cullFaceSide = _cullFaceSide;
    }
    if ((_bits & RS_FRONT_FACE) && _frontFace != def->_frontFace) {
        glFrontFace(_frontFace);
        def->_frontFace = _frontFace;
    }
    if ((_bits & RS_DEPTH_TEST) && _depthTestEnabled != def->_depthTestEnabled) {
        if (_depthTestEnabled) {
            glEnable(GL_DEPTH_TEST);
        } else {
            glDisable(GL_DEPTH_TEST);
        }
        def->_depthTestEnabled = _depthTestEnabled;
    }
    if ((_bits & RS_DEPTH_WRITE) && _depthWriteEnabled != def->_depthWriteEnabled) {
        glDepthMask(_depthWriteEnabled ? GL_TRUE : GL_FALSE);
        def->_depthWriteEnabled = _depthWriteEnabled;
    }
    if ((_bits & RS_DEPTH_FUNC) && _depthFunction != def->_depthFunction) {
        glDepthFunc(_depthFunction);
        def->_depthFunction = _depthFunction;
    }

    // Marked even where no GL call was needed, so that a later restore() knows these states are in
    // use and resets them once no block claims them.
    def->_bits |= _bits;
}

void RenderState::StateBlock::restore(long overrideBits) {
    StateBlock* def = _defaultState;
    if (!def) return;
    // Nothing to do when all marked states are claimed. With blend (1) and cull (4) marked, the
    // mirror holds 5: overrideBits 5 returns here, while 1 leaves cull to be reset.
    if ((def->_bits & overrideBits) == def->_bits) return;

    auto needsRestore = [&](long bit) { return (def->_bits & bit) && !(overrideBits & bit); };

    // The values put back match the member initial values of StateBlock, not those of a fresh GL
    // context: blending and depth test on, depth writes off. Each step clears the bit and updates
    // the mirror with the GL call, or later comparisons would go wrong.
    if (needsRestore(RS_BLEND)) {
        glEnable(GL_BLEND);
        def->_bits &= ~RS_BLEND;
        def->_blendEnabled = true;
    }
    if (needsRestore(RS_BLEND_FUNC)) {
        // Turns blending off and records that in this block.
        GL::blendFunc(GL_ONE, GL_ZERO);
        def->_bits &= ~RS_BLEND_FUNC;
        def->_blendSrc = GL_ONE;
        def->_blendDst = GL_ZERO;
    }
    if (needsRestore(RS_CULL_FACE)) {
        glDisable(GL_CULL_FACE);
        def->_bits &= ~RS_CULL_FACE;
        def->_cullFaceEnabled = false;
    }
    if (needsRestore(RS_CULL_FACE_SIDE)) {
        glCullFace(GL_BACK);
        def->_bits &= ~RS_CULL_FACE_SIDE;
        def->_cullFaceSide = GL_BACK;
    }
    if (needsRestore(RS_FRONT_FACE)) {
        glFrontFace(GL_CCW);
        def->_bits &= ~RS_FRONT_FACE;
        def->_frontFace = GL_CCW;
    }
    if (needsRestore(RS_DEPTH_TEST)) {
        glEnable(GL_DEPTH_TEST);
        def->_bits &= ~RS_DEPTH_TEST;
        def->_depthTestEnabled = true;
    }
    if (needsRestore(RS_DEPTH_WRITE)) {
        glDepthMask(GL_FALSE);
        def->_bits &= ~RS_DEPTH_WRITE;
        def->_depthWriteEnabled = false;
    }
    if (needsRestore(RS_DEPTH_FUNC)) {
        glDepthFunc(GL_LESS);
        def->_bits &= ~RS_DEPTH_FUNC;
        def->_depthFunction = GL_LESS;
    }
}

void RenderState::StateBlock::setBlend(bool enabled) {
    _blendEnabled = enabled;
    // The bit is inverted because blending starts out on: turning it off is the change to record.
    renderStateSetBit(_bits, RS_BLEND, !enabled);
}

void RenderState::StateBlock::setBlendFunc(const BlendFunc& blendFunc) {
    setBlendSrc(blendFunc.src);
    setBlendDst(blendFunc.dst);
}

void RenderState::StateBlock::setBlendSrc(GLenum blend) {
    _blendSrc = blend;
    // Judged on the pair, so the order of the two setters does not matter. GL_SRC_ALPHA with
    // GL_ZERO sets the bit; going back to GL_ONE clears it.
    renderStateSetBit(_bits, RS_BLEND_FUNC, !(_blendSrc == GL_ONE && _blendDst == GL_ZERO));
}

void RenderState::StateBlock::setBlendDst(GLenum blend) {
    _blendDst = blend;
    renderStateSetBit(_bits, RS_BLEND_FUNC, !(_blendSrc == GL_ONE && _blendDst == GL_ZERO));
}

void RenderState::StateBlock::setCullFace(bool enabled) {
    _cullFaceEnabled = enabled;
    // Culling starts out off, so here the bit follows the flag directly.
    renderStateSetBit(_bits, RS_CULL_FACE, enabled);
}

void RenderState::StateBlock::setCullFaceSide(GLenum side) {
    _cullFaceSide = side;
    renderStateSetBit(_bits, RS_CULL_FACE_SIDE, side != GL_BACK);
}

void RenderState::StateBlock::setFrontFace(GLenum winding) {
    _frontFace = winding;
    renderStateSetBit(_bits, RS_FRONT_FACE, winding != GL_CCW);
}

void RenderState::StateBlock::setDepthTest(bool enabled) {
    _depthTestEnabled = enabled;
    // Inverted as for blending, since the depth test starts out on.
    renderStateSetBit(_bits, RS_DEPTH_TEST, !enabled);
}

void RenderState::StateBlock::setDepthWrite(bool enabled) {
    _depthWriteEnabled = enabled;
    renderStateSetBit(_bits, RS_DEPTH_WRITE, enabled);
}

void RenderState::StateBlock::setDepthFunction(GLenum func) {
    _depthFunction = func;
    renderStateSetBit(_bits, RS_DEPTH_FUNC, func != GL_LESS);
}

// Keys must match exactly, case included. Values go through the setters, which keeps the bits
// right; an unrecognised enum value becomes the parser's fallback instead of leaving the old
// setting.
void RenderState::StateBlock::setState(const std::string& name, const std::string& value) {
    if (name == "blend") {
        setBlend(renderStateFlag(value));
    } else if (name == "blendSrc") {
        setBlendSrc(renderStateBlendFactor(value));
    } else if (name == "blendDst") {
        setBlendDst(renderStateBlendFactor(value));
    } else if (name == "cullFace") {
        setCullFace(renderStateFlag(value));
    } else if (name == "cullFaceSide") {
        setCullFaceSide(renderStateCullFaceSide(value));
    } else if (name == "frontFace") {
        setFrontFace(renderStateFrontFace(value));
    } else if (name == "depthTest") {
        setDepthTest(renderStateFlag(value));
    } else if (name == "depthWrite") {
        setDepthWrite(renderStateFlag(value));
    } else if (name == "depthFunc") {
        setDepthFunction(renderStateDepthFunction(value));
    }
}

void RenderState::StateBlock::cloneInto(StateBlock* state) const {
    if (!state || state == this) return;
    // Fields are copied one by one, leaving the target's reference count alone; _bits goes along,
    // so it fits the copied values without the setters.
    state->_cullFaceEnabled = _cullFaceEnabled;
    state->_depthTestEnabled = _depthTestEnabled;
    state->_depthWriteEnabled = _depthWriteEnabled;
    state->_depthFunction = _depthFunction;
    state->_blendEnabled = _blendEnabled;
    state->_blendSrc = _blendSrc;
    state->_blendDst = _blendDst;
    state->_cullFaceSide = _cullFaceSide;
    state->_frontFace = _frontFace;
    state->_bits = _bits;
}

}  // namespace mosaic
