#include "common/first_entry_index.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <vector>

namespace {

// An entry of a key at a place in the owner's order. Each test chooses the keys' hashes, so that
// keys can share a hash or a home slot.
struct Entry {
    int key;
    int order;
};

struct OrderEarlier {
    bool operator()(const Entry& a, const Entry& b) const { return a.order < b.order; }
};

using Index = FirstEntryIndex<Entry, OrderEarlier>;

// Hashes whose top bits, and so home slots, are equal in every table size.
constexpr uint64_t kSharedHome = 0x5A00'0000'0000'0000;
// The home of the last slot in every table size: probing goes on at slot 0.
constexpr uint64_t kLastHome = 0xFFFF'FFFF'FFFF'FF00;

auto SameKey(int key) {
    return [key](const Entry& entry) { return entry.key == key; };
}

class FirstEntryIndexTest : public ::testing::Test {
  protected:
    // Adds as an owner does: room for one more key, one look-up, the entry kept in its slot.
    void Add(int key, uint64_t hash, int order) {
        Entry& entry = entries.emplace_back(Entry{key, order});
        index.Reserve(index.Size() + 1);
        index.KeepFirst(index.Find(hash, SameKey(key)), hash, entry);
    }
    // The order of the entry found for the key, -1 for none. Needs a table (Reserve).
    int FirstOrder(int key, uint64_t hash) const {
        const Entry* found = index.At(index.Find(hash, SameKey(key)));
        return found == nullptr ? -1 : found->order;
    }

    std::deque<Entry> entries;  // stay in place as more are added
    Index index;
};

TEST_F(FirstEntryIndexTest, FindsTheFirstEntryOfEveryKey) {
    struct Added {
        int key;
        uint64_t hash;
        int order;
    };
    struct Lookup {
        int key;
        uint64_t hash;
        int order;  // of the entry found; -1 none
    };
    const struct {
        const char* what;
        std::vector<Added> added;
        std::vector<Lookup> lookups;
        size_t keys;
    } cases[] = {
        {"one entry per key", {{1, 11, 0}, {2, 22, 1}}, {{1, 11, 0}, {2, 22, 1}}, 2},
        {"a later entry of a key leaves the first", {{1, 11, 0}, {1, 11, 5}}, {{1, 11, 0}}, 1},
        {"an entry that comes earlier replaces the one held",
         {{1, 11, 5}, {1, 11, 2}, {1, 11, 3}},
         {{1, 11, 2}},
         1},
        {"of entries in the same place the one held stays",
         {{1, 11, 4}, {1, 11, 4}},
         {{1, 11, 4}},
         1},
        {"keys of the same hash are told apart",
         {{1, 77, 0}, {2, 77, 1}, {3, 77, 2}, {2, 77, 0}},
         {{1, 77, 0}, {2, 77, 0}, {3, 77, 2}},
         3},
        {"keys of the same home slot are told apart",
         {{1, kSharedHome + 1, 0}, {2, kSharedHome + 2, 1}, {3, kSharedHome + 3, 2}},
         {{1, kSharedHome + 1, 0}, {2, kSharedHome + 2, 1}, {3, kSharedHome + 3, 2}},
         3},
        {"probing past the last slot goes on at the first",
         {{1, kLastHome + 1, 0}, {2, kLastHome + 2, 1}, {3, kLastHome + 3, 2}, {4, 0, 3}},
         {{1, kLastHome + 1, 0}, {2, kLastHome + 2, 1}, {3, kLastHome + 3, 2}, {4, 0, 3}},
         4},
        {"missing keys, also under a hash or a home slot in use",
         {{1, 77, 0}, {2, kSharedHome + 1, 1}},
         {{3, 77, -1}, {4, kSharedHome + 2, -1}, {5, 12345, -1}},
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        entries.clear();
        index = Index();
        for (const Added& a : c.added) {
            Add(a.key, a.hash, a.order);
        }
        EXPECT_EQ(index.Size(), c.keys);
        for (const Lookup& lookup : c.lookups) {
            EXPECT_EQ(FirstOrder(lookup.key, lookup.hash), lookup.order) << lookup.key;
        }
    }
}

// Thousands of keys added one at a time make the table grow many times over; some share a home
// slot, so that moving them into the grown table must keep their probe order.
TEST_F(FirstEntryIndexTest, GrowingKeepsEveryKeyFound) {
    constexpr int kKeys = 5000;
    const auto hash = [](int key) {
        return key % 10 == 0 ? kSharedHome + static_cast<uint64_t>(key)
                             : static_cast<uint64_t>(key) * 0x9E3779B97F4A7C15;
    };
    for (int key = 0; key < kKeys; ++key) {
        Add(key, hash(key), key);
        Add(key, hash(key), key + 1);  // a later duplicate
    }
    EXPECT_EQ(index.Size(), static_cast<size_t>(kKeys));
    for (int key = 0; key < kKeys; ++key) {
        ASSERT_EQ(FirstOrder(key, hash(key)), key) << key;
    }
    EXPECT_EQ(FirstOrder(kKeys, hash(kKeys)), -1);
}

TEST_F(FirstEntryIndexTest, ClearEmptiesTheTableForNewKeys) {
    for (int key = 0; key < 40; ++key) {
        Add(key, static_cast<uint64_t>(key) * 0x9E3779B97F4A7C15, key);
    }
    index.Clear();
    EXPECT_EQ(index.Size(), 0u);
    EXPECT_EQ(FirstOrder(0, 0), -1);
    EXPECT_EQ(FirstOrder(7, 7 * 0x9E3779B97F4A7C15), -1);

    Add(7, 7 * 0x9E3779B97F4A7C15, 100);
    EXPECT_EQ(index.Size(), 1u);
    EXPECT_EQ(FirstOrder(7, 7 * 0x9E3779B97F4A7C15), 100);
}

// Taking an entry out of a run of occupied slots must leave every other key reachable from its
// home: the slots after the hole move up unless their home lies after it.
TEST_F(FirstEntryIndexTest, RemovingKeepsEveryOtherKeyFound) {
    const struct {
        const char* what;
        std::vector<uint64_t> hashes;  // key i has hashes[i]
        std::vector<int> removed;      // keys, in this order
    } cases[] = {
        {"from a run of one home", {kSharedHome + 1, kSharedHome + 2, kSharedHome + 3}, {0}},
        {"the last of a run", {kSharedHome + 1, kSharedHome + 2, kSharedHome + 3}, {2}},
        {"a run of two homes, the first home's key",
         {kSharedHome + 1, kSharedHome + 2, kSharedHome + (uint64_t{1} << 60) + 1,
          kSharedHome + 3},
         {0, 1}},
        {"a run that goes on past the last slot",
         {kLastHome + 1, kLastHome + 2, kLastHome + 3, 1, 2},
         {0, 3}},
        {"every key", {kSharedHome + 1, kLastHome + 1, 5, kSharedHome + 2}, {3, 0, 2, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        entries.clear();
        index = Index();
        for (size_t key = 0; key < c.hashes.size(); ++key) {
            Add(static_cast<int>(key), c.hashes[key], static_cast<int>(key));
        }
        std::vector<bool> gone(c.hashes.size());
        for (const int key : c.removed) {
            index.Remove(c.hashes[key], entries[key]);
            gone[key] = true;
            for (size_t other = 0; other < c.hashes.size(); ++other) {
                EXPECT_EQ(FirstOrder(static_cast<int>(other), c.hashes[other]),
                          gone[other] ? -1 : static_cast<int>(other))
                    << "key " << other << " after removing " << key;
            }
        }
        EXPECT_EQ(index.Size(), c.hashes.size() - c.removed.size());
    }
}

}  // namespace
