// The newest trade signals and the names of their senders, in memory for the whole run. Filled
// only by the update poll; main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

inline constexpr size_t kMaxSignals = 100;
// The signal pane shows this many records, two lines each.
inline constexpr size_t kSignalsInPane = 6;

// Signal records ordered by the key the feed gives them (greater is newer); records with equal
// keys are all kept, the later arrival counting as newer.
class SignalStore {
  public:
    // Adds the feed lines in order (F0 for the duplicate test, F1 and F3... as the record, F2 as
    // the key), skipping a line whose F0 number a stored record already carries as its number,
    // then trims the store to kMaxSignals by dropping the oldest. True when the newest record
    // afterwards is one of these lines.
    bool AddFeedLines(const std::vector<std::string>& lines);

    // From the newest backwards, at most n.
    std::vector<std::string> NewestRecords(size_t n) const;

    bool empty() const { return records_.empty(); }
    size_t size() const { return records_.size(); }
    // Key to record text, oldest first.
    const std::multimap<int32_t, std::string>& records() const { return records_; }

  private:
    // The stored record, or end() when the line was a duplicate.
    std::multimap<int32_t, std::string>::iterator AddLine(std::string_view line);

    std::multimap<int32_t, std::string> records_;
    // The numbers (record field 0) of the stored records, so the duplicate test need not scan.
    std::multiset<int> numbers_;
};

// The header text of the newest record; empty for an empty store.
std::string LatestSignalText(const SignalStore& signals);
// Two lines for each of the newest kSignalsInPane records, newest first.
std::vector<std::string> RecentSignalLines(const SignalStore& signals);

// Sender number to name; the first line of the feed that names a number wins.
class SenderNameStore {
  public:
    void Clear() { names_.clear(); }
    // False, leaving the earlier name, when the number is already present.
    bool Add(int number, std::string name);
    // The name, or empty for an unknown number.
    std::string SenderName(int number) const;
    size_t size() const { return names_.size(); }

  private:
    std::map<int, std::string> names_;
};
