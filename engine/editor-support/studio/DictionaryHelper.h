#pragma once

#include <rapidjson/document.h>

namespace mosaic {
namespace studio {

// Typed reads of JSON members with a default: an absent member, a null value
// or a value of another type all give the default, so hostile documents
// cannot reach RapidJSON's unchecked accessors. The helper keeps no state;
// the armature loader's worker thread uses it beside the main thread.
class DictionaryHelper {
public:
    static DictionaryHelper* getInstance();
    static void destroyInstance();

    const rapidjson::Value& getSubDictionary(const rapidjson::Value& root, const char* key);
    const rapidjson::Value& getSubDictionary(const rapidjson::Value& root, const char* key, int idx);
    const rapidjson::Value& getSubDictionary(const rapidjson::Value& root, int idx);

    int getIntValue(const rapidjson::Value& root, const char* key, int def = 0);
    float getFloatValue(const rapidjson::Value& root, const char* key, float def = 0.0f);
    bool getBooleanValue(const rapidjson::Value& root, const char* key, bool def = false);
    const char* getStringValue(const rapidjson::Value& root, const char* key, const char* def = nullptr);
    int getArrayCount(const rapidjson::Value& root, const char* key, int def = 0);

    int getIntValueFromArray(const rapidjson::Value& root, const char* arrayKey, int idx, int def = 0);
    float getFloatValueFromArray(const rapidjson::Value& root, const char* arrayKey, int idx, float def = 0.0f);
    bool getBoolValueFromArray(const rapidjson::Value& root, const char* arrayKey, int idx, bool def = false);
    const char* getStringValueFromArray(const rapidjson::Value& root, const char* arrayKey, int idx,
                                        const char* def = nullptr);
    const rapidjson::Value& getDictionaryFromArray(const rapidjson::Value& root, const char* key, int idx);

    // True unless the value is JSON null (a missing member reads as null).
    bool isNotNull(const rapidjson::Value& root) const { return !root.IsNull(); }
    // Whether the object has the member, whatever its value (null included).
    bool checkObjectExist(const rapidjson::Value& root, const char* key);
    bool checkObjectExist(const rapidjson::Value& root, int index);

private:
    DictionaryHelper() = default;
};

}  // namespace studio
}  // namespace mosaic
