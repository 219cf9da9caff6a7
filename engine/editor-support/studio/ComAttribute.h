#pragma once

#include <string>

#include <rapidjson/document.h>

#include "engine/foundation/Value.h"
#include "engine/scene/Component.h"

namespace mosaic {
namespace studio {

// Named, typed attributes for game logic. Values set at run time take
// precedence; a key not set is looked up in the JSON document last parsed.
class ComAttribute : public Component {
public:
    static const std::string COMPONENT_NAME;

    static ComAttribute* create();
    static Ref* createInstance();

    ComAttribute();
    ~ComAttribute() override;

    bool init() override { return true; }
    // Takes a component description (ComponentReadRecord) naming a JSON file
    // of resource type 0 and parses it.
    bool readFromData(void* data) override;

    void setInt(const std::string& key, int value);
    void setFloat(const std::string& key, float value);
    void setBool(const std::string& key, bool value);
    void setString(const std::string& key, const std::string& value);
    int getInt(const std::string& key, int def = 0) const;
    float getFloat(const std::string& key, float def = 0.0f) const;
    bool getBool(const std::string& key, bool def = false) const;
    std::string getString(const std::string& key, const std::string& def = "") const;

    // Replaces the document with the file's JSON; false when it does not
    // parse (the document then holds nothing).
    bool parse(const std::string& jsonFile);

private:
    // The document member of that name, or null.
    bool documentHas(const std::string& key) const;

    ValueMap _dict;
    rapidjson::Document _doc;
};

}  // namespace studio
}  // namespace mosaic
