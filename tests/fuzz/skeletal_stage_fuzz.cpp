// seeds: fixtures/skeletal
// Skeletal animation files the way a game uses them: a skeleton node made
// from a JSON file and an atlas, put on a running scene in a headless view,
// every skin set and every animation played (looped and not) for a few
// frames, updated and drawn. The input is the JSON file; a line
// "---atlas---" in it starts the atlas text instead of the default one,
// whose regions are those the seed skeletons name.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/editor-support/skeletal/SkeletonAnimation.h"
#include "tests/fuzz/FuzzStage.h"

namespace {

constexpr int kMaxAnimations = 8;
constexpr int kMaxSkins = 4;

const char kDefaultAtlas[] =
    "page.png\nsize: 64,64\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n"
    "upper\n  rotate: false\n  xy: 0, 0\n  size: 32, 16\n  orig: 32, 16\n  offset: 0, 0\n  index: -1\n"
    "lower\n  rotate: false\n  xy: 32, 0\n  size: 32, 16\n  orig: 32, 16\n  offset: 0, 0\n  index: -1\n"
    "hand\n  rotate: true\n  xy: 0, 32\n  size: 16, 16\n  orig: 16, 16\n  offset: 0, 0\n  index: -1\n";

// Every page name the seeds use, as a small image beside the atlas.
bool preparePages() {
    fuzz_stage::scene();
    fuzz_support::writeScratchPictures({"arm.png", "page.png"});
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace mosaic;
    static const bool ready = preparePages();
    (void)ready;
    if (size > (1u << 16)) return 0;
    fuzz_watchdog::Input watched;
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::string marker = "\n---atlas---\n";
    const size_t split = input.find(marker);
    // The skeleton may write long runs of records (bones, slots) in a few bytes.
    const std::string json = fuzz_support::expandRepeats(input.substr(0, split));
    const std::string atlas = split == std::string::npos ? std::string(kDefaultAtlas) : input.substr(split + marker.size());
    const std::string jsonPath = fuzz_support::writeScratch(
        "skeleton.json", reinterpret_cast<const uint8_t*>(json.data()), json.size());
    const std::string atlasPath = fuzz_support::writeScratch(
        "skeleton.atlas", reinterpret_cast<const uint8_t*>(atlas.data()), atlas.size());

    if (skeletal::SkeletonAnimation* node = skeletal::SkeletonAnimation::createWithFile(jsonPath, atlasPath, 1.0f)) {
        node->setPosition(32, 8);
        node->setDebugSlotsEnabled(true);
        node->setDebugBonesEnabled(true);
        fuzz_stage::show(node);
        fuzz_stage::runFrames(2);
        spSkeletonData* skeletonData = node->getSkeleton() ? node->getSkeleton()->data : nullptr;
        if (skeletonData) {
            for (int i = 0; i < skeletonData->skinsCount && i < kMaxSkins; ++i) {
                if (skeletonData->skins[i] && skeletonData->skins[i]->name) node->setSkin(skeletonData->skins[i]->name);
                fuzz_stage::runFrames(1);
            }
            for (int i = 0; i < skeletonData->animationsCount && i < kMaxAnimations; ++i) {
                spAnimation* animation = skeletonData->animations[i];
                if (animation == nullptr || animation->name == nullptr) continue;
                node->setAnimation(0, animation->name, i % 2 == 0);
                if (i + 1 < skeletonData->animationsCount && skeletonData->animations[i + 1] &&
                    skeletonData->animations[i + 1]->name)
                    node->addAnimation(1, skeletonData->animations[i + 1]->name, false, 0.1f);
                fuzz_stage::runFrames(8);
            }
            node->clearTracks();
            fuzz_stage::runFrames(1);
        }
    }
    fuzz_stage::clear();
    return 0;
}
