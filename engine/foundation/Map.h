/*
 * Keeps one reference on each stored object for as long as its entry lives, so callers need not
 * hold their own. Entries come in through insert and the copies, which retain, and leave through
 * erase, clear and replacement, which release; moves hand the table over with its references and
 * touch no count. V must be a pointer-like type with retain and release, and null is not stored.
 */
#pragma once

#include <cstddef>
#include <random>
#include <unordered_map>
#include <vector>

namespace mosaic {

// A hash map whose values are engine objects it retains.
template <class K, class V>
class Map {
public:
    using RefMap = std::unordered_map<K, V>;
    using iterator = typename RefMap::iterator;
    using const_iterator = typename RefMap::const_iterator;

    Map() = default;
    explicit Map(std::size_t capacity) { _data.reserve(capacity); }
    ~Map() { clear(); }
    Map(const Map& other) : _data(other._data) {
        for (auto& entry : _data) entry.second->retain();
    }
    Map(Map&& other) noexcept : _data(std::move(other._data)) {}
    // The copy is made and retained before clear, so running out of memory while copying the table
    // leaves this map's entries as they were.
    Map& operator=(const Map& other) {
        if (this != &other) {
            RefMap copy = other._data;
            for (auto& entry : copy) entry.second->retain();
            clear();
            _data = std::move(copy);
        }
        return *this;
    }
    Map& operator=(Map&& other) noexcept {
        if (this != &other) {
            clear();
            _data = std::move(other._data);
            other._data.clear();
        }
        return *this;
    }

    iterator begin() { return _data.begin(); }
    const_iterator begin() const { return _data.begin(); }
    iterator end() { return _data.end(); }
    const_iterator end() const { return _data.end(); }
    const_iterator cbegin() const { return _data.cbegin(); }
    const_iterator cend() const { return _data.cend(); }

    std::size_t size() const { return _data.size(); }
    bool empty() const { return _data.empty(); }
    void reserve(std::size_t n) { _data.reserve(n); }

    std::vector<K> keys() const {
        std::vector<K> result;
        result.reserve(_data.size());
        for (const auto& entry : _data) result.push_back(entry.first);
        return result;
    }
    // Scans the whole map and compares pointers, not contents; an object stored under several keys
    // yields all of them.
    std::vector<K> keys(V object) const {
        std::vector<K> result;
        for (const auto& entry : _data)
            if (entry.second == object) result.push_back(entry.first);
        return result;
    }

    // The value for the key, or null.
    V at(const K& key) const {
        auto it = _data.find(key);
        return it == _data.end() ? nullptr : it->second;
    }
    iterator find(const K& key) { return _data.find(key); }
    const_iterator find(const K& key) const { return _data.find(key); }

    // Inserts or replaces; the new value is retained before the old is
    // released, and a new entry's once the map has room for it (as
    // Vector::pushBack's), so memory that runs out keeps no reference.
    void insert(const K& key, V object) {
        // A null is ignored and does not remove an entry already under the key.
        if (!object) return;
        auto it = _data.find(key);
        if (it != _data.end()) {
            // Storing the same object again takes a count of 1 to 2 and back to 1, never through
            // 0.
            object->retain();
            V old = it->second;
            it->second = object;
            old->release();
        } else {
            _data.emplace(key, object);
            object->retain();
        }
    }

    iterator erase(const_iterator position) {
        // The object is read out first because erasing destroys the entry; position must not be
        // end().
        V object = position->second;
        iterator next = _data.erase(position);
        object->release();
        return next;
    }
    std::size_t erase(const K& key) {
        auto it = _data.find(key);
        if (it == _data.end()) return 0;
        V object = it->second;
        _data.erase(it);
        object->release();
        return 1;
    }
    void erase(const std::vector<K>& keys) {
        for (const K& key : keys) erase(key);
    }
    void clear() {
        // Entries are moved aside first, so code run by a release finds this map already empty and
        // cannot disturb the loop.
        RefMap old;
        old.swap(_data);
        for (auto& entry : old) entry.second->release();
    }

    V getRandomObject() const {
        if (_data.empty()) return nullptr;
        static std::mt19937 engine{std::random_device{}()};
        // Both bounds are inclusive, so three entries give 0 to 2; with none, size() - 1 would
        // wrap, hence the early return.
        std::uniform_int_distribution<std::size_t> pick(0, _data.size() - 1);
        auto it = _data.begin();
        std::advance(it, static_cast<std::ptrdiff_t>(pick(engine)));
        return it->second;
    }

private:
    RefMap _data;
};

}  // namespace mosaic
