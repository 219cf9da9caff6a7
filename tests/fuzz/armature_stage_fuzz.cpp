// seeds: fixtures/studio/armature
// Armature files the way a game uses them: the file (XML when it starts with
// '<' after any blanks, JSON with '{', else binary .csb) is added to the
// armature store, each armature it describes is made, put on a running
// scene in a headless view, and each of its movements is played and drawn
// for a few frames. The file leaves the store again afterwards.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/editor-support/studio/Armature.h"
#include "engine/editor-support/studio/ArmatureAnimation.h"
#include "engine/editor-support/studio/ArmatureDataManager.h"
#include "engine/editor-support/studio/Datas.h"
#include "tests/fuzz/FuzzStage.h"

namespace {

constexpr size_t kMaxArmatures = 4;
constexpr ssize_t kMaxMovements = 6;

const char* extensionFor(const uint8_t* data, size_t size) {
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == ' ' || data[i] == '\t' || data[i] == '\r' || data[i] == '\n') continue;
        if (data[i] == '<') return ".xml";
        if (data[i] == '{') return ".json";
        break;
    }
    return ".csb";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace mosaic;
    if (size > (1u << 16)) return 0;
    fuzz_watchdog::Input watched;
    fuzz_stage::scene();
    const char* extension = extensionFor(data, size);
    // Text files may write long runs of records in a few bytes.
    const std::string text = std::string(extension) == ".csb"
                                 ? std::string(reinterpret_cast<const char*>(data), size)
                                 : fuzz_support::expandRepeats(std::string(reinterpret_cast<const char*>(data), size));
    const std::string path = fuzz_support::writeScratch(std::string("armature") + extension,
                                                        reinterpret_cast<const uint8_t*>(text.data()), text.size());
    studio::ArmatureDataManager* store = studio::ArmatureDataManager::getInstance();
    if (store->addArmatureFileInfo(path)) {
        std::vector<std::string> names;
        for (const auto& entry : store->getArmatureDatas()) {
            names.push_back(entry.first);
            if (names.size() >= kMaxArmatures) break;
        }
        for (const std::string& name : names) {
            studio::Armature* armature = studio::Armature::create(name);
            if (armature == nullptr) continue;
            armature->setPosition(32, 24);
            fuzz_stage::show(armature);
            fuzz_stage::runFrames(2);
            studio::ArmatureAnimation* animation = armature->getAnimation();
            const ssize_t movements = animation ? animation->getMovementCount() : 0;
            for (ssize_t i = 0; i < movements && i < kMaxMovements; ++i) {
                animation->playWithIndex(static_cast<int>(i), -1, static_cast<int>(i % 2));
                fuzz_stage::runFrames(8);
            }
            if (movements > 1) {
                animation->playWithIndexes({0, 1}, 2, false);
                fuzz_stage::runFrames(8);
            }
        }
    }
    fuzz_stage::clear();
    store->removeArmatureFileInfo(path);
    studio::ArmatureDataManager::destroyInstance();
    return 0;
}
