/*
 * Checks how names registered with ObjectFactory are turned into objects. Constructing a TypeEntry
 * from a name and a creator registers it, while an entry filled in by hand needs registerType. The
 * tests share one process-wide factory whose registrations outlive the test that made them, so
 * each test uses names of its own. Objects made with new are deleted by the test that asked for
 * them.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/foundation/ObjectFactory.h"
#include "engine/foundation/Ref.h"

namespace mosaic {
namespace object_factory_test {

struct ObjectFactoryTestWidget : Ref {
    // The kind tells the creators apart: 1 and 2 come from the two plain creators, 3 from the
    // function creators and 9 from the shared instance.
    explicit ObjectFactoryTestWidget(int kind) : kind(kind) {}
    int kind;
};

Ref* objectFactoryTestMakeFirst() { return new ObjectFactoryTestWidget(1); }
Ref* objectFactoryTestMakeSecond() { return new ObjectFactoryTestWidget(2); }

// Readers answer one shared instance rather than a new object.
Ref* objectFactoryTestShared() {
    // This object has static storage, so a caller must not delete what the creator returns.
    static ObjectFactoryTestWidget shared(9);
    return &shared;
}

int objectFactoryTestKind(Ref* object) {
    // A null object and an object of another type both give -1, so a failed creation shows up as a
    // wrong kind instead of a crash.
    auto* widget = dynamic_cast<ObjectFactoryTestWidget*>(object);
    return widget ? widget->kind : -1;
}

// Registered during static initialisation, as classes do at program start.
ObjectFactory::TypeEntry objectFactoryTestStaticEntry("ObjectFactoryTestStaticReader", &objectFactoryTestShared);

TEST(ObjectFactory, StaticRegistrationIsAvailableInMain) {
    Ref* object = ObjectFactory::getInstance()->createObject("ObjectFactoryTestStaticReader");
    // Comparing addresses shows that the creator's own pointer is handed back, not a copy.
    EXPECT_EQ(object, objectFactoryTestShared());
    EXPECT_EQ(ObjectFactory::getInstance(), ObjectFactory::getInstance());
}

TEST(ObjectFactory, FirstRegistrationOfANameWins) {
    ObjectFactory::TypeEntry first("ButtonReader", &objectFactoryTestMakeFirst);
    ObjectFactory::TypeEntry second("ButtonReader", &objectFactoryTestMakeSecond);
    Ref* object = ObjectFactory::getInstance()->createObject("ButtonReader");
    EXPECT_EQ(objectFactoryTestKind(object), 1);
    delete object;
}

TEST(ObjectFactory, UnknownNameAnswersNullAndCanStillBeRegisteredLater) {
    ObjectFactory* factory = ObjectFactory::getInstance();
    // The miss must leave no record under this name. As the first registration of a name wins,
    // such a record would shut out the late one below.
    EXPECT_EQ(factory->createObject("ObjectFactoryTestLateReader"), nullptr);
    EXPECT_FALSE(factory->isRegistered("ObjectFactoryTestLateReader"));
    ObjectFactory::TypeEntry late("ObjectFactoryTestLateReader", &objectFactoryTestMakeSecond);
    Ref* object = factory->createObject("ObjectFactoryTestLateReader");
    EXPECT_EQ(objectFactoryTestKind(object), 2);
    delete object;
}

TEST(ObjectFactory, FunctionCreatorIsUsedWhenThereIsNoPlainCreator) {
    int calls = 0;
    ObjectFactory::TypeEntry entry("ObjectFactoryTestFunctional", ObjectFactory::InstanceFunc([&calls]() -> Ref* {
                                       ++calls;
                                       return new ObjectFactoryTestWidget(3);
                                   }));
    Ref* object = ObjectFactory::getInstance()->createObject("ObjectFactoryTestFunctional");
    EXPECT_EQ(objectFactoryTestKind(object), 3);
    EXPECT_EQ(calls, 1);
    delete object;
}

TEST(ObjectFactory, PlainCreatorTakesPrecedenceOverTheFunctionCreator) {
    ObjectFactory::TypeEntry entry;
    entry._class = "ObjectFactoryTestBoth";
    entry._fun = &objectFactoryTestMakeFirst;
    entry._func = [] { return static_cast<Ref*>(new ObjectFactoryTestWidget(3)); };
    // The default constructor had no name to register under, so the filled entry is handed over
    // here.
    ObjectFactory::getInstance()->registerType(entry);
    Ref* object = ObjectFactory::getInstance()->createObject("ObjectFactoryTestBoth");
    EXPECT_EQ(objectFactoryTestKind(object), 1);
    delete object;
}

TEST(ObjectFactory, RecordWithoutCreatorsAnswersNull) {
    ObjectFactory::TypeEntry entry;
    entry._class = "ObjectFactoryTestHollow";
    ObjectFactory::getInstance()->registerType(entry);
    // Being registered and being creatable are separate: this name is known, yet creation gives
    // null because neither creator is set.
    EXPECT_TRUE(ObjectFactory::getInstance()->isRegistered("ObjectFactoryTestHollow"));
    EXPECT_EQ(ObjectFactory::getInstance()->createObject("ObjectFactoryTestHollow"), nullptr);
}

TEST(ObjectFactory, DestroyInstanceForgetsEveryRegistration) {
    ObjectFactory::TypeEntry entry("ObjectFactoryTestTransient", &objectFactoryTestMakeFirst);
    ObjectFactory::destroyInstance();
    // The instance is fetched again because destroyInstance invalidates earlier pointers to the
    // factory.
    ObjectFactory* fresh = ObjectFactory::getInstance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->createObject("ObjectFactoryTestTransient"), nullptr);
    // Put back what program start registered, for the tests that follow.
    fresh->registerType(objectFactoryTestStaticEntry);
}

}  // namespace object_factory_test
}  // namespace mosaic
