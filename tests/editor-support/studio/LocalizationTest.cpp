/*
 * Checks a table of localized texts that is filled from FlatBuffers binaries and falls back to the
 * key when a lookup finds nothing. Most inputs are made on the spot: JSON goes into a scratch
 * directory, flatc compiles it against the fixture schema, and the resulting path is handed to the
 * manager. The corruption test reads such a file back, alters single bytes and passes the buffer
 * in directly. Every load starts from an empty table, so a refused file also loses the texts
 * loaded before it. The final test turns to the shared manager instead of local ones.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ArmatureTestSupport.h"
#include "engine/editor-support/studio/LocalizationManager.h"

using mosaic::studio::BinLocalizationManager;
using mosaic::studio::LocalizationHelper;

namespace localization_test {

// The language file's shape, compiled by the FlatBuffers compiler itself.
std::string fixture(const std::string& name) {
    return std::string(MOSAIC_FIXTURES_DIR) + "/studio/localization/" + name;
}

class LanguageFiles : public ::testing::Test {
protected:
    // Names are appended to dir without a separator, so it has to end in a slash for the paths
    // below to match where flatc writes.
    void SetUp() override { dir = mosaic::armature_test::scratchDir("localization"); }

    // The compiled file of `items` (JSON objects with "key" and "value");
    // its path, or empty when the compiler failed.
    std::string compile(const std::string& name, const std::string& items) {
        // Wraps the items in the root object. An empty string gives {"languageItems": []}, a valid
        // document with an empty list.
        return compileDocument(name, R"({"languageItems": [)" + items + "]}");
    }
    std::string compileDocument(const std::string& name, const std::string& json) {
        // The schema is copied next to the JSON, so both inputs and the output share one
        // directory. flatc names its output after the JSON file: "en" writes en.json and yields
        // en.bin, and reusing a name within a test overwrites the earlier file.
        mosaic::armature_test::writeWhole(dir + "language.fbs",
                                          mosaic::armature_test::readWhole(fixture("language.fbs")));
        mosaic::armature_test::writeWhole(dir + name + ".json", json);
        // The single quotes keep a path with spaces in one piece when the shell splits the
        // command.
        const std::string command =
            "flatc -b -o '" + dir + "' '" + dir + "language.fbs' '" + dir + name + ".json' 2>&1";
        if (std::system(command.c_str()) != 0) {
            // ASSERT macros need a function returning void, so the failure is recorded without
            // stopping and the empty path tells the caller.
            ADD_FAILURE() << "flatc failed: " << command;
            return std::string();
        }
        return dir + name + ".bin";
    }

    std::string dir;
};

TEST_F(LanguageFiles, LookupsBeforeAnyFileGiveTheKey) {
    BinLocalizationManager manager;
    EXPECT_EQ(manager.getLocalizationString("title"), "title");
}

TEST_F(LanguageFiles, ItemsMapKeysToTexts) {
    const std::string file = compile("en", R"({"key": "title", "value": "Tessaro"},
                                              {"key": "", "value": "skipped"},
                                              {"key": "blank", "value": ""},
                                              {"key": "dup", "value": "first"},
                                              {"key": "dup", "value": "second"},
                                              {"key": "nothing"})");
    ASSERT_FALSE(file.empty());
    BinLocalizationManager manager;
    ASSERT_TRUE(manager.initLanguageData(file));
    EXPECT_EQ(manager.getLocalizationString("title"), "Tessaro");
    // Had the item with the empty key been stored, this would return "skipped".
    EXPECT_EQ(manager.getLocalizationString(""), "");          // the empty key maps to nothing
    EXPECT_EQ(manager.getLocalizationString("blank"), "");     // an empty text is a text
    EXPECT_EQ(manager.getLocalizationString("dup"), "second");  // the later item wins
    EXPECT_EQ(manager.getLocalizationString("nothing"), "");   // a missing text reads as empty
    EXPECT_EQ(manager.getLocalizationString("other"), "other");
}

TEST_F(LanguageFiles, ASecondFileReplacesTheFirst) {
    const std::string en = compile("en", R"({"key": "title", "value": "Tessaro"}, {"key": "ok", "value": "OK"})");
    const std::string fr = compile("fr", R"({"key": "ok", "value": "D'accord"})");
    BinLocalizationManager manager;
    ASSERT_TRUE(manager.initLanguageData(en));
    ASSERT_TRUE(manager.initLanguageData(fr));
    EXPECT_EQ(manager.getLocalizationString("ok"), "D'accord");
    // Getting the key back instead of "Tessaro" shows that the second load replaces the table and
    // does not merge into it.
    EXPECT_EQ(manager.getLocalizationString("title"), "title");
}

TEST_F(LanguageFiles, FilesWithoutItemsOrMissingAreRefused) {
    BinLocalizationManager manager;
    ASSERT_TRUE(manager.initLanguageData(compile("en", R"({"key": "ok", "value": "OK"})")));
    EXPECT_FALSE(manager.initLanguageData(compile("empty", "")));
    // The case tells the two outcomes apart: "OK" would be the text from the first file, "ok" is
    // the key handed back.
    EXPECT_EQ(manager.getLocalizationString("ok"), "ok");  // the failed load emptied the table
    EXPECT_FALSE(manager.initLanguageData(dir + "absent.bin"));
}

// Every offset of a corrupted file would lead outside the buffer or into
// garbage: the verifier refuses the file before any is followed.
TEST_F(LanguageFiles, CorruptedBuffersAreRefused) {
    const std::string file = compile("en", R"({"key": "title", "value": "Tessaro"})");
    const std::string good = mosaic::armature_test::readWhole(file);
    // Guards the fixed positions written below against a file too short to hold them.
    ASSERT_GE(good.size(), 16u);
    BinLocalizationManager manager;
    const auto bytes = [](const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); };
    ASSERT_TRUE(manager.initLanguageBuffer(bytes(good), good.size()));

    std::string rootOutside = good;
    // A FlatBuffer starts with the little-endian offset of its root table. These two bytes make it
    // at least 0xFFF0, or 65520, far beyond this small file.
    rootOutside[0] = '\xF0';
    rootOutside[1] = '\xFF';
    std::string vtableOutside = good;
    // Two bytes are enough for the root offset because the file is far below 64 KB. The casts to
    // uint8_t matter where char is signed: a byte of 0x80 or more would otherwise turn negative
    // and spoil the sum.
    const uint32_t root = static_cast<uint8_t>(good[0]) | (static_cast<uint8_t>(good[1]) << 8);
    // A table begins with a signed 32-bit distance to its vtable. Four bytes of 0x7F make it
    // 2139062143, which points about 2 GB away from the table.
    vtableOutside[root] = '\x7F';
    vtableOutside[root + 1] = '\x7F';
    vtableOutside[root + 2] = '\x7F';
    vtableOutside[root + 3] = '\x7F';
    std::string stringTooLong = good;
    const size_t text = stringTooLong.find("Tessaro");
    ASSERT_NE(text, std::string::npos);
    // FlatBuffers stores a string's length in the four bytes before its characters, lowest byte
    // first. The 7 of "Tessaro" becomes 127, more than is left of the file.
    stringTooLong[text - 4] = '\x7F';  // the string's length

    // The last two inputs are truncated: half the file, and three bytes, which cannot even hold
    // the four-byte root offset. The lookup after each refusal shows that no text of the good
    // buffer is left.
    for (const std::string& bad :
         {rootOutside, vtableOutside, stringTooLong, good.substr(0, good.size() / 2), good.substr(0, 3)}) {
        EXPECT_FALSE(manager.initLanguageBuffer(bytes(bad), bad.size()));
        EXPECT_EQ(manager.getLocalizationString("title"), "title");
    }
    mosaic::armature_test::writeWhole(dir + "bad.bin", stringTooLong);
    EXPECT_FALSE(manager.initLanguageData(dir + "bad.bin"));
}

// en.bin seeds the language reader's fuzzing; it must stay what the
// compiler makes of en.json.
TEST_F(LanguageFiles, CheckedInSeedIsTheCompilersOutput) {
    // The seed is compared byte for byte, so en.bin has to be made again whenever en.json or
    // language.fbs changes, or when flatc lays the buffer out differently.
    const std::string compiled = compileDocument("seed", mosaic::armature_test::readWhole(fixture("en.json")));
    ASSERT_FALSE(compiled.empty());
    const std::string seed = mosaic::armature_test::readWhole(fixture("en.bin"));
    EXPECT_EQ(seed, mosaic::armature_test::readWhole(compiled));
    BinLocalizationManager manager;
    ASSERT_TRUE(manager.initLanguageData(fixture("en.bin")));
    EXPECT_EQ(manager.getLocalizationString("title"), "Tessaro");
}

TEST(LocalizationHelperCurrent, TheBinaryManagerIsMadeCurrent) {
    // Nothing in this test sets a manager first, so the binary one has to be what the helper falls
    // back to.
    EXPECT_EQ(LocalizationHelper::getCurrentManager(), BinLocalizationManager::getInstance());
    EXPECT_TRUE(LocalizationHelper::isBinManager());
    EXPECT_EQ(LocalizationHelper::getCurrentManager(), LocalizationHelper::getCurrentManager());
}

}  // namespace localization_test
