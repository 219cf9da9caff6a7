#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/IMEDelegate.h"
#include "engine/foundation/IMEDispatcher.h"

namespace mosaic {
namespace ime_dispatcher_test {

// Records every call the dispatcher makes, into a log shared by the test.
class ImeRecordingDelegate : public IMEDelegate {
public:
    ImeRecordingDelegate(std::string name, std::vector<std::string>* log) : _name(std::move(name)), _log(log) {}

    bool allowAttach = true;
    bool allowDetach = true;
    std::string typed;

protected:
    bool canAttachWithIME() override { return allowAttach; }
    bool canDetachWithIME() override { return allowDetach; }
    void didAttachWithIME() override { _log->push_back(_name + ":attached"); }
    void didDetachWithIME() override { _log->push_back(_name + ":detached"); }
    void insertText(const char* text, size_t len) override {
        typed.append(text, len);
        _log->push_back(_name + ":insert");
    }
    void deleteBackward() override { _log->push_back(_name + ":delete"); }
    void keyboardWillShow(KeyboardNotificationInfo& info) override { _log->push_back(_name + ":willShow"); }
    void keyboardDidShow(KeyboardNotificationInfo& info) override { _log->push_back(_name + ":didShow"); }
    void keyboardWillHide(KeyboardNotificationInfo& info) override { _log->push_back(_name + ":willHide"); }
    void keyboardDidHide(KeyboardNotificationInfo& info) override {
        _log->push_back(_name + ":didHide " + std::to_string(static_cast<int>(info.duration * 100)));
    }

private:
    std::string _name;
    std::vector<std::string>* _log;
};

class ImeDefaultDelegate : public IMEDelegate {};

TEST(IMEDispatcherTest, DefaultDelegateNeverAttaches) {
    ImeDefaultDelegate delegate;
    EXPECT_TRUE(IMEDispatcher::sharedDispatcher()->isRegistered(&delegate));
    EXPECT_FALSE(delegate.attachWithIME());
    EXPECT_EQ(IMEDispatcher::sharedDispatcher()->getAttachedDelegate(), nullptr);
    EXPECT_FALSE(delegate.detachWithIME());
}

TEST(IMEDispatcherTest, AttachReceivesTextAndBackspace) {
    std::vector<std::string> log;
    ImeRecordingDelegate field("a", &log);
    ASSERT_TRUE(field.attachWithIME());
    const char text[] = "h\xC3\xA9llo!";  // the length excludes the '!'
    IMEDispatcher::sharedDispatcher()->dispatchInsertText(text, 6);
    IMEDispatcher::sharedDispatcher()->dispatchDeleteBackward();
    EXPECT_EQ(field.typed, "h\xC3\xA9llo");
    EXPECT_EQ(log, (std::vector<std::string>{"a:attached", "a:insert", "a:delete"}));
    EXPECT_TRUE(field.detachWithIME());
    EXPECT_EQ(log.back(), "a:detached");
}

TEST(IMEDispatcherTest, AttachingTheAttachedDelegateAgainCallsNothing) {
    std::vector<std::string> log;
    ImeRecordingDelegate field("a", &log);
    ASSERT_TRUE(field.attachWithIME());
    log.clear();
    EXPECT_TRUE(field.attachWithIME());
    EXPECT_TRUE(log.empty());
    field.detachWithIME();
}

TEST(IMEDispatcherTest, SwitchingDelegatesDetachesTheOldOneFirst) {
    std::vector<std::string> log;
    ImeRecordingDelegate first("a", &log);
    ImeRecordingDelegate second("b", &log);
    ASSERT_TRUE(first.attachWithIME());
    ASSERT_TRUE(second.attachWithIME());
    EXPECT_EQ(log, (std::vector<std::string>{"a:attached", "a:detached", "b:attached"}));
    EXPECT_EQ(IMEDispatcher::sharedDispatcher()->getAttachedDelegate(), &second);
    second.detachWithIME();
}

TEST(IMEDispatcherTest, RefusalsLeaveTheAttachedDelegate) {
    std::vector<std::string> log;
    ImeRecordingDelegate first("a", &log);
    ImeRecordingDelegate second("b", &log);
    ASSERT_TRUE(first.attachWithIME());

    first.allowDetach = false;
    EXPECT_FALSE(second.attachWithIME());
    EXPECT_EQ(IMEDispatcher::sharedDispatcher()->getAttachedDelegate(), &first);

    first.allowDetach = true;
    second.allowAttach = false;
    EXPECT_FALSE(second.attachWithIME());
    EXPECT_EQ(IMEDispatcher::sharedDispatcher()->getAttachedDelegate(), &first);

    // Only the attached delegate can detach, and only when it agrees.
    EXPECT_FALSE(second.detachWithIME());
    first.allowDetach = false;
    EXPECT_FALSE(first.detachWithIME());
    first.allowDetach = true;
    EXPECT_TRUE(first.detachWithIME());
    EXPECT_EQ(log, (std::vector<std::string>{"a:attached", "a:detached"}));
}

TEST(IMEDispatcherTest, TextWithoutAttachedDelegateOrLengthGoesNowhere) {
    std::vector<std::string> log;
    ImeRecordingDelegate field("a", &log);
    IMEDispatcher::sharedDispatcher()->dispatchInsertText("abc", 3);
    IMEDispatcher::sharedDispatcher()->dispatchDeleteBackward();
    ASSERT_TRUE(field.attachWithIME());
    IMEDispatcher::sharedDispatcher()->dispatchInsertText("abc", 0);
    IMEDispatcher::sharedDispatcher()->dispatchInsertText(nullptr, 3);
    EXPECT_EQ(field.typed, "");
    EXPECT_EQ(log, (std::vector<std::string>{"a:attached"}));
    field.detachWithIME();
}

TEST(IMEDispatcherTest, DestroyedAttachedDelegateLeavesNoneAttached) {
    std::vector<std::string> log;
    auto field = std::make_unique<ImeRecordingDelegate>("a", &log);
    ImeRecordingDelegate* raw = field.get();
    ASSERT_TRUE(field->attachWithIME());
    field.reset();
    EXPECT_FALSE(IMEDispatcher::sharedDispatcher()->isRegistered(raw));
    EXPECT_EQ(IMEDispatcher::sharedDispatcher()->getAttachedDelegate(), nullptr);
    IMEDispatcher::sharedDispatcher()->dispatchInsertText("x", 1);  // goes nowhere, no crash
    EXPECT_EQ(log, (std::vector<std::string>{"a:attached"}));  // no didDetach on destruction
}

TEST(IMEDispatcherTest, KeyboardNotificationsReachEveryDelegateNewestFirst) {
    std::vector<std::string> log;
    ImeRecordingDelegate older("a", &log);
    ImeRecordingDelegate newer("b", &log);
    ASSERT_TRUE(older.attachWithIME());
    log.clear();

    KeyboardNotificationInfo info;
    info.begin = Rect(0, -200, 320, 200);
    info.end = Rect(0, 0, 320, 200);
    info.duration = 0.25f;
    IMEDispatcher::sharedDispatcher()->dispatchKeyboardWillShow(info);
    IMEDispatcher::sharedDispatcher()->dispatchKeyboardDidShow(info);
    IMEDispatcher::sharedDispatcher()->dispatchKeyboardWillHide(info);
    IMEDispatcher::sharedDispatcher()->dispatchKeyboardDidHide(info);
    EXPECT_EQ(log, (std::vector<std::string>{"b:willShow", "a:willShow", "b:didShow", "a:didShow", "b:willHide",
                                             "a:willHide", "b:didHide 25", "a:didHide 25"}));
    older.detachWithIME();
}

TEST(IMEDispatcherTest, RegistrationIgnoresNullAndDuplicates) {
    IMEDispatcher* ime = IMEDispatcher::sharedDispatcher();
    ime->registerDelegate(nullptr);
    ime->unregisterDelegate(nullptr);
    EXPECT_FALSE(ime->attachDelegateWithIME(nullptr));
    EXPECT_FALSE(ime->detachDelegateWithIME(nullptr));

    std::vector<std::string> log;
    ImeRecordingDelegate field("a", &log);
    ime->registerDelegate(&field);  // already listed: stays listed once
    KeyboardNotificationInfo info;
    ime->dispatchKeyboardWillShow(info);
    EXPECT_EQ(log, (std::vector<std::string>{"a:willShow"}));

    // An unlisted delegate cannot attach.
    ime->unregisterDelegate(&field);
    EXPECT_FALSE(field.attachWithIME());
    ime->registerDelegate(&field);
    EXPECT_TRUE(field.attachWithIME());
    field.detachWithIME();
}

}  // namespace ime_dispatcher_test
}  // namespace mosaic
