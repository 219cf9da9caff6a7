/*
 * Declares the base of the loaders that turn node records of an editor document into scene nodes.
 * The virtual methods form three layers: node creation, one parse method for each value layout,
 * and one handle method for each value layout, so a subclass can replace a step in one layer and
 * inherit the rest. Node, parent and reader travel through the calls as arguments, and the state
 * declared here is the map of custom properties. Two small structs carry resolved callbacks from
 * their parse methods to their handlers.
 */
#pragma once

#include <string>

#include "engine/editor-support/builder/CCBSelectorResolver.h"
#include "engine/foundation/Color.h"
#include "engine/foundation/Geometry.h"
#include "engine/foundation/Ref.h"
#include "engine/foundation/Types.h"
#include "engine/foundation/Value.h"
#include "engine/foundation/Vec2.h"

namespace mosaic {

// Used below only through pointers, so declarations are enough here. A source file that calls a
// member of one of these classes, or needs to convert a pointer to a base class, has to include
// the full header.
class Animation;
class Node;
class SpriteFrame;
class Texture2D;

namespace builder {

class CCBReader;

// A resolved menu-item callback: the handler and its target (not retained).
struct CallbackData {
    // Both members start null, so a pair that was not filled in can be recognised. Since no
    // reference is held, the target object has to outlive any use of the pair.
    SEL_MenuHandler handler = nullptr;
    Ref* target = nullptr;
};

// A resolved control callback with the control events it listens to.
struct ControlCallbackData {
    SEL_CCControlHandler handler = nullptr;
    Ref* target = nullptr;
    int controlEvents = 0;
};

// Makes the node of one node record and applies the record's properties to
// it. Each property's value is read in the layout of its type, converted
// (relative positions and sizes, resolution scale, root path, sprite frames,
// callbacks) and handed to the handler of its type. This base class handles
// the properties every node has and keeps unknown float, integer, boolean and
// string properties as custom properties; class loaders override handlers for
// their own names and pass the rest on.
//
// The two-float arrays, the colour pair and the flip pair handed to handlers
// are made by the parse step and freed after the handler returns.
class NodeLoader : public Ref {
public:
    // Public because NodeLoaderLibrary makes plain NodeLoader objects itself for "CCNode". A
    // loader made with new carries one reference that its maker must give up: the library calls
    // release after registering, while the loader() functions of the class loaders use
    // autorelease.
    NodeLoader() = default;
    ~NodeLoader() override = default;

    virtual Node* loadNode(Node* parent, CCBReader* reader);
    // The node must be made before this runs, because class handlers find out its concrete type
    // with dynamic_cast. A null node, or one of another class, fails that cast and its properties
    // go to the base handlers instead.
    virtual void parseProperties(Node* node, Node* parent, CCBReader* reader);
    // Returns the loader's own map, not a copy, so writes through it change the loader. A
    // NodeLoaderLibrary gives back the same loader for repeated lookups of a class name, so
    // entries that must stay tied to one node should be copied out before the loader is used for
    // another.
    virtual ValueMap& getCustomProperties() { return _customProperties; }

    // The override point that picks the concrete node class. Defaults that differ from the node's
    // own belong here, as they are then in place before any property is applied;
    // Scale9SpriteLoader sets its anchor point this way. The result can be null, since that loader
    // passes on a failed create.
    virtual Node* createNode(Node* parent, CCBReader* reader);

    // The parse methods that take propertyName (position, scale, degrees, boolean, sprite frame,
    // byte and three-part colour) have the key that isAnimated needs. The others receive no name
    // to ask with.
    virtual Vec2 parsePosition(Node* node, Node* parent, CCBReader* reader, const char* propertyName);
    virtual Vec2 parsePoint(Node* node, Node* parent, CCBReader* reader);
    virtual Vec2 parseLockedPoint(Node* node, Node* parent, CCBReader* reader);
    virtual Size parseSize(Node* node, Node* parent, CCBReader* reader);
    virtual float* parseScale(Node* node, Node* parent, CCBReader* reader, const char* propertyName);
    virtual float parseFloat(Node* node, Node* parent, CCBReader* reader);
    virtual float parseDegrees(Node* node, Node* parent, CCBReader* reader, const char* propertyName);
    virtual float parseScaledFloat(Node* node, Node* parent, CCBReader* reader);
    virtual int parseInteger(Node* node, Node* parent, CCBReader* reader);
    virtual int parseIntegerChoice(Node* node, Node* parent, CCBReader* reader);
    // Element 0 is the base value and element 1 its variance, which is how
    // ParticleSystemQuadLoader reads them. For "life", the pair 2.0 and 0.5 becomes setLife(2.0)
    // and setLifeVar(0.5). An override that swaps the two would still compile.
    virtual float* parseFloatVariance(Node* node, Node* parent, CCBReader* reader);
    virtual bool parseBoolean(Node* node, Node* parent, CCBReader* reader, const char* propertyName);
    // Handlers must allow for a null frame; Scale9SpriteLoader, for one, tests for it before
    // applying the value.
    virtual SpriteFrame* parseSpriteFrame(Node* node, Node* parent, CCBReader* reader,
                                                  const char* propertyName);
    virtual Animation* parseAnimation(Node* node, Node* parent, CCBReader* reader);
    virtual Texture2D* parseTexture(Node* node, Node* parent, CCBReader* reader);
    virtual unsigned char parseByte(Node* node, Node* parent, CCBReader* reader, const char* propertyName);
    virtual Color3B parseColor3(Node* node, Node* parent, CCBReader* reader, const char* propertyName);
    // Same order as parseFloatVariance: the colour first, then its variance, each a full Color4F.
    virtual Color4F* parseColor4FVariance(Node* node, Node* parent, CCBReader* reader);
    virtual bool* parseFlip(Node* node, Node* parent, CCBReader* reader);
    virtual BlendFunc parseBlendFunc(Node* node, Node* parent, CCBReader* reader);
    virtual std::string parseFntFile(Node* node, Node* parent, CCBReader* reader);
    virtual std::string parseString(Node* node, Node* parent, CCBReader* reader);
    virtual std::string parseText(Node* node, Node* parent, CCBReader* reader);
    virtual std::string parseFontTTF(Node* node, Node* parent, CCBReader* reader);
    virtual CallbackData* parseCallback(Node* node, Node* parent, CCBReader* reader);
    virtual ControlCallbackData* parseControlCallback(Node* node, Node* parent, CCBReader* reader);
    virtual Node* parseCcbFile(Node* node, Node* parent, CCBReader* reader);
    virtual float* parseFloatPair(Node* node, Node* parent, CCBReader* reader);

    // An override should return once it has applied a name it knows and otherwise call the base
    // handler with the same arguments. Leaving out that call makes an unknown name vanish, with no
    // custom property stored and no log line.
    virtual void handlePosition(Node* node, Node* parent, const char* propertyName, const Vec2& position,
                                          CCBReader* reader);
    virtual void handlePoint(Node* node, Node* parent, const char* propertyName, const Vec2& point,
                                       CCBReader* reader);
    virtual void handleLockedPoint(Node* node, Node* parent, const char* propertyName, const Vec2& point,
                                           CCBReader* reader);
    virtual void handleSize(Node* node, Node* parent, const char* propertyName, const Size& size,
                                      CCBReader* reader);
    virtual void handleScale(Node* node, Node* parent, const char* propertyName, float* scale,
                                           CCBReader* reader);
    // Names an override takes must not also reach this base version, or a value such as
    // "emissionRate" would end up as a custom property as well as on the node.
    virtual void handleFloat(Node* node, Node* parent, const char* propertyName, float value,
                                       CCBReader* reader);
    virtual void handleDegrees(Node* node, Node* parent, const char* propertyName, float degrees,
                                         CCBReader* reader);
    virtual void handleScaledFloat(Node* node, Node* parent, const char* propertyName, float value,
                                            CCBReader* reader);
    // Properties are told apart by layout first and by name second. "emitterMode" is handled as
    // INTEGER_CHOICE (20), so a test for that name in an override of this method, which serves
    // INTEGER (6), would not match it.
    virtual void handleInteger(Node* node, Node* parent, const char* propertyName, int value,
                                         CCBReader* reader);
    virtual void handleIntegerChoice(Node* node, Node* parent, const char* propertyName, int value,
                                                CCBReader* reader);
    virtual void handleFloatVariance(Node* node, Node* parent, const char* propertyName, float* valueVar,
                                          CCBReader* reader);
    virtual void handleFloatPair(Node* node, Node* parent, const char* propertyName, float* xy,
                                         CCBReader* reader);
    virtual void handleBoolean(Node* node, Node* parent, const char* propertyName, bool check,
                                       CCBReader* reader);
    virtual void handleSpriteFrame(Node* node, Node* parent, const char* propertyName,
                                             SpriteFrame* spriteFrame, CCBReader* reader);
    virtual void handleAnimation(Node* node, Node* parent, const char* propertyName, Animation* animation,
                                           CCBReader* reader);
    // The texture may be null; ParticleSystemQuadLoader tests for that before it changes the
    // blending.
    virtual void handleTexture(Node* node, Node* parent, const char* propertyName, Texture2D* texture,
                                         CCBReader* reader);
    virtual void handleByte(Node* node, Node* parent, const char* propertyName, unsigned char value,
                                      CCBReader* reader);
    virtual void handleColor3(Node* node, Node* parent, const char* propertyName, const Color3B& color,
                                        CCBReader* reader);
    virtual void handleColor4FVariance(Node* node, Node* parent, const char* propertyName, Color4F* colorVar,
                                            CCBReader* reader);
    virtual void handleFlip(Node* node, Node* parent, const char* propertyName, bool* flip,
                                      CCBReader* reader);
    virtual void handleBlendFunc(Node* node, Node* parent, const char* propertyName,
                                           const BlendFunc& blendFunc, CCBReader* reader);
    // The matching parse methods return std::string by value, but the text handlers get a bare
    // pointer. An override that keeps the text must copy the characters, since the pointer is good
    // only as long as the caller's string.
    virtual void handleFntFile(Node* node, Node* parent, const char* propertyName, const char* fntFile,
                                         CCBReader* reader);
    virtual void handleString(Node* node, Node* parent, const char* propertyName, const char* text,
                                        CCBReader* reader);
    virtual void handleText(Node* node, Node* parent, const char* propertyName, const char* text,
                                      CCBReader* reader);
    virtual void handleFontTTF(Node* node, Node* parent, const char* propertyName, const char* fontTTF,
                                         CCBReader* reader);
    virtual void handleCallback(Node* node, Node* parent, const char* propertyName, CallbackData* callback,
                                       CCBReader* reader);
    virtual void handleControlCallback(Node* node, Node* parent, const char* propertyName,
                                              ControlCallbackData* callback, CCBReader* reader);
    virtual void handleCcbFile(Node* node, Node* parent, const char* propertyName, Node* fileNode,
                                         CCBReader* reader);

    // Logs "Unexpected property: '<name>'!" for a name no handler took.
    static void unexpectedProperty(const char* propertyName);

protected:
    // Protected, so class loaders can also add entries directly, without going through the base
    // handlers.
    ValueMap _customProperties;

private:
    // True when the record being read animates the property, so its base
    // value goes to the document's animation manager.
    static bool isAnimated(CCBReader* reader, const char* propertyName);
};

}  // namespace builder
}  // namespace mosaic
