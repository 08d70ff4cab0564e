// One trade signal as the store keeps it: the feed line without its first and third fields,
// "," between the fields. The texts below are what the signal pane shows for a record.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/local_time.h"

// Record fields by number.
enum SignalField : int {
    kSignalNumber = 0,   // shown after "#"; the duplicate test compares it
    kSignalTag = 1,      // shown after the number and "-"
    kSignalHeading = 2,  // first text of every pane line
    kSignalAction = 3,   // "N" new, "C" close, anything else a change
    kSignalSide = 4,     // "B" buy, "S" sell
    kSignalValue1 = 5,
    kSignalValue2 = 6,
    kSignalValue3 = 7,
    kSignalTime = 9,  // local time "yyyy.mm.dd hh:mm:ss"
};

// Field n of a record split at ","; empty when the record has fewer fields.
std::string SignalRecordField(std::string_view record, int n);

struct SignalActionKind {
    std::string_view longLabel;   // "ASK(買い)"
    std::string_view shortLabel;  // "ASK買"
    std::string_view mark;        // colour digit 0-3, then the symbol
};

// From the action and side fields, compared exactly.
SignalActionKind ActionKindOf(std::string_view record);

// True when the second value is empty or only "0" and "." characters: the second and third
// values are then not shown.
bool SecondValueIsBlank(std::string_view record);

// The first value alone, or the three values joined by "/".
std::string ValueText(std::string_view record);

struct SignalTime {
    int64_t utc = 0;
    LocalDateTime local;  // the moment converted back to local fields, for display
};

// The time field as local time, or nullopt when it does not hold a valid date and time (year
// from 1900, a day that exists in its month, hour 0-23, minute and second 0-59) or the zone
// cannot convert it.
std::optional<SignalTime> ReadSignalTime(std::string_view record);

// Four lines: heading with number and tag, long label with hour and minute, values, mark. A
// record without a valid time shows "--:--".
std::string SignalHeaderText(std::string_view record);

// The two pane lines of a record: date, time, heading, number and tag; short label and values.
// A record without a valid time shows "-/- --:--:--".
std::vector<std::string> SignalPaneLines(std::string_view record);
