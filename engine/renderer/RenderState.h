#pragma once

#include "engine/platform/GLCalls.h"

#include <cstdint>
#include <string>

#include "engine/foundation/Ref.h"
#include "engine/foundation/Types.h"

namespace mosaic {

class Texture2D;
class Pass;

// What a material, technique or pass asks of the fixed-function GL state
// (blend, cull, depth) plus an optional texture, with a parent (pass ->
// technique -> material). Binding a state applies the blocks of the whole
// chain, parent first, sending only what differs from the mirrored GL state.
class RenderState : public Ref {
public:
    class StateBlock;

    // Creates the default state block (the mirror of the GL state) once.
    static void initialize();
    static void finalize();

    ~RenderState() override;

    std::string getName() const { return _name; }

    Texture2D* getTexture() const { return _texture; }
    void setTexture(Texture2D* texture);

    StateBlock* getStateBlock() const { return _state; }
    void setStateBlock(StateBlock* state);

    RenderState* getParent() const { return _parent; }
    // Links this state under `parent` (null clears the link). A parent whose
    // chain already reaches this state is refused: the walks up the chain
    // would never end. A parent set here is retained, since nothing else
    // ties its lifetime to this state's.
    bool setParent(RenderState* parent);

    // Binds the texture, restores every GL state that no block of the chain
    // sets, then applies the blocks from the topmost ancestor down.
    void bind(Pass* pass);
    // The last state walking up from this one before reaching `below` (or the
    // end of the chain); null when `below` is this state.
    RenderState* getTopmost(RenderState* below);

    // Fixed-function state, with bits saying which values differ from the
    // GL defaults.
    class StateBlock : public Ref {
        friend class RenderState;

    public:
        enum {
            RS_BLEND = 1 << 0,
            RS_BLEND_FUNC = 1 << 1,
            RS_CULL_FACE = 1 << 2,
            RS_DEPTH_TEST = 1 << 3,
            RS_DEPTH_WRITE = 1 << 4,
            RS_DEPTH_FUNC = 1 << 5,
            RS_CULL_FACE_SIDE = 1 << 6,
            RS_STENCIL_TEST = 1 << 7,
            RS_STENCIL_WRITE = 1 << 8,
            RS_STENCIL_FUNC = 1 << 9,
            RS_STENCIL_OP = 1 << 10,
            RS_FRONT_FACE = 1 << 11,
            RS_ALL_ONES = 0xFFFFFFFF,
        };

        enum CullFaceSide { CULL_FACE_SIDE_BACK = GL_BACK, CULL_FACE_SIDE_FRONT = GL_FRONT,
                            CULL_FACE_SIDE_FRONT_AND_BACK = GL_FRONT_AND_BACK };
        enum FrontFace { FRONT_FACE_CW = GL_CW, FRONT_FACE_CCW = GL_CCW };
        enum DepthFunction {
            DEPTH_NEVER = GL_NEVER, DEPTH_LESS = GL_LESS, DEPTH_EQUAL = GL_EQUAL, DEPTH_LEQUAL = GL_LEQUAL,
            DEPTH_GREATER = GL_GREATER, DEPTH_NOTEQUAL = GL_NOTEQUAL, DEPTH_GEQUAL = GL_GEQUAL,
            DEPTH_ALWAYS = GL_ALWAYS,
        };

        // The mirror of the GL state as last set through the engine; null
        // outside RenderState::initialize / finalize.
        static StateBlock* _defaultState;

        static StateBlock* create();

        // restore(own bits), then bindNoRestore.
        void bind();
        // Applies each of this block's states that differs from the default
        // block's value and records it there.
        void bindNoRestore();
        // Puts back to the GL default every state the default block marks as
        // changed, except those in overrideBits.
        static void restore(long overrideBits);

        void setBlend(bool enabled);
        void setBlendFunc(const BlendFunc& blendFunc);
        void setBlendSrc(GLenum blend);
        void setBlendDst(GLenum blend);
        void setCullFace(bool enabled);
        void setCullFaceSide(GLenum side);
        void setFrontFace(GLenum winding);
        void setDepthTest(bool enabled);
        void setDepthWrite(bool enabled);
        void setDepthFunction(GLenum func);

        // The text form of material files ("blend", "depthFunc", ...);
        // unknown keys are ignored.
        void setState(const std::string& name, const std::string& value);

        bool getBlend() const { return _blendEnabled; }
        GLenum getBlendSrc() const { return _blendSrc; }
        GLenum getBlendDst() const { return _blendDst; }
        bool getCullFace() const { return _cullFaceEnabled; }
        GLenum getCullFaceSide() const { return _cullFaceSide; }
        GLenum getFrontFace() const { return _frontFace; }
        bool getDepthTest() const { return _depthTestEnabled; }
        bool getDepthWrite() const { return _depthWriteEnabled; }
        GLenum getDepthFunction() const { return _depthFunction; }
        long getBits() const { return _bits; }

        // Blocks are never cached by hash; these keep the interface of
        // hashed states.
        uint32_t getHash() const { return 0x12345678; }
        bool isDirty() const { return true; }

        StateBlock() = default;
        ~StateBlock() override = default;

        void cloneInto(StateBlock* state) const;

    protected:
        void bindNoRestoreInternal();

        bool _cullFaceEnabled = false;
        bool _depthTestEnabled = true;
        bool _depthWriteEnabled = false;
        GLenum _depthFunction = GL_LESS;
        bool _blendEnabled = true;
        GLenum _blendSrc = GL_ONE;
        GLenum _blendDst = GL_ZERO;
        GLenum _cullFaceSide = GL_BACK;
        GLenum _frontFace = GL_CCW;
        long _bits = 0;
    };

protected:
    RenderState();
    bool init(RenderState* parent);
    // Copies the state block (bits included), name, texture and parent.
    void cloneInto(RenderState* renderState) const;
    // Links this state under the state that owns it (not retained).
    void setOwner(RenderState* owner);

    uint32_t _hash = 0;
    bool _hashDirty = true;
    StateBlock* _state = nullptr;
    // Not retained when set by init or clone: a parent owns its children.
    RenderState* _parent = nullptr;
    bool _parentRetained = false;
    std::string _name;
    Texture2D* _texture = nullptr;
};

}  // namespace mosaic
