#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <random>
#include <type_traits>
#include <vector>

namespace mosaic {

class Ref;

// A list of engine objects that retains what it holds: insertion retains,
// removal and destruction release.
template <class T>
class Vector {
    static_assert(std::is_pointer<T>::value, "Vector holds pointers to Ref-derived objects");

public:
    using iterator = typename std::vector<T>::iterator;
    using const_iterator = typename std::vector<T>::const_iterator;
    using reverse_iterator = typename std::vector<T>::reverse_iterator;
    using const_reverse_iterator = typename std::vector<T>::const_reverse_iterator;

    Vector() = default;
    explicit Vector(std::size_t capacity) { reserve(capacity); }
    Vector(std::initializer_list<T> list) {
        for (T object : list) pushBack(object);
    }
    ~Vector() { clear(); }

    Vector(const Vector& other) : _data(other._data) { retainAll(); }
    Vector(Vector&& other) noexcept : _data(std::move(other._data)) {}
    Vector& operator=(const Vector& other) {
        if (this != &other) {
            std::vector<T> copy = other._data;
            for (T object : copy) object->retain();
            clear();
            _data = std::move(copy);
        }
        return *this;
    }
    Vector& operator=(Vector&& other) noexcept {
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
    reverse_iterator rbegin() { return _data.rbegin(); }
    const_reverse_iterator rbegin() const { return _data.rbegin(); }
    reverse_iterator rend() { return _data.rend(); }
    const_reverse_iterator rend() const { return _data.rend(); }

    void reserve(std::size_t n) { _data.reserve(n); }
    std::size_t capacity() const { return _data.capacity(); }
    std::size_t size() const { return _data.size(); }
    bool empty() const { return _data.empty(); }
    std::size_t max_size() const { return _data.max_size(); }

    // Index of the object, or -1 when absent.
    long getIndex(T object) const {
        auto it = std::find(_data.begin(), _data.end(), object);
        return it == _data.end() ? -1 : static_cast<long>(it - _data.begin());
    }
    const_iterator find(T object) const { return std::find(_data.begin(), _data.end(), object); }
    iterator find(T object) { return std::find(_data.begin(), _data.end(), object); }

    T at(std::size_t index) const { return _data.at(index); }
    T front() const { return _data.front(); }
    T back() const { return _data.back(); }
    T getRandomObject() const {
        if (_data.empty()) return nullptr;
        static std::mt19937 engine{std::random_device{}()};
        std::uniform_int_distribution<std::size_t> pick(0, _data.size() - 1);
        return _data[pick(engine)];
    }
    bool contains(T object) const { return find(object) != _data.end(); }
    bool equals(const Vector& other) const { return _data == other._data; }

    void pushBack(T object) {
        if (!object) return;
        _data.push_back(object);
        object->retain();
    }
    void pushBack(const Vector& other) {
        for (T object : other._data) pushBack(object);
    }
    void insert(std::size_t index, T object) {
        if (!object || index > _data.size()) return;
        _data.insert(_data.begin() + static_cast<std::ptrdiff_t>(index), object);
        object->retain();
    }
    void popBack() {
        if (_data.empty()) return;
        T last = _data.back();
        _data.pop_back();
        last->release();
    }
    // Removes the first occurrence, or every occurrence when removeAll.
    void eraseObject(T object, bool removeAll = false) {
        if (!object) return;
        if (removeAll) {
            for (auto it = _data.begin(); it != _data.end();) {
                if (*it == object) {
                    it = _data.erase(it);
                    object->release();
                } else {
                    ++it;
                }
            }
            return;
        }
        auto it = std::find(_data.begin(), _data.end(), object);
        if (it != _data.end()) {
            _data.erase(it);
            object->release();
        }
    }
    iterator erase(iterator position) {
        T object = *position;
        iterator next = _data.erase(position);
        object->release();
        return next;
    }
    iterator erase(iterator first, iterator last) {
        std::vector<T> removed(first, last);
        iterator next = _data.erase(first, last);
        for (T object : removed) object->release();
        return next;
    }
    iterator erase(std::size_t index) { return erase(_data.begin() + static_cast<std::ptrdiff_t>(index)); }
    void clear() {
        // Detach first: a release may destroy an object that touches this list.
        std::vector<T> old;
        old.swap(_data);
        for (T object : old) object->release();
    }

    void swap(T a, T b) {
        long ia = getIndex(a), ib = getIndex(b);
        if (ia >= 0 && ib >= 0) std::swap(_data[ia], _data[ib]);
    }
    void swap(std::size_t a, std::size_t b) { std::swap(_data.at(a), _data.at(b)); }
    void replace(std::size_t index, T object) {
        if (!object || index >= _data.size()) return;
        object->retain();
        _data[index]->release();
        _data[index] = object;
    }
    void reverse() { std::reverse(_data.begin(), _data.end()); }
    void shrinkToFit() { _data.shrink_to_fit(); }

    // Direct access for algorithms that reorder without changing ownership.
    std::vector<T>& data() { return _data; }
    const std::vector<T>& data() const { return _data; }

private:
    void retainAll() {
        for (T object : _data) object->retain();
    }

    std::vector<T> _data;
};

}  // namespace mosaic
