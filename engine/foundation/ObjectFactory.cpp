#include "engine/foundation/ObjectFactory.h"

#include <new>
#include <utility>

namespace mosaic {

namespace {
// Constant-initialised, so records built during static initialisation of
// other files find it in a defined state.
ObjectFactory* objectFactoryInstance = nullptr;
}  // namespace

ObjectFactory::TypeEntry::TypeEntry(const std::string& className, Instance creator)
    : _class(className), _fun(creator) {
    if (ObjectFactory* factory = ObjectFactory::getInstance()) factory->registerType(*this);
}

ObjectFactory::TypeEntry::TypeEntry(const std::string& className, InstanceFunc creator)
    : _class(className), _func(std::move(creator)) {
    if (ObjectFactory* factory = ObjectFactory::getInstance()) factory->registerType(*this);
}

ObjectFactory* ObjectFactory::getInstance() {
    if (!objectFactoryInstance) objectFactoryInstance = new (std::nothrow) ObjectFactory();
    return objectFactoryInstance;
}

void ObjectFactory::destroyInstance() {
    delete objectFactoryInstance;
    objectFactoryInstance = nullptr;
}

ObjectFactory::ObjectFactory() {
    _typeMap.max_load_factor(1.0f);
}

ObjectFactory::~ObjectFactory() {
    _typeMap.clear();
}

void ObjectFactory::registerType(const TypeEntry& entry) {
    _typeMap.emplace(entry._class, entry);  // never replaces an existing name
}

Ref* ObjectFactory::createObject(const std::string& className) {
    // A lookup of an unknown name adds nothing, so a later registration of
    // that name still takes effect.
    auto it = _typeMap.find(className);
    if (it == _typeMap.end()) return nullptr;
    const TypeEntry& entry = it->second;
    if (entry._fun) return entry._fun();
    if (entry._func) return entry._func();
    return nullptr;
}

bool ObjectFactory::isRegistered(const std::string& className) const {
    return _typeMap.find(className) != _typeMap.end();
}

void ObjectFactory::removeAll() {
    _typeMap.clear();
}

}  // namespace mosaic
