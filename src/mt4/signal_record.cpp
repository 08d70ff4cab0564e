/*
 * Reads single fields out of a stored signal record and composes the texts shown for it.
 * SignalHeaderText and SignalPaneLines both draw on ActionKindOf, ValueText and ReadSignalTime, so
 * a change to one of these shows in both texts. The records are only read, and a field that is
 * missing comes back as an empty string.
 */
#include "mt4/signal_record.h"

#include <cstdio>

#include "common/os.h"
#include "common/record_format.h"
#include "common/text.h"

namespace {

// The digit that opens the last text is what ParseSignalHeader takes as markKind: 0 to 2 have
// their own colours in SignalMarkColour, 3 falls to its black default.
constexpr SignalActionKind kClose{"CLOSE(決済)", "CLS決", "2◆"};
constexpr SignalActionKind kAsk{"ASK(買い)", "ASK買", "0▼"};
constexpr SignalActionKind kBid{"BID(売り)", "BID売", "1▲"};
constexpr SignalActionKind kModify{"MOD(変更)", "MOD変", "3■"};

std::string TwoDigits(int value) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%02d", value);
    return digits;
}

// Field 0 as the integer it reads as.
std::string NumberText(std::string_view record) {
    // Going through the integer drops the feed's spelling: "007" is shown as 7.
    return std::to_string(record::ParseDecimal(SignalRecordField(record, kSignalNumber)));
}

}  // namespace

std::string SignalRecordField(std::string_view record, int n) {
    std::string field;
    text::Field(record, ",", n, field);
    return field;
}

SignalActionKind ActionKindOf(std::string_view record) {
    const std::string action = SignalRecordField(record, kSignalAction);
    const std::string side = SignalRecordField(record, kSignalSide);
    if (action == "C") {
        return kClose;
    }
    if (action == "N") {
        return side == "B" ? kAsk : kBid;
    }
    // kBid is also the fallback: a change with neither "B" nor "S" gets it, as does a new signal
    // whose side is not "B".
    return side == "B" || side == "S" ? kModify : kBid;
}

bool SecondValueIsBlank(std::string_view record) {
    // An empty field gives npos too. "0.00" counts as blank, "0.05" does not because of its 5.
    return SignalRecordField(record, kSignalValue2).find_first_not_of("0.") == std::string::npos;
}

std::string ValueText(std::string_view record) {
    std::string text = SignalRecordField(record, kSignalValue1);
    // The second value decides for both: with 1.5, 0.00 and 1.7 the text is "1.5", with 1.5, 1.6
    // and 1.7 it is "1.5/1.6/1.7".
    if (!SecondValueIsBlank(record)) {
        text.append("/").append(SignalRecordField(record, kSignalValue2)).append("/");
        text.append(SignalRecordField(record, kSignalValue3));
    }
    return text;
}

std::optional<SignalTime> ReadSignalTime(std::string_view record) {
    const std::string field = SignalRecordField(record, kSignalTime);
    LocalDateTime read;
    // The widths are upper limits, so "2024.1.5 9:05:00" is read as well. Text after the seconds
    // is ignored.
    if (std::sscanf(field.c_str(), "%4d.%2d.%2d %2d:%2d:%2d", &read.year, &read.month, &read.day,
                    &read.hour, &read.minute, &read.second) != 6) {
        return std::nullopt;
    }
    // %d also takes a sign, hence the lower limits. The month is checked here, before Normalized
    // sees the date.
    if (read.year < 1900 || read.month < 1 || read.month > 12 || read.hour < 0 || read.hour > 23 ||
        read.minute < 0 || read.minute > 59 || read.second < 0 || read.second > 59) {
        return std::nullopt;
    }
    // 31 February would otherwise pass as 3 March.
    if (read.day < 1 || !Normalized(read).SameDate(read)) {
        return std::nullopt;
    }
    const std::optional<int64_t> utc = os::LocalToUtc(read);
    if (!utc) {
        return std::nullopt;
    }
    return SignalTime{*utc, os::UtcToLocal(*utc)};
}

std::string SignalHeaderText(std::string_view record) {
    const std::optional<SignalTime> time = ReadSignalTime(record);
    const SignalActionKind kind = ActionKindOf(record);
    std::string header = SignalRecordField(record, kSignalHeading);
    header.append("　#").append(NumberText(record)).append("-");
    // The two wide spaces leave room for the mark, which the pane draws over the start of the
    // second line.
    header.append(SignalRecordField(record, kSignalTag)).append("\n　　");
    header.append(kind.longLabel).append(" ");
    if (time) {
        header.append(TwoDigits(time->local.hour))
            .append(":")
            .append(TwoDigits(time->local.minute));
    } else {
        header.append("--:--");
    }
    // ParseSignalHeader splits this text at "\n", so the mark must stay the fourth line.
    header.append("\n").append(ValueText(record)).append("\n").append(kind.mark);
    return header;
}

std::vector<std::string> SignalPaneLines(std::string_view record) {
    const std::optional<SignalTime> time = ReadSignalTime(record);
    std::string first;
    if (time) {
        const LocalDateTime& at = time->local;
        first.append(std::to_string(at.month)).append("/").append(std::to_string(at.day));
        first.append(" ").append(TwoDigits(at.hour)).append(":").append(TwoDigits(at.minute));
        first.append(":").append(TwoDigits(at.second));
    } else {
        first = "-/- --:--:--";
    }
    first.append(" ").append(SignalRecordField(record, kSignalHeading)).append(" #");
    first.append(NumberText(record)).append("-").append(SignalRecordField(record, kSignalTag));

    std::string second = " ";
    second.append(ActionKindOf(record).shortLabel).append(" ").append(ValueText(record));
    return {first, second};
}
