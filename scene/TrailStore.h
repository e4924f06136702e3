// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SELVARO_SCENE_TRAILSTORE_H
#define SELVARO_SCENE_TRAILSTORE_H

#include "TrailDot.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <vector>

namespace selvaro {

// The dots of both trails, each distinct dot once, in the order they are
// drawn: a dot identical to a kept one (same corner, same color) moves that
// one to the end instead of being added. Dots are hard-edged and opaque, so
// the last dot to cover a pixel decides its color, and drawing the kept dots
// in this order gives exactly the picture of drawing every dot ever made in
// the order it was made. The orbit repeats every 360 steps, so the store is
// bounded by the picture, not by the running time.
//
// Adding is O(1) amortised; a dot costs about 28 bytes of memory.
class TrailStore {
    static constexpr std::uint32_t None = UINT32_MAX;

    struct Entry {
        TrailDot dot;
        std::uint32_t prev;
        std::uint32_t next;
    };

public:
    class const_iterator {
    public:
        using iterator_category = std::bidirectional_iterator_tag;
        using value_type = TrailDot;
        using difference_type = std::ptrdiff_t;
        using pointer = const TrailDot *;
        using reference = const TrailDot &;

        const_iterator() = default;
        reference operator*() const { return store_->entry(index_).dot; }
        pointer operator->() const { return &store_->entry(index_).dot; }
        const_iterator &operator++()
        {
            index_ = store_->entry(index_).next;
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator was = *this;
            ++*this;
            return was;
        }
        const_iterator &operator--()
        {
            index_ = index_ == None ? store_->tail_ : store_->entry(index_).prev;
            return *this;
        }
        const_iterator operator--(int)
        {
            const_iterator was = *this;
            --*this;
            return was;
        }
        friend bool operator==(const const_iterator &a, const const_iterator &b) { return a.index_ == b.index_; }

    private:
        friend class TrailStore;
        const_iterator(const TrailStore *store, std::uint32_t index) : store_(store), index_(index) { }
        const TrailStore *store_ = nullptr;
        std::uint32_t index_ = None;
    };

    TrailStore() = default;
    TrailStore(const TrailStore &other);
    TrailStore &operator=(const TrailStore &other);
    TrailStore(TrailStore &&) noexcept = default;
    TrailStore &operator=(TrailStore &&) noexcept = default;

    // Makes a dot: the newest, drawn above every other.
    void add(const TrailDot &dot);
    // Forgets every dot and gives their memory back.
    void clear();

    // The number of distinct dots kept.
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // The number of dots made since the store was last cleared, repeats
    // included.
    std::uint64_t made() const { return made_; }

    // Oldest first: the order to draw them in.
    const_iterator begin() const { return {this, head_}; }
    const_iterator end() const { return {this, None}; }
    // The last dot made.
    const TrailDot &back() const { return entry(tail_).dot; }

    // The same dots in the same order.
    friend bool operator==(const TrailStore &a, const TrailStore &b);

private:
    // Entries live in blocks of fixed size, so that growing never copies
    // them and never holds twice the memory they need.
    static constexpr std::uint32_t BlockBits = 12;
    static constexpr std::uint32_t BlockSize = 1u << BlockBits;

    const Entry &entry(std::uint32_t i) const { return blocks_[i >> BlockBits][i & (BlockSize - 1)]; }
    Entry &entry(std::uint32_t i) { return blocks_[i >> BlockBits][i & (BlockSize - 1)]; }
    std::uint32_t find(const TrailDot &dot, std::size_t &slot) const;
    void rehash(std::size_t buckets);
    void unlink(std::uint32_t i);
    void append(std::uint32_t i);

    std::vector<std::unique_ptr<Entry[]>> blocks_;
    // Open addressing with linear probing: each bucket holds an entry's
    // index plus one, 0 for empty. Kept at most three quarters full.
    std::vector<std::uint32_t> buckets_;
    std::uint32_t size_ = 0;
    std::uint32_t head_ = None;
    std::uint32_t tail_ = None;
    std::uint64_t made_ = 0;
};

} // namespace selvaro

#endif
