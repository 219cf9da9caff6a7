#pragma once

#include "engine/platform/GLCalls.h"

namespace mosaic {

// Nested clipping with the stencil buffer: clipping level n owns stencil
// bit n. The owner runs the three steps in order around its drawing:
// onBeforeVisit before the stencil shape, onAfterDrawStencil after it, and
// onAfterVisit after the clipped children.
class StencilStateManager {
public:
    StencilStateManager() = default;

    void setAlphaThreshold(float alphaThreshold) { _alphaThreshold = alphaThreshold; }
    float getAlphaThreshold() const { return _alphaThreshold; }
    void setInverted(bool inverted) { _inverted = inverted; }
    bool isInverted() const { return _inverted; }

    // Opens a level: saves the stencil and depth-write state, clears this
    // level's bit and prepares the shape to write it without colour.
    void onBeforeVisit();
    // Restricts drawing to pixels inside this and every outer level.
    void onAfterDrawStencil();
    // Puts back the state from before this level and closes it.
    void onAfterVisit();

    // The layer of the innermost open level; -1 when none is open.
    static int getCurrentLayer() { return s_layer; }

    // Closes every open level of a frame that ended inside them (it ran out
    // of memory) and puts the stencil and colour writes back for the next.
    static void abandonLevels();

    // Draws a full-screen quad with the current stencil state.
    static void drawFullScreenQuadClearStencil();

private:
    void readStencilState();

    float _alphaThreshold = 1.0f;
    bool _inverted = false;

    GLboolean _currentStencilEnabled = GL_FALSE;
    GLuint _currentStencilWriteMask = ~0u;
    GLenum _currentStencilFunc = GL_ALWAYS;
    GLint _currentStencilRef = 0;
    GLuint _currentStencilValueMask = ~0u;
    GLenum _currentStencilFail = GL_KEEP;
    GLenum _currentStencilPassDepthFail = GL_KEEP;
    GLenum _currentStencilPassDepthPass = GL_KEEP;
    GLboolean _currentDepthWriteMask = GL_TRUE;

    GLuint _mask_layer_le = 0;
    // Set when this level is deeper than the stencil buffer has bits: the
    // level then clips nothing (its shape draws no colour) and stays balanced.
    bool _overflowed = false;

    static int s_layer;
    // The outer level whose clipped children are drawing (after its
    // onAfterDrawStencil, before its onAfterVisit), or null: a level opened
    // inside it knows the stencil state that level set and asks GL nothing.
    static const StencilStateManager* s_drawing;
    const StencilStateManager* _outerDrawing = nullptr;
    GLuint _mask_layer = 0;
};

}  // namespace mosaic
