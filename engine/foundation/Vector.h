#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <random>
#include <stdexcept>
#include <type_traits>
#include <vector>

namespace mosaic {

class Ref;

// A list of engine objects that retains what it holds: insertion retains,
// removal and destruction release.
//
// Games empty a list in the order they filled it (children removed one by
// one, first first) as often as in the reverse, so an erase moves the shorter
// side of the list over the hole: the front side's moves leave a gap of dead
// slots before the live elements, compacted once it outgrows them, so the
// memory stays in proportion to what is held. Erasing at index i costs
// min(i, n - i) moves; erasing from either end costs a constant each.
// An erase or insertion invalidates every iterator into the list.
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

    Vector(const Vector& other) : _data(other.begin(), other.end()) { retainAll(); }
    Vector(Vector&& other) noexcept : _data(std::move(other._data)), _head(other._head) {
        other.forget();
    }
    Vector& operator=(const Vector& other) {
        if (this != &other) {
            std::vector<T> copy(other.begin(), other.end());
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
            _head = other._head;
            other.forget();
        }
        return *this;
    }

    iterator begin() { return _data.begin() + offset(_head); }
    const_iterator begin() const { return _data.begin() + offset(_head); }
    iterator end() { return _data.end(); }
    const_iterator end() const { return _data.end(); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }
    reverse_iterator rbegin() { return _data.rbegin(); }
    const_reverse_iterator rbegin() const { return _data.rbegin(); }
    reverse_iterator rend() { return reverse_iterator(begin()); }
    const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }

    void reserve(std::size_t n) {
        if (n <= capacity()) return;
        compact();
        _data.reserve(n);
    }
    std::size_t capacity() const { return _data.capacity() - _head; }
    std::size_t size() const { return _data.size() - _head; }
    bool empty() const { return size() == 0; }
    std::size_t max_size() const { return _data.max_size(); }

    // Index of the object, or -1 when absent.
    long getIndex(T object) const {
        auto it = find(object);
        return it == end() ? -1 : static_cast<long>(it - begin());
    }
    const_iterator find(T object) const { return std::find(begin(), end(), object); }
    iterator find(T object) { return std::find(begin(), end(), object); }

    T at(std::size_t index) const {
        if (index >= size()) throw std::out_of_range("Vector::at");
        return _data[_head + index];
    }
    T front() const { return _data[_head]; }
    T back() const { return _data.back(); }
    T getRandomObject() const {
        if (empty()) return nullptr;
        static std::mt19937 engine{std::random_device{}()};
        std::uniform_int_distribution<std::size_t> pick(0, size() - 1);
        return _data[_head + pick(engine)];
    }
    bool contains(T object) const { return find(object) != end(); }
    bool equals(const Vector& other) const {
        return std::equal(begin(), end(), other.begin(), other.end());
    }

    void pushBack(T object) {
        if (!object) return;
        if (_head > 0 && _data.size() == _data.capacity()) makeRoom();
        _data.push_back(object);
        object->retain();
    }
    void pushBack(const Vector& other) {
        for (T object : other) pushBack(object);
    }
    void insert(std::size_t index, T object) {
        if (!object || index > size()) return;
        _data.insert(_data.begin() + offset(_head + index), object);
        object->retain();
    }
    void popBack() {
        if (empty()) return;
        T last = _data.back();
        _data.pop_back();
        if (empty()) forget();
        last->release();
    }
    // Removes the first occurrence, or every occurrence when removeAll.
    void eraseObject(T object, bool removeAll = false) {
        if (!object) return;
        if (!removeAll) {
            const long index = getIndex(object);
            if (index >= 0) erase(static_cast<std::size_t>(index));
            return;
        }
        const auto kept = std::remove(begin(), end(), object);
        const auto removed = static_cast<std::size_t>(end() - kept);
        _data.erase(kept, _data.end());
        if (empty()) forget();
        for (std::size_t i = 0; i < removed; ++i) object->release();
    }
    iterator erase(iterator position) {
        T object = *position;
        const std::size_t next = close(static_cast<std::size_t>(position - begin()), 1);
        object->release();
        return begin() + offset(next);
    }
    iterator erase(iterator first, iterator last) {
        std::vector<T> removed(first, last);
        const std::size_t next = close(static_cast<std::size_t>(first - begin()), removed.size());
        for (T object : removed) object->release();
        return begin() + offset(next);
    }
    iterator erase(std::size_t index) { return erase(begin() + offset(index)); }
    void clear() {
        // Detach first: a release may destroy an object that touches this list.
        std::vector<T> old;
        old.swap(_data);
        const std::size_t head = _head;
        _head = 0;
        for (std::size_t i = head; i < old.size(); ++i) old[i]->release();
    }

    void swap(T a, T b) {
        long ia = getIndex(a), ib = getIndex(b);
        if (ia >= 0 && ib >= 0) std::swap(_data[_head + ia], _data[_head + ib]);
    }
    void swap(std::size_t a, std::size_t b) {
        if (a >= size() || b >= size()) throw std::out_of_range("Vector::swap");
        std::swap(_data[_head + a], _data[_head + b]);
    }
    void replace(std::size_t index, T object) {
        if (!object || index >= size()) return;
        object->retain();
        _data[_head + index]->release();
        _data[_head + index] = object;
    }
    void reverse() { std::reverse(begin(), end()); }
    void shrinkToFit() {
        compact();
        _data.shrink_to_fit();
    }

    // Direct access for algorithms that reorder without changing ownership:
    // the live elements alone, the gap closed first.
    std::vector<T>& data() {
        compact();
        return _data;
    }
    const std::vector<T>& data() const {
        compact();
        return _data;
    }

private:
    static std::ptrdiff_t offset(std::size_t n) { return static_cast<std::ptrdiff_t>(n); }

    void retainAll() {
        for (T object : *this) object->retain();
    }

    // Takes the `count` elements at `index` out of the live range (without
    // releasing them), moving whichever side of them is shorter; returns the
    // index the element after them has now.
    std::size_t close(std::size_t index, std::size_t count) {
        const auto first = begin() + offset(index);
        const auto last = first + offset(count);
        if (index < size() - index - count) {
            std::move_backward(begin(), first, last);
            // No dead slot keeps a pointer: a leak check would count it a reference.
            std::fill(begin(), begin() + offset(count), nullptr);
            _head += count;
        } else {
            _data.erase(first, last);
        }
        if (empty()) {
            forget();
        } else if (_head > size()) {
            compact();
        }
        return index;
    }

    // The storage is full and has a gap. Closing a gap at least half the
    // size of what is held is paid for by the erasures that made it; a
    // smaller one closed at every push would cost a list used as a queue n
    // moves an element: grow instead, copying the live elements alone, as
    // growing copies them anyway.
    void makeRoom() {
        if (2 * _head >= size()) {
            compact();
            return;
        }
        std::vector<T> grown;
        grown.reserve(2 * size());
        grown.assign(begin(), end());
        _data.swap(grown);
        _head = 0;
    }

    // Moves the live elements down over the gap.
    void compact() const {
        if (_head == 0) return;
        _data.erase(_data.begin(), _data.begin() + offset(_head));
        _head = 0;
    }

    // Empties the storage without releasing (what it held is gone or moved).
    void forget() {
        _data.clear();
        _head = 0;
    }

    // Compacting keeps the same elements in the same order: the const
    // readers of data() may do it.
    mutable std::vector<T> _data;
    // Dead slots before the first live element.
    mutable std::size_t _head = 0;
};

}  // namespace mosaic
