#pragma once

#include <string>
#include <utility>
#include <vector>

namespace mosaic {

class PUScriptTranslator;

// The type words of one kind of component (emitters, affectors, observers,
// handlers, behaviours): for each, the translator of its properties and what
// makes the component. The one table the script reader and the reference of
// the script format both read.
template <typename Component>
class PUTypeRegistry {
public:
    struct Entry {
        const char* type;
        PUScriptTranslator* translator;
        // Null for a word that is read but makes nothing.
        Component* (*create)();
    };

    explicit PUTypeRegistry(std::vector<Entry> entries) : _entries(std::move(entries)) {}

    // Null for a word that is not a known type (exact, case-sensitive).
    PUScriptTranslator* translator(const std::string& type) const {
        const Entry* entry = find(type);
        return entry ? entry->translator : nullptr;
    }
    // A new autoreleased component of the type, or null.
    Component* create(const std::string& type) const {
        const Entry* entry = find(type);
        return entry && entry->create ? entry->create() : nullptr;
    }
    // Whether the word makes a component (a placeholder word is read and
    // makes nothing).
    bool makes(const std::string& type) const {
        const Entry* entry = find(type);
        return entry && entry->create;
    }
    // The type words, in the table's order.
    std::vector<std::string> types() const {
        std::vector<std::string> words;
        for (const Entry& entry : _entries) words.push_back(entry.type);
        return words;
    }

private:
    const Entry* find(const std::string& type) const {
        for (const Entry& entry : _entries) {
            if (type == entry.type) return &entry;
        }
        return nullptr;
    }

    std::vector<Entry> _entries;
};

// A registry entry's maker: T::create() as the component base.
template <typename T, typename Component>
Component* puCreateAs() {
    return T::create();
}

}  // namespace mosaic
