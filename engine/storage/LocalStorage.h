#pragma once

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

// Stores value under key, replacing an earlier value.
bool localStorageSetItem(const std::string& key, const std::string& value);
// True and the value when key has a stored value; false when it has none or
// the store cannot be read.
bool localStorageGetItem(const std::string& key, std::string* outItem);
// Deletes the key's value; a missing key is no error.
bool localStorageRemoveItem(const std::string& key);
// Deletes every value.
bool localStorageClear();

}  // namespace mosaic
