// seeds: fixtures/studio/ui-actions
// Feeds any bytes to the UI animation loader: the first byte picks the form
// ('J' the JSON animation object, anything else the binary container), the
// rest is the document. Every animation found is then scrubbed over its
// length, played and stopped on a small widget tree: no crash, bounded time.
#include <cstddef>
#include <cstdint>
#include <string>

#include <rapidjson/document.h>

#include "engine/editor-support/studio/ActionManagerEx.h"
#include "engine/editor-support/studio/ActionObject.h"
#include "engine/editor-support/studio/StudioBinaryLoader.h"
#include "engine/foundation/Director.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Widget.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

mosaic::ui::Layout* makeRoot() {
    mosaic::ui::Layout* root = mosaic::ui::Layout::create();
    root->setContentSize(mosaic::Size(40, 20));
    for (int tag = 1; tag <= 3; ++tag) {
        mosaic::ui::Widget* widget = mosaic::ui::Widget::create();
        widget->setActionTag(tag);
        root->addChild(widget);
    }
    return root;
}

void exercise(const char* file, const char* name) {
    mosaic::studio::ActionObject* action = mosaic::studio::ActionManagerEx::getInstance()->getActionByName(file, name);
    if (action == nullptr) return;
    const float total = action->getTotalTime();
    // Bounded whatever the file says the length is.
    for (int step = 0; step <= 8; ++step) action->updateToFrameByTime(total * static_cast<float>(step) / 8.0f);
    action->play();
    action->simulationActionUpdate(0.016f);
    action->stop();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = fuzz_support::silenceStandardOutput();
    (void)quiet;
    if (size < 1 || size > (1u << 16)) return 0;
    mosaic::Director::getInstance();
    mosaic::ui::Layout* root = makeRoot();
    mosaic::studio::ActionManagerEx* manager = mosaic::studio::ActionManagerEx::getInstance();
    std::vector<std::string> names;
    if (data[0] == 'J') {
        rapidjson::Document document;
        document.Parse(reinterpret_cast<const char*>(data + 1), size - 1);
        if (!document.HasParseError()) {
            manager->initWithDictionary("fuzz.json", document, root);
            const rapidjson::Value* list = document.IsObject() && document.HasMember("actionlist")
                                               ? &document["actionlist"]
                                               : nullptr;
            if (list && list->IsArray())
                for (const auto& element : list->GetArray())
                    if (element.IsObject() && element.HasMember("name") && element["name"].IsString())
                        names.push_back(element["name"].GetString());
            for (const std::string& name : names) exercise("fuzz.json", name.c_str());
        }
    } else {
        mosaic::studio::StudioBinaryLoader loader;
        if (loader.readBinaryBuffer(data + 1, size - 1)) {
            manager->initWithBinary("fuzz.csb", root, &loader, loader.getRootNode());
            exercise("fuzz.csb", "");
        }
    }
    mosaic::studio::ActionManagerEx::destroyInstance();
    fuzz_support::endFrame();
    return 0;
}
