/*
 * Turns the property list of a document record into calls on a scene node, and is the base the
 * other loaders extend. A node comes from loadNode and is then given to parseProperties, which
 * reads a type code, name and platform byte, decodes the value with a parse method and passes it
 * to the handle method of the same kind. Subclasses override handlers and fall back to those here,
 * which set common node properties, keep some unknown names in _customProperties and log the rest.
 * Reads must follow the stream's order exactly, so a value is decoded even when it is not applied.
 */
#include "engine/editor-support/builder/NodeLoader.h"

#include <cmath>
#include <cstring>

#include "engine/actions/Animation.h"
#include "engine/actions/AnimationCache.h"
#include "engine/editor-support/builder/CCBAnimationManager.h"
#include "engine/editor-support/builder/CCBFile.h"
#include "engine/editor-support/builder/CCBReader.h"
#include "engine/editor-support/builder/CCBRelativePositioning.h"
#include "engine/editor-support/builder/PropertyType.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/LegacyArray.h"
#include "engine/foundation/LegacyString.h"
#include "engine/foundation/Log.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/Node.h"
#include "engine/scene/SpriteFrame.h"

namespace mosaic {
namespace builder {

namespace {

// True when the embedded root's list of exposed properties names it.
bool exposes(Node* embedded, const char* propertyName) {
    // The root's user object serves as its list of exposed names, an __Array of __String filled by
    // expose(). With no user object, or one of another type, the cast gives null and nothing
    // counts as exposed.
    auto* names = dynamic_cast<__Array*>(embedded->getUserObject());
    if (!names) return false;
    for (ssize_t i = 0; i < names->count(); ++i) {
        auto* name = dynamic_cast<__String*>(names->getObjectAtIndex(i));
        if (!name) break;
        if (std::strcmp(name->getCString(), propertyName) == 0) return true;
    }
    return false;
}

// Adds an exposed property name to a document root's list.
void expose(Node* root, const char* propertyName) {
    auto* names = dynamic_cast<__Array*>(root->getUserObject());
    if (!names) {
        // The cast failed although a user object is set, so it belongs to something else. It is
        // left in place and the name goes unrecorded, since replacing it would lose that data.
        if (root->getUserObject()) return;
        names = __Array::create();
        root->setUserObject(names);
    }
    // Names are not checked for duplicates. A repeated entry does not change the answer of
    // exposes(), which stops at the first match.
    names->addObject(__String::create(propertyName));
}

}  // namespace

// Uses the virtual createNode, so a subclass only has to supply the node type. The result may be
// null if creation fails, and properties are not read here; that is the job of parseProperties.
Node* NodeLoader::loadNode(Node* parent, CCBReader* reader) {
    Node* node = createNode(parent, reader);
    // _customProperties belongs to the loader, not to the node. Without this reset, values
    // collected for one node would show up with the next node made by the same loader, so they
    // have to be picked up before loadNode runs again.
    _customProperties.clear();
    return node;
}

Node* NodeLoader::createNode(Node* parent, CCBReader* reader) { return Node::create(); }

// Logging is all that happens for an unknown name. The value's bytes have already been consumed by
// the parse step, so the next property can still be read in step.
void NodeLoader::unexpectedProperty(const char* propertyName) { log("Unexpected property: '%s'!\n", propertyName); }

// Parse methods ask this before they record a base value with the animation manager. It needs the
// set of animated names to exist, the name to be in it and a manager to be present; the null test
// comes first because the set may be absent.
bool NodeLoader::isAnimated(CCBReader* reader, const char* propertyName) {
    std::set<std::string>* animated = reader->getAnimatedProperties();
    return animated && animated->count(propertyName) && reader->getAnimationManager();
}

void NodeLoader::parseProperties(Node* node, Node* parent, CCBReader* reader) {
    const int regularCount = reader->readCount();
    const int extraCount = reader->readCount();
    // The sum is made in long long because two large int counts could overflow int. With 3 regular
    // and 2 extra properties the total is 5, and indices 3 and 4 are the extras.
    const long long total = static_cast<long long>(regularCount) + extraCount;
    bool forwarding = false;

    // The failure test in the loop condition stops a record with a huge count at the first failed
    // read, instead of going round for properties that are not there.
    for (long long i = 0; i < total && !reader->hasFailed(); ++i) {
        const bool isExtra = i >= regularCount;
        const int type = reader->readInt(false);
        const std::string name = reader->readCachedString();
        const unsigned char platform = reader->readByte();
        // After a failed read the type and name may be meaningless, so no parse or handle method
        // is chosen from them.
        if (reader->hasFailed()) return;
        // This flag only decides whether the handler is called. The parse step below runs in
        // either case, because skipping it would leave the value's bytes in the stream to be
        // misread as the next property.
        bool applies = platform == 0 || platform == 1;

        // The extra properties of an embedding record go to the embedded
        // root, each only when that document exposes it.
        if (isExtra) {
            // The switch to the embedded root happens once: node is replaced and forwarding stays
            // true for the remaining extras. Casting again would test the embedded root itself,
            // which could be a CCBFile too, and would descend one level further. Regular
            // properties come first, so they still reach the placeholder.
            auto* placeholder = forwarding ? nullptr : dynamic_cast<CCBFile*>(node);
            if (placeholder && placeholder->getCCBFileNode()) {
                node = placeholder->getCCBFileNode();
                forwarding = true;
            }
            // A forwarded name must pass both the platform test and the embedded document's own
            // list. Without forwarding, an extra property on the root of the document being read
            // adds its name to that root's list, which is what exposes() consults when this
            // document is embedded elsewhere.
            if (forwarding)
                applies = applies && exposes(node, name.c_str());
            else if (node == reader->getAnimationManager()->getRootNode())
                expose(node, name.c_str());
        }

        // The pointer refers to the local string of this loop pass. A handler that keeps the name
        // has to copy it, as the std::string keys of _customProperties do.
        const char* propertyName = name.c_str();
        switch (static_cast<PropertyType>(type)) {
        case PropertyType::POSITION: {
            Vec2 position = parsePosition(node, parent, reader, propertyName);
            if (applies) handlePosition(node, parent, propertyName, position, reader);
            break;
        }
        case PropertyType::POINT: {
            Vec2 point = parsePoint(node, parent, reader);
            if (applies) handlePoint(node, parent, propertyName, point, reader);
            break;
        }
        case PropertyType::LOCKED_POINT: {
            Vec2 point = parseLockedPoint(node, parent, reader);
            if (applies) handleLockedPoint(node, parent, propertyName, point, reader);
            break;
        }
        case PropertyType::SIZE: {
            Size size = parseSize(node, parent, reader);
            if (applies) handleSize(node, parent, propertyName, size, reader);
            break;
        }
        case PropertyType::SCALE: {
            // Parse methods for pairs return a new array that this switch owns. It is deleted
            // whether or not the handler ran, so handlers must copy the numbers and never keep or
            // free the pointer. The same holds for the float pair, variance, colour variance and
            // flip cases.
            float* scale = parseScale(node, parent, reader, propertyName);
            if (applies) handleScale(node, parent, propertyName, scale, reader);
            delete[] scale;
            break;
        }
        case PropertyType::FLOAT_PAIR: {
            float* xy = parseFloatPair(node, parent, reader);
            if (applies) handleFloatPair(node, parent, propertyName, xy, reader);
            delete[] xy;
            break;
        }
        case PropertyType::FLOAT: {
            float value = parseFloat(node, parent, reader);
            if (applies) handleFloat(node, parent, propertyName, value, reader);
            break;
        }
        case PropertyType::DEGREES: {
            float degrees = parseDegrees(node, parent, reader, propertyName);
            if (applies) handleDegrees(node, parent, propertyName, degrees, reader);
            break;
        }
        case PropertyType::SCALED_FLOAT: {
            float value = parseScaledFloat(node, parent, reader);
            if (applies) handleScaledFloat(node, parent, propertyName, value, reader);
            break;
        }
        case PropertyType::INTEGER: {
            int value = parseInteger(node, parent, reader);
            if (applies) handleInteger(node, parent, propertyName, value, reader);
            break;
        }
        case PropertyType::INTEGER_CHOICE: {
            int value = parseIntegerChoice(node, parent, reader);
            if (applies) handleIntegerChoice(node, parent, propertyName, value, reader);
            break;
        }
        case PropertyType::FLOAT_VARIANCE: {
            float* valueVar = parseFloatVariance(node, parent, reader);
            if (applies) handleFloatVariance(node, parent, propertyName, valueVar, reader);
            delete[] valueVar;
            break;
        }
        case PropertyType::BOOLEAN: {
            bool check = parseBoolean(node, parent, reader, propertyName);
            if (applies) handleBoolean(node, parent, propertyName, check, reader);
            break;
        }
        case PropertyType::SPRITE_FRAME: {
            SpriteFrame* frame = parseSpriteFrame(node, parent, reader, propertyName);
            if (applies) handleSpriteFrame(node, parent, propertyName, frame, reader);
            break;
        }
        case PropertyType::ANIMATION: {
            Animation* animation = parseAnimation(node, parent, reader);
            if (applies) handleAnimation(node, parent, propertyName, animation, reader);
            break;
        }
        case PropertyType::TEXTURE: {
            Texture2D* texture = parseTexture(node, parent, reader);
            if (applies) handleTexture(node, parent, propertyName, texture, reader);
            break;
        }
        case PropertyType::BYTE: {
            unsigned char value = parseByte(node, parent, reader, propertyName);
            if (applies) handleByte(node, parent, propertyName, value, reader);
            break;
        }
        case PropertyType::COLOR3: {
            Color3B color = parseColor3(node, parent, reader, propertyName);
            if (applies) handleColor3(node, parent, propertyName, color, reader);
            break;
        }
        case PropertyType::COLOR4F_VARIANCE: {
            Color4F* colorVar = parseColor4FVariance(node, parent, reader);
            if (applies) handleColor4FVariance(node, parent, propertyName, colorVar, reader);
            delete[] colorVar;
            break;
        }
        case PropertyType::FLIP: {
            bool* flip = parseFlip(node, parent, reader);
            if (applies) handleFlip(node, parent, propertyName, flip, reader);
            delete[] flip;
            break;
        }
        case PropertyType::BLEND_FUNC: {
            BlendFunc blendFunc = parseBlendFunc(node, parent, reader);
            if (applies) handleBlendFunc(node, parent, propertyName, blendFunc, reader);
            break;
        }
        case PropertyType::FNT_FILE: {
            // The root path is put in front here, not in parseFntFile, so an override of that
            // method should return the path relative to the root. The resulting string lives only
            // until the end of this case, as do the text values below.
            std::string fntFile = reader->getCCBRootPath() + parseFntFile(node, parent, reader);
            if (applies) handleFntFile(node, parent, propertyName, fntFile.c_str(), reader);
            break;
        }
        case PropertyType::FONT_TTF: {
            std::string fontTTF = parseFontTTF(node, parent, reader);
            if (applies) handleFontTTF(node, parent, propertyName, fontTTF.c_str(), reader);
            break;
        }
        case PropertyType::STRING: {
            std::string text = parseString(node, parent, reader);
            if (applies) handleString(node, parent, propertyName, text.c_str(), reader);
            break;
        }
        case PropertyType::TEXT: {
            std::string text = parseText(node, parent, reader);
            if (applies) handleText(node, parent, propertyName, text.c_str(), reader);
            break;
        }
        case PropertyType::CALLBACK: {
            // Null is a normal result here, for example when there is no target or no matching
            // handler. It is still passed on, so overrides of handleCallback must accept it. The
            // object is deleted afterwards, and deleting null does nothing.
            CallbackData* callback = parseCallback(node, parent, reader);
            if (applies) handleCallback(node, parent, propertyName, callback, reader);
            delete callback;
            break;
        }
        case PropertyType::CONTROL_CALLBACK: {
            ControlCallbackData* callback = parseControlCallback(node, parent, reader);
            // Unlike the plain callback above, a null control callback is not dispatched, so
            // handleControlCallback can rely on a non-null argument when called from here.
            if (applies && callback) handleControlCallback(node, parent, propertyName, callback, reader);
            delete callback;
            break;
        }
        case PropertyType::CCB_FILE: {
            // The parse step reads the embedded document from the reader even when the property
            // does not apply, since its content has to be consumed.
            Node* fileNode = parseCcbFile(node, parent, reader);
            if (applies) handleCcbFile(node, parent, propertyName, fileNode, reader);
            break;
        }
        default:
            log("Unexpected property type: '%d'!\n", type);
            // The value's bytes are unknown, so the rest of the stream cannot
            // be read in step: the document is lost.
            reader->fail(nullptr);
            return;
        }
    }
}

// Parse steps.

Vec2 NodeLoader::parsePosition(Node* node, Node* parent, CCBReader* reader, const char* propertyName) {
    // Separate statements fix the read order. Written as arguments of one call, the two reads
    // could be evaluated in either order and x and y could swap.
    const float x = reader->readFloat();
    const float y = reader->readFloat();
    const int type = reader->readInt(false);
    // Relative positions are resolved against the size of the parent's container, so the parent's
    // size has to be set before its children are parsed.
    const Size container = reader->getAnimationManager()->getContainerSize(parent);
    const Vec2 position = toAbsolutePosition(Vec2(x, y), type, container, propertyName);
    node->setPosition(position);
    // The base value keeps x, y and type as they were read, not the absolute position computed
    // above, so the conversion can be repeated from the triple.
    if (isAnimated(reader, propertyName))
        reader->getAnimationManager()->setBaseValue(Value(ValueVector{Value(x), Value(y), Value(type)}), node,
                                                    propertyName);
    return position;
}

Vec2 NodeLoader::parsePoint(Node* node, Node* parent, CCBReader* reader) {
    const float x = reader->readFloat();
    const float y = reader->readFloat();
    return Vec2(x, y);
}

// Has the same layout as a point, two floats, but keeps its own handler so that a subclass can
// tell the two kinds apart.
Vec2 NodeLoader::parseLockedPoint(Node* node, Node* parent, CCBReader* reader) {
    return parsePoint(node, parent, reader);
}

// Converts the stored pair to a size in points according to the type code, relative to the
// parent's container where the code asks for it. Width and height can be treated differently:
// codes 3 and 4 convert one of them and leave the other as read.
Size NodeLoader::parseSize(Node* node, Node* parent, CCBReader* reader) {
    float width = reader->readFloat();
    float height = reader->readFloat();
    const int type = reader->readInt(false);
    const Size container = reader->getAnimationManager()->getContainerSize(parent);
    // Percentages land on whole points.
    auto percent = [](float whole, float value) { return std::trunc(whole * value / 100.0f); };
    switch (type) {
    case 0: break;
    case 1:
        // For a container 333 wide and a stored width of 50, 333 * 50 / 100 is 166.5, which is cut
        // to 166. Truncation goes toward zero, so it never rounds up a positive size.
        width = percent(container.width, width);
        height = percent(container.height, height);
        break;
    case 2:
        // The stored numbers are margins taken off the container: with a 480 by 320 container, 20
        // and 10 give 460 by 310. Nothing clamps the result, so a margin larger than the container
        // gives a negative size.
        width = container.width - width;
        height = container.height - height;
        break;
    case 3: width = percent(container.width, width); break;
    case 4: height = percent(container.height, height); break;
    case 5:
        width *= CCBReader::getResolutionScale();
        height *= CCBReader::getResolutionScale();
        break;
    // An unknown code is only logged, and the numbers are used as read. The stream stays in step
    // because all three fields were consumed before the switch.
    default: log("Unknown CCB type."); break;
    }
    return Size(width, height);
}

float* NodeLoader::parseScale(Node* node, Node* parent, CCBReader* reader, const char* propertyName) {
    float x = reader->readFloat();
    float y = reader->readFloat();
    const int type = reader->readInt(false);
    // Applies the scale to the node at once, with the type passed along. The array returned below
    // carries the scale to handleScale as a second step.
    applyRelativeScale(node, x, y, type, propertyName);
    // The base value has to be recorded before the multiplication below, because it is stored
    // together with its type. Recording the multiplied numbers with type 1 would mark them as
    // still to be scaled.
    if (isAnimated(reader, propertyName))
        reader->getAnimationManager()->setBaseValue(Value(ValueVector{Value(x), Value(y), Value(type)}), node,
                                                    propertyName);
    // Only type 1 depends on the resolution. With a resolution scale of 2, a stored 0.5 is
    // returned as 1.0; with another type it stays 0.5.
    if (type == 1) {
        x *= CCBReader::getResolutionScale();
        y *= CCBReader::getResolutionScale();
    }
    // The caller owns this array and frees it with delete[].
    return new float[2]{x, y};
}

float NodeLoader::parseFloat(Node* node, Node* parent, CCBReader* reader) { return reader->readFloat(); }

float NodeLoader::parseDegrees(Node* node, Node* parent, CCBReader* reader, const char* propertyName) {
    const float degrees = reader->readFloat();
    // Degrees need no conversion, so the base value and the returned value are the same number.
    if (isAnimated(reader, propertyName))
        reader->getAnimationManager()->setBaseValue(Value(degrees), node, propertyName);
    return degrees;
}

float NodeLoader::parseScaledFloat(Node* node, Node* parent, CCBReader* reader) {
    float value = reader->readFloat();
    // The type must be read even though only code 1 changes the result; left in the stream, it
    // would be taken for the start of the next property. With a resolution scale of 2, a stored 12
    // of type 1 becomes 24.
    const int type = reader->readInt(false);
    if (type == 1) value *= CCBReader::getResolutionScale();
    return value;
}

int NodeLoader::parseInteger(Node* node, Node* parent, CCBReader* reader) { return reader->readInt(true); }

int NodeLoader::parseIntegerChoice(Node* node, Node* parent, CCBReader* reader) { return reader->readInt(true); }

// Returns the value at index 0 and its variance at index 1, in an array the caller deletes.
float* NodeLoader::parseFloatVariance(Node* node, Node* parent, CCBReader* reader) {
    const float value = reader->readFloat();
    const float variance = reader->readFloat();
    return new float[2]{value, variance};
}

bool NodeLoader::parseBoolean(Node* node, Node* parent, CCBReader* reader, const char* propertyName) {
    const bool value = reader->readBool();
    if (isAnimated(reader, propertyName)) reader->getAnimationManager()->setBaseValue(Value(value), node, propertyName);
    return value;
}

SpriteFrame* NodeLoader::parseSpriteFrame(Node* node, Node* parent, CCBReader* reader, const char* propertyName) {
    const std::string sheet = reader->readCachedString();
    const std::string file = reader->readCachedString();
    // Both strings are read before this test, so an empty file name leaves the stream in step. It
    // yields null, and handlers have to expect a null frame.
    if (reader->hasFailed() || file.empty()) return nullptr;
    auto* frame = static_cast<SpriteFrame*>(reader->loadSpriteFrame(sheet, file));
    // Frames are objects rather than plain values, so they are registered through setObject
    // instead of setBaseValue.
    if (isAnimated(reader, propertyName)) reader->getAnimationManager()->setObject(frame, node, propertyName);
    return frame;
}

Animation* NodeLoader::parseAnimation(Node* node, Node* parent, CCBReader* reader) {
    std::string file = reader->getCCBRootPath() + reader->readCachedString();
    std::string name = reader->readCachedString();
    // Both names have been read by now, so returning null for an empty animation name further down
    // does not disturb the properties that follow.
    if (reader->hasFailed()) return nullptr;
    file = CCBReader::lastPathComponent(file.c_str());
    name = CCBReader::lastPathComponent(name.c_str());
    if (name.empty()) return nullptr;
    AnimationCache* cache = AnimationCache::getInstance();
    // The file has to be loaded into the cache before the lookup by name, which would otherwise
    // find only animations that were added earlier.
    cache->addAnimationsWithFile(file);
    return cache->getAnimation(name);
}

Texture2D* NodeLoader::parseTexture(Node* node, Node* parent, CCBReader* reader) {
    const std::string file = reader->getCCBRootPath() + reader->readCachedString();
    if (reader->hasFailed() || file.empty()) return nullptr;
    return Director::getInstance()->getTextureCache()->addImage(file);
}

unsigned char NodeLoader::parseByte(Node* node, Node* parent, CCBReader* reader, const char* propertyName) {
    const unsigned char value = reader->readByte();
    if (isAnimated(reader, propertyName)) reader->getAnimationManager()->setBaseValue(Value(value), node, propertyName);
    return value;
}

Color3B NodeLoader::parseColor3(Node* node, Node* parent, CCBReader* reader, const char* propertyName) {
    const unsigned char r = reader->readByte();
    const unsigned char g = reader->readByte();
    const unsigned char b = reader->readByte();
    // The three channels are recorded as a map with the keys "r", "g" and "b", so code that reads
    // this base value has to use the same keys.
    if (isAnimated(reader, propertyName))
        reader->getAnimationManager()->setBaseValue(Value(ValueMap{{"r", Value(r)}, {"g", Value(g)}, {"b", Value(b)}}),
                                                    node, propertyName);
    return Color3B(r, g, b);
}

Color4F* NodeLoader::parseColor4FVariance(Node* node, Node* parent, CCBReader* reader) {
    float values[8];
    // Filling the array in a loop fixes the order of the eight reads. Floats 0 to 3 form the first
    // colour and 4 to 7 the second one, its variance, each in the order of the Color4F
    // constructor.
    for (float& value : values) value = reader->readFloat();
    return new Color4F[2]{Color4F(values[0], values[1], values[2], values[3]),
                          Color4F(values[4], values[5], values[6], values[7])};
}

bool* NodeLoader::parseFlip(Node* node, Node* parent, CCBReader* reader) {
    const bool x = reader->readBool();
    const bool y = reader->readBool();
    // Index 0 is the horizontal flag and index 1 the vertical one. The caller frees the array.
    return new bool[2]{x, y};
}

BlendFunc NodeLoader::parseBlendFunc(Node* node, Node* parent, CCBReader* reader) {
    BlendFunc blendFunc;
    // Source comes before destination in the stream. Both factors are stored as read, with no
    // check that they are valid blend constants.
    blendFunc.src = static_cast<unsigned int>(reader->readInt(false));
    blendFunc.dst = static_cast<unsigned int>(reader->readInt(false));
    return blendFunc;
}

std::string NodeLoader::parseFntFile(Node* node, Node* parent, CCBReader* reader) {
    return reader->readCachedString();
}

std::string NodeLoader::parseString(Node* node, Node* parent, CCBReader* reader) {
    return reader->readCachedString();
}

std::string NodeLoader::parseText(Node* node, Node* parent, CCBReader* reader) { return reader->readCachedString(); }

std::string NodeLoader::parseFontTTF(Node* node, Node* parent, CCBReader* reader) {
    return reader->readCachedString();
}

// Resolves a stored selector name to a handler on a target object. Target type 1 means the root
// node of the document and 2 the owner. The result is null unless both a target and a handler are
// found; otherwise the caller owns the new object.
CallbackData* NodeLoader::parseCallback(Node* node, Node* parent, CCBReader* reader) {
    const std::string selectorName = reader->readCachedString();
    const int targetType = reader->readInt(false);
    // Type 0 means no callback. The test follows both reads, so the record is fully consumed.
    if (reader->hasFailed() || targetType == 0) return nullptr;

    // For script-controlled documents nothing is resolved here. Node, name and event mask are
    // appended to the reader's document or owner lists, and the three calls belong together so
    // that entries with the same index describe one callback. Null is returned because there is no
    // native handler to set.
    if (reader->isJSControlled()) {
        if (targetType == 1) {
            reader->addDocumentCallbackNode(node);
            reader->addDocumentCallbackName(selectorName);
            reader->addDocumentCallbackControlEvents(1);
        } else if (targetType == 2) {
            reader->addOwnerCallbackNode(node);
            reader->addOwnerCallbackName(selectorName);
            reader->addOwnerCallbackControlEvents(1);
        }
        return nullptr;
    }

    Ref* target = targetType == 1   ? static_cast<Ref*>(reader->getAnimationManager()->getRootNode())
                  : targetType == 2 ? reader->getOwner()
                                    : nullptr;
    if (!target || selectorName.empty()) return nullptr;
    SEL_MenuHandler handler = nullptr;
    // The target itself is asked first, if it can resolve selectors. The reader's resolver is only
    // a fallback, so a handler supplied by the target wins when both know the name.
    if (auto* resolver = dynamic_cast<CCBSelectorResolver*>(target))
        handler = resolver->resolveMenuItemSelector(target, selectorName.c_str());
    if (!handler && reader->getCCBSelectorResolver())
        handler = reader->getCCBSelectorResolver()->resolveMenuItemSelector(target, selectorName.c_str());
    if (!handler) return nullptr;
    auto* callback = new CallbackData();
    callback->handler = handler;
    callback->target = target;
    return callback;
}

// Works like parseCallback, but also carries an event mask and resolves the name to a control
// handler. The mask is read before the first return, since leaving it behind would shift the
// properties that follow.
ControlCallbackData* NodeLoader::parseControlCallback(Node* node, Node* parent, CCBReader* reader) {
    const std::string selectorName = reader->readCachedString();
    const int targetType = reader->readInt(false);
    const int controlEvents = reader->readInt(false);
    if (reader->hasFailed() || targetType == 0) return nullptr;

    if (reader->isJSControlled()) {
        if (targetType == 1) {
            reader->addDocumentCallbackNode(node);
            reader->addDocumentCallbackName(selectorName);
            reader->addDocumentCallbackControlEvents(controlEvents);
        } else {
            reader->addOwnerCallbackNode(node);
            reader->addOwnerCallbackName(selectorName);
            reader->addOwnerCallbackControlEvents(controlEvents);
        }
        return nullptr;
    }

    Ref* target = targetType == 1   ? static_cast<Ref*>(reader->getAnimationManager()->getRootNode())
                  : targetType == 2 ? reader->getOwner()
                                    : nullptr;
    if (!target || selectorName.empty()) return nullptr;
    SEL_CCControlHandler handler = nullptr;
    // Same precedence as for menu callbacks: the target's own resolver comes before the reader's.
    if (auto* resolver = dynamic_cast<CCBSelectorResolver*>(target))
        handler = resolver->resolveControlSelector(target, selectorName.c_str());
    if (!handler && reader->getCCBSelectorResolver())
        handler = reader->getCCBSelectorResolver()->resolveControlSelector(target, selectorName.c_str());
    if (!handler) return nullptr;
    auto* callback = new ControlCallbackData();
    callback->handler = handler;
    callback->target = target;
    // The mask is passed through unchanged for the handler to register the callback with.
    callback->controlEvents = controlEvents;
    return callback;
}

Node* NodeLoader::parseCcbFile(Node* node, Node* parent, CCBReader* reader) {
    // The parent is handed over, not the node that owns the property, so relative sizes and
    // positions in the embedded document are based on the parent.
    return reader->readEmbeddedDocument(parent);
}

float* NodeLoader::parseFloatPair(Node* node, Node* parent, CCBReader* reader) {
    const float x = reader->readFloat();
    const float y = reader->readFloat();
    return new float[2]{x, y};
}

// Handlers of the properties every node has.

void NodeLoader::handlePosition(Node* node, Node* parent, const char* propertyName, const Vec2& position,
                                CCBReader* reader) {
    // The position received is already absolute, since parsePosition has applied the type code and
    // container size.
    if (std::strcmp(propertyName, "position") == 0)
        node->setPosition(position);
    else
        unexpectedProperty(propertyName);
}

void NodeLoader::handlePoint(Node* node, Node* parent, const char* propertyName, const Vec2& point,
                             CCBReader* reader) {
    if (std::strcmp(propertyName, "anchorPoint") == 0)
        node->setAnchorPoint(point);
    else
        unexpectedProperty(propertyName);
}

void NodeLoader::handleLockedPoint(Node* node, Node* parent, const char* propertyName, const Vec2& point,
                                   CCBReader* reader) {
    // No property of this kind is known for a plain node. Subclasses that support one override the
    // handler and call this version for names they do not recognise; the other handlers that only
    // log follow the same pattern.
    unexpectedProperty(propertyName);
}

void NodeLoader::handleSize(Node* node, Node* parent, const char* propertyName, const Size& size,
                            CCBReader* reader) {
    if (std::strcmp(propertyName, "contentSize") == 0)
        node->setContentSize(size);
    else
        unexpectedProperty(propertyName);
}

void NodeLoader::handleScale(Node* node, Node* parent, const char* propertyName, float* scale, CCBReader* reader) {
    // Reads exactly two elements, so an override of parseScale must return at least that many.
    if (std::strcmp(propertyName, "scale") == 0) {
        node->setScaleX(scale[0]);
        node->setScaleY(scale[1]);
    } else {
        unexpectedProperty(propertyName);
    }
}

void NodeLoader::handleFloat(Node* node, Node* parent, const char* propertyName, float value, CCBReader* reader) {
    // There is no built-in float property at this level, so each float is kept under its name. A
    // repeated name overwrites the earlier value.
    _customProperties[propertyName] = Value(value);
}

void NodeLoader::handleDegrees(Node* node, Node* parent, const char* propertyName, float degrees,
                               CCBReader* reader) {
    // "rotation" sets one angle for the whole node, while the X and Y forms each set a single axis
    // through the skew setters. If a record contains several of them, they take effect in stream
    // order.
    if (std::strcmp(propertyName, "rotation") == 0)
        node->setRotation(degrees);
    else if (std::strcmp(propertyName, "rotationX") == 0)
        node->setRotationSkewX(degrees);
    else if (std::strcmp(propertyName, "rotationY") == 0)
        node->setRotationSkewY(degrees);
    else
        unexpectedProperty(propertyName);
}

void NodeLoader::handleScaledFloat(Node* node, Node* parent, const char* propertyName, float value,
                                   CCBReader* reader) {
    unexpectedProperty(propertyName);
}

void NodeLoader::handleInteger(Node* node, Node* parent, const char* propertyName, int value, CCBReader* reader) {
    // "tag" is the one integer with a fixed meaning here. Other names are kept as custom values
    // rather than logged, so a misspelt name passes without a message.
    if (std::strcmp(propertyName, "tag") == 0)
        node->setTag(value);
    else
        _customProperties[propertyName] = Value(value);
}

void NodeLoader::handleIntegerChoice(Node* node, Node* parent, const char* propertyName, int value,
                                     CCBReader* reader) {
    unexpectedProperty(propertyName);
}

void NodeLoader::handleFloatVariance(Node* node, Node* parent, const char* propertyName, float* valueVar,
                                     CCBReader* reader) {
    unexpectedProperty(propertyName);
}

void NodeLoader::handleFloatPair(Node* node, Node* parent, const char* propertyName, float* xy, CCBReader* reader) {
    // The array holds the X skew first and the Y skew second, as parseFloatPair filled it.
    if (std::strcmp(propertyName, "skew") == 0) {
        node->setSkewX(xy[0]);
        node->setSkewY(xy[1]);
    } else {
        unexpectedProperty(propertyName);
    }
}

void NodeLoader::handleBoolean(Node* node, Node* parent, const char* propertyName, bool check, CCBReader* reader) {
    if (std::strcmp(propertyName, "visible") == 0)
        node->setVisible(check);
    else if (std::strcmp(propertyName, "ignoreAnchorPointForPosition") == 0)
        node->ignoreAnchorPointForPosition(check);
    else
        _customProperties[propertyName] = Value(check);
}

void NodeLoader::handleSpriteFrame(Node* node, Node* parent, const char* propertyName, SpriteFrame* spriteFrame,
                                   CCBReader* reader) {
    unexpectedProperty(propertyName);
}

void NodeLoader::handleAnimation(Node* node, Node* parent, const char* propertyName, Animation* animation,
                                 CCBReader* reader) {
    unexpectedProperty(propertyName);
}

void NodeLoader::handleTexture(Node* node, Node* parent, const char* propertyName, Texture2D* texture,
                               CCBReader* reader) {
    unexpectedProperty(propertyName);
}

void NodeLoader::handleByte(Node* node, Node* parent, const char* propertyName, unsigned char value,
                            CCBReader* reader) {
    unexpectedProperty(propertyName);
}

void NodeLoader::handleColor3(Node* node, Node* parent, const char* propertyName, const Color3B& color,
                              CCBReader* reader) {
    unexpectedProperty(propertyName);
}

void NodeLoader::handleColor4FVariance(Node* node, Node* parent, const char* propertyName, Color4F* colorVar,
                                       CCBReader* reader) {
    unexpectedProperty(propertyName);
}

void NodeLoader::handleFlip(Node* node, Node* parent, const char* propertyName, bool* flip, CCBReader* reader) {
    unexpectedProperty(propertyName);
}

void NodeLoader::handleBlendFunc(Node* node, Node* parent, const char* propertyName, const BlendFunc& blendFunc,
                                 CCBReader* reader) {
    unexpectedProperty(propertyName);
}

void NodeLoader::handleFntFile(Node* node, Node* parent, const char* propertyName, const char* fntFile,
                               CCBReader* reader) {
    unexpectedProperty(propertyName);
}

void NodeLoader::handleString(Node* node, Node* parent, const char* propertyName, const char* text,
                              CCBReader* reader) {
    // Strings are custom values at this level. The text pointer is only valid during this call, so
    // the stored Value must hold its own copy.
    _customProperties[propertyName] = Value(text);
}

void NodeLoader::handleText(Node* node, Node* parent, const char* propertyName, const char* text,
                            CCBReader* reader) {
    unexpectedProperty(propertyName);
}

void NodeLoader::handleFontTTF(Node* node, Node* parent, const char* propertyName, const char* fontTTF,
                               CCBReader* reader) {
    unexpectedProperty(propertyName);
}

void NodeLoader::handleCallback(Node* node, Node* parent, const char* propertyName, CallbackData* callback,
                                CCBReader* reader) {
    unexpectedProperty(propertyName);
}

void NodeLoader::handleControlCallback(Node* node, Node* parent, const char* propertyName,
                                       ControlCallbackData* callback, CCBReader* reader) {
    unexpectedProperty(propertyName);
}

void NodeLoader::handleCcbFile(Node* node, Node* parent, const char* propertyName, Node* fileNode,
                               CCBReader* reader) {
    unexpectedProperty(propertyName);
}

}  // namespace builder
}  // namespace mosaic
