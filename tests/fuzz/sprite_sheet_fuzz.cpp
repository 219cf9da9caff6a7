// seeds: fixtures/plist
// Sprite-sheet and animation lists: the bytes are read as a sheet's property
// list over a small sheet image that carries nine-patch markers, so frame
// rectangles, polygon meshes and the cap-inset scan of "*.9.png" frames all
// come from the input; each frame is made into a sprite. The same list is
// then read for animations over those frames, each played once.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/actions/AnimationCache.h"
#include "engine/foundation/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "engine/platform/linux/GLViewImpl.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "tests/fuzz/FuzzSupport.h"

static const bool spriteSheetFuzzQuiet = fuzz_support::silenceStandardOutput();

namespace {

constexpr int kSheetSide = 32;

// A 32 x 32 sheet, transparent but for its outermost row and column, where
// the middle runs are opaque: markers for any frame that starts at the edge.
mosaic::Texture2D* sheetTexture() {
    static mosaic::Texture2D* texture = [] {
        std::vector<unsigned char> pixels(size_t(kSheetSide) * kSheetSide * 4, 0);
        for (int i = 8; i < 24; ++i) {
            pixels[size_t(i) * 4 + 3] = 255;                   // top row
            pixels[size_t(i) * kSheetSide * 4 + 3] = 255;      // left column
        }
        // Textures need a GL context: a headless view kept for the process.
        mosaic::GLViewImpl* view = mosaic::GLViewImpl::createHeadless("fuzz", mosaic::Size(kSheetSide, kSheetSide));
        if (!view) __builtin_trap();
        view->retain();
        mosaic::Director::getInstance()->setOpenGLView(view);
        mosaic::Image image;
        const std::string path = fuzz_support::scratchFolder() + "sheet.png";
        if (!image.initWithRawData(pixels.data(), ssize_t(pixels.size()), kSheetSide, kSheetSide, 8) ||
            !image.saveToFile(path, false))
            __builtin_trap();
        mosaic::Texture2D* made = mosaic::Director::getInstance()->getTextureCache()->addImage(path);
        if (!made) __builtin_trap();
        made->retain();
        return made;
    }();
    return texture;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    mosaic::Texture2D* texture = sheetTexture();
    mosaic::SpriteFrameCache* cache = mosaic::SpriteFrameCache::getInstance();
    const std::string content(reinterpret_cast<const char*>(data), size);
    cache->addSpriteFramesWithFileContent(content, texture);

    // The frame names come from the same list.
    const mosaic::ValueMap sheet = mosaic::FileUtils::getInstance()->getValueMapFromData(content.data(), int(size));
    const auto frames = sheet.find("frames");
    if (frames != sheet.end() && frames->second.getType() == mosaic::Value::Type::MAP) {
        for (const auto& entry : frames->second.asValueMap()) {
            mosaic::SpriteFrame* frame = cache->getSpriteFrameByName(entry.first);
            if (!frame) continue;
            texture->getFrameCapInsets(frame);
            mosaic::Sprite::createWithSpriteFrame(frame);
        }
    }
    mosaic::AnimationCache* animations = mosaic::AnimationCache::getInstance();
    animations->addAnimationsWithDictionary(sheet, fuzz_support::scratchFolder() + "sheet.plist");
    const auto named = sheet.find("animations");
    if (named != sheet.end() && named->second.getType() == mosaic::Value::Type::MAP) {
        for (const auto& entry : named->second.asValueMap()) {
            mosaic::Animation* animation = animations->getAnimation(entry.first);
            if (!animation) continue;
            mosaic::Sprite* target = mosaic::Sprite::create();
            mosaic::Animate* animate = mosaic::Animate::create(animation);
            if (target && animate) {
                animate->startWithTarget(target);
                animate->update(0.5f);
                animate->update(1.0f);
            }
            animations->removeAnimation(entry.first);
        }
    }
    // Unused frames give their cap insets back to the texture, which outlives
    // every run.
    fuzz_support::endFrame();
    cache->removeUnusedSpriteFrames();
    cache->removeSpriteFrames();
    return 0;
}
