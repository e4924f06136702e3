// SPDX-License-Identifier: GPL-3.0-or-later
#include "TrailStore.h"

#include <algorithm>
#include <utility>

namespace selvaro {

namespace {

std::size_t hashOf(const TrailDot &d)
{
    // A 64-bit mix of the three fields; linear probing wants neighbouring
    // corners spread over the table.
    std::uint64_t h = std::uint64_t(std::uint32_t(d.Left)) * 0x9E3779B97F4A7C15ull;
    h ^= (std::uint64_t(std::uint32_t(d.Top)) + 0x632BE59BD9B4E019ull) * 0xC2B2AE3D27D4EB4Full;
    h ^= std::uint64_t(d.Color) * 0x165667B19E3779F9ull;
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 32;
    return std::size_t(h);
}

} // namespace

// Re-adding the dots oldest first rebuilds the links and buckets in the same drawing order,
// packing the entries into indices 0..size-1; made_ is set afterwards because each add call
// increments it.
TrailStore::TrailStore(const TrailStore &other)
{
    for (const TrailDot &d : other)
        add(d);
    made_ = other.made_;
}

TrailStore &TrailStore::operator=(const TrailStore &other)
{
    if (this != &other) {
        TrailStore copy(other);
        *this = std::move(copy);
    }
    return *this;
}

// Returns the entry's index or None, and leaves slot on the matching bucket or on the empty bucket
// where the dot belongs. The probe always ends because the table is never full, but buckets_ must
// not be empty.
std::uint32_t TrailStore::find(const TrailDot &dot, std::size_t &slot) const
{
    const std::size_t mask = buckets_.size() - 1;
    for (slot = hashOf(dot) & mask;; slot = (slot + 1) & mask) {
        const std::uint32_t b = buckets_[slot];
        if (b == 0)
            return None;
        if (entry(b - 1).dot == dot)
            return b - 1;
    }
}

// count must be a power of two for the mask to work. Only the buckets are rebuilt; entry indices
// and links stay as they are.
void TrailStore::rehash(std::size_t count)
{
    buckets_.assign(count, 0);
    const std::size_t mask = count - 1;
    for (std::uint32_t i = 0; i < size_; ++i) {
        std::size_t slot = hashOf(entry(i).dot) & mask;
        while (buckets_[slot] != 0)
            slot = (slot + 1) & mask;
        buckets_[slot] = i + 1;
    }
}

// e's own prev and next are left as they were; append overwrites both.
void TrailStore::unlink(std::uint32_t i)
{
    Entry &e = entry(i);
    (e.prev == None ? head_ : entry(e.prev).next) = e.next;
    (e.next == None ? tail_ : entry(e.next).prev) = e.prev;
}

void TrailStore::append(std::uint32_t i)
{
    Entry &e = entry(i);
    e.prev = tail_;
    e.next = None;
    (tail_ == None ? head_ : entry(tail_).next) = i;
    tail_ = i;
}

void TrailStore::add(const TrailDot &dot)
{
    ++made_;
    if (buckets_.empty())
        rehash(64);
    std::size_t slot = 0;
    const std::uint32_t found = find(dot, slot);
    // A repeated dot still counts in made_ but only moves to the end of the drawing order, so
    // size_ does not change.
    if (found != None) {
        if (found != tail_) {
            unlink(found);
            append(found);
        }
        return;
    }

    const std::uint32_t i = size_;
    // A new block is started each time i reaches a multiple of BlockSize; for example, i = 4096
    // starts the second block.
    if ((i & (BlockSize - 1)) == 0)
        // Left uninitialised, as each entry is written when it is taken; a plain
        // new[] rather than make_unique_for_overwrite, which the WebAssembly
        // build's C++ library lacks.
        blocks_.emplace_back(new Entry[BlockSize]);
    entry(i).dot = dot;
    append(i);
    ++size_;
    // The slot from find is still valid here because nothing has rehashed since.
    buckets_[slot] = i + 1;
    // With 64 buckets, the 49th dot gives 196 > 192, so the table doubles to 128.
    if (std::size_t(size_) * 4 > buckets_.size() * 3)
        rehash(buckets_.size() * 2);
}

void TrailStore::clear()
{
    blocks_.clear();
    blocks_.shrink_to_fit();
    buckets_.clear();
    buckets_.shrink_to_fit();
    size_ = 0;
    head_ = None;
    tail_ = None;
    made_ = 0;
}

bool operator==(const TrailStore &a, const TrailStore &b)
{
    // Comparing the dots in iteration order makes equality depend on drawing order, not just on
    // which dots are present.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

} // namespace selvaro
