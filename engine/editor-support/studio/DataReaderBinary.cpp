// The binary form of armature files: the JSON tree in the studio's binary
// container, several objects read by child position.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "engine/editor-support/studio/DataReaderHelper.h"
#include "engine/editor-support/studio/StudioBinaryLoader.h"
#include "engine/foundation/Utils.h"
#include "engine/platform/FileUtils.h"

namespace mosaic {
namespace studio {

namespace binary_reader {

using Info = DataReaderHelper::DataInfo;
using Node = StudioBinaryNode;

// These versions switch how old files are read. Below 0.3 a frame's position is summed from
// durations, below 1.0 rotations are unwrapped, and from 1.1 the colour is a member read by key
// instead of element 0 of the node. They are float like the parsed version, so a file marked "0.3"
// is not compared as a double against a rounded constant.
constexpr float kVersionCombined = 0.3f;
constexpr float kVersionRotationFix = 1.0f;
constexpr float kVersionColorReading = 1.1f;

// The walk of one document. Children offsets may point anywhere in the node
// area, even back at an ancestor, so the number of nodes visited is bounded:
// a hostile file cannot make the reader build an exponential record tree.
struct Walk {
    // Borrowed, like info. Both must outlive the walk, since every access to a node goes through
    // the loader.
    StudioBinaryLoader* loader;
    Info* info;
    // One count for the whole document. The decoders pass the same Walk by reference, so nested
    // lists draw on it too; a copy would count on its own and lift the bound.
    size_t budget;

    // Takes one visit, or refuses and leaves the budget at 0. Once it is empty the loops that ask
    // here stop at every level, and addDataFromBinaryCache reads the 0 as a walk cut short.
    bool spend() {
        if (budget == 0) return false;
        --budget;
        return true;
    }
    // Gives 0 when the children cannot be reached, whatever count the node states, so loops and
    // position checks built on this never index into a missing list.
    int childCount(const Node* node) const { return node->getChildren(loader) ? node->getChildCount() : 0; }
    Node* child(const Node* node, int i) { return node->getChild(loader, i); }
    const char* name(const Node* node) const { return node->getName(loader); }
    const char* value(Node* node) { return node->getValue(loader); }

    // Each member of an object while the budget lasts, with its key and its
    // text (the key is read first: a node's name may be its text).
    template <class Visit>
    void eachMember(Node* object, Visit visit) {
        for (int i = 0; i < childCount(object); ++i) {
            Node* member = child(object, i);
            if (!spend()) return;
            const char* key = name(member);
            const char* text = value(member);
            visit(member, key, text);
        }
    }

    // Each child of `list` while the budget lasts: made by `decode`, handed
    // to `keep` (which retains what it keeps), then released; one that could
    // not be decoded is skipped.
    template <class Decode, class Keep>
    void eachRecord(Node* list, Decode decode, Keep keep) {
        for (int i = 0; i < childCount(list); ++i) {
            if (!spend()) break;
            auto* record = decode(*this, child(list, i));
            if (!record) continue;
            keep(record);
            // Gives up the reference that decode returned. What keep retained survives this, so
            // the parent's reference is not doubled.
            record->release();
        }
    }
};

// Null and empty text both give 0, so a member without a value reads as zero rather than reaching
// the parser.
float toFloat(const char* text) { return text && *text ? static_cast<float>(utils::atof(text)) : 0.0f; }

// Parses in 64 bits and clamps to the range of int, so large text saturates instead of wrapping:
// "3000000000" gives 2147483647. Parsing stops at the first character that is not a digit, so
// "12.7" gives 12.
int toInt(const char* text) {
    if (!text || !*text) return 0;
    errno = 0;
    const long long v = std::strtoll(text, nullptr, 10);
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

bool present(const char* text) { return text && *text; }

// Alpha comes first: children "255", "128", "0", "64" give a = 255, r = 128, g = 0 and b = 64.
void readColorByPosition(Walk& w, BaseData* node, Node* color) {
    if (color->getType(w.loader) == 3 && w.childCount(color) == 4) {
        node->a = toInt(w.value(w.child(color, 0)));
        node->r = toInt(w.value(w.child(color, 1)));
        node->g = toInt(w.value(w.child(color, 2)));
        node->b = toInt(w.value(w.child(color, 3)));
    }
    // Set outside the shape check, so a node whose colour does not have four entries is still
    // marked and keeps the channel values it had.
    node->isUseColorInfo = true;
}

// The transform and colour members shared by bones and frames; true when the
// member was one of them.
bool decodeNodeMember(Walk& w, BaseData* node, Node* member) {
    const char* key = w.name(member);
    const char* text = w.value(member);
    // The content scale applies to positions only. With a scale of 0.5 an x of "40" becomes 20,
    // while skews and scale factors are taken as written.
    const float scale = w.info->contentScale;
    if (!std::strcmp(key, "x")) node->x = toFloat(text) * scale;
    else if (!std::strcmp(key, "y")) node->y = toFloat(text) * scale;
    else if (!std::strcmp(key, "z")) node->zOrder = toInt(text);
    else if (!std::strcmp(key, "kX")) node->skewX = toFloat(text);
    else if (!std::strcmp(key, "kY")) node->skewY = toFloat(text);
    else if (!std::strcmp(key, "cX")) node->scaleX = toFloat(text);
    else if (!std::strcmp(key, "cY")) node->scaleY = toFloat(text);
    else if (!std::strcmp(key, "color")) {
        // In an older file the member is still claimed, and so hidden from the caller's own keys,
        // but not read; decodeOldColor supplies the colour there.
        if (w.info->dataVersion >= kVersionColorReading) readColorByPosition(w, node, member);
    } else {
        return false;
    }
    return true;
}

// Old files keep the colour as element 0 of a node written as an array, as
// the JSON form does. An ordinary object node carries no colour: marking it
// coloured would make the formats read the same file differently.
void decodeOldColor(Walk& w, BaseData* node, Node* json) {
    // The version test is the opposite of the one in decodeNodeMember, so only one of the two ways
    // of reading a colour applies to a node.
    if (w.info->dataVersion >= kVersionColorReading || json->getType(w.loader) != 4 || w.childCount(json) < 1) return;
    Node* color = w.child(json, 0);
    if (color->getType(w.loader) != 3 || w.childCount(color) != 4) return;
    readColorByPosition(w, node, color);
}

// Fills the sprite's skin transform. Keys that are absent leave the record's values as they were,
// and only the offsets are scaled.
void decodeSkin(Walk& w, SpriteDisplayData* sprite, Node* skin) {
    BaseData& data = sprite->skinData;
    const float scale = w.info->contentScale;
    w.eachMember(skin, [&](Node*, const char* key, const char* text) {
        if (!std::strcmp(key, "x")) data.x = toFloat(text) * scale;
        else if (!std::strcmp(key, "y")) data.y = toFloat(text) * scale;
        else if (!std::strcmp(key, "cX")) data.scaleX = toFloat(text);
        else if (!std::strcmp(key, "cY")) data.scaleY = toFloat(text);
        else if (!std::strcmp(key, "kX")) data.skewX = toFloat(text);
        else if (!std::strcmp(key, "kY")) data.skewY = toFloat(text);
    });
}

// Null when the node is not a display (child 1 must be "displayType").
DisplayData* decodeBoneDisplay(Walk& w, Node* json) {
    const int children = w.childCount(json);
    if (children < 2) return nullptr;
    Node* typeNode = w.child(json, 1);
    // The name is compared before the value is used, because the positions below are only
    // meaningful for a display node. The null result makes eachRecord skip the entry.
    if (std::strcmp(w.name(typeNode), "displayType") != 0) return nullptr;
    const int type = toInt(w.value(typeNode));
    DisplayData* display = nullptr;
    switch (type) {
    case SPRITE: {
        auto* sprite = DataReaderHelper::newRecord<SpriteDisplayData>(w.info);
        sprite->displayName = w.value(w.child(json, 0));
        // The skin list is optional. Only its first entry is used, and an empty list leaves the
        // sprite's skin data untouched.
        if (children > 2) {
            Node* skinList = w.child(json, 2);
            if (w.childCount(skinList) > 0) decodeSkin(w, sprite, w.child(skinList, 0));
        }
        display = sprite;
        break;
    }
    case ARMATURE:
        display = DataReaderHelper::newRecord<ArmatureDisplayData>(w.info);
        display->displayName = w.value(w.child(json, 0));
        break;
    case PARTICLE:
        display = DataReaderHelper::newRecord<ParticleDisplayData>(w.info);
        // Unlike the other kinds, a particle finds its name by key, wherever the member stands. If
        // several members are called "plist", the last one with text wins. The name is resolved
        // against the armature file.
        for (int i = 0; i < children; ++i) {
            Node* member = w.child(json, i);
            if (std::strcmp(w.name(member), "plist") != 0) continue;
            const char* plist = w.value(member);
            if (present(plist))
                display->displayName =
                    FileUtils::getInstance()->referenceName(plist, w.info->filename);
        }
        break;
    // An unknown type still yields a sprite record, with no name read, so the entry is added to
    // the bone instead of being skipped. The type number from the file is kept below.
    default: display = DataReaderHelper::newRecord<SpriteDisplayData>(w.info); break;
    }
    display->displayType = type;
    return display;
}

// Offers each member to the shared transform reader first and handles only what that leaves. Empty
// names do not overwrite what init() set.
BoneData* decodeBone(Walk& w, Node* json) {
    auto* bone = DataReaderHelper::newRecord<BoneData>(w.info);
    bone->init();
    w.eachMember(json, [&](Node* member, const char* key, const char* text) {
        if (decodeNodeMember(w, bone, member)) return;
        if (!std::strcmp(key, "name")) {
            if (present(text)) bone->name = text;
        } else if (!std::strcmp(key, "parent")) {
            if (present(text)) bone->parentName = text;
        } else if (!std::strcmp(key, "display_data")) {
            w.eachRecord(member, decodeBoneDisplay, [&](DisplayData* display) { bone->addDisplayData(display); });
        }
    });
    // Needs the whole node rather than one member, so it runs after the loop. It does nothing for
    // files of version 1.1 and later.
    decodeOldColor(w, bone, json);
    return bone;
}

// Null when the node lacks the positions the format reads (1 to 3).
ArmatureData* decodeArmature(Walk& w, Node* json) {
    // Positions 1, 2 and 3 are the version, the name and the bone list; position 0 is not read.
    // Checking the count once here covers the fixed indices below.
    if (w.childCount(json) < 4) return nullptr;
    auto* armature = DataReaderHelper::newRecord<ArmatureData>(w.info);
    armature->init();
    const float version = toFloat(w.value(w.child(json, 1)));
    armature->dataVersion = version;
    // Must be set before the bones are decoded, since their colour reading depends on it. It also
    // stays in force for the animations that follow, so with several armatures the last one's
    // version decides how those are read.
    w.info->dataVersion = version;
    armature->name = w.value(w.child(json, 2));
    Node* bones = w.child(json, 3);
    w.eachRecord(bones, decodeBone, [&](BoneData* bone) { armature->addBoneData(bone); });
    return armature;
}

// Decodes one key frame. Which member places it on the track depends on the version: a duration in
// files before 0.3, an explicit frame index from 0.3 on.
FrameData* decodeFrame(Walk& w, Node* json) {
    auto* frame = DataReaderHelper::newRecord<FrameData>(w.info);
    w.eachMember(json, [&](Node* member, const char* key, const char* text) {
        if (decodeNodeMember(w, frame, member)) return;
        if (!std::strcmp(key, "twE")) {
            frame->tweenEasing = static_cast<easing::TweenType>(present(text) ? toInt(text) : 0);
        } else if (!std::strcmp(key, "dI")) {
            if (present(text)) frame->displayIndex = toInt(text);
        } else if (!std::strcmp(key, "bd_src")) {
            if (present(text)) frame->blendFunc.src = static_cast<unsigned int>(toInt(text));
        } else if (!std::strcmp(key, "bd_dst")) {
            if (present(text)) frame->blendFunc.dst = static_cast<unsigned int>(toInt(text));
        } else if (!std::strcmp(key, "tweenFrame")) {
            // A member without text counts as true, as does "1"; other text, such as "0", turns
            // tweening off.
            frame->isTween = !present(text) || !std::strcmp(text, "1");
        } else if (!std::strcmp(key, "evt")) {
            if (present(text)) frame->strEvent = text;
        } else if (!std::strcmp(key, "dr")) {
            // Only old files use the duration, which decodeMovementBone adds up into frame
            // positions. A member without text counts as one frame, so the next frame still moves
            // on.
            if (w.info->dataVersion < kVersionCombined) frame->duration = present(text) ? toInt(text) : 1;
        } else if (!std::strcmp(key, "fi")) {
            // Ignored in old files, where decodeMovementBone assigns the index after the frame has
            // been added.
            if (w.info->dataVersion >= kVersionCombined && present(text)) frame->frameID = toInt(text);
        } else if (!std::strcmp(key, "twEP")) {
            const int count = w.childCount(member);
            if (count > 0) {
                float params[255];
                for (int p = 0; p < count; ++p) {
                    const char* param = w.value(w.child(member, p));
                    params[p] = present(param) ? toFloat(param) : 0.0f;
                }
                frame->setEasingParams(params, count);
            }
        }
    });
    decodeOldColor(w, frame, json);
    return frame;
}

// Decodes one bone's track within a movement, then applies the fixes for old versions, which need
// the complete frame list.
MovementBoneData* decodeMovementBone(Walk& w, Node* json) {
    auto* track = DataReaderHelper::newRecord<MovementBoneData>(w.info);
    track->init();
    w.eachMember(json, [&](Node* member, const char* key, const char* text) {
        if (!std::strcmp(key, "name")) {
            if (present(text)) track->name = text;
        } else if (!std::strcmp(key, "dl")) {
            track->delay = toFloat(text);
        } else if (!std::strcmp(key, "frame_data")) {
            w.eachRecord(member, decodeFrame, [&](FrameData* frame) {
                track->addFrameData(frame);
                if (w.info->dataVersion < kVersionCombined) {
                    // The index is the running total before this frame's own duration is added.
                    // Starting from 0, durations of 5 and 10 give indices 0 and 5 and leave a
                    // total of 15.
                    frame->frameID = truncateToInt(track->duration);
                    track->duration += frame->duration;
                }
            });
        }
    });
    if (w.info->dataVersion < kVersionRotationFix) DataReaderHelper::unwrapRotations(track);
    // Old tracks state how long the last frame lasts but have no frame at its end, so a copy of it
    // is added there. With durations 5 and 10 it lands at 15, after frames at 0 and 5. An empty
    // track has nothing to copy.
    if (w.info->dataVersion < kVersionCombined && !track->frameList.empty()) {
        auto* closing = DataReaderHelper::newRecord<FrameData>(w.info);
        closing->copy(track->frameList.back());
        closing->frameID = truncateToInt(track->duration);
        track->addFrameData(closing);
        closing->release();
    }
    return track;
}

MovementData* decodeMovement(Walk& w, Node* json) {
    auto* movement = DataReaderHelper::newRecord<MovementData>(w.info);
    // Set before the members are read, so a movement without "sc" plays at its normal scale; a
    // member without text gives the same value.
    movement->scale = 1.0f;
    w.eachMember(json, [&](Node* member, const char* key, const char* text) {
        if (!std::strcmp(key, "name")) {
            if (present(text)) movement->name = text;
        } else if (!std::strcmp(key, "lp")) {
            // As with a frame's tween flag, a member without text means true and text other than
            // "1" means false.
            movement->loop = !present(text) || !std::strcmp(text, "1");
        } else if (!std::strcmp(key, "drTW")) {
            movement->durationTween = present(text) ? toInt(text) : 0;
        } else if (!std::strcmp(key, "to")) {
            movement->durationTo = present(text) ? toInt(text) : 0;
        } else if (!std::strcmp(key, "dr")) {
            movement->duration = present(text) ? toInt(text) : 0;
        } else if (!std::strcmp(key, "sc")) {
            movement->scale = present(text) ? toFloat(text) : 1.0f;
        } else if (!std::strcmp(key, "twE")) {
            movement->tweenEasing = static_cast<easing::TweenType>(present(text) ? toInt(text) : 0);
        } else if (!std::strcmp(key, "mov_bone_data")) {
            w.eachRecord(member, decodeMovementBone, [&](MovementBoneData* track) {
                movement->addMovementBoneData(track);
            });
        }
    });
    return movement;
}

AnimationData* decodeAnimation(Walk& w, Node* json) {
    auto* animation = DataReaderHelper::newRecord<AnimationData>(w.info);
    w.eachMember(json, [&](Node* member, const char* key, const char* text) {
        if (!std::strcmp(key, "name")) {
            if (present(text)) animation->name = text;
        } else if (!std::strcmp(key, "mov_data")) {
            w.eachRecord(member, decodeMovement, [&](MovementData* movement) { animation->addMovement(movement); });
        }
    });
    return animation;
}

// Reads the vertices of the first member named "vertex" and ignores later ones. The contour is
// returned even if it ends up empty.
ContourData* decodeContour(Walk& w, Node* json) {
    auto* contour = DataReaderHelper::newRecord<ContourData>(w.info);
    contour->init();
    for (int i = 0; i < w.childCount(json); ++i) {
        Node* member = w.child(json, i);
        if (std::strcmp(w.name(member), "vertex") != 0) continue;
        // Runs from last to first, so the contour holds the vertices in the reverse of the file's
        // order. Each one costs a visit, because this loop does not go through eachRecord.
        for (int v = w.childCount(member) - 1; v >= 0; --v) {
            if (!w.spend()) break;
            Node* vertex = w.child(member, v);
            // A vertex needs both of its positions.
            if (w.childCount(vertex) < 2) continue;
            contour->addVertex(Vec2(toFloat(w.value(w.child(vertex, 0))), toFloat(w.value(w.child(vertex, 1)))));
        }
        break;
    }
    return contour;
}

// Sizes and pivots are taken as written; the content scale is not applied to them.
TextureData* decodeTexture(Walk& w, Node* json) {
    auto* texture = DataReaderHelper::newRecord<TextureData>(w.info);
    texture->init();
    w.eachMember(json, [&](Node* member, const char* key, const char* text) {
        if (!std::strcmp(key, "name")) {
            if (present(text)) texture->name = text;
        } else if (!std::strcmp(key, "width")) {
            texture->width = toFloat(text);
        } else if (!std::strcmp(key, "height")) {
            texture->height = toFloat(text);
        } else if (!std::strcmp(key, "pX")) {
            texture->pivotX = toFloat(text);
        } else if (!std::strcmp(key, "pY")) {
            texture->pivotY = toFloat(text);
        } else if (!std::strcmp(key, "contour_data")) {
            w.eachRecord(member, decodeContour, [&](ContourData* contour) { texture->addContourData(contour); });
        }
    });
    return texture;
}

// Turns "ui/hero.png" into "ui/hero", the base to which storeDecodedData adds ".plist" and ".png".
std::string withoutExtension(const std::string& path) {
    const size_t dot = path.find_last_of('.');
    return dot == std::string::npos ? path : path.substr(0, dot);
}

}  // namespace binary_reader

// Decodes a whole binary document into dataInfo and reports failure through its decoded flag. It
// runs on the caller's thread for a direct load and on the worker for an asynchronous one, so it
// stores nothing in the manager itself.
void DataReaderHelper::addDataFromBinaryCache(const char* content, size_t size, DataInfo* dataInfo) {
    using namespace binary_reader;
    StudioBinaryLoader loader;
    if (!loader.readBinaryBuffer(reinterpret_cast<const unsigned char*>(content), size)) {
        dataInfo->decoded = false;
        return;
    }
    Node* root = loader.getRootNode();
    if (root->getType(&loader) != 3) {
        dataInfo->decoded = false;
        return;
    }
    // Each node of the body may be visited a few times (shared subtrees);
    // more than that is a hostile file.
    const size_t nodes = (loader.getHeader().bodySize - loader.getHeader().nodeOffset) / 16 + 1;
    // A body with 1600 bytes after the node offset gives 101 nodes and a budget of 468 visits. The
    // constant keeps very small documents from running out.
    Walk w{&loader, dataInfo, nodes * 4 + 64};

    // Members are handled in file order, so a "content_scale" affects only what comes after it,
    // and until then positions are unscaled. In the same way the armatures must precede the
    // animations for their version to apply to the frames.
    dataInfo->contentScale = 1.0f;
    w.eachMember(root, [&](Node* child, const char* key, const char* text) {
        if (!std::strcmp(key, "content_scale")) {
            dataInfo->contentScale = toFloat(text);
        } else if (!std::strcmp(key, "armature_data")) {
            w.eachRecord(child, decodeArmature, [&](ArmatureData* armature) { addArmature(dataInfo, armature); });
        } else if (!std::strcmp(key, "animation_data")) {
            w.eachRecord(child, decodeAnimation, [&](AnimationData* animation) { addAnimation(dataInfo, animation); });
        } else if (!std::strcmp(key, "texture_data")) {
            w.eachRecord(child, decodeTexture, [&](TextureData* texture) { addTexture(dataInfo, texture); });
        }
    });
    // An empty budget means loops may have stopped early, leaving partial records, so the whole
    // document is refused rather than stored in part.
    if (w.budget == 0) {
        dataInfo->decoded = false;
        // Records are dropped on the main thread only.
        if (!dataInfo->asyncRequest) dataInfo->discard();
        return;
    }

    // The sprite sheets are queued only after the records have been decoded in full, so a refused
    // document leaves no sheets to load.
    if (!dataInfo->autoLoadSpriteFile) return;
    for (int i = 0; i < w.childCount(root); ++i) {
        Node* child = w.child(root, i);
        if (std::strcmp(w.name(child), "config_file_path") != 0) continue;
        for (int p = 0; p < w.childCount(child); ++p) {
            const char* path = w.value(w.child(child, p));
            // An entry without text ends the whole search, not just this list; the paths queued
            // before it stay.
            if (!present(path)) return;
            dataInfo->configFileQueue.push(withoutExtension(path));
        }
    }
}

}  // namespace studio
}  // namespace mosaic
