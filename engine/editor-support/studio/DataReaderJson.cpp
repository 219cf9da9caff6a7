// The JSON form of armature files: y up and radians already.
#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <string>
#include <vector>

#include "engine/editor-support/studio/DataReaderHelper.h"
#include "engine/editor-support/studio/DictionaryHelper.h"
#include "engine/platform/FileUtils.h"

namespace mosaic {
namespace studio {

namespace json_reader {

using Info = DataReaderHelper::DataInfo;
using rapidjson::Value;

// Files below this version give each frame a duration ("dr"), later ones its position ("fi").
// decodeFrame and decodeMovementBone must test the same bound, because positions are summed up
// only when durations were read.
constexpr float kVersionCombined = 0.3f;
constexpr float kVersionRotationFix = 1.0f;
constexpr float kVersionColorReading = 1.1f;

DictionaryHelper* dict() { return DictionaryHelper::getInstance(); }

// A null from the dictionary helper becomes an empty string. The text is copied out of the parsed
// document, which lives only until addDataFromJsonCache returns, while the records live on in the
// DataInfo.
std::string stringOf(const Value& json, const char* key) {
    const char* text = dict()->getStringValue(json, key);
    return text ? std::string(text) : std::string();
}

// Channels left out of the object read as 255. A value that is not an object leaves the node
// untouched, so isUseColorInfo is raised only when a colour was really there.
void readColor(BaseData* node, const Value& color) {
    if (!color.IsObject()) return;
    node->a = dict()->getIntValue(color, "a", 255);
    node->r = dict()->getIntValue(color, "r", 255);
    node->g = dict()->getIntValue(color, "g", 255);
    node->b = dict()->getIntValue(color, "b", 255);
    node->isUseColorInfo = true;
}

// Fills the part that bones and frames share. It reads contentScale and dataVersion from the run,
// so both must be set before the first node: addDataFromJsonCache sets the scale, decodeArmature
// the version. Of the values read here only the position is scaled: x 20 with a content scale of
// 0.5 is stored as 10.
void decodeNode(BaseData* node, const Value& json, Info* info) {
    node->x = dict()->getFloatValue(json, "x") * info->contentScale;
    node->y = dict()->getFloatValue(json, "y") * info->contentScale;
    node->zOrder = dict()->getIntValue(json, "z");
    node->skewX = dict()->getFloatValue(json, "kX");
    node->skewY = dict()->getFloatValue(json, "kY");
    node->scaleX = dict()->getFloatValue(json, "cX", 1.0f);
    node->scaleY = dict()->getFloatValue(json, "cY", 1.0f);

    if (info->dataVersion >= kVersionColorReading) {
        const Value& color = dict()->getSubDictionary(json, "color");
        if (!color.IsNull()) readColor(node, color);
    } else if (json.IsArray() && json.Size() > 0) {
        readColor(node, json[0]);
    }
}

// Makes the record type that fits "displayType", a sprite when the key is absent. The caller
// receives one reference and must release it after adding the record to its bone.
DisplayData* decodeBoneDisplay(const Value& json, Info* info) {
    const int type = dict()->getIntValue(json, "displayType", SPRITE);
    DisplayData* display = nullptr;
    switch (type) {
    case SPRITE: {
        auto* sprite = DataReaderHelper::newRecord<SpriteDisplayData>(info);
        sprite->displayName = stringOf(json, "name");
        const Value& skin = dict()->getDictionaryFromArray(json, "skin_data", 0);
        if (skin.IsObject()) {
            BaseData& data = sprite->skinData;
            data.x = dict()->getFloatValue(skin, "x") * info->contentScale;
            data.y = dict()->getFloatValue(skin, "y") * info->contentScale;
            data.scaleX = dict()->getFloatValue(skin, "cX", 1.0f);
            data.scaleY = dict()->getFloatValue(skin, "cY", 1.0f);
            data.skewX = dict()->getFloatValue(skin, "kX");
            data.skewY = dict()->getFloatValue(skin, "kY");
        }
        display = sprite;
        break;
    }
    case ARMATURE:
        display = DataReaderHelper::newRecord<ArmatureDisplayData>(info);
        display->displayName = stringOf(json, "name");
        break;
    case PARTICLE:
        display = DataReaderHelper::newRecord<ParticleDisplayData>(info);
        if (const char* plist = dict()->getStringValue(json, "plist"))
            display->displayName = FileUtils::getInstance()->referenceName(plist, info->filename);
        break;
    default: display = DataReaderHelper::newRecord<SpriteDisplayData>(info); break;
    }
    display->displayType = type;
    return display;
}

BoneData* decodeBone(const Value& json, Info* info) {
    auto* bone = DataReaderHelper::newRecord<BoneData>(info);
    bone->init();
    decodeNode(bone, json, info);
    bone->name = stringOf(json, "name");
    bone->parentName = stringOf(json, "parent");
    const int count = dict()->getArrayCount(json, "display_data");
    for (int i = 0; i < count; ++i) {
        DisplayData* display = decodeBoneDisplay(dict()->getDictionaryFromArray(json, "display_data", i), info);
        bone->addDisplayData(display);
        // The same pattern runs through every level of this reader: the decoder returns a record
        // with one reference for the caller, the parent's add method takes the record, and the
        // release gives that reference back. Without the release the record would leak. The run's
        // own reference in keepAlive holds it until the run ends.
        display->release();
    }
    return bone;
}

ArmatureData* decodeArmature(const Value& json, Info* info) {
    auto* armature = DataReaderHelper::newRecord<ArmatureData>(info);
    armature->init();
    armature->name = stringOf(json, "name");
    const float version = dict()->getFloatValue(json, "version", 0.1f);
    armature->dataVersion = version;
    // Set before the bones are read, because decodeNode chooses the colour form by it. An armature
    // without "version" counts as 0.1 and so takes the oldest branches.
    info->dataVersion = version;
    const int count = dict()->getArrayCount(json, "bone_data");
    for (int i = 0; i < count; ++i) {
        BoneData* bone = decodeBone(dict()->getDictionaryFromArray(json, "bone_data", i), info);
        armature->addBoneData(bone);
        bone->release();
    }
    return armature;
}

// Below version 0.3 only the duration is filled and frameID is left for decodeMovementBone to work
// out; otherwise frameID comes straight from the file.
FrameData* decodeFrame(const Value& json, Info* info) {
    auto* frame = DataReaderHelper::newRecord<FrameData>(info);
    decodeNode(frame, json, info);
    frame->tweenEasing = static_cast<easing::TweenType>(dict()->getIntValue(json, "twE", easing::LINEAR));
    frame->displayIndex = dict()->getIntValue(json, "dI");
    frame->blendFunc.src = static_cast<unsigned int>(dict()->getIntValue(json, "bd_src", 1));
    frame->blendFunc.dst = static_cast<unsigned int>(dict()->getIntValue(json, "bd_dst", 0x0303));
    frame->isTween = dict()->getBooleanValue(json, "tweenFrame", true);
    frame->strEvent = stringOf(json, "evt");
    if (info->dataVersion < kVersionCombined)
        frame->duration = dict()->getIntValue(json, "dr", 1);
    else
        frame->frameID = dict()->getIntValue(json, "fi");

    const int paramCount = dict()->getArrayCount(json, "twEP");
    if (paramCount > 0) {
        std::vector<float> params(static_cast<size_t>(paramCount));
        for (int i = 0; i < paramCount; ++i) params[size_t(i)] = dict()->getFloatValueFromArray(json, "twEP", i, 0.0f);
        frame->setEasingParams(params.data(), paramCount);
    }
    return frame;
}

MovementBoneData* decodeMovementBone(const Value& json, Info* info) {
    auto* track = DataReaderHelper::newRecord<MovementBoneData>(info);
    track->init();
    track->delay = dict()->getFloatValue(json, "dl");
    track->name = stringOf(json, "name");
    const int count = dict()->getArrayCount(json, "frame_data");
    for (int i = 0; i < count; ++i) {
        FrameData* frame = decodeFrame(dict()->getDictionaryFromArray(json, "frame_data", i), info);
        track->addFrameData(frame);
        // Turns durations into positions: a frame starts where those before it end. Durations 5, 5
        // and 10, counted from 0, give frameID 0, 5 and 10 and a track duration of 20. The ID must
        // be taken before the frame's own duration is added.
        if (info->dataVersion < kVersionCombined) {
            frame->frameID = truncateToInt(track->duration);
            track->duration += frame->duration;
        }
        frame->release();
    }
    // Comes before the closing frame is made, so that the copy repeats the last frame as
    // unwrapRotations leaves it.
    if (info->dataVersion < kVersionRotationFix) DataReaderHelper::unwrapRotations(track);
    // Older tracks get a copy of their last frame at the very end, so that the last key frame has
    // one to run towards: with durations 5, 5 and 10 the copy sits at 20. An empty track is left
    // out, as it has no last frame to copy.
    if (info->dataVersion < kVersionCombined && !track->frameList.empty()) {
        auto* closing = DataReaderHelper::newRecord<FrameData>(info);
        closing->copy(track->frameList.back());
        closing->frameID = truncateToInt(track->duration);
        track->addFrameData(closing);
        closing->release();
    }
    return track;
}

MovementData* decodeMovement(const Value& json, Info* info) {
    auto* movement = DataReaderHelper::newRecord<MovementData>(info);
    movement->name = stringOf(json, "name");
    // "sc" counts only when "dr" is present; a movement without a duration gets scale 1 whatever
    // "sc" says.
    const bool hasDuration = dict()->checkObjectExist(json, "dr");
    movement->duration = dict()->getIntValue(json, "dr");
    movement->scale = hasDuration ? dict()->getFloatValue(json, "sc", 1.0f) : 1.0f;
    movement->durationTo = dict()->getIntValue(json, "to");
    movement->durationTween = dict()->getIntValue(json, "drTW");
    movement->loop = dict()->getBooleanValue(json, "lp", true);
    movement->tweenEasing = static_cast<easing::TweenType>(dict()->getIntValue(json, "twE", easing::LINEAR));
    const int count = dict()->getArrayCount(json, "mov_bone_data");
    for (int i = 0; i < count; ++i) {
        MovementBoneData* track = decodeMovementBone(dict()->getDictionaryFromArray(json, "mov_bone_data", i), info);
        movement->addMovementBoneData(track);
        track->release();
    }
    return movement;
}

AnimationData* decodeAnimation(const Value& json, Info* info) {
    auto* animation = DataReaderHelper::newRecord<AnimationData>(info);
    animation->name = stringOf(json, "name");
    const int count = dict()->getArrayCount(json, "mov_data");
    for (int i = 0; i < count; ++i) {
        MovementData* movement = decodeMovement(dict()->getDictionaryFromArray(json, "mov_data", i), info);
        animation->addMovement(movement);
        movement->release();
    }
    return animation;
}

ContourData* decodeContour(const Value& json, Info* info) {
    auto* contour = DataReaderHelper::newRecord<ContourData>(info);
    contour->init();
    const int count = dict()->getArrayCount(json, "vertex");
    // Stores the vertices in reverse: A, B, C in the file become C, B, A. The direction in which
    // the outline is wound depends on this, so the loop must keep running downwards.
    for (int i = count - 1; i >= 0; --i) {
        const Value& vertex = dict()->getDictionaryFromArray(json, "vertex", i);
        contour->addVertex(Vec2(dict()->getFloatValue(vertex, "x"), dict()->getFloatValue(vertex, "y")));
    }
    return contour;
}

TextureData* decodeTexture(const Value& json, Info* info) {
    auto* texture = DataReaderHelper::newRecord<TextureData>(info);
    texture->init();
    texture->name = stringOf(json, "name");
    texture->width = dict()->getFloatValue(json, "width");
    texture->height = dict()->getFloatValue(json, "height");
    // The pivot is stored as the file gives it; in the XML form decodeTexture has to divide it by
    // the size first.
    texture->pivotX = dict()->getFloatValue(json, "pX");
    texture->pivotY = dict()->getFloatValue(json, "pY");
    const int count = dict()->getArrayCount(json, "contour_data");
    for (int i = 0; i < count; ++i) {
        ContourData* contour = decodeContour(dict()->getDictionaryFromArray(json, "contour_data", i), info);
        texture->addContourData(contour);
        contour->release();
    }
    return texture;
}

// Cuts from the last dot on: "ui/hero.plist" gives "ui/hero". A path without a dot comes back
// whole.
std::string withoutExtension(const std::string& path) {
    const size_t dot = path.find_last_of('.');
    return dot == std::string::npos ? path : path.substr(0, dot);
}

}  // namespace json_reader

void DataReaderHelper::addDataFromJsonCache(const std::string& content, DataInfo* dataInfo) {
    using namespace json_reader;
    size_t start = 0;
    // Skips a UTF-8 byte order mark, which the parser would reject as an invalid first character.
    // Content that is nothing but the mark leaves a length of 0 and fails the parse below like any
    // empty document.
    if (content.size() > 2 && static_cast<unsigned char>(content[0]) == 0xEF &&
        static_cast<unsigned char>(content[1]) == 0xBB && static_cast<unsigned char>(content[2]) == 0xBF)
        start = 3;

    rapidjson::Document document;
    // Iterative parsing: nesting depth costs heap, not stack.
    document.Parse<rapidjson::kParseIterativeFlag>(content.data() + start, content.size() - start);
    // Leaves before the first record is made, so a failed document adds nothing to the run. Valid
    // JSON whose root is an array or a plain value fails too, as the keys below are looked up in
    // an object.
    if (document.HasParseError() || !document.IsObject()) {
        dataInfo->decoded = false;
        return;
    }

    dataInfo->contentScale = dict()->getFloatValue(document, "content_scale", 1.0f);

    // Armatures come first: they leave in the run the dataVersion by which the frames of the
    // animations are read. A file without armatures leaves it as it was, 0 in a new DataInfo, so
    // its animations are read in the oldest form.
    int count = dict()->getArrayCount(document, "armature_data");
    for (int i = 0; i < count; ++i) {
        ArmatureData* armature = decodeArmature(dict()->getDictionaryFromArray(document, "armature_data", i), dataInfo);
        addArmature(dataInfo, armature);
        armature->release();
    }
    count = dict()->getArrayCount(document, "animation_data");
    for (int i = 0; i < count; ++i) {
        AnimationData* animation =
            decodeAnimation(dict()->getDictionaryFromArray(document, "animation_data", i), dataInfo);
        addAnimation(dataInfo, animation);
        animation->release();
    }
    count = dict()->getArrayCount(document, "texture_data");
    for (int i = 0; i < count; ++i) {
        TextureData* texture = decodeTexture(dict()->getDictionaryFromArray(document, "texture_data", i), dataInfo);
        addTexture(dataInfo, texture);
        texture->release();
    }

    // The sprite sheet list matters only to loads that asked for it. The paths are just queued
    // here, without their extension; no sheet is loaded while decoding.
    if (!dataInfo->autoLoadSpriteFile) return;
    dataInfo->checkSpriteSheets = true;
    count = dict()->getArrayCount(document, "config_file_path");
    for (int i = 0; i < count; ++i) {
        const char* path = dict()->getStringValueFromArray(document, "config_file_path", i);
        if (!path) break;
        dataInfo->configFileQueue.push(withoutExtension(path));
    }
}

}  // namespace studio
}  // namespace mosaic
