/*
 * Creates particle system nodes and applies emitter properties to them. Each handler casts the
 * node, compares the property name and calls the matching setter, then returns; a failed cast or
 * an unknown name goes on to the NodeLoader handler of the same layout. Variance properties arrive
 * as pairs and are split over two setters. The handlers keep no state of their own, so one loader
 * can serve many nodes.
 */
#include "engine/editor-support/builder/ParticleSystemQuadLoader.h"

#include <cstring>
#include <new>

#include "engine/actions/ParticleSystemQuad.h"
#include "engine/foundation/Log.h"
#include "engine/renderer/Texture2D.h"

namespace mosaic {
namespace builder {

// Autoreleased, so the result lasts only if somebody retains it, as NodeLoaderLibrary does on
// registration. Null if the allocation fails.
ParticleSystemQuadLoader* ParticleSystemQuadLoader::loader() {
    auto* made = new (std::nothrow) ParticleSystemQuadLoader();
    if (made) made->autorelease();
    return made;
}

Node* ParticleSystemQuadLoader::createNode(Node* parent, CCBReader* reader) {
    return ParticleSystemQuad::create();
}

void ParticleSystemQuadLoader::handleIntegerChoice(Node* node, Node* parent, const char* propertyName, int value,
        CCBReader* reader) {
    auto* n = dynamic_cast<ParticleSystemQuad*>(node);
    if (n && std::strcmp(propertyName, "emitterMode") == 0) {
        // The number is cast without translation, so the enumerators of ParticleSystem::Mode must
        // keep the values that documents use.
        n->setEmitterMode(static_cast<ParticleSystem::Mode>(value));
        return;
    }

    NodeLoader::handleIntegerChoice(node, parent, propertyName, value, reader);
}

void ParticleSystemQuadLoader::handlePoint(Node* node, Node* parent, const char* propertyName, const Vec2& point,
        CCBReader* reader) {
    // The cast comes first and each name test is guarded by n, so a null or foreign node never
    // reaches a setter and falls through to the base handler.
    auto* n = dynamic_cast<ParticleSystemQuad*>(node);
    if (n && std::strcmp(propertyName, "posVar") == 0) {
        n->setPosVar(point);
        return;
    }
    if (n && std::strcmp(propertyName, "gravity") == 0) {
        n->setGravity(point);
        return;
    }

    NodeLoader::handlePoint(node, parent, propertyName, point, reader);
}

// The two names here are single floats without a variance. A float property that also has a
// variance belongs in handleFloatVariance, because it arrives in another layout.
void ParticleSystemQuadLoader::handleFloat(Node* node, Node* parent, const char* propertyName, float value,
        CCBReader* reader) {
    auto* n = dynamic_cast<ParticleSystemQuad*>(node);
    if (n && std::strcmp(propertyName, "emissionRate") == 0) {
        n->setEmissionRate(value);
        return;
    }
    if (n && std::strcmp(propertyName, "duration") == 0) {
        n->setDuration(value);
        return;
    }

    NodeLoader::handleFloat(node, parent, propertyName, value, reader);
}

void ParticleSystemQuadLoader::handleInteger(Node* node, Node* parent, const char* propertyName, int value,
        CCBReader* reader) {
    auto* n = dynamic_cast<ParticleSystemQuad*>(node);
    // The limit follows from the index size: 16384 particles times 4 vertices is 65536, so the
    // last particle uses vertices 65532 to 65535, the top of the unsigned 16-bit range. One more
    // particle would need index 65536. Both 0 and 16384 are accepted; -1 and 16385 are logged and
    // the node keeps its current count.
    if (n && std::strcmp(propertyName, "totalParticles") == 0) {
        // The quads are drawn with 16-bit indices, four vertices a particle.
        if (value < 0 || value > kMaxTotalParticles)
            log("CCBReader: totalParticles %d is outside 0 to %d; not applied", value, kMaxTotalParticles);
        else
            n->setTotalParticles(value);
        // Reached for a rejected count too, so that an out-of-range value does not get stored as a
        // custom property by the base handler.
        return;
    }

    NodeLoader::handleInteger(node, parent, propertyName, value, reader);
}

// valueVar must hold two floats, the base value at 0 and the variance at 1. The array is freed
// after this returns, so values are passed on by element and the pointer is not kept. For "angle",
// the pair 90 and 10 becomes setAngle(90) and setAngleVar(10). A new property needs both setters,
// or its variance is lost.
void ParticleSystemQuadLoader::handleFloatVariance(Node* node, Node* parent, const char* propertyName, float* valueVar,
        CCBReader* reader) {
    auto* n = dynamic_cast<ParticleSystemQuad*>(node);
    if (n && std::strcmp(propertyName, "life") == 0) {
        n->setLife(valueVar[0]);
        n->setLifeVar(valueVar[1]);
        return;
    }
    if (n && std::strcmp(propertyName, "startSize") == 0) {
        n->setStartSize(valueVar[0]);
        n->setStartSizeVar(valueVar[1]);
        return;
    }
    if (n && std::strcmp(propertyName, "endSize") == 0) {
        n->setEndSize(valueVar[0]);
        n->setEndSizeVar(valueVar[1]);
        return;
    }
    // Start and end spin are separate properties, each with its own variance, so a document can
    // set one and leave the other at the node's default.
    if (n && std::strcmp(propertyName, "startSpin") == 0) {
        n->setStartSpin(valueVar[0]);
        n->setStartSpinVar(valueVar[1]);
        return;
    }
    if (n && std::strcmp(propertyName, "endSpin") == 0) {
        n->setEndSpin(valueVar[0]);
        n->setEndSpinVar(valueVar[1]);
        return;
    }
    if (n && std::strcmp(propertyName, "angle") == 0) {
        n->setAngle(valueVar[0]);
        n->setAngleVar(valueVar[1]);
        return;
    }
    if (n && std::strcmp(propertyName, "speed") == 0) {
        n->setSpeed(valueVar[0]);
        n->setSpeedVar(valueVar[1]);
        return;
    }
    if (n && std::strcmp(propertyName, "tangentialAccel") == 0) {
        n->setTangentialAccel(valueVar[0]);
        n->setTangentialAccelVar(valueVar[1]);
        return;
    }
    if (n && std::strcmp(propertyName, "radialAccel") == 0) {
        n->setRadialAccel(valueVar[0]);
        n->setRadialAccelVar(valueVar[1]);
        return;
    }
    // The radius and rotation values are applied whatever emitter mode the node has; no check ties
    // them to "emitterMode".
    if (n && std::strcmp(propertyName, "startRadius") == 0) {
        n->setStartRadius(valueVar[0]);
        n->setStartRadiusVar(valueVar[1]);
        return;
    }
    if (n && std::strcmp(propertyName, "endRadius") == 0) {
        n->setEndRadius(valueVar[0]);
        n->setEndRadiusVar(valueVar[1]);
        return;
    }
    if (n && std::strcmp(propertyName, "rotatePerSecond") == 0) {
        n->setRotatePerSecond(valueVar[0]);
        n->setRotatePerSecondVar(valueVar[1]);
        return;
    }

    NodeLoader::handleFloatVariance(node, parent, propertyName, valueVar, reader);
}

// colorVar points to two colours in the same order as the float pairs: the colour itself, then its
// variance.
void ParticleSystemQuadLoader::handleColor4FVariance(Node* node, Node* parent, const char* propertyName, Color4F* colorVar,
        CCBReader* reader) {
    auto* n = dynamic_cast<ParticleSystemQuad*>(node);
    if (n && std::strcmp(propertyName, "startColor") == 0) {
        n->setStartColor(colorVar[0]);
        n->setStartColorVar(colorVar[1]);
        return;
    }
    if (n && std::strcmp(propertyName, "endColor") == 0) {
        n->setEndColor(colorVar[0]);
        n->setEndColorVar(colorVar[1]);
        return;
    }

    NodeLoader::handleColor4FVariance(node, parent, propertyName, colorVar, reader);
}

void ParticleSystemQuadLoader::handleBlendFunc(Node* node, Node* parent, const char* propertyName, const BlendFunc& blendFunc,
        CCBReader* reader) {
    auto* n = dynamic_cast<ParticleSystemQuad*>(node);
    // Applied exactly as parsed. The texture handler changes the blending as well, so when a
    // record has both properties, the order in which they are handled matters.
    if (n && std::strcmp(propertyName, "blendFunc") == 0) {
        n->setBlendFunc(blendFunc);
        return;
    }

    NodeLoader::handleBlendFunc(node, parent, propertyName, blendFunc, reader);
}

void ParticleSystemQuadLoader::handleTexture(Node* node, Node* parent, const char* propertyName, Texture2D* texture,
        CCBReader* reader) {
    auto* n = dynamic_cast<ParticleSystemQuad*>(node);
    if (n && std::strcmp(propertyName, "texture") == 0) {
        n->setTexture(texture);
        // A null texture is still passed to setTexture, but the blending is then left as it was.
        // Either way the property counts as handled and does not reach the base handler.
        if (texture) n->setBlendAdditive(true);
        return;
    }

    NodeLoader::handleTexture(node, parent, propertyName, texture, reader);
}


}  // namespace builder
}  // namespace mosaic
