/*
 * Keeps the signal records sorted by key and the sender names by number, and hands the newest
 * records to the pane and header texts. AddFeedLines passes lines to AddLine, which refuses
 * duplicates, and trims only after the last line. records_ and numbers_ must change together: each
 * stored record has one entry in numbers_, its field 0 read as an integer.
 */
#include "mt4/signal_store.h"

#include <iterator>

#include "common/record_format.h"
#include "mt4/signal_record.h"

namespace {

int RecordNumber(std::string_view record) {
    return record::ParseDecimal(SignalRecordField(record, kSignalNumber));
}

}  // namespace

bool SignalStore::AddFeedLines(const std::vector<std::string>& lines) {
    bool newestAdded = false;
    for (const std::string& line : lines) {
        const auto added = AddLine(line);
        // AddLine returns end() for a duplicate, and end() must not be advanced, so it is tested
        // first. Once true, the flag stays right: only another line of this call can displace the
        // newest record.
        if (added != records_.end() && std::next(added) == records_.end()) {
            newestAdded = true;
        }
    }
    // The trim drops the oldest only, never the newest.
    while (records_.size() > kMaxSignals) {
        // Erasing through find removes one entry. Erasing by value would remove the number for
        // other records that share it.
        numbers_.erase(numbers_.find(RecordNumber(records_.begin()->second)));
        records_.erase(records_.begin());
    }
    return newestAdded;
}

std::multimap<int32_t, std::string>::iterator SignalStore::AddLine(std::string_view line) {
    // The numbers are compared by value, not as text: a number written as "007" or "7 " would
    // otherwise never match its own record and come back at every poll.
    const size_t end0 = line.find(',');
    // The line's first field is compared with the second fields of earlier lines, as those open
    // the stored records.
    if (numbers_.count(record::ParseDecimal(line.substr(0, end0))) != 0) {
        return records_.end();
    }
    std::string_view number;
    std::string_view key;
    std::string_view rest;
    bool hasRest = false;
    // "12,12,500,N,B" gives number "12", key "500" and rest "N,B", stored as "12,N,B" under 500.
    // Fields the line lacks stay empty.
    if (end0 != line.npos) {
        const size_t end1 = line.find(',', end0 + 1);
        number = line.substr(end0 + 1, end1 == line.npos ? line.npos : end1 - end0 - 1);
        if (end1 != line.npos) {
            const size_t end2 = line.find(',', end1 + 1);
            key = line.substr(end1 + 1, end2 == line.npos ? line.npos : end2 - end1 - 1);
            if (end2 != line.npos) {
                rest = line.substr(end2 + 1);
                hasRest = true;
            }
        }
    }
    std::string recordText(number);
    if (hasRest) {
        recordText += ',';
        recordText += rest;
    }
    // Must parse the same text that opens the record, or the trim would not find the number again.
    numbers_.insert(record::ParseDecimal(number));
    // A multimap inserts after the records of an equal key, so the later arrival is newer.
    return records_.emplace(record::ParseDecimal(key), std::move(recordText));
}

std::vector<std::string> SignalStore::NewestRecords(size_t n) const {
    std::vector<std::string> newest;
    for (auto it = records_.rbegin(); it != records_.rend() && newest.size() < n; ++it) {
        newest.push_back(it->second);
    }
    return newest;
}

std::string LatestSignalText(const SignalStore& signals) {
    // rbegin() of an empty map must not be dereferenced.
    if (signals.empty()) {
        return {};
    }
    return SignalHeaderText(signals.records().rbegin()->second);
}

std::vector<std::string> RecentSignalLines(const SignalStore& signals) {
    std::vector<std::string> lines;
    // With 8 records stored, the newest 6 give 12 lines.
    for (const std::string& record : signals.NewestRecords(kSignalsInPane)) {
        for (std::string& line : SignalPaneLines(record)) {
            lines.push_back(std::move(line));
        }
    }
    return lines;
}

bool SenderNameStore::Add(int number, std::string name) {
    return names_.emplace(number, std::move(name)).second;
}

std::string SenderNameStore::SenderName(int number) const {
    const auto it = names_.find(number);
    return it == names_.end() ? std::string() : it->second;
}
