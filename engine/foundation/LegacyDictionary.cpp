/*
 * Keeps the entries in a list, which gives the order, and finds them through a hash index from key
 * to list position. There is one index per key kind, and only the one matching _dictType is
 * filled. Each entry carries one retain, taken in setElement and given back in eraseElement or
 * removeAllObjects. Both of those unlink entries before releasing, because a release can run a
 * destructor that calls back in.
 */
#include "engine/foundation/LegacyDictionary.h"

#include <new>
#include <utility>

#include "engine/foundation/DataVisitor.h"

namespace mosaic {

__Dictionary::~__Dictionary() {
    removeAllObjects();
}

__Dictionary* __Dictionary::create() {
    auto* dictionary = new (std::nothrow) __Dictionary();
    // The caller holds no reference of its own and must retain the dictionary to keep it beyond
    // the autorelease pool.
    if (dictionary != nullptr) dictionary->autorelease();
    return dictionary;
}

template <typename Index>
void __Dictionary::eraseElement(Iterator it, Index& index, const typename Index::key_type& key) {
    // Copied out because erasing the element destroys it. The index is erased before the list, so
    // a key that refers into the element is still alive for that lookup.
    Ref* object = it->getObject();
    index.erase(key);
    _elements.erase(it);
    // Released last: a destructor may reach back into this dictionary.
    object->release();
}

template <typename Key, typename Index>
bool __Dictionary::setElement(Ref* object, const Key& keyArgument, Index& index) {
    // The key may be a reference into the element replaced below.
    const Key key(keyArgument);
    auto found = index.find(key);
    if (found != index.end()) {
        Iterator existing = found->second;
        // Storing the same object again changes nothing: no extra retain, and the entry keeps its
        // place in the order.
        if (existing->getObject() == object) return true;
        // Retained before the old one goes, in case the old one owns it.
        object->retain();
        eraseElement(existing, index, key);
    } else {
        object->retain();
    }
    _elements.emplace_back(key, object);
    // The index is written by key again because a replaced entry's slot was erased and `found` is
    // no longer valid. Setting a, b and then a with another object leaves the order b, a.
    index[key] = std::prev(_elements.end());
    return true;
}

template <typename Key, typename Index>
bool __Dictionary::removeElement(const Key& key, Index& index) {
    auto found = index.find(key);
    if (found == index.end()) return false;
    eraseElement(found->second, index, key);
    return true;
}

bool __Dictionary::setObject(Ref* object, const std::string& key) {
    if (object == nullptr) return false;
    if (_dictType == DictType::UNDECIDED) _dictType = DictType::STRING_KEY;
    // After a first setObject with key "x", one with key 5 fails here, even if the dictionary has
    // been emptied since.
    if (_dictType != DictType::STRING_KEY) return false;
    return setElement(object, key, _strIndex);
}

bool __Dictionary::setObject(Ref* object, intptr_t key) {
    if (object == nullptr) return false;
    if (_dictType == DictType::UNDECIDED) _dictType = DictType::INT_KEY;
    if (_dictType != DictType::INT_KEY) return false;
    return setElement(object, key, _intIndex);
}

Ref* __Dictionary::objectForKey(const std::string& key) const {
    // No check of the key kind is needed: in a dictionary keyed by integers this index is empty,
    // so the lookup gives null.
    auto found = _strIndex.find(key);
    return found != _strIndex.end() ? found->second->getObject() : nullptr;
}

Ref* __Dictionary::objectForKey(intptr_t key) const {
    auto found = _intIndex.find(key);
    return found != _intIndex.end() ? found->second->getObject() : nullptr;
}

bool __Dictionary::removeObjectForKey(const std::string& key) {
    return removeElement(key, _strIndex);
}

bool __Dictionary::removeObjectForKey(intptr_t key) {
    return removeElement(key, _intIndex);
}

void __Dictionary::removeAllObjects() {
    // Detach everything first, then release in order, so destructors that
    // reach back into the dictionary find it already empty.
    ElementList detached;
    detached.swap(_elements);
    _strIndex.clear();
    _intIndex.clear();
    for (const DictElement& element : detached) element.getObject()->release();
}

void __Dictionary::acceptVisitor(DataVisitor& visitor) const {
    visitor.visit(this);
}

__Dictionary* __Dictionary::clone() const {
    __Dictionary* result = create();
    if (result == nullptr) return nullptr;
    // Set before the loop, so a clone that receives no entries still refuses keys of the other
    // kind.
    result->_dictType = _dictType;
    for (const DictElement& element : _elements) {
        const auto* clonable = dynamic_cast<const Clonable*>(element.getObject());
        if (clonable == nullptr) continue;
        Clonable* copy = clonable->clone();
        auto* object = dynamic_cast<Ref*>(copy);
        // A null copy also ends up here, and deleting null does nothing.
        if (object == nullptr) {
            // Nobody else can own a clone that is not reference-counted.
            delete copy;
            continue;
        }
        if (_dictType == DictType::STRING_KEY) {
            // setObject takes its own retain, which keeps the copy alive: clones made by this
            // container family come back autoreleased.
            result->setObject(object, element.getStrKey());
        } else {
            // Only integer keys reach this branch, since an undecided dictionary has no elements
            // to loop over.
            result->setObject(object, element.getIntKey());
        }
    }
    return result;
}

}  // namespace mosaic
