// The XML form of armature files: y down and degrees, converted on reading.
#include <tinyxml2.h>

#include <cstring>
#include <vector>

#include "engine/editor-support/studio/DataReaderHelper.h"
#include "engine/editor-support/studio/TransformHelp.h"

namespace mosaic {
namespace studio {

namespace xml_reader {

using tinyxml2::XMLElement;

// Angles are in degrees in the file and in radians in the records: 90 becomes about 1.5708. kY
// uses the negative factor, because y points down in this form and up in the records.
constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kVersionNewNames = 2.0f;

// From XML version 2.0 on a position stands under "mosaic_x", below that under "x". xmlVersion
// must therefore be read before the first frame; with the wrong name the query finds nothing and
// the frame keeps its default position.
const char* positionXName(DataReaderHelper::DataInfo* info) {
    return info->xmlVersion >= kVersionNewNames ? "mosaic_x" : "x";
}
const char* positionYName(DataReaderHelper::DataInfo* info) {
    return info->xmlVersion >= kVersionNewNames ? "mosaic_y" : "y";
}

// The "twE" rule: "NaN" is linear, 2 is sine in-out, other numbers stand.
bool readEasing(const XMLElement* element, easing::TweenType* out) {
    // False means that no usable value was found and *out is untouched, so a caller that ignores
    // the result keeps the easing its record was created with.
    const char* text = element->Attribute("twE");
    if (!text) return false;
    // This test has to come before the integer query, which fails on "NaN" and would leave the
    // default in place instead of linear.
    if (std::strcmp(text, "NaN") == 0) {
        *out = easing::LINEAR;
        return true;
    }
    int value = 0;
    if (element->QueryIntAttribute("twE", &value) != tinyxml2::XML_SUCCESS) return false;
    *out = value == 2 ? easing::SINE_IN_OUT : static_cast<easing::TweenType>(value);
    return true;
}

BlendFunc blendOf(int bd) {
    switch (bd) {
    case 3: return BlendFunc{0x0306, 0x0303};
    case 5: return BlendFunc{1, 0x0301};
    case 8: return BlendFunc{0x0302, 1};
    default: return BlendFunc{1, 0x0303};
    }
}

DisplayData* decodeBoneDisplay(XMLElement* displayXML, DataReaderHelper::DataInfo* info) {
    int isArmature = 0;
    displayXML->QueryIntAttribute("isArmature", &isArmature);
    DisplayData* display =
        isArmature != 0 ? static_cast<DisplayData*>(DataReaderHelper::newRecord<ArmatureDisplayData>(info))
                        : static_cast<DisplayData*>(DataReaderHelper::newRecord<SpriteDisplayData>(info));
    if (const char* name = displayXML->Attribute("name")) display->displayName = name;
    return display;
}

// Null for a bone without a name, which the caller skips, since parents and tracks find bones by
// name. Otherwise the caller owns one reference and must release it.
BoneData* decodeBone(XMLElement* boneXML, DataReaderHelper::DataInfo* info) {
    const char* name = boneXML->Attribute("name");
    if (!name) return nullptr;
    auto* bone = DataReaderHelper::newRecord<BoneData>(info);
    bone->init();
    bone->name = name;
    if (const char* parent = boneXML->Attribute("parent")) bone->parentName = parent;
    boneXML->QueryIntAttribute("z", &bone->zOrder);
    for (XMLElement* d = boneXML->FirstChildElement("d"); d; d = d->NextSiblingElement("d")) {
        DisplayData* display = decodeBoneDisplay(d, info);
        bone->addDisplayData(display);
        display->release();
    }
    return bone;
}

ArmatureData* decodeArmature(XMLElement* armatureXML, DataReaderHelper::DataInfo* info) {
    const char* name = armatureXML->Attribute("name");
    if (!name) return nullptr;
    auto* armature = DataReaderHelper::newRecord<ArmatureData>(info);
    armature->init();
    armature->name = name;
    for (XMLElement* b = armatureXML->FirstChildElement("b"); b; b = b->NextSiblingElement("b")) {
        BoneData* bone = decodeBone(b, info);
        if (!bone) continue;
        armature->addBoneData(bone);
        bone->release();
    }
    return armature;
}

// parentFrameXml is the key frame of the parent bone chosen for this frame's start, or null for a
// bone without a parent track. The result has no frameID yet: decodeMovementBone sets it, as only
// it knows the running time.
FrameData* decodeFrame(XMLElement* frameXML, XMLElement* parentFrameXml, DataReaderHelper::DataInfo* info) {
    auto* frame = DataReaderHelper::newRecord<FrameData>(info);
    if (const char* text = frameXML->Attribute("mov")) frame->strMovement = text;
    if (const char* text = frameXML->Attribute("evt")) frame->strEvent = text;
    if (const char* text = frameXML->Attribute("sd")) frame->strSound = text;
    if (const char* text = frameXML->Attribute("sdE")) frame->strSoundEffect = text;
    bool isTween = true;
    if (frameXML->QueryBoolAttribute("tweenFrame", &isTween) == tinyxml2::XML_SUCCESS) frame->isTween = isTween;

    float value = 0.0f;
    if (frameXML->QueryFloatAttribute(positionXName(info), &value) == tinyxml2::XML_SUCCESS) frame->x = value;
    if (frameXML->QueryFloatAttribute(positionYName(info), &value) == tinyxml2::XML_SUCCESS) frame->y = -value;
    if (frameXML->QueryFloatAttribute("cX", &value) == tinyxml2::XML_SUCCESS) frame->scaleX = value;
    if (frameXML->QueryFloatAttribute("cY", &value) == tinyxml2::XML_SUCCESS) frame->scaleY = value;
    if (frameXML->QueryFloatAttribute("kX", &value) == tinyxml2::XML_SUCCESS) frame->skewX = value * kDegreesToRadians;
    if (frameXML->QueryFloatAttribute("kY", &value) == tinyxml2::XML_SUCCESS) frame->skewY = value * -kDegreesToRadians;
    // These queries write into the record itself; an absent attribute leaves the field at the
    // value it was created with.
    frameXML->QueryIntAttribute("dr", &frame->duration);
    frameXML->QueryIntAttribute("dI", &frame->displayIndex);
    frameXML->QueryIntAttribute("z", &frame->zOrder);
    if (frameXML->QueryFloatAttribute("twR", &value) == tinyxml2::XML_SUCCESS) frame->tweenRotate = value;
    int blend = 0;
    if (frameXML->QueryIntAttribute("bd", &blend) == tinyxml2::XML_SUCCESS) frame->blendFunc = blendOf(blend);
    readEasing(frameXML, &frame->tweenEasing);

    if (XMLElement* color = frameXML->FirstChildElement("colorTransform")) {
        int alpha = 100, red = 100, green = 100, blue = 100;
        int alphaM = 0, redM = 0, greenM = 0, blueM = 0;
        color->QueryIntAttribute("a", &alpha);
        color->QueryIntAttribute("r", &red);
        color->QueryIntAttribute("g", &green);
        color->QueryIntAttribute("b", &blue);
        color->QueryIntAttribute("aM", &alphaM);
        color->QueryIntAttribute("rM", &redM);
        color->QueryIntAttribute("gM", &greenM);
        color->QueryIntAttribute("bM", &blueM);
        frame->a = truncateToInt(2.55 * alphaM + alpha);
        frame->r = truncateToInt(2.55 * redM + red);
        frame->g = truncateToInt(2.55 * greenM + green);
        frame->b = truncateToInt(2.55 * blueM + blue);
        frame->isUseColorInfo = true;
    }

    // The parent's pose gets the same flip of y and the same change to radians as the frame, since
    // both must be in one coordinate system before transformFromParent combines them. Taking it
    // from the XML and not from a finished record makes the result independent of the order of the
    // tracks. The parent's scale is not read.
    if (parentFrameXml) {
        BaseData parent;
        if (parentFrameXml->QueryFloatAttribute(positionXName(info), &value) == tinyxml2::XML_SUCCESS) parent.x = value;
        if (parentFrameXml->QueryFloatAttribute(positionYName(info), &value) == tinyxml2::XML_SUCCESS)
            parent.y = -value;
        if (parentFrameXml->QueryFloatAttribute("kX", &value) == tinyxml2::XML_SUCCESS)
            parent.skewX = value * kDegreesToRadians;
        if (parentFrameXml->QueryFloatAttribute("kY", &value) == tinyxml2::XML_SUCCESS)
            parent.skewY = value * -kDegreesToRadians;
        TransformHelp::transformFromParent(*frame, parent);
    }
    return frame;
}

// Null for a track without key frames: there is nothing to play or close.
MovementBoneData* decodeMovementBone(XMLElement* movBoneXml, XMLElement* parentXml,
                                     DataReaderHelper::DataInfo* info) {
    if (!movBoneXml->FirstChildElement("f")) return nullptr;
    auto* track = DataReaderHelper::newRecord<MovementBoneData>(info);
    track->init();
    movBoneXml->QueryFloatAttribute("sc", &track->scale);
    float delay = 0.0f;
    if (movBoneXml->QueryFloatAttribute("dl", &delay) == tinyxml2::XML_SUCCESS) {
        // A positive delay is counted from 1 in the file: 1 becomes 0 and 3 becomes 2. Zero and
        // negative delays stay as they are.
        if (delay > 0.0f) delay -= 1.0f;
        track->delay = delay;
    }
    if (const char* name = movBoneXml->Attribute("name")) track->name = name;

    // Collected once so that the loop below can step through them by index. Without a parent track
    // the list is empty, parentFrame stays null and the frames are kept as read.
    std::vector<XMLElement*> parentFrames;
    if (parentXml)
        for (XMLElement* f = parentXml->FirstChildElement("f"); f; f = f->NextSiblingElement("f"))
            parentFrames.push_back(f);

    size_t parentIndex = 0;
    long long parentStart = 0;
    int parentLength = 0;
    XMLElement* parentFrame = nullptr;
    long long total = 0;
    for (XMLElement* f = movBoneXml->FirstChildElement("f"); f; f = f->NextSiblingElement("f")) {
        // Moves on to the parent frame whose span holds this frame's start. With parent durations
        // 5 and 10 and child frames starting at 0, 5 and 10, the first child frame uses the first
        // parent frame and the other two the second, which spans 5 to 14. The index only moves
        // forward, which suits starts that grow from frame to frame. Once the parent frames run
        // out, the last one stays in use.
        while (parentIndex < parentFrames.size() &&
               (!parentFrame || total < parentStart || total >= parentStart + parentLength)) {
            parentFrame = parentFrames[parentIndex];
            parentStart += parentLength;
            parentFrame->QueryIntAttribute("dr", &parentLength);
            ++parentIndex;
        }
        FrameData* frame = decodeFrame(f, parentFrame, info);
        track->addFrameData(frame);
        frame->frameID = truncateToInt(double(total));
        total += frame->duration;
        track->duration = float(total);
        frame->release();
    }

    // Needs the whole track, hence after the loop, and comes before the copy below so that the
    // closing frame repeats the last one as it is left here.
    DataReaderHelper::unwrapRotations(track);

    // The list cannot be empty: the check for an "f" child at the top guarantees one pass of the
    // loop. The copy marks the end of the track: durations 5, 5 and 5 put it at 15.
    FrameData* last = track->frameList.back();
    auto* closing = DataReaderHelper::newRecord<FrameData>(info);
    closing->copy(last);
    closing->frameID = truncateToInt(track->duration);
    track->addFrameData(closing);
    closing->release();
    return track;
}

MovementData* decodeMovement(XMLElement* movementXML, const std::string& armatureName,
                             DataReaderHelper::DataInfo* info) {
    const char* name = movementXML->Attribute("name");
    if (!name) return nullptr;
    auto* movement = DataReaderHelper::newRecord<MovementData>(info);
    movement->name = name;
    movementXML->QueryIntAttribute("dr", &movement->duration);
    movementXML->QueryIntAttribute("to", &movement->durationTo);
    movementXML->QueryIntAttribute("drTW", &movement->durationTween);
    int loop = 0;
    if (movementXML->QueryIntAttribute("lp", &loop) == tinyxml2::XML_SUCCESS) movement->loop = loop != 0;
    readEasing(movementXML, &movement->tweenEasing);

    for (XMLElement* b = movementXML->FirstChildElement("b"); b; b = b->NextSiblingElement("b")) {
        const char* boneName = b->Attribute("name");
        // The first track of a bone wins and a later one of the same name is skipped. A track
        // without key frames is not added, so it does not block a later one.
        if (!boneName || movement->getMovementBoneData(boneName)) continue;
        std::string parentName;
        // A track of a bone the armature lacks cannot be placed: skip it.
        if (!DataReaderHelper::findBoneParent(info, armatureName, boneName, &parentName)) continue;
        XMLElement* parentXml = nullptr;
        // A root bone has an empty parent name and so no parent track. The search starts again
        // from the first "b", because the parent's track can stand after the child's. When this
        // movement has no track for the parent, parentXml stays null.
        if (!parentName.empty()) {
            for (XMLElement* p = movementXML->FirstChildElement("b"); p; p = p->NextSiblingElement("b")) {
                const char* candidate = p->Attribute("name");
                if (candidate && parentName == candidate) {
                    parentXml = p;
                    break;
                }
            }
        }
        MovementBoneData* track = decodeMovementBone(b, parentXml, info);
        if (!track) continue;
        movement->addMovementBoneData(track);
        track->release();
    }
    return movement;
}

AnimationData* decodeAnimation(XMLElement* animationXML, DataReaderHelper::DataInfo* info) {
    const char* name = animationXML->Attribute("name");
    if (!name) return nullptr;
    // The bones' parents come from the armature of the same name; an
    // animation of an unknown armature is skipped.
    const bool known = DataReaderHelper::isArmatureKnown(info, name);
    if (!known) return nullptr;

    auto* animation = DataReaderHelper::newRecord<AnimationData>(info);
    animation->name = name;
    for (XMLElement* mov = animationXML->FirstChildElement("mov"); mov; mov = mov->NextSiblingElement("mov")) {
        MovementData* movement = decodeMovement(mov, name, info);
        if (!movement) continue;
        animation->addMovement(movement);
        movement->release();
    }
    return animation;
}

// Unlike an armature or an animation, a texture without a name is still made, so this does not
// return null and the caller has no check.
TextureData* decodeTexture(XMLElement* textureXML, DataReaderHelper::DataInfo* info) {
    auto* texture = DataReaderHelper::newRecord<TextureData>(info);
    texture->init();
    if (const char* name = textureXML->Attribute("name")) texture->name = name;
    const bool newNames = info->xmlVersion >= kVersionNewNames;
    float px = 0.0f, py = 0.0f, width = 0.0f, height = 0.0f;
    const bool hasPx = textureXML->QueryFloatAttribute(newNames ? "mosaic_pX" : "pX", &px) == tinyxml2::XML_SUCCESS;
    const bool hasPy = textureXML->QueryFloatAttribute(newNames ? "mosaic_pY" : "pY", &py) == tinyxml2::XML_SUCCESS;
    textureXML->QueryFloatAttribute("width", &width);
    textureXML->QueryFloatAttribute("height", &height);
    // Without a pivot or a size the anchor stays at the centre.
    if (hasPx && width != 0.0f) texture->pivotX = px / width;
    // The file measures the pivot from the top, the record from the bottom: a height of 50 with a
    // pivot of 10 gives (50 - 10) / 50 = 0.8. The width needs no flip: 25 of 100 is 0.25.
    if (hasPy && height != 0.0f) texture->pivotY = (height - py) / height;

    for (XMLElement* con = textureXML->FirstChildElement("con"); con; con = con->NextSiblingElement("con")) {
        auto* contour = DataReaderHelper::newRecord<ContourData>(info);
        contour->init();
        for (XMLElement* vt = con->FirstChildElement("con_vt"); vt; vt = vt->NextSiblingElement("con_vt")) {
            float x = 0.0f, y = 0.0f;
            vt->QueryFloatAttribute("x", &x);
            vt->QueryFloatAttribute("y", &y);
            // The points keep the order of the file and have y turned up; the JSON reader reverses
            // the order and leaves y alone.
            contour->addVertex(Vec2(x, -y));
        }
        texture->addContourData(contour);
        contour->release();
    }
    return texture;
}

}  // namespace xml_reader

void DataReaderHelper::addDataFromCache(const std::string& content, DataInfo* dataInfo) {
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    // Empty or malformed text fails here, before a record is made, so nothing of the document
    // reaches the run.
    if (document.Parse(content.data(), content.size()) != tinyxml2::XML_SUCCESS) {
        dataInfo->decoded = false;
        return;
    }
    tinyxml2::XMLElement* root = document.RootElement();
    if (!root) {
        dataInfo->decoded = false;
        return;
    }
    // Read before everything else, since the attribute names of frames and textures hang on it.
    // Without a version the value stays as it was, 0 in a new DataInfo, which selects the old
    // names.
    root->QueryFloatAttribute("version", &dataInfo->xmlVersion);

    // Armatures have to be added before the animations are decoded: isArmatureKnown and
    // findBoneParent look first among the armatures of this run. In the other order, an animation
    // whose armature comes in the same file and was not stored earlier would be dropped.
    if (tinyxml2::XMLElement* armatures = root->FirstChildElement("armatures")) {
        for (auto* e = armatures->FirstChildElement("armature"); e; e = e->NextSiblingElement("armature")) {
            ArmatureData* armature = xml_reader::decodeArmature(e, dataInfo);
            if (!armature) continue;
            addArmature(dataInfo, armature);
            armature->release();
        }
    }
    if (tinyxml2::XMLElement* animations = root->FirstChildElement("animations")) {
        for (auto* e = animations->FirstChildElement("animation"); e; e = e->NextSiblingElement("animation")) {
            AnimationData* animation = xml_reader::decodeAnimation(e, dataInfo);
            if (!animation) continue;
            addAnimation(dataInfo, animation);
            animation->release();
        }
    }
    // Textures depend on neither armatures nor animations, only on xmlVersion.
    if (tinyxml2::XMLElement* atlas = root->FirstChildElement("TextureAtlas")) {
        for (auto* e = atlas->FirstChildElement("SubTexture"); e; e = e->NextSiblingElement("SubTexture")) {
            TextureData* texture = xml_reader::decodeTexture(e, dataInfo);
            addTexture(dataInfo, texture);
            texture->release();
        }
    }
}

}  // namespace studio
}  // namespace mosaic
