/*
 * Checks which widget class names the shared object factory can build from, and what the built
 * objects call themselves. The parameterised test makes an object from a name, casts it to Widget
 * and compares its description; the plain test asks the factory about names it must not know.
 * Neither test registers a class, so both depend on what the factory already holds when they run.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/foundation/ObjectFactory.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/PageView.h"
#include "engine/ui/RadioButton.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/TextBMFont.h"
#include "ui/UiTestSupport.h"

namespace widget_registry_test {

using namespace mosaic;
using namespace mosaic::ui;

struct RegistryCase {
    const char* className;
    const char* description;
};

class WidgetRegistry : public uitest::UiSceneTest, public ::testing::WithParamInterface<RegistryCase> {};

// The studio loader makes widgets by class name.
TEST_P(WidgetRegistry, MakesTheWidgetByItsClassName) {
    Ref* made = ObjectFactory::getInstance()->createObject(GetParam().className);
    // The factory hands back the base type. A dynamic_cast of null is also null, so the assertion
    // below stops the test both when no object was made and when the object is no Widget.
    auto* widget = dynamic_cast<Widget*>(made);
    ASSERT_NE(widget, nullptr) << GetParam().className;
    EXPECT_EQ(widget->getDescription(), GetParam().description);
}

// Class name and description are separate fields because they can differ: the class Text describes
// itself as Label.
INSTANTIATE_TEST_SUITE_P(Names, WidgetRegistry,
                         mosaic_params::Values(RegistryCase{"Layout", "Layout"}, RegistryCase{"ScrollView", "ScrollView"},
                                           RegistryCase{"ListView", "ListView"}, RegistryCase{"PageView", "PageView"},
                                           RegistryCase{"Button", "Button"}, RegistryCase{"CheckBox", "CheckBox"},
                                           RegistryCase{"RadioButton", "RadioButton"},
                                           RegistryCase{"ImageView", "ImageView"}, RegistryCase{"Text", "Label"},
                                           RegistryCase{"TextAtlas", "TextAtlas"},
                                           RegistryCase{"TextBMFont", "TextBMFont"},
                                           RegistryCase{"LoadingBar", "LoadingBar"}, RegistryCase{"Slider", "Slider"}));

TEST(WidgetRegistryNames, TheHelperClassesAreNotRegistered) {
    for (const char* name : {"Widget", "HBox", "VBox", "RelativeBox", "RadioButtonGroup", "TabControl"})
        EXPECT_FALSE(ObjectFactory::getInstance()->isRegistered(name)) << name;
}

}  // namespace widget_registry_test
