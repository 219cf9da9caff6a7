#pragma once

#include <cstddef>
#include <string>

namespace mosaic {

// The scripts' persistent key/value store: one table of an SQLite database,
// reached only through statements prepared when the store opens.
//
// Every operation answers whether it worked; a failure is also printed with
// the store's error text. Main thread only.

// Opens the store at path (":memory:" when empty) unless it is open already.
// A failed open leaves the store closed, so a later call can try again.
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
// Deletes the key's value; a missing key is no error.
bool localStorageRemoveItem(const std::string& key);
// Deletes every value.
bool localStorageClear();

}  // namespace mosaic
