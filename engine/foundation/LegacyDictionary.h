#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>

#include "engine/foundation/Clonable.h"
#include "engine/foundation/Ref.h"

namespace mosaic {

class DataVisitor;

// One entry of a __Dictionary: a text key or an integer key, and the object
// the dictionary holds a reference to.
class DictElement {
public:
    DictElement(const std::string& key, Ref* object) : _strKey(key), _object(object) {}
    DictElement(intptr_t key, Ref* object) : _intKey(key), _object(object) {}

    // Empty for integer keys.
    const std::string& getStrKey() const { return _strKey; }
    // 0 for text keys.
    intptr_t getIntKey() const { return _intKey; }
    Ref* getObject() const { return _object; }

private:
    std::string _strKey;
    intptr_t _intKey = 0;
    Ref* _object = nullptr;
};

// The reference-counted dictionary of the older container family, keyed by
// text or by integer (decided by the first setObject, for good). Iteration
// follows insertion order; replacing a key's object moves it to the end.
class __Dictionary : public Ref, public Clonable {
public:
    enum class DictType : std::int32_t {
        UNDECIDED = 0,
        STRING_KEY = 1,
        INT_KEY = 2,
    };

    using ElementList = std::list<DictElement>;
    using const_iterator = ElementList::const_iterator;

    __Dictionary() = default;
    ~__Dictionary() override;

    // Autoreleased; null when memory runs out.
    static __Dictionary* create();

    // Retains the object under the key. False (nothing stored) for a null
    // object or for a key of the other kind than the dictionary's.
    bool setObject(Ref* object, const std::string& key);
    bool setObject(Ref* object, intptr_t key);

    // Null when absent.
    Ref* objectForKey(const std::string& key) const;
    Ref* objectForKey(intptr_t key) const;

    // Releases the object; false when the key is absent.
    bool removeObjectForKey(const std::string& key);
    bool removeObjectForKey(intptr_t key);
    // Removes every element in order.
    void removeAllObjects();

    std::size_t count() const { return _elements.size(); }
    DictType getType() const { return _dictType; }

    const_iterator begin() const { return _elements.begin(); }
    const_iterator end() const { return _elements.end(); }

    virtual void acceptVisitor(DataVisitor& visitor) const;
    // Clones of the clonable values under the same keys; other values are
    // left out. The clone has this dictionary's key kind.
    __Dictionary* clone() const override;

private:
    using Iterator = ElementList::iterator;

    template <typename Key, typename Index>
    bool setElement(Ref* object, const Key& key, Index& index);
    template <typename Key, typename Index>
    bool removeElement(const Key& key, Index& index);
    // Unlinks an element and releases its object.
    template <typename Index>
    void eraseElement(Iterator it, Index& index, const typename Index::key_type& key);

    ElementList _elements;
    std::unordered_map<std::string, Iterator> _strIndex;
    std::unordered_map<intptr_t, Iterator> _intIndex;
    DictType _dictType = DictType::UNDECIDED;
};

}  // namespace mosaic
