// seeds: fixtures/studio
// Studio UI files the way a game uses them: a JSON UI file (the input starts
// with '{' after any blanks) or a binary .csb one (anything else) becomes a
// widget tree on a running scene in a headless view, each of its UI
// animations is played, and the tree is updated and drawn for a capped
// number of frames.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "engine/editor-support/studio/ActionManagerEx.h"
#include "engine/editor-support/studio/GUIReader.h"
#include "engine/editor-support/studio/StudioBinaryLoader.h"
#include "engine/ui/Widget.h"
#include "tests/fuzz/FuzzStage.h"

// Labels of system fonts reach fontconfig, whose caches live as long as the
// process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace {

constexpr size_t kMaxAnimations = 8;

bool looksLikeJson(const uint8_t* data, size_t size) {
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == ' ' || data[i] == '\t' || data[i] == '\r' || data[i] == '\n') continue;
        return data[i] == '{';
    }
    return false;
}

// The names in "animation" / "actionlist" of a JSON UI file.
std::vector<std::string> jsonAnimationNames(const uint8_t* data, size_t size) {
    std::vector<std::string> names;
    rapidjson::Document document;
    document.Parse(reinterpret_cast<const char*>(data), size);
    if (document.HasParseError() || !document.IsObject()) return names;
    const auto animation = document.FindMember("animation");
    if (animation == document.MemberEnd() || !animation->value.IsObject()) return names;
    const auto list = animation->value.FindMember("actionlist");
    if (list == animation->value.MemberEnd() || !list->value.IsArray()) return names;
    for (const auto& action : list->value.GetArray()) {
        if (!action.IsObject()) continue;
        const auto name = action.FindMember("name");
        if (name != action.MemberEnd() && name->value.IsString()) names.push_back(name->value.GetString());
        if (names.size() >= kMaxAnimations) break;
    }
    return names;
}

// The same from a binary one: root / "animation" / "actionlist" / each / "name".
std::vector<std::string> binaryAnimationNames(const uint8_t* data, size_t size) {
    std::vector<std::string> names;
    mosaic::studio::StudioBinaryLoader loader;
    if (!loader.readBinaryBuffer(data, size) || loader.getRootNode() == nullptr) return names;
    const auto childNamed = [&loader](mosaic::studio::StudioBinaryNode* node,
                                      const char* wanted) -> mosaic::studio::StudioBinaryNode* {
        for (int i = 0; node && i < node->getChildCount(); ++i) {
            mosaic::studio::StudioBinaryNode* child = node->getChild(&loader, i);
            const char* name = child ? child->getName(&loader) : nullptr;
            if (name && std::strcmp(name, wanted) == 0) return child;
        }
        return nullptr;
    };
    mosaic::studio::StudioBinaryNode* list = childNamed(childNamed(loader.getRootNode(), "animation"), "actionlist");
    for (int i = 0; list && i < list->getChildCount() && names.size() < kMaxAnimations; ++i) {
        mosaic::studio::StudioBinaryNode* name = childNamed(list->getChild(&loader, i), "name");
        const char* value = name ? name->getValue(&loader) : nullptr;
        names.push_back(value ? value : "");
    }
    return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace mosaic;
    if (size > (1u << 16)) return 0;
    fuzz_watchdog::Input watched;
    fuzz_stage::scene();
    const bool json = looksLikeJson(data, size);
    const std::string path = fuzz_support::writeScratch(json ? "ui.json" : "ui.csb", data, size);
    studio::GUIReader* reader = studio::GUIReader::getInstance();
    ui::Widget* root = json ? reader->widgetFromJsonFile(path.c_str()) : reader->widgetFromBinaryFile(path.c_str());
    if (root) {
        fuzz_stage::show(root);
        fuzz_stage::runFrames(2);
        const std::vector<std::string> names = json ? jsonAnimationNames(data, size) : binaryAnimationNames(data, size);
        for (const std::string& name : names) {
            studio::ActionManagerEx::getInstance()->playActionByName(path.c_str(), name.c_str());
            fuzz_stage::runFrames(12);
            studio::ActionManagerEx::getInstance()->stopActionByName(path.c_str(), name.c_str());
        }
        fuzz_stage::runFrames(2);
    }
    studio::ActionManagerEx::destroyInstance();
    fuzz_stage::clear();
    return 0;
}
