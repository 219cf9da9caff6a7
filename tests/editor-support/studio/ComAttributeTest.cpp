// The attribute component: run-time values over a parsed JSON document.

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <memory>
#include <string>

#include "ArmatureTestSupport.h"
#include "engine/editor-support/studio/ComAttribute.h"
#include "engine/editor-support/studio/ComponentReadRecord.h"
#include "engine/editor-support/studio/StudioBinaryLoader.h"
#include "engine/foundation/AutoreleasePool.h"

namespace mosaic {
namespace com_attribute_test {

// Gives each test a newly written stats.json and an attribute component that has parsed nothing
// yet.
class ComAttributeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder is wiped for each test, so other.json or bad.json from one case is not there
        // in the next.
        dir = armature_test::scratchDir("comattribute");
        armature_test::writeWhole(dir + "stats.json",
                                  R"({"hp": 12, "speed": 2.5, "boss": true, "calm": false, "title": "Ogre",
                                      "both": 1, "nothing": null, "count": 3})");
        attribute = studio::ComAttribute::create();
        // Keeps the component alive on the fixture's own reference, whatever happens to the
        // autorelease pool during the test.
        attribute->retain();
    }
    void TearDown() override {
        // Gives back the fixture's reference; clearing the pool then drops the one left by create.
        attribute->release();
        PoolManager::getInstance()->getCurrentPool()->clear();
    }
    std::string dir;
    studio::ComAttribute* attribute = nullptr;
};

// Values set at run time hide document entries of the same key, and either kind is converted to
// the type asked for.
TEST_F(ComAttributeTest, SettersTakePrecedenceOverTheDocument) {
    ASSERT_TRUE(attribute->parse(dir + "stats.json"));
    attribute->setInt("both", 5);
    attribute->setString("ratio", "2.5");
    // Hides the document's 12. Read as an int it gives 1, as the fraction is cut off.
    attribute->setFloat("hp", 1.5f);
    struct Row {
        const char* key;
        char type;  // i, f, b, s
        std::string expected;
    };
    // A key that is present but does not convert gives the type's zero, not the caller's default:
    // count (3) as a bool is false though the default is true, and the null entry reads as 0 or an
    // empty string. Only the absent key returns the defaults.
    const Row rows[] = {
        {"both", 'i', "5"},       {"both", 's', "5"},       {"ratio", 'f', "2.5"},   {"hp", 'i', "1"},
        {"speed", 'f', "2.5"},    {"count", 'i', "3"},      {"boss", 'b', "1"},      {"calm", 'b', "0"},
        {"count", 'b', "0"},      {"title", 's', "Ogre"},   {"nothing", 'i', "0"},   {"absent", 'i', "-7"},
        {"absent", 'b', "1"},     {"absent", 's', "dflt"},  {"absent", 'f', "-7"},   {"nothing", 's', ""},
    };
    for (const Row& row : rows) {
        std::string got;
        // The defaults -7, true and "dflt" differ from each type's zero, so a fallback can be told
        // from a converted value.
        switch (row.type) {
        case 'i': got = std::to_string(attribute->getInt(row.key, -7)); break;
        case 'f': {
            char text[32];
            // %g prints 2.5 and -7 as the table has them, where std::to_string would add zeros.
            std::snprintf(text, sizeof text, "%g", attribute->getFloat(row.key, -7.0f));
            got = text;
            break;
        }
        case 'b': got = attribute->getBool(row.key, true) ? "1" : "0"; break;
        default: got = attribute->getString(row.key, "dflt"); break;
        }
        EXPECT_EQ(got, row.expected) << row.key << " as " << row.type;
    }
}

TEST_F(ComAttributeTest, ParsingAnotherFileReplacesTheDocumentNotTheValues) {
    ASSERT_TRUE(attribute->parse(dir + "stats.json"));
    attribute->setBool("flag", true);
    armature_test::writeWhole(dir + "other.json", R"({"mana": 4})");
    ASSERT_TRUE(attribute->parse(dir + "other.json"));
    // hp was only in the first document, so the default comes back. The flag below was set by hand
    // and outlives the change.
    EXPECT_EQ(attribute->getInt("hp", -1), -1);
    EXPECT_EQ(attribute->getInt("mana", -1), 4);
    EXPECT_TRUE(attribute->getBool("flag", false));
    EXPECT_FALSE(attribute->parse(dir + "missing.json"));
    // A failed parse does not fall back on the document before it: mana, readable a moment ago, is
    // gone.
    EXPECT_EQ(attribute->getInt("mana", -1), -1);
    armature_test::writeWhole(dir + "bad.json", R"({"mana": )");
    EXPECT_FALSE(attribute->parse(dir + "bad.json"));
    EXPECT_EQ(attribute->getInt("mana", -1), -1);
}

// A description with the file data at the attribute component's position 3.
std::string description(const std::string& path, int type, bool withName = true) {
    // The binary form is read by position, so the order of members matters: __type is 0, classname
    // 1, name 2 and fileData 3. Without a name the member stays, but empty, to keep fileData in
    // place.
    std::string json = R"({"__type": "c", "classname": "ComAttribute", )";
    json += withName ? R"("name": "stats", )" : R"("name": "", )";
    return json + "\"fileData\": {\"path\": \"" + path + "\", \"plistFile\": \"\", \"resourceType\": " +
           std::to_string(type) + "}}";
}

TEST_F(ComAttributeTest, ReadFromDataFailurePoints) {
    // The name column is what the component is called after the call, which shows how far a
    // failing read got.
    struct Row {
        std::string json;
        bool binary;
        bool ok;
        const char* name;
    };
    const std::string file = dir + "stats.json";
    // An empty name falls back to the class name. A wrong resource type, or a missing class name,
    // file data or path, fails before the name is set. The missing file fails later: the component
    // is already called "stats" when its parse returns false.
    const Row rows[] = {
        {description(file, 0), false, true, "stats"},
        {description(file, 0), true, true, "stats"},
        {description(file, 0, false), false, true, "ComAttribute"},
        {description(file, 1), false, false, "CCComAttribute"},
        {description(file, 1), true, false, "CCComAttribute"},
        {description(dir + "missing.json", 0), false, false, "stats"},
        {R"({"name": "x", "fileData": {"path": "a", "resourceType": 0}})", false, false, "CCComAttribute"},
        {R"({"classname": "c", "fileData": null})", false, false, "CCComAttribute"},
        {R"({"classname": "c"})", false, false, "CCComAttribute"},
        {R"({"classname": "c", "fileData": {"resourceType": 0}})", false, false, "CCComAttribute"},
        {R"({"__type": "c", "classname": "c"})", true, false, "CCComAttribute"},
        {R"({"__type": "c", "classname": "c", "name": "n", "fileData": {}})", true, false, "CCComAttribute"},
    };
    for (const Row& row : rows) {
        // A new component for each row, so no name or value carries over from the row before.
        studio::ComAttribute* fresh = studio::ComAttribute::create();
        rapidjson::Document document;
        // Declared outside the branches because the record points at the document or the loader
        // until readFromData has returned.
        std::string bytes;
        studio::StudioBinaryLoader loader;
        studio::ComponentReadRecord record;
        if (row.binary) {
            bytes = armature_test::CsbWriter().fromJson(row.json);
            ASSERT_TRUE(loader.readBinaryBuffer(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
            record.binaryNode = loader.getRootNode();
            record.binaryLoader = &loader;
        } else {
            document.Parse(row.json.c_str());
            record.json = &document;
        }
        EXPECT_EQ(fresh->readFromData(&record), row.ok) << row.json << " binary " << row.binary;
        EXPECT_EQ(fresh->getName(), row.name) << row.json;
        if (row.ok) {
            // The default is 0, so 12 can only come from stats.json itself.
            EXPECT_EQ(fresh->getInt("hp", 0), 12);
        }
    }
    // A null record is refused, not dereferenced.
    EXPECT_FALSE(attribute->readFromData(nullptr));
}

}  // namespace com_attribute_test
}  // namespace mosaic
