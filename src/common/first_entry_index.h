// For each key, the first of its entries in an order the owner keeps: a flat open-addressing
// table (linear probing, power-of-two size, at most three quarters full) of the entries'
// addresses under the owner's 64-bit hash of their key. Flat, so that a look-up costs one or two
// cache lines and clearing keeps the table. The entries stay the owner's.
//
// The owner looks a key up once and keeps an entry in the slot found:
//     index.Reserve(index.Size() + 1);
//     const size_t slot = index.Find(hash, sameKey);
//     index.KeepFirst(slot, hash, entry);  // or, when At(slot) is not null, a duplicate
// `Earlier` is a function object type: Earlier{}(a, b) tells whether entry `a` comes before `b`.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

template <typename Entry, typename Earlier>
class FirstEntryIndex {
  public:
    // The keys held.
    size_t Size() const { return used_; }

    // Room for `count` keys without growing.
    void Reserve(size_t count);
    // Empties the table, keeping its size.
    void Clear();
    // Starts fetching the home slot of `hash` into the cache.
    void Prefetch(uint64_t hash) const;

    // The slot holding `hash` whose entry `same` accepts, or the free slot where it would go.
    // Needs a table (Reserve); stays valid until the next Reserve.
    template <typename Same>
    size_t Find(uint64_t hash, Same same) const;
    // The entry in a slot Find gave; null for a free slot.
    Entry* At(size_t slot) const { return slots_[slot].entry; }

    // Puts `added` in the slot Find gave for its key, unless an entry that comes before it is
    // there.
    void KeepFirst(size_t slot, uint64_t hash, Entry& added);
    // Takes out `entry`, which the table holds under `hash`.
    void Remove(uint64_t hash, const Entry& entry);

  private:
    // A null entry is a free slot.
    struct Slot {
        uint64_t hash;
        Entry* entry;
    };

    size_t Home(uint64_t hash) const { return static_cast<size_t>(hash >> shift_); }

    std::vector<Slot> slots_;
    size_t used_ = 0;
    int shift_ = 64;  // 64 - log2(slots_.size()): a slot's home is its hash's top bits
};

template <typename Entry, typename Earlier>
void FirstEntryIndex<Entry, Earlier>::Reserve(size_t count) {
    if (count <= slots_.size() / 4 * 3) {
        return;
    }
    int bits = 4;
    while ((size_t{1} << bits) / 4 * 3 < count) {
        ++bits;
    }
    std::vector<Slot> grown(size_t{1} << bits);
    const int grownShift = 64 - bits;
    const size_t mask = grown.size() - 1;
    for (const Slot& slot : slots_) {
        if (slot.entry != nullptr) {
            size_t i = static_cast<size_t>(slot.hash >> grownShift);
            while (grown[i].entry != nullptr) {
                i = (i + 1) & mask;
            }
            grown[i] = slot;
        }
    }
    slots_.swap(grown);
    shift_ = grownShift;
}

template <typename Entry, typename Earlier>
void FirstEntryIndex<Entry, Earlier>::Clear() {
    if (used_ != 0) {
        std::fill(slots_.begin(), slots_.end(), Slot{});
        used_ = 0;
    }
}

template <typename Entry, typename Earlier>
void FirstEntryIndex<Entry, Earlier>::Prefetch(uint64_t hash) const {
#if defined(__GNUC__)
    if (!slots_.empty()) {
        __builtin_prefetch(&slots_[Home(hash)]);
    }
#else
    (void)hash;
#endif
}

template <typename Entry, typename Earlier>
template <typename Same>
size_t FirstEntryIndex<Entry, Earlier>::Find(uint64_t hash, Same same) const {
    const size_t mask = slots_.size() - 1;
    for (size_t i = Home(hash);; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        if (slot.entry == nullptr || (slot.hash == hash && same(*slot.entry))) {
            return i;
        }
    }
}

template <typename Entry, typename Earlier>
void FirstEntryIndex<Entry, Earlier>::KeepFirst(size_t slot, uint64_t hash, Entry& added) {
    Slot& held = slots_[slot];
    if (held.entry == nullptr) {
        held = {hash, &added};
        ++used_;
    } else if (Earlier{}(added, *held.entry)) {
        held.entry = &added;
    }
}

template <typename Entry, typename Earlier>
void FirstEntryIndex<Entry, Earlier>::Remove(uint64_t hash, const Entry& entry) {
    const size_t mask = slots_.size() - 1;
    size_t hole = Find(hash, [&entry](const Entry& held) { return &held == &entry; });
    // The slots after it up to the next free one move up into the hole unless their home lies
    // after it: a look-up must meet no free slot between a key's home and the key.
    for (size_t i = (hole + 1) & mask; slots_[i].entry != nullptr; i = (i + 1) & mask) {
        const size_t home = Home(slots_[i].hash);
        if (((i - home) & mask) >= ((i - hole) & mask)) {
            slots_[hole] = slots_[i];
            hole = i;
        }
    }
    slots_[hole] = Slot{};
    --used_;
}
