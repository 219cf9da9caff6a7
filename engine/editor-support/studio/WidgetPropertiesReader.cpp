/*
 * Turns a JSON document into a widget tree in a fixed order and bounds how large that tree may
 * grow. The folder, sprite sheets and design size are set up first, then the subclass's walk
 * creates the widgets, and the animations are read last, against the finished root. enter() counts
 * the widgets of a walk and keeps a refusal in the object, so one refusal fails the whole
 * document.
 */
#include "engine/editor-support/studio/WidgetPropertiesReader.h"
#include "engine/platform/FileUtils.h"

#include "engine/editor-support/studio/ActionManagerEx.h"
#include "engine/editor-support/studio/DictionaryHelper.h"
#include "engine/editor-support/studio/GUIReader.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/Log.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/ui/Layout.h"

namespace mosaic {
namespace studio {

bool WidgetPropertiesReader::enter(int depth) {
    if (_refused) return false;
    // Both limits are inclusive: depth 64 and widget 20000 still pass, depth 65 or widget 20001 is
    // refused.
    if (depth > kMaxDepth || ++_widgets > kMaxWidgets) {
        log("GUIReader: the widget tree is deeper than %d or larger than %d widgets; refused",
            kMaxDepth, kMaxWidgets);
        _refused = true;
        return false;
    }
    return true;
}

ui::Widget* WidgetPropertiesReader::createWidgetFromDocument(const rapidjson::Value& document,
                                                             const std::string& folder,
                                                             const char* fileName) {
    _filePath = folder;
    DictionaryHelper* dic = DictionaryHelper::getInstance();

    const int textures = dic->getArrayCount(document, "textures");
    for (int i = 0; i < textures; ++i) {
        const char* sheet = dic->getStringValueFromArray(document, "textures", i);
        if (sheet)
            SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
                FileUtils::getInstance()->referenceName(sheet, _filePath));
    }

    const float designWidth = dic->getFloatValue(document, "designWidth");
    const float designHeight = dic->getFloatValue(document, "designHeight");
    if (designWidth <= 0.0f || designHeight <= 0.0f)
        GUIReader::getInstance()->storeFileDesignSize(fileName,
                                                      Director::getInstance()->getWinSize());
    else
        GUIReader::getInstance()->storeFileDesignSize(fileName, Size(designWidth, designHeight));

    ui::Widget* root = widgetFromJsonDictionary(dic->getSubDictionary(document, "widgetTree"));
    // A refused walk can still hand back a partly built root, so the flag decides here, before
    // animations are attached to it.
    if (_refused) return nullptr;
    if (root && root->getContentSize().equals(Size::ZERO) && dynamic_cast<ui::Layout*>(root))
        root->setContentSize(Size(designWidth, designHeight));

    ActionManagerEx::getInstance()->initWithDictionary(
        fileName, dic->getSubDictionary(document, "animation"), root);
    return root;
}

}  // namespace studio
}  // namespace mosaic
