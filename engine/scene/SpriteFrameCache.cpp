/*
 * Turns sprite-sheet dictionaries into named frames and hands them out. A list file is read into a
 * dictionary, its texture is found or loaded, and the dictionary's entries become frames in
 * _spriteFrames, with further names kept in _spriteFramesAliases. _loadedFileNames stops a list
 * from being read twice, so removals that may leave a list incomplete clear it or drop the list's
 * name, which lets the list be loaded again. Lookups try the frame names first and the aliases
 * second. Reloading replaces the frames of a loaded list after its texture has been refreshed.
 */
#include "engine/scene/SpriteFrameCache.h"

#include <cstdlib>
#include <new>
#include <utility>
#include <vector>

#include "engine/foundation/Director.h"
#include "engine/foundation/Log.h"
#include "engine/foundation/ReleaseCaches.h"
#include "engine/foundation/Utils.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/NinePatchImageParser.h"

namespace mosaic {

namespace {

SpriteFrameCache* s_spriteFrameCache = nullptr;

TextureCache* spriteFrameCacheTextures() {
    Director* director = Director::getInstance();
    // Null when there is no director, so callers have to test the result.
    return director ? director->getTextureCache() : nullptr;
}

// An entry of the wrong type is treated like a missing one. The pointer refers into dict and is
// good only as long as that map lives and keeps the entry.
const ValueMap* spriteFrameCacheMap(const ValueMap& dict, const char* key) {
    auto it = dict.find(key);
    if (it == dict.end() || it->second.getType() != Value::Type::MAP) return nullptr;
    return &it->second.asValueMap();
}

const Value& spriteFrameCacheValue(const ValueMap& dict, const char* key) {
    auto it = dict.find(key);
    // A missing key yields the shared Value::Null, so a reference can be returned without putting
    // anything into the dictionary.
    return it == dict.end() ? Value::Null : it->second;
}

std::string spriteFrameCacheString(const ValueMap& dict, const char* key) {
    const Value& value = spriteFrameCacheValue(dict, key);
    return value.isNull() ? std::string() : value.asString();
}

// "1 2 3" -> {1, 2, 3}: split at every single space, each piece read by atoi
// (so two spaces in a row, or an empty text, give a 0).
std::vector<int> spriteFrameCacheIntegers(const std::string& text) {
    std::vector<int> result;
    std::size_t start = 0;
    while (true) {
        const std::size_t space = text.find(' ', start);
        // After a trailing space, start equals the length of the text; substr allows that and
        // returns an empty piece, which ends the loop.
        const std::string piece = text.substr(start, space == std::string::npos ? std::string::npos : space - start);
        result.push_back(std::atoi(piece.c_str()));
        if (space == std::string::npos) break;
        start = space + 1;
    }
    return result;
}

// Names must match exactly, including case. On false, *format is left untouched, so the caller
// must not read it.
bool spriteFrameCachePixelFormat(const std::string& name, Texture2D::PixelFormat* format) {
    static const std::pair<const char*, Texture2D::PixelFormat> table[] = {
        {"RGBA8888", Texture2D::PixelFormat::RGBA8888}, {"RGBA4444", Texture2D::PixelFormat::RGBA4444},
        {"RGB5A1", Texture2D::PixelFormat::RGB5A1},     {"RGBA5551", Texture2D::PixelFormat::RGB5A1},
        {"RGB565", Texture2D::PixelFormat::RGB565},     {"A8", Texture2D::PixelFormat::A8},
        {"ALPHA", Texture2D::PixelFormat::A8},          {"I8", Texture2D::PixelFormat::I8},
        {"AI88", Texture2D::PixelFormat::AI88},         {"ALPHA_INTENSITY", Texture2D::PixelFormat::AI88},
        {"RGB888", Texture2D::PixelFormat::RGB888},
    };
    for (const auto& entry : table) {
        if (name == entry.first) {
            *format = entry.second;
            return true;
        }
    }
    return false;
}

// Builds the mesh of a format-3 frame. A list whose indices reach past the
// vertices or whose texture positions are fewer than the vertices describes
// no valid mesh: the frame then stays a plain rectangle.
bool spriteFrameCacheBuildPolygon(const ValueMap& frameDict, const Size& textureSize, const Size& sourceSize,
                                  const std::string& frameName, PolygonInfo* info) {
    const std::vector<int> vertices = spriteFrameCacheIntegers(spriteFrameCacheString(frameDict, "vertices"));
    const std::vector<int> uvs = spriteFrameCacheIntegers(spriteFrameCacheString(frameDict, "verticesUV"));
    const std::vector<int> indices = spriteFrameCacheIntegers(spriteFrameCacheString(frameDict, "triangles"));

    // The list holds x y pairs, and an odd number at the end is ignored. A missing list reads as
    // the single value 0, which makes no pair and is refused below.
    const std::size_t count = vertices.size() / 2;
    // Indices are stored as unsigned short, whose highest value 65535 reaches exactly 65536
    // vertices.
    if (count == 0 || count > 65536) {
        log("SpriteFrameCache: frame \"%s\" has no usable vertices; drawn as a rectangle", frameName.c_str());
        return false;
    }
    if (uvs.size() < count * 2) {
        log("SpriteFrameCache: frame \"%s\" has fewer texture positions than vertices; drawn as a rectangle",
            frameName.c_str());
        return false;
    }
    for (int index : indices) {
        // The sign is tested before the cast, which would turn a negative index into a huge one.
        // Passing this check also makes the narrowing to unsigned short further down lossless.
        if (index < 0 || static_cast<std::size_t>(index) >= count) {
            log("SpriteFrameCache: frame \"%s\" has a triangle index out of range; drawn as a rectangle",
                frameName.c_str());
            return false;
        }
    }
    // Both sides are divisors for the texture coordinates below.
    if (textureSize.width <= 0.0f || textureSize.height <= 0.0f) {
        log("SpriteFrameCache: frame \"%s\" has no texture size; drawn as a rectangle", frameName.c_str());
        return false;
    }

    const float scale = Director::getInstance()->getContentScaleFactor();
    V3F_C4B_T2F* verts = new (std::nothrow) V3F_C4B_T2F[count];
    unsigned short* triangles = indices.empty() ? nullptr : new (std::nothrow) unsigned short[indices.size()];
    // Either allocation can fail alone; delete[] accepts null, so both can be passed to it.
    if (!verts || (!indices.empty() && !triangles)) {
        delete[] verts;
        delete[] triangles;
        return false;
    }
    for (std::size_t i = 0; i < count; ++i) {
        // Turns y over, from the distance below the top edge to the height above the bottom edge,
        // and converts to points. With a source height of 100, a y of 30 and a scale of 2, the
        // result is (100 - 30) / 2 = 35.
        verts[i].vertices = Vec3(vertices[2 * i] / scale, (sourceSize.height - vertices[2 * i + 1]) / scale, 0.0f);
        verts[i].colors = Color4B(255, 255, 255, 255);
        // Pixel positions become fractions of the sheet: 64 on a sheet 256 wide gives 0.25.
        verts[i].texCoords = Tex2F(uvs[2 * i] / textureSize.width, uvs[2 * i + 1] / textureSize.height);
    }
    for (std::size_t i = 0; i < indices.size(); ++i) triangles[i] = static_cast<unsigned short>(indices[i]);

    TrianglesCommand::Triangles mesh;
    mesh.verts = verts;
    mesh.indices = triangles;
    mesh.vertCount = static_cast<int>(count);
    mesh.indexCount = static_cast<int>(indices.size());
    info->releaseGeometry();
    info->meshTriangles = mesh;
    // Marks the two arrays as belonging to info; this function doesn't free them after this point.
    info->ownsMesh = true;
    info->regionInPixels = Rect(0.0f, 0.0f, sourceSize.width, sourceSize.height);
    info->imageFile.clear();
    return true;
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    // Created on first use. The cache is entered with ReleaseCaches at that moment, so it can be
    // destroyed from there together with others, and the size callback reports 0 when there is no
    // instance.
    if (!s_spriteFrameCache) {
        s_spriteFrameCache = new (std::nothrow) SpriteFrameCache();
        if (s_spriteFrameCache) s_spriteFrameCache->init();
        ReleaseCaches::add({"sprite frames", [] { destroyInstance(); },
                            [] {
                                return s_spriteFrameCache
                                           ? s_spriteFrameCache->_spriteFrames.size() +
                                                 s_spriteFrameCache->_loadedFileNames.size()
                                           : size_t(0);
                            },
                            0});
    }
    return s_spriteFrameCache;
}

// Never creates the cache, unlike getInstance, so null is a normal answer.
SpriteFrameCache* SpriteFrameCache::peekInstance() { return s_spriteFrameCache; }

void SpriteFrameCache::destroyInstance() { safeRelease(s_spriteFrameCache); }

SpriteFrameCache::SpriteFrameCache() {}

SpriteFrameCache::~SpriteFrameCache() {
    _spriteFrames.clear();
    _loadedFileNames.clear();
}

bool SpriteFrameCache::init() {
    _spriteFrames.reserve(20);
    _spriteFramesAliases.reserve(20);
    _loadedFileNames.clear();
    return true;
}

std::string SpriteFrameCache::defaultTexturePathForPlist(const std::string& plist) {
    // Only a dot in the file's own name starts its extension: "a.b/c" has none.
    const std::size_t slash = plist.find_last_of('/');
    const std::size_t dot = plist.find_last_of('.');
    // "ui/a.plist" becomes "ui/a.png", while "a.b/c" becomes "a.b/c.png" because its last dot
    // belongs to the folder.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return plist + ".png";
    return plist.substr(0, dot) + ".png";
}

std::string SpriteFrameCache::texturePathFor(const std::string& plist, const ValueMap& dict) const {
    std::string texturePath;
    if (const ValueMap* metadata = spriteFrameCacheMap(dict, "metadata")) {
        // A texture named in the metadata takes precedence over the one derived from the list's
        // own name.
        texturePath = spriteFrameCacheString(*metadata, "textureFileName");
    }
    if (texturePath.empty()) {
        // The picture named after the list is its neighbour like a named one.
        texturePath = defaultTexturePathForPlist(plist);
        const std::size_t slash = texturePath.rfind('/');
        // Leaves the bare name, "ui/a.png" becoming "a.png", since the list path passed along
        // below already carries the folder.
        if (slash != std::string::npos) texturePath.erase(0, slash + 1);
    }
    return FileUtils::getInstance()->fullPathForReference(texturePath, plist);
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    FileUtils* files = FileUtils::getInstance();
    const std::string fullPath = files->fullPathForLoading(plist);
    // An absolute name comes back as it is even when no such file exists.
    if (fullPath.empty() || !files->isFileExist(fullPath)) return;
    // The name is compared as the caller wrote it, not as a full path. The same file under another
    // spelling is read again, but frames already present are kept.
    if (_loadedFileNames.count(plist)) return;

    ValueMap dict = files->getValueMapFromFile(fullPath);
    addSpriteFramesWithDictionary(dict, texturePathFor(plist, dict));
    _loadedFileNames.insert(plist);
}

// The texture name goes to the texture cache as given; it is not resolved against the list's
// folder, and a texture named in the metadata is ignored.
void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFileName) {
    if (_loadedFileNames.count(plist)) return;
    FileUtils* files = FileUtils::getInstance();
    const std::string fullPath = files->fullPathForLoading(plist);
    if (fullPath.empty() || !files->isFileExist(fullPath)) return;
    ValueMap dict = files->getValueMapFromFile(fullPath);
    addSpriteFramesWithDictionary(dict, textureFileName);
    _loadedFileNames.insert(plist);
}

// With a ready texture, neither the texture name nor the pixel format in the metadata is
// consulted.
void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D* texture) {
    if (_loadedFileNames.count(plist)) return;
    FileUtils* files = FileUtils::getInstance();
    const std::string fullPath = files->fullPathForLoading(plist);
    if (fullPath.empty() || !files->isFileExist(fullPath)) return;
    ValueMap dict = files->getValueMapFromFile(fullPath);
    addSpriteFramesWithDictionary(dict, texture);
    _loadedFileNames.insert(plist);
}

void SpriteFrameCache::addSpriteFramesWithFileContent(const std::string& plistContent, Texture2D* texture) {
    ValueMap dict =
        FileUtils::getInstance()->getValueMapFromData(plistContent.data(), static_cast<int>(plistContent.size()));
    // There is no file name to record, so a second call with the same content walks through it
    // again and skips the frames that exist.
    addSpriteFramesWithDictionary(dict, texture);
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    return _loadedFileNames.count(plist) != 0;
}

void SpriteFrameCache::addSpriteFramesWithDictionary(ValueMap& dict, const std::string& texturePath) {
    TextureCache* textures = spriteFrameCacheTextures();
    if (!textures) return;
    std::string pixelFormatName;
    if (const ValueMap* metadata = spriteFrameCacheMap(dict, "metadata")) {
        pixelFormatName = spriteFrameCacheString(*metadata, "pixelFormat");
    }
    Texture2D* texture = nullptr;
    Texture2D::PixelFormat format;
    // A missing or unknown format name leads to the else branch, which loads with the current
    // default format.
    if (spriteFrameCachePixelFormat(pixelFormatName, &format)) {
        // The default format is shared by the whole Texture2D class. It is changed for this one
        // load and put back at once, so that later textures aren't created in the sheet's format.
        const Texture2D::PixelFormat saved = Texture2D::getDefaultAlphaPixelFormat();
        Texture2D::setDefaultAlphaPixelFormat(format);
        texture = textures->addImage(texturePath);
        Texture2D::setDefaultAlphaPixelFormat(saved);
    } else {
        texture = textures->addImage(texturePath);
    }
    // If the image couldn't be loaded, no frames are created.
    if (texture) addSpriteFramesWithDictionary(dict, texture);
}

void SpriteFrameCache::addSpriteFramesWithDictionary(ValueMap& dictionary, Texture2D* texture) {
    const ValueMap* frames = spriteFrameCacheMap(dictionary, "frames");
    if (!frames || !texture) return;

    int format = 0;
    // Needed only for format-3 meshes, to turn texture positions into fractions.
    Size textureSize;
    if (const ValueMap* metadata = spriteFrameCacheMap(dictionary, "metadata")) {
        format = spriteFrameCacheValue(*metadata, "format").asInt();
        const Value& size = spriteFrameCacheValue(*metadata, "size");
        if (!size.isNull()) textureSize = SizeFromString(size.asString());
    }
    // Without a usable sheet size the texture's own pixel size is the best guide.
    if (textureSize.width <= 0.0f || textureSize.height <= 0.0f) {
        textureSize = Size(static_cast<float>(texture->getPixelsWide()), static_cast<float>(texture->getPixelsHigh()));
    }
    if (format < 0 || format > 3) {
        log("SpriteFrameCache: sprite-sheet format %d is not supported", format);
        return;
    }

    TextureCache* textures = spriteFrameCacheTextures();
    const std::string texturePathForImage = textures ? textures->getTextureFilePath(texture) : std::string();
    Image* image = nullptr;
    // Remembers the attempt, not its success: the sheet's image is loaded at most once per call,
    // when the first nine-patch frame turns up, and a failed load isn't repeated for the others.
    bool imageTried = false;
    NinePatchImageParser parser;

    for (const auto& entry : *frames) {
        const std::string& frameName = entry.first;
        if (entry.second.getType() != Value::Type::MAP) continue;
        const ValueMap& frameDict = entry.second.asValueMap();
        // A frame that already has this name stays, so the first sheet to define a name wins. The
        // skipped entry doesn't register its aliases either.
        if (_spriteFrames.at(frameName)) continue;

        SpriteFrame* frame = nullptr;
        if (format == 0) {
            const float x = spriteFrameCacheValue(frameDict, "x").asFloat();
            const float y = spriteFrameCacheValue(frameDict, "y").asFloat();
            const float w = spriteFrameCacheValue(frameDict, "width").asFloat();
            const float h = spriteFrameCacheValue(frameDict, "height").asFloat();
            const float ox = spriteFrameCacheValue(frameDict, "offsetX").asFloat();
            const float oy = spriteFrameCacheValue(frameDict, "offsetY").asFloat();
            // A negative untrimmed size is read as its absolute value.
            const int ow = std::abs(spriteFrameCacheValue(frameDict, "originalWidth").asInt());
            const int oh = std::abs(spriteFrameCacheValue(frameDict, "originalHeight").asInt());
            frame = SpriteFrame::createWithTexture(texture, Rect(x, y, w, h), false, Vec2(ox, oy),
                                                   Size(static_cast<float>(ow), static_cast<float>(oh)));
        } else if (format == 1 || format == 2) {
            const Rect rect = RectFromString(spriteFrameCacheString(frameDict, "frame"));
            // Rotation is looked at in format 2 alone; a format-1 frame is upright whatever its
            // entry says.
            const bool rotated = format == 2 && spriteFrameCacheValue(frameDict, "rotated").asBool();
            const Vec2 offset = PointFromString(spriteFrameCacheString(frameDict, "offset"));
            const Size sourceSize = SizeFromString(spriteFrameCacheString(frameDict, "sourceSize"));
            frame = SpriteFrame::createWithTexture(texture, rect, rotated, offset, sourceSize);
        } else {
            const Size spriteSize = SizeFromString(spriteFrameCacheString(frameDict, "spriteSize"));
            const Vec2 spriteOffset = PointFromString(spriteFrameCacheString(frameDict, "spriteOffset"));
            const Size sourceSize = SizeFromString(spriteFrameCacheString(frameDict, "spriteSourceSize"));
            const Rect textureRect = RectFromString(spriteFrameCacheString(frameDict, "textureRect"));
            const bool rotated = spriteFrameCacheValue(frameDict, "textureRotated").asBool();

            const Value& aliases = spriteFrameCacheValue(frameDict, "aliases");
            if (aliases.getType() == Value::Type::VECTOR) {
                for (const Value& alias : aliases.asValueVector()) {
                    const std::string aliasName = alias.asString();
                    // The alias stores the frame's name rather than the frame, so it follows when
                    // that name gets a new frame. A later sheet using the same alias takes it
                    // over.
                    _spriteFramesAliases[aliasName] = Value(frameName);
                }
            }
            // The position comes from textureRect and the size from spriteSize; the size inside
            // textureRect isn't used.
            frame = SpriteFrame::createWithTexture(
                texture, Rect(textureRect.origin.x, textureRect.origin.y, spriteSize.width, spriteSize.height), rotated,
                spriteOffset, sourceSize);
            if (frame && frameDict.count("vertices")) {
                PolygonInfo info;
                // A refused mesh is no reason to drop the frame, which is still added as a
                // rectangle.
                if (spriteFrameCacheBuildPolygon(frameDict, textureSize, sourceSize, frameName, &info)) {
                    frame->setPolygonInfo(info);
                }
            }
            // Without this key the anchor stays NaN and hasAnchorPoint answers false.
            if (frame && frameDict.count("anchor")) {
                frame->setAnchorPoint(PointFromString(spriteFrameCacheString(frameDict, "anchor")));
            }
        }
        if (!frame) continue;

        if (frameName.size() > 6 && NinePatchImageParser::hasNinePatchSuffix(frameName)) {
            if (!imageTried) {
                imageTried = true;
                image = new (std::nothrow) Image();
                if (image && !image->initWithImageFile(texturePathForImage)) {
                    // Frames that follow see a null image and are added without insets.
                    image->release();
                    image = nullptr;
                }
            }
            if (image) {
                // Finding the insets takes the sheet's pixels, so the parser gets the image
                // together with this frame's pixel rectangle and rotation.
                parser.setImageFrame(image, frame->getRectInPixels(), frame->isRotated());
                texture->setFrameCapInsets(frame, parser.parseCapInsets());
            }
        }
        _spriteFrames.insert(frameName, frame);
    }
    // The image is shared by all nine-patch frames of this call, so it is released after the loop.
    if (image) image->release();
}

void SpriteFrameCache::reloadSpriteFramesWithDictionary(ValueMap& dict, Texture2D* texture) {
    const ValueMap* frames = spriteFrameCacheMap(dict, "frames");
    if (!frames || !texture) return;
    int format = 0;
    if (const ValueMap* metadata = spriteFrameCacheMap(dict, "metadata")) {
        format = spriteFrameCacheValue(*metadata, "format").asInt();
    }
    // Leaves before anything is erased, so an unsupported format costs no existing frames.
    if (format < 0 || format > 3) return;

    for (const auto& entry : *frames) {
        const std::string& frameName = entry.first;
        if (entry.second.getType() != Value::Type::MAP) continue;
        const ValueMap& frameDict = entry.second.asValueMap();
        // Unlike loading, reloading replaces a frame that exists. A new object takes the name, and
        // code that holds the old frame keeps the old one. If no new frame can be created, the
        // name stays gone.
        _spriteFrames.erase(frameName);

        SpriteFrame* frame = nullptr;
        if (format == 0) {
            const Rect rect(spriteFrameCacheValue(frameDict, "x").asFloat(), spriteFrameCacheValue(frameDict, "y").asFloat(),
                            spriteFrameCacheValue(frameDict, "width").asFloat(),
                            spriteFrameCacheValue(frameDict, "height").asFloat());
            const Vec2 offset(spriteFrameCacheValue(frameDict, "offsetX").asFloat(),
                              spriteFrameCacheValue(frameDict, "offsetY").asFloat());
            const int ow = std::abs(spriteFrameCacheValue(frameDict, "originalWidth").asInt());
            const int oh = std::abs(spriteFrameCacheValue(frameDict, "originalHeight").asInt());
            frame = SpriteFrame::createWithTexture(texture, rect, false, offset,
                                                   Size(static_cast<float>(ow), static_cast<float>(oh)));
        } else if (format == 1 || format == 2) {
            const Rect rect = RectFromString(spriteFrameCacheString(frameDict, "frame"));
            const bool rotated = format == 2 && spriteFrameCacheValue(frameDict, "rotated").asBool();
            frame = SpriteFrame::createWithTexture(texture, rect, rotated,
                                                   PointFromString(spriteFrameCacheString(frameDict, "offset")),
                                                   SizeFromString(spriteFrameCacheString(frameDict, "sourceSize")));
        } else {
            const Size spriteSize = SizeFromString(spriteFrameCacheString(frameDict, "spriteSize"));
            const Rect textureRect = RectFromString(spriteFrameCacheString(frameDict, "textureRect"));
            const Value& aliases = spriteFrameCacheValue(frameDict, "aliases");
            if (aliases.getType() == Value::Type::VECTOR) {
                for (const Value& alias : aliases.asValueVector()) _spriteFramesAliases[alias.asString()] = Value(frameName);
            }
            frame = SpriteFrame::createWithTexture(
                texture, Rect(textureRect.origin.x, textureRect.origin.y, spriteSize.width, spriteSize.height),
                spriteFrameCacheValue(frameDict, "textureRotated").asBool(),
                PointFromString(spriteFrameCacheString(frameDict, "spriteOffset")),
                SizeFromString(spriteFrameCacheString(frameDict, "spriteSourceSize")));
        }
        if (frame) _spriteFrames.insert(frameName, frame);
    }
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& frameName) {
    if (!frame) return;
    _spriteFrames.insert(frameName, frame);
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) {
    // A frame's own name comes before an alias of the same text.
    if (SpriteFrame* frame = _spriteFrames.at(name)) return frame;
    auto alias = _spriteFramesAliases.find(name);
    if (alias == _spriteFramesAliases.end()) return nullptr;
    const std::string key = alias->second.asString();
    // Aliases are followed one step: the stored name is looked up among the frames only. If that
    // frame has been removed, the result is null.
    return key.empty() ? nullptr : _spriteFrames.at(key);
}

SpriteFrame* SpriteFrameCache::spriteFrameForUse(const std::string& name, const std::string& user) {
    if (SpriteFrame* frame = getSpriteFrameByName(name)) return frame;
    // insert reports whether the name is new, so a missing name is logged once even if it is asked
    // for in every frame. The user in the message is therefore the first one to ask.
    if (!_missingNamesReported.insert(name).second) return nullptr;
    std::string line = "SpriteFrameCache: no sprite frame named \"" + name + "\"";
    if (!user.empty()) line += " for " + user;
    line += _spriteFrames.empty() ? " (no sprite sheet is loaded)" : " (not in the sprite sheets loaded)";
    const std::string caller = FileUtils::callerLocation();
    if (!caller.empty()) line += " (" + caller + ")";
    // The text is passed as an argument, because a percent sign in a frame name would otherwise be
    // read as a format directive.
    log("%s", line.c_str());
    return nullptr;
}

void SpriteFrameCache::removeSpriteFrames() {
    _spriteFrames.clear();
    _spriteFramesAliases.clear();
    _loadedFileNames.clear();
    // Names that are still missing after the next sheets are loaded will be reported anew.
    _missingNamesReported.clear();
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    // Names are gathered first, since erasing during the loop would disturb the iteration.
    std::vector<std::string> unused;
    for (const auto& entry : _spriteFrames) {
        // A count of 1 means that the cache holds the last reference.
        if (entry.second->getReferenceCount() == 1) unused.push_back(entry.first);
    }
    for (const std::string& name : unused) {
        SpriteFrame* frame = _spriteFrames.at(name);
        // Done before the erase, which drops that last reference and with it the frame whose
        // address is the key.
        if (Texture2D* texture = frame->getTexture()) texture->removeFrameCapInsets(frame);
        _spriteFrames.erase(name);
    }
    // The cache doesn't know which list a frame came from, so it forgets them all. Loading a list
    // again then restores its missing frames and leaves the others alone.
    if (!unused.empty()) _loadedFileNames.clear();
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    if (name.empty()) return;
    auto alias = _spriteFramesAliases.find(name);
    // Copied out because the alias entry is erased below.
    const std::string key = alias != _spriteFramesAliases.end() ? alias->second.asString() : std::string();
    if (!key.empty()) {
        // Removing by alias takes out the frame itself, not just the extra name. Other aliases of
        // that frame stay and then lead to null.
        _spriteFrames.erase(key);
        _spriteFramesAliases.erase(alias);
    } else {
        _spriteFrames.erase(name);
    }
    _loadedFileNames.clear();
}

void SpriteFrameCache::removeSpriteFramesFromDictionary(ValueMap& dictionary) {
    const ValueMap* frames = spriteFrameCacheMap(dictionary, "frames");
    if (!frames) return;
    // Works by frame name alone, so a frame of the same name that came from another sheet is
    // removed too.
    for (const auto& entry : *frames) _spriteFrames.erase(entry.first);
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    FileUtils* files = FileUtils::getInstance();
    const std::string fullPath = files->fullPathForFilename(plist);
    if (fullPath.empty() || !files->isFileExist(fullPath)) return;
    ValueMap dict = files->getValueMapFromFile(fullPath);
    // When nothing could be read, nothing is removed and the list still counts as loaded.
    if (dict.empty()) return;
    removeSpriteFramesFromDictionary(dict);
    // Lets a later addSpriteFramesWithFile read this list again.
    _loadedFileNames.erase(plist);
}

void SpriteFrameCache::removeSpriteFramesFromFileContent(const std::string& plistContent) {
    ValueMap dict =
        FileUtils::getInstance()->getValueMapFromData(plistContent.data(), static_cast<int>(plistContent.size()));
    if (dict.empty()) return;
    removeSpriteFramesFromDictionary(dict);
}

void SpriteFrameCache::removeSpriteFramesFromTexture(Texture2D* texture) {
    std::vector<std::string> names;
    for (const auto& entry : _spriteFrames) {
        // For a frame that knows just a file name, getTexture asks the texture cache, so such
        // frames are matched as well.
        if (entry.second->getTexture() == texture) names.push_back(entry.first);
    }
    _spriteFrames.erase(names);
}

// Returns false only for a list that isn't loaded; true does not mean that the texture or the
// frames were renewed.
bool SpriteFrameCache::reloadTexture(const std::string& plist) {
    if (!_loadedFileNames.count(plist)) return false;
    // Forgotten first and recorded again once the frames are rebuilt. If a step in between fails,
    // the list can still be loaded in the ordinary way.
    _loadedFileNames.erase(plist);

    FileUtils* files = FileUtils::getInstance();
    const std::string fullPath = files->fullPathForFilename(plist);
    ValueMap dict = files->getValueMapFromFile(fullPath);
    const std::string texturePath = texturePathFor(plist, dict);

    TextureCache* textures = spriteFrameCacheTextures();
    if (!textures || !textures->reloadTexture(texturePath)) return true;
    // Fetched after the reload, so the new frames refer to the texture the cache now holds under
    // this path.
    if (Texture2D* texture = textures->getTextureForKey(texturePath)) {
        reloadSpriteFramesWithDictionary(dict, texture);
        _loadedFileNames.insert(plist);
    }
    return true;
}

}  // namespace mosaic
