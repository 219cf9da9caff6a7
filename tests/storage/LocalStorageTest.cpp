#include "engine/storage/LocalStorage.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "support/SqliteTool.h"

namespace mosaic {
namespace local_storage_test {

std::string localStorageTestPath(const std::string& name) { return std::string(MOSAIC_TEST_TMP_DIR) + "/" + name; }


class LocalStorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        localStorageFree();
        path = localStorageTestPath(std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                                    ".sqlite");
        std::remove(path.c_str());
        ASSERT_TRUE(localStorageInit(path));
    }
    void TearDown() override { localStorageFree(); }

    std::string get(const std::string& key) {
        std::string value;
        return localStorageGetItem(key, &value) ? value : "<none>";
    }

    std::string path;
};

TEST_F(LocalStorageTest, KeepsOneValuePerKeyAcrossReopening) {
    EXPECT_EQ(get("score"), "<none>");
    EXPECT_TRUE(localStorageSetItem("score", "10"));
    EXPECT_EQ(get("score"), "10");
    EXPECT_TRUE(localStorageSetItem("score", "12"));
    EXPECT_TRUE(localStorageSetItem("name", "Ann"));
    EXPECT_EQ(get("score"), "12");

    localStorageFree();
    EXPECT_FALSE(localStorageIsOpen());
    ASSERT_TRUE(localStorageInit(path));
    EXPECT_EQ(get("score"), "12");
    EXPECT_EQ(get("name"), "Ann");

    // The file is an ordinary SQLite database with the store's own schema.
    localStorageFree();
    EXPECT_EQ(testing::sqliteToolQuery(path, ".schema data"),
              "CREATE TABLE data(key TEXT PRIMARY KEY,value TEXT);\n");
    EXPECT_EQ(testing::sqliteToolQuery(path, "SELECT key, value FROM data ORDER BY key;"), "name|Ann\nscore|12\n");
}

TEST_F(LocalStorageTest, RemoveAndClear) {
    ASSERT_TRUE(localStorageSetItem("a", "1"));
    ASSERT_TRUE(localStorageSetItem("b", "2"));
    EXPECT_TRUE(localStorageRemoveItem("a"));
    EXPECT_TRUE(localStorageRemoveItem("never-set")) << "a missing key is no error";
    EXPECT_EQ(get("a"), "<none>");
    EXPECT_EQ(get("b"), "2");
    EXPECT_TRUE(localStorageClear());
    EXPECT_TRUE(localStorageClear()) << "clearing twice works both times";
    EXPECT_EQ(get("b"), "<none>");
    EXPECT_TRUE(localStorageSetItem("b", "3")) << "the store is usable after a clear";
    EXPECT_EQ(get("b"), "3");
}

TEST_F(LocalStorageTest, KeysAndValuesAreDataNotSql) {
    const std::string key = "k'); DROP TABLE data; --";
    const std::string value = std::string("line\nwith \"quotes\" and a NUL\0inside", 35);
    ASSERT_TRUE(localStorageSetItem(key, value));
    EXPECT_EQ(get(key), value) << "text after a NUL is kept";
    EXPECT_TRUE(localStorageSetItem("", "empty key"));
    EXPECT_EQ(get(""), "empty key");
    localStorageFree();
    EXPECT_EQ(testing::sqliteToolQuery(path, "SELECT count(*) FROM data;"), "2\n");
}

// Another connection holding the file locked makes every write fail; the
// failure must reach the caller (SQLITE_BUSY must not pass for done).
TEST_F(LocalStorageTest, ALockedDatabaseFailsWritesAndReadsLoudly) {
    ASSERT_TRUE(localStorageSetItem("kept", "yes"));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr), SQLITE_OK);

    EXPECT_FALSE(localStorageSetItem("kept", "no"));
    EXPECT_FALSE(localStorageRemoveItem("kept"));
    EXPECT_FALSE(localStorageClear());
    std::string value;
    EXPECT_FALSE(localStorageGetItem("kept", &value));

    sqlite3_exec(other, "ROLLBACK;", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(get("kept"), "yes") << "nothing was lost, and the store works once the lock is gone";
    EXPECT_TRUE(localStorageSetItem("kept", "again"));
    EXPECT_EQ(get("kept"), "again");
}

TEST(LocalStorageOpenTest, AFileThatIsNoDatabaseIsRefusedAndLeavesTheStoreClosed) {
    localStorageFree();
    const std::string path = localStorageTestPath("not-a-database.sqlite");
    { std::ofstream(path, std::ios::binary) << std::string(4096, 'x'); }
    EXPECT_FALSE(localStorageInit(path));
    EXPECT_FALSE(localStorageIsOpen());
    EXPECT_FALSE(localStorageSetItem("a", "1"));
    std::string value;
    EXPECT_FALSE(localStorageGetItem("a", &value));

    // A later open of a good file works: the failure is not remembered as "open".
    const std::string good = localStorageTestPath("after-refusal.sqlite");
    std::remove(good.c_str());
    EXPECT_TRUE(localStorageInit(good));
    EXPECT_TRUE(localStorageSetItem("a", "1"));
    localStorageFree();
}

TEST(LocalStorageOpenTest, AMissingFolderIsRefused) {
    localStorageFree();
    EXPECT_FALSE(localStorageInit(localStorageTestPath("no/such/folder/jsb.sqlite")));
    EXPECT_FALSE(localStorageIsOpen());
}

TEST(LocalStorageOpenTest, AnEmptyPathIsAPrivateInMemoryStore) {
    localStorageFree();
    ASSERT_TRUE(localStorageInit(""));
    EXPECT_TRUE(localStorageSetItem("a", "1"));
    std::string value;
    EXPECT_TRUE(localStorageGetItem("a", &value));
    EXPECT_EQ(value, "1");
    localStorageFree();
    ASSERT_TRUE(localStorageInit(""));
    EXPECT_FALSE(localStorageGetItem("a", &value)) << "nothing outlives the connection";
    localStorageFree();
}

TEST(LocalStorageOpenTest, ASecondInitWhileOpenKeepsTheFirstStore) {
    localStorageFree();
    const std::string first = localStorageTestPath("first.sqlite");
    std::remove(first.c_str());
    ASSERT_TRUE(localStorageInit(first));
    ASSERT_TRUE(localStorageSetItem("which", "first"));
    EXPECT_TRUE(localStorageInit(localStorageTestPath("second.sqlite")));
    std::string value;
    EXPECT_TRUE(localStorageGetItem("which", &value));
    EXPECT_EQ(value, "first");
    localStorageFree();
}

}  // namespace local_storage_test
}  // namespace mosaic
