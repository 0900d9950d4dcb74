#pragma once
// The child list of a folder pair: an exact-size array of pointers in one
// pooled block laid out as [uint64 count][T* 0][T* 1]..., so that the list
// costs 8 bytes in the node and 8 bytes per child (plus the count word) in
// the block; an empty list has no block at all. A comparison is built whole
// and its vectors never grow afterwards (the views only reorder them in
// place), so nothing here needs a capacity.
//
// The list owns the array, not the children: the folder pair that holds it
// deletes them.
#include "model/NodePool.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace compare {

template <class T> class CPairList {
public:
    using value_type = T*;
    using iterator = T**;
    using const_iterator = T* const*;

    CPairList() = default;
    ~CPairList() { FreeBlock(); }
    CPairList(const CPairList&) = delete;
    CPairList& operator=(const CPairList&) = delete;
    CPairList(CPairList&& other) noexcept : m_Block(std::exchange(other.m_Block, nullptr)) {}
    CPairList& operator=(CPairList&& other) noexcept {
        if (this != &other) {
            FreeBlock();
            m_Block = std::exchange(other.m_Block, nullptr);
        }
        return *this;
    }

    size_t size() const { return m_Block ? size_t(*m_Block) : 0; }
    bool empty() const { return m_Block == nullptr; }
    T** data() { return m_Block ? reinterpret_cast<T**>(m_Block + 1) : nullptr; }
    T* const* data() const { return m_Block ? reinterpret_cast<T* const*>(m_Block + 1) : nullptr; }
    iterator begin() { return data(); }
    iterator end() { return data() + size(); }
    const_iterator begin() const { return data(); }
    const_iterator end() const { return data() + size(); }
    T*& operator[](size_t i) { return data()[i]; }
    T* operator[](size_t i) const { return data()[i]; }
    T* front() const { return data()[0]; }
    T* back() const { return data()[size() - 1]; }

    // Replaces the array by a copy of count pointers (the children of the old
    // array are not deleted: that is the caller's business).
    void Assign(T* const* items, size_t count) {
        FreeBlock();
        if (count == 0)
            return;
        m_Block = static_cast<uint64_t*>(model::PoolAllocate(BlockBytes(count)));
        *m_Block = count;
        std::memcpy(m_Block + 1, items, count * sizeof(T*));
    }
    void Assign(const std::vector<T*>& items) { Assign(items.data(), items.size()); }

    // Appends the pointers to out and leaves the list empty, without
    // deleting anything: the non-recursive deletion of a pair tree.
    void MoveTo(std::vector<T*>& out) {
        out.insert(out.end(), begin(), end());
        FreeBlock();
    }

private:
    static size_t BlockBytes(size_t count) { return sizeof(uint64_t) + count * sizeof(T*); }
    void FreeBlock() noexcept {
        if (m_Block) {
            model::PoolFree(m_Block, BlockBytes(size_t(*m_Block)));
            m_Block = nullptr;
        }
    }

    uint64_t* m_Block = nullptr;
};

} // namespace compare
