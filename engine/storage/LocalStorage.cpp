#include "engine/storage/LocalStorage.h"

#include <sqlite3.h>

#include <cstdio>

namespace mosaic {

namespace {

struct LocalStorageState {
    bool opened = false;
    sqlite3* db = nullptr;
    sqlite3_stmt* read = nullptr;
    sqlite3_stmt* write = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* clear = nullptr;
};

LocalStorageState localStorageState;

void localStorageReport(const char* text) { std::printf("%s\n", text); }

// Keys and values are bound with their length, so text with a NUL inside is
// stored whole; SQLite copies it at binding.
int localStorageBind(sqlite3_stmt* statement, int index, const std::string& text) {
    return sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

void localStorageCloseAll() {
    for (sqlite3_stmt** statement : {&localStorageState.read, &localStorageState.write, &localStorageState.remove,
                                     &localStorageState.clear}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    sqlite3_close(localStorageState.db);
    localStorageState.db = nullptr;
    localStorageState.opened = false;
}

}  // namespace

bool localStorageInit(const std::string& fullpath) {
    if (localStorageState.opened) return true;

    LocalStorageState& s = localStorageState;
    bool ok = sqlite3_open(fullpath.empty() ? ":memory:" : fullpath.c_str(), &s.db) == SQLITE_OK;

    sqlite3_stmt* create = nullptr;
    bool created = sqlite3_prepare_v2(s.db, "CREATE TABLE IF NOT EXISTS data(key TEXT PRIMARY KEY,value TEXT);", -1,
                                      &create, nullptr) == SQLITE_OK &&
                   sqlite3_step(create) == SQLITE_DONE;
    created = sqlite3_finalize(create) == SQLITE_OK && created;
    if (!created) localStorageReport("Error in CREATE TABLE");

    ok = ok && created;
    ok = sqlite3_prepare_v2(s.db, "SELECT value FROM data WHERE key=?;", -1, &s.read, nullptr) == SQLITE_OK && ok;
    ok = sqlite3_prepare_v2(s.db, "REPLACE INTO data (key, value) VALUES (?,?);", -1, &s.write, nullptr) == SQLITE_OK &&
         ok;
    ok = sqlite3_prepare_v2(s.db, "DELETE FROM data WHERE key=?;", -1, &s.remove, nullptr) == SQLITE_OK && ok;
    ok = sqlite3_prepare_v2(s.db, "DELETE FROM data;", -1, &s.clear, nullptr) == SQLITE_OK && ok;

    if (!ok) {
        localStorageReport("Error initializing DB");
        // Closed again: a store that cannot be used must not look open.
        localStorageCloseAll();
        return false;
    }
    s.opened = true;
    return true;
}

void localStorageFree() {
    if (localStorageState.opened) localStorageCloseAll();
}

bool localStorageIsOpen() { return localStorageState.opened; }

// Each call's code is checked on its own: OR-ing SQLite codes together would
// let SQLITE_ERROR or SQLITE_BUSY pass as SQLITE_DONE.
bool localStorageSetItem(const std::string& key, const std::string& value) {
    bool ok = false;
    if (sqlite3_stmt* statement = localStorageState.opened ? localStorageState.write : nullptr) {
        ok = localStorageBind(statement, 1, key) == SQLITE_OK && localStorageBind(statement, 2, value) == SQLITE_OK &&
             sqlite3_step(statement) == SQLITE_DONE;
        ok = sqlite3_reset(statement) == SQLITE_OK && ok;
    }
    if (!ok) localStorageReport("Error in localStorage.setItem()");
    return ok;
}

bool localStorageGetItem(const std::string& key, std::string* outItem) {
    sqlite3_stmt* statement = localStorageState.opened ? localStorageState.read : nullptr;
    int step = SQLITE_MISUSE;
    if (statement) {
        // Reset first: the statement stays on the previous result until then.
        // Its answer repeats the previous step's failure, which is no failure
        // of this read.
        sqlite3_reset(statement);
        if (localStorageBind(statement, 1, key) == SQLITE_OK) step = sqlite3_step(statement);
    }
    if (step != SQLITE_ROW && step != SQLITE_DONE) {
        localStorageReport("Error in localStorage.getItem()");
        return false;
    }
    const unsigned char* text = step == SQLITE_ROW ? sqlite3_column_text(statement, 0) : nullptr;
    if (!text) return false;
    if (outItem)
        outItem->assign(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(statement, 0)));
    return true;
}

bool localStorageRemoveItem(const std::string& key) {
    bool ok = false;
    if (sqlite3_stmt* statement = localStorageState.opened ? localStorageState.remove : nullptr) {
        ok = localStorageBind(statement, 1, key) == SQLITE_OK && sqlite3_step(statement) == SQLITE_DONE;
        ok = sqlite3_reset(statement) == SQLITE_OK && ok;
    }
    if (!ok) localStorageReport("Error in localStorage.removeItem()");
    return ok;
}

bool localStorageClear() {
    bool ok = false;
    if (sqlite3_stmt* statement = localStorageState.opened ? localStorageState.clear : nullptr) {
        ok = sqlite3_step(statement) == SQLITE_DONE;
        // Reset at once, so a finished statement holds no lock until its next step.
        ok = sqlite3_reset(statement) == SQLITE_OK && ok;
    }
    if (!ok) localStorageReport("Error in localStorage.clear()");
    return ok;
}

}  // namespace mosaic
