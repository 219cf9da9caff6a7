#pragma once

#include <cstddef>
#include <string>

namespace mosaic {

// The scripts' persistent key/value store: one table of an SQLite database,
// reached only through statements prepared when the store opens.
//
// Every operation answers whether it worked; why it failed is
// localStorageLastError, said in the log once per cause. Main thread only.

// Opens the store at path (":memory:" when empty) unless it is open already.
// A file that can be read but not written opens read-only; a damaged one is
// kept aside (path + ".damaged") and a new store begun. A failed open leaves
// the store closed: a later call of the same path is refused at once for a
// cause that stays (not a file), and tried again at most each
// kLocalStorageReopenMilliseconds for one that may pass (a full disk).
bool localStorageInit(const std::string& fullpath);
// Closes the store if it is open.
void localStorageFree();
bool localStorageIsOpen();

// What a write did: stored, refused for the store's bound (nothing was
// changed; the line is said), or failed in the database (its line said).
enum class LocalStorageWrite { Stored, Refused, Failed };

// Stores value under key, replacing an earlier value, unless the store
// would then hold more than its bound (ContentLimits::kMaxLocalStorageBytes,
// weighed as localStorageEntryBytes); a write that holds no more than
// before is never refused.
LocalStorageWrite localStorageWrite(const std::string& key, const std::string& value);
// The same, true when the value was stored.
bool localStorageSetItem(const std::string& key, const std::string& value);
// What an entry weighs against the bound, and what the open store weighs
// (0 when it is closed).
size_t localStorageEntryBytes(size_t keyBytes, size_t valueBytes);
size_t localStorageBytes();
// The bound in force: the constant, unless a test narrowed it to reach it
// with small values (0 restores the constant).
size_t localStorageLimit();
void localStorageSetLimitForTesting(size_t limit);
// True and the value when key has a stored value; false when it has none or
// the store cannot be read.
bool localStorageGetItem(const std::string& key, std::string* outItem);
// The same, telling a key with no value from a store that cannot be read.
enum class LocalStorageRead { Found, Missing, Failed };
LocalStorageRead localStorageRead(const std::string& key, std::string* outItem);
// Why the last call failed, naming the store: "the store P is in use by
// another process", "the disk of P is full", "the store P is read-only
// (...)", "the store P is not a file (...)". Each cause is said in the log
// once, when it begins, and again only after the store worked between.
const std::string& localStorageLastError();
// How many writes of the process moved the store's log into the database
// themselves, waiting for the disk, where the store's thread had not kept
// it within its bound (ContentLimits::kLocalStorageLogBoundBytes).
size_t localStorageLogMovesOnTheFrame();
// Called on the store's thread as each pass that moves its log into the
// database begins (numbered from 0 in each move): for a test's writes that
// land while a pass runs. Null for none.
void localStorageSetLogPassHookForTesting(void (*hook)(int pass));
// True when the open store can be read but not written.
bool localStorageIsReadOnly();
// What an SQLite setting of the open store's own connection is now (the
// text of "PRAGMA name;"), "" when closed: for tests of the settings the
// store's promises rest on.
std::string localStorageSettingForTesting(const std::string& name);
// Deletes the key's value; a missing key is no error.
bool localStorageRemoveItem(const std::string& key);
// Deletes every value.
bool localStorageClear();

}  // namespace mosaic
