/*
 * Checks that a ListenerComponent opens its URL when a touch ends inside its node, and stops doing
 * so once removed. The fixture's application object stands in for the real one and keeps a list of
 * the URLs, which the tests compare after simulated touches.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Application.h"
#include "engine/ui/ListenerComponent.h"
#include "ui/UiTestSupport.h"

namespace listener_component_test {

using namespace mosaic;
using namespace mosaic::ui;

// Records the URLs it is asked to open instead of starting a browser.
class RecordingApplication : public Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
    bool openURL(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
    std::vector<std::string> opened;
};

class LinkComponents : public uitest::UiSceneTest {
protected:
    Node* link() {
        Node* node = Node::create();
        node->setContentSize(Size(50, 20));
        node->setPosition(Vec2(50, 50));  // covers 50..100 x 50..70
        scene->addChild(node);
        node->addComponent(ListenerComponent::create(node, "https://example.org/rules"));
        return node;
    }
    // Nothing hands this object to the component, so the calls have to arrive through Application
    // itself. Being a fixture member, it starts each test with an empty list.
    RecordingApplication app;
};

// A touch that begins outside and ends inside opens the link; one that begins inside and ends
// outside does not. The right edge at 50 + 50 = 100 still counts as inside.
TEST_F(LinkComponents, OnlyTheEndPositionCountsAndEdgesAreInside) {
    link();
    touch(TouchPhase::BEGAN, 10, 10);
    touch(TouchPhase::MOVED, 60, 60);
    touch(TouchPhase::ENDED, 60, 60);
    EXPECT_EQ(app.opened, (std::vector<std::string>{"https://example.org/rules"}));
    tap(100, 60);  // the right edge
    EXPECT_EQ(app.opened.size(), 2u);
    touch(TouchPhase::BEGAN, 60, 60);
    touch(TouchPhase::ENDED, 120, 60);
    EXPECT_EQ(app.opened.size(), 2u);
}

TEST_F(LinkComponents, RemovingTheComponentStopsTheLink) {
    Node* node = link();
    // Makes sure there is a component to remove; otherwise the empty list at the end would prove
    // nothing.
    ASSERT_NE(node->getComponent(""), nullptr);
    node->removeAllComponents();
    // Drops the references the pool still holds, so that the removed component is gone before the
    // tap. The node stays alive through the scene.
    PoolManager::getInstance()->getCurrentPool()->clear();
    tap(60, 60);
    EXPECT_TRUE(app.opened.empty());
}

}  // namespace listener_component_test
