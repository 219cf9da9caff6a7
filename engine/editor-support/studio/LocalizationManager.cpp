/*
 * Loads a verified FlatBuffers language file into a hash map and answers text lookups from it.
 * Loading copies each key and text into strings, so the file's buffer can be released afterwards.
 * LocalizationHelper picks the binary manager the first time a current manager is asked for.
 */
#include "engine/editor-support/studio/LocalizationManager.h"

#include <flatbuffers/flatbuffers.h>

#include <new>

#include "engine/foundation/Log.h"
#include "engine/platform/FileUtils.h"

namespace mosaic {
namespace studio {

namespace localization {

// The two tables of a language file, read through the library's table
// accessors. Field n of a table sits at vtable slot 4 + 2n.
constexpr flatbuffers::voffset_t kField0 = 4;
constexpr flatbuffers::voffset_t kField1 = 6;

// A view laid over bytes in the buffer, never constructed: it must not gain data members or
// virtual functions.
struct LanguageItem : private flatbuffers::Table {
    const flatbuffers::String* key() const {
        return GetPointer<const flatbuffers::String*>(kField0);
    }
    const flatbuffers::String* value() const {
        return GetPointer<const flatbuffers::String*>(kField1);
    }
    // An absent field passes these checks, since the library accepts a zero field offset and a
    // null string. Code that reads an item therefore still has to test key and value for null.
    bool Verify(flatbuffers::Verifier& verifier) const {
        return VerifyTableStart(verifier) && VerifyOffset(verifier, kField0) &&
               verifier.VerifyString(key()) && VerifyOffset(verifier, kField1) &&
               verifier.VerifyString(value()) && verifier.EndTable();
    }
};

using ItemVector = flatbuffers::Vector<flatbuffers::Offset<LanguageItem>>;

struct LanguageSet : private flatbuffers::Table {
    const ItemVector* items() const { return GetPointer<const ItemVector*>(kField0); }
    bool Verify(flatbuffers::Verifier& verifier) const {
        // The vector's own bounds are checked before its elements, because VerifyVectorOfTables
        // walks them and calls LanguageItem::Verify on each.
        return VerifyTableStart(verifier) && VerifyOffset(verifier, kField0) &&
               verifier.VerifyVector(items()) && verifier.VerifyVectorOfTables(items()) &&
               verifier.EndTable();
    }
};

BinLocalizationManager* s_binManager = nullptr;

}  // namespace localization

using namespace localization;

ILocalizationManager* LocalizationHelper::s_currentManager = nullptr;
bool LocalizationHelper::s_isBinManager = false;

BinLocalizationManager* BinLocalizationManager::getInstance() {
    // If the allocation fails the caller gets null, and the next call tries again.
    if (!s_binManager) s_binManager = new (std::nothrow) BinLocalizationManager();
    return s_binManager;
}

bool BinLocalizationManager::initLanguageData(const std::string& file) {
    // Cleared here too, because an unreadable file returns before initLanguageBuffer is reached.
    _languageData.clear();
    const Data data = FileUtils::getInstance()->getDataFromFile(file);
    if (data.isNull()) return false;
    if (!initLanguageBuffer(data.getBytes(), static_cast<size_t>(data.getSize()))) {
        log("BinLocalizationManager: %s is not a language file", file.c_str());
        return false;
    }
    return true;
}

bool BinLocalizationManager::initLanguageBuffer(const unsigned char* data, size_t size) {
    _languageData.clear();
    if (!data || size == 0 || size >= FLATBUFFERS_MAX_BUFFER_SIZE) return false;
    // Every offset of the file is checked before one is followed.
    flatbuffers::Verifier verifier(data, size);
    // The null argument means that no file identifier is required.
    if (!verifier.VerifyBuffer<LanguageSet>(nullptr)) return false;
    const ItemVector* items = flatbuffers::GetRoot<LanguageSet>(data)->items();
    if (!items || items->size() == 0) return false;
    for (const LanguageItem* item : *items) {
        // Items without a key, or with an empty one, are skipped, and a missing text is stored as
        // empty. A repeated key keeps its last text: ("a", "x") then ("a", "y") yields "y".
        if (!item || !item->key() || item->key()->size() == 0) continue;
        _languageData[item->key()->str()] = item->value() ? item->value()->str() : std::string();
    }
    return true;
}

std::string BinLocalizationManager::getLocalizationString(const std::string& key) {
    const auto found = _languageData.find(key);
    return found == _languageData.end() ? key : found->second;
}

ILocalizationManager* LocalizationHelper::getCurrentManager() {
    if (!s_currentManager) {
        s_currentManager = BinLocalizationManager::getInstance();
        s_isBinManager = true;
    }
    return s_currentManager;
}

bool LocalizationHelper::isBinManager() {
    // Stays false until getCurrentManager has made its first choice.
    return s_isBinManager;
}

}  // namespace studio
}  // namespace mosaic
