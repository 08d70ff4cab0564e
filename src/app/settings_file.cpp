/*
 * Turns the settings record into six lines of text and back. Format writes the fields in a fixed
 * order, and Parse gives each line to the parser of the same position, which takes fields from the
 * front one after another; nothing in the file names a field. A field added, dropped or moved must
 * therefore change in Format and in its parser alike. Load and Save wrap the two around one file.
 */
#include "app/settings_file.h"

#include <cstdio>
#include <vector>

#include "common/files.h"
#include "common/record_format.h"

namespace SettingsFile {
namespace {

constexpr char kPairEnd = '\b';  // ends each number of a sender entry on line 5

// Bits of line 1's flag field.
constexpr uint32_t kAutoTimeAdjust = 1u << 0;
constexpr uint32_t kNewsSound = 1u << 1;
constexpr uint32_t kNewsBalloon = 1u << 2;
constexpr uint32_t kNoticeSound = 1u << 3;
constexpr uint32_t kNoticeBalloon = 1u << 4;

// Time adjustment, news sound and notice sound together give 1 + 2 + 8 = 11, written 0000000B;
// ParseLine1 takes back only the first two.
uint32_t FlagBits(const Settings& s) {
    return (s.autoTimeAdjust ? kAutoTimeAdjust : 0) | (s.newsSound ? kNewsSound : 0) |
           (s.newsBalloon ? kNewsBalloon : 0) | (s.noticeSound ? kNoticeSound : 0) |
           (s.noticeBalloon ? kNoticeBalloon : 0);
}

// The next field as "%08X"; a missing field reads as 0.
uint32_t TakeHex(std::string& line) {
    std::string field;
    return record::TakeField(line, field) ? record::ParseHex(field) : 0;
}

// The next text field; a missing field reads as the empty text.
std::string TakeText(std::string& line) {
    std::string field;
    return record::TakeField(line, field) ? field : std::string();
}

// Works on its own copy of the line, since each take removes a field. A line cut short sets the
// fields past its end to 0 rather than leaving them.
void ParseLine1(std::string line, Settings& s) {
    // Negative positions survive: -8 is written as FFFFFFF8, and the cast turns it back into -8.
    s.windowX = static_cast<int>(TakeHex(line));
    s.windowY = static_cast<int>(TakeHex(line));
    // The notice flags are not restored: they always start at their defaults.
    const uint32_t flags = TakeHex(line);
    s.autoTimeAdjust = flags & kAutoTimeAdjust;
    s.newsSound = flags & kNewsSound;
    s.newsBalloon = flags & kNewsBalloon;
    s.alertRank = static_cast<int>(TakeHex(line));
    s.lastNoticeFetch = record::TimeFromLow32(TakeHex(line));
    s.lastNewsFetch = record::TimeFromLow32(TakeHex(line));
    s.reservedTime = record::TimeFromLow32(TakeHex(line));
    s.lastUpdaterStart = record::TimeFromLow32(TakeHex(line));
    s.formatVersion = static_cast<int>(TakeHex(line));
    s.nextRecordId = static_cast<int>(TakeHex(line));
    s.termsAcceptedAt = static_cast<int>(TakeHex(line));
    s.playSoundDirect = static_cast<int>(TakeHex(line));
}

void ParseLine2(std::string line, Settings& s) {
    s.soundEnabled = TakeHex(line);
    for (std::string& file : s.soundFile) {
        file = TakeText(line);
    }
}

void ParseLine3(std::string line, Settings& s) {
    std::string field;
    record::TakeField(line, field);  // the two reserved texts
    record::TakeField(line, field);
    for (std::string& folder : s.terminalFolder) {
        record::TakeField(line, folder);  // a missing field keeps the folder
    }
}

void ParseLine4(std::string line, Settings& s) {
    for (std::string field; record::TakeField(line, field);) {
        if (!field.empty()) {
            // Adds to the list it finds, so the record must come in with none, or folders would
            // appear twice.
            s.foundTerminals.push_back(field);
        }
    }
}

void ParseLine5(std::string line, Settings& s) {
    std::string field;
    for (int i = 0; i < kSignalSenderCount && record::TakeField(line, field); ++i) {
        // Each number ends at its 0x08, where the decimal reading stops anyway.
        const size_t firstEnd = field.find(kPairEnd);
        // For 12, 0x08, 1, 0x08: firstEnd is 2, the id reads 12, and the flag is read from
        // position 3 as 1. Without a 0x08 the flag is 0.
        s.signalId[i] = record::ParseDecimal(field);
        s.signalFlag[i] =
            firstEnd == field.npos ? 0 : record::ParseDecimal(std::string_view(field).substr(firstEnd + 1));
    }
}

void ParseLine6(std::string line, Settings& s) {
    record::TakeField(line, s.signalTerminalFolder);
}

}  // namespace

std::string Path(const ProgramFolders& folders) { return folders.SettingFile("iasetting.dat"); }

std::string Format(const Settings& s) {
    std::string text;
    record::AppendHex(text, s.windowX);
    record::AppendHex(text, s.windowY);
    record::AppendHex(text, FlagBits(s));
    record::AppendHex(text, s.alertRank);
    record::AppendTime(text, s.lastNoticeFetch);
    record::AppendTime(text, s.lastNewsFetch);
    record::AppendTime(text, s.reservedTime);
    record::AppendTime(text, s.lastUpdaterStart);
    // The constant, not s.formatVersion: the text is written in the current layout, whatever
    // version was read.
    record::AppendHex(text, kSettingsFormatVersion);
    record::AppendHex(text, s.nextRecordId);
    record::AppendHex(text, s.termsAcceptedAt);
    record::AppendHex(text, s.playSoundDirect);
    text += '\n';

    record::AppendHex(text, s.soundEnabled);
    for (const std::string& file : s.soundFile) {
        record::AppendText(text, file);
    }
    text += '\n';

    record::AppendText(text, s.reservedText1);
    record::AppendText(text, s.reservedText2);
    for (const std::string& folder : s.terminalFolder) {
        record::AppendText(text, folder);
    }
    text += '\n';

    for (const std::string& folder : s.foundTerminals) {
        record::AppendText(text, folder);
    }
    // Written even for an empty list, or the sender line would move up and go to ParseLine4.
    text += '\n';

    for (int i = 0; i < kSignalSenderCount; ++i) {
        // Two numbers of at most 11 characters, two 0x08 and the closing null need 25 bytes.
        char pair[32];
        std::snprintf(pair, sizeof pair, "%d\b%d\b", s.signalId[i], s.signalFlag[i]);
        record::AppendText(text, pair);
    }
    text += '\n';

    record::AppendText(text, s.signalTerminalFolder);
    record::AppendText(text, s.reservedText3);
    text += '\n';
    return text;
}

void Parse(const std::string& text, Settings& settings) {
    using LineParser = void (*)(std::string, Settings&);
    static constexpr LineParser kLineParsers[] = {ParseLine1, ParseLine2, ParseLine3,
                                                  ParseLine4, ParseLine5, ParseLine6};
    const std::vector<std::string> lines = files::SplitLines(text);
    // Lines beyond the sixth are ignored, and missing ones leave their part of the record as it
    // came in.
    for (size_t i = 0; i < lines.size() && i < std::size(kLineParsers); ++i) {
        kLineParsers[i](lines[i], settings);
    }
}

void Load(const std::string& path, Settings& settings) {
    std::string text;
    // A file that cannot be read leaves the record with the values it came in with.
    if (files::ReadWhole(path, text, files::Mode::Text)) {
        Parse(text, settings);
    }
}

void Save(const std::string& path, const Settings& settings) {
    files::SaveText(path, Format(settings));
}

}  // namespace SettingsFile
