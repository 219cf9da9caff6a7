#pragma once

#include <string>
#include <unordered_map>

namespace mosaic {
namespace studio {

// Looks texts of studio content up by key in a language table.
class ILocalizationManager {
public:
    virtual bool initLanguageData(const std::string& file) = 0;
    // The text of `key`, or `key` itself when the table has none.
    virtual std::string getLocalizationString(const std::string& key) = 0;
};

// The language table of a compiled language file: a FlatBuffers buffer whose
// root table holds a vector of (key, text) tables.
class BinLocalizationManager : public ILocalizationManager {
public:
    static BinLocalizationManager* getInstance();

    // Replaces the table with the file's items; false (and an empty table)
    // for a file that cannot be read, fails verification or has no items.
    bool initLanguageData(const std::string& file) override;
    std::string getLocalizationString(const std::string& key) override;

    // The same for a buffer in memory.
    bool initLanguageBuffer(const unsigned char* data, size_t size);

private:
    std::unordered_map<std::string, std::string> _languageData;
};

// The manager the readers look localized texts up in.
class LocalizationHelper {
public:
    // The current manager; the binary one when none was made current yet.
    static ILocalizationManager* getCurrentManager();
    static bool isBinManager();

private:
    static ILocalizationManager* s_currentManager;
    static bool s_isBinManager;
};

}  // namespace studio
}  // namespace mosaic
