/*
 * Turns the settings record into six lines of text and back, and moves that text to and from disk.
 * Format writes the fields in the order in which the line parsers take them, so a field added,
 * moved or dropped on one side needs the same change on the other. Parse picks the parser by a
 * line's position alone, which makes the order of the lines part of the format too. Load reads the
 * text and hands it to Parse; Save writes what Format returns.
 */
#include "model/settings_file.h"

#include <cstdio>
#include <vector>

#include "common/files.h"
#include "common/os.h"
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

// Packs the five switches into one number: auto time adjust, news sound and notice sound alone
// give 1 + 2 + 8 = 11, which is 0x0B.
uint32_t FlagBits(const Settings& s) {
    return (s.autoTimeAdjust ? kAutoTimeAdjust : 0) | (s.newsSound ? kNewsSound : 0) |
           (s.newsBalloon ? kNewsBalloon : 0) | (s.noticeSound ? kNoticeSound : 0) |
           (s.noticeBalloon ? kNoticeBalloon : 0);
}

// The next field as "%08X"; a missing field reads as 0.
uint32_t TakeHex(record::FieldReader& fields) {
    return record::ParseHex(fields.NextOrEmpty());
}

// Each TakeHex moves the reader on by one field, so the order of these statements is the order in
// the file. On a line that ends early the remaining numbers become 0 and the remaining switches
// false, whatever the record held before. The casts bring negative positions back: 0xFFFFFFF6
// becomes -10.
void ParseLine1(record::FieldReader fields, Settings& s) {
    s.windowX = static_cast<int>(TakeHex(fields));
    s.windowY = static_cast<int>(TakeHex(fields));
    // The notice flags are not restored: they always start at their defaults.
    const uint32_t flags = TakeHex(fields);
    s.autoTimeAdjust = flags & kAutoTimeAdjust;
    s.newsSound = flags & kNewsSound;
    s.newsBalloon = flags & kNewsBalloon;
    s.alertRank = static_cast<int>(TakeHex(fields));
    s.lastNoticeFetch = record::TimeFromLow32(TakeHex(fields));
    s.lastNewsFetch = record::TimeFromLow32(TakeHex(fields));
    s.reservedTime = record::TimeFromLow32(TakeHex(fields));
    s.lastUpdaterStart = record::TimeFromLow32(TakeHex(fields));
    s.formatVersion = static_cast<int>(TakeHex(fields));
    s.nextRecordId = static_cast<int>(TakeHex(fields));
    s.termsAcceptedAt = static_cast<int>(TakeHex(fields));
    s.playSoundDirect = static_cast<int>(TakeHex(fields));
}

// One bit per slot, slot 0 lowest; a line without its first field reads as 0 and so turns every
// slot off.
void ParseLine2(record::FieldReader fields, Settings& s) {
    s.soundEnabled = TakeHex(fields);
    for (std::string& file : s.soundFile) {
        file = fields.NextOrEmpty();  // a missing field empties the slot's file
    }
}

void ParseLine3(record::FieldReader fields, Settings& s) {
    std::string_view field;
    // Both calls only step over their fields; without them the first two folders would receive the
    // reserved texts.
    fields.Next(field);  // the two reserved texts
    fields.Next(field);
    for (std::string& folder : s.terminalFolder) {
        if (fields.Next(field)) {  // a missing field keeps the folder
            folder = field;
        }
    }
}

// Takes as many fields as the line has. Folders are added behind those already in the record,
// since nothing here clears the list.
void ParseLine4(record::FieldReader fields, Settings& s) {
    for (std::string_view field; fields.Next(field);) {
        if (!field.empty()) {
            s.foundTerminals.emplace_back(field);
        }
    }
}

// A field "12\b0\b" gives id 12 and flag 0: the first 0x08 is at index 2, so the flag is read from
// index 3. A field without any 0x08 gets flag 0. Senders beyond the last field keep the id and
// flag the record already had.
void ParseLine5(record::FieldReader fields, Settings& s) {
    std::string_view field;
    for (int i = 0; i < kSignalSenderCount && fields.Next(field); ++i) {
        // Each number ends at its 0x08, where the decimal reading stops anyway.
        const size_t firstEnd = field.find(kPairEnd);
        s.signalId[i] = record::ParseDecimal(field);
        s.signalFlag[i] =
            firstEnd == field.npos ? 0 : record::ParseDecimal(field.substr(firstEnd + 1));
    }
}

void ParseLine6(record::FieldReader fields, Settings& s) {
    std::string_view field;
    if (fields.Next(field)) {
        s.signalTerminalFolder = field;
    }
}

}  // namespace

std::string Path(const ProgramFolders& folders) {
    return folders.SettingFile("iasetting.dat");
}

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
    // Written even when the list is empty, because the sender entries must stay on the fifth line
    // to reach their parser.
    text += '\n';

    for (int i = 0; i < kSignalSenderCount; ++i) {
        // Two 32-bit numbers take at most 11 characters each; with two 0x08 and the closing zero
        // that is 25, so 32 is enough.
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
    using LineParser = void (*)(record::FieldReader, Settings&);
    static constexpr LineParser kLineParsers[] = {ParseLine1, ParseLine2, ParseLine3,
                                                  ParseLine4, ParseLine5, ParseLine6};
    const std::vector<std::string> lines = files::SplitLines(text);
    // Lines after the sixth are ignored, and with fewer than six the members belonging to the
    // absent lines stay as they were.
    for (size_t i = 0; i < lines.size() && i < std::size(kLineParsers); ++i) {
        kLineParsers[i](record::FieldReader(lines[i]), settings);
    }
}

// Existence is asked only after the read has failed, to tell a missing file (true) from one that
// is there but unreadable (false). After false the record holds none of the file's values, so
// saving it would overwrite them.
bool Load(const std::string& path, Settings& settings) {
    std::string text;
    if (files::ReadWhole(path, text, files::Mode::Text)) {
        Parse(text, settings);
        return true;
    }
    return !os::PathExists(path);
}

bool Save(const std::string& path, const Settings& settings) {
    return files::SaveText(path, Format(settings));
}

}  // namespace SettingsFile
