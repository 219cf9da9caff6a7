#pragma once

#include <functional>
#include <string>
#include <unordered_map>

namespace mosaic {

class Ref;

// Creates engine objects from class names read out of data files. Classes
// make themselves known through TypeEntry records, usually static members
// built at program start.
class ObjectFactory {
public:
    using Instance = Ref* (*)();
    using InstanceFunc = std::function<Ref*()>;

    // A registration record: a class name and how to make one.
    struct TypeEntry {
        std::string _class;
        Instance _fun = nullptr;
        InstanceFunc _func;

        // An empty record; registers nothing.
        TypeEntry() = default;
        // These two register the record with the factory at once.
        TypeEntry(const std::string& className, Instance creator);
        TypeEntry(const std::string& className, InstanceFunc creator);
    };

    static ObjectFactory* getInstance();
    static void destroyInstance();

    virtual ~ObjectFactory();

    // Adds a copy of the record unless its name is already registered: the
    // first registration of a name wins.
    void registerType(const TypeEntry& entry);
    // What the record's creator answers (the plain creator first), or null
    // for a name nobody registered.
    Ref* createObject(const std::string& className);

    bool isRegistered(const std::string& className) const;
    void removeAll();

private:
    ObjectFactory();

    std::unordered_map<std::string, TypeEntry> _typeMap;
};

}  // namespace mosaic
