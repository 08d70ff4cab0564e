// Values of the features that came after the settings record, kept in a file of their own,
// "setting\tklextras.ini", so that "iasetting.dat" stays as it is. Lines of "key=value":
//   shownCountries=7,10,2      country codes the day list and the calendar show; absent: all,
//                              empty: none
//   minimumImportance=3        the fewest stars shown, 1 to 10
//   muteUntil=1767225600       seconds since 1970 UTC the alerts are silent until; 0: not muted
//   clockOffsetMs=-1520        the last good measure of how far the PC's clock is ahead of the
//                              data server's, in milliseconds; absent: none yet
//   indicatorDataArrivedAt=... seconds since 1970 UTC the indicator data last arrived; 0: never
// Blanks around keys and values are ignored, a line without "=" or starting with ";" or "#" is
// skipped, and only the first line of a key counts. A value that does not read falls back to
// that key's default alone. Keys this version does not know are written back as they were read,
// so a later version's values survive a save by this one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/program_folders.h"

inline constexpr int32_t kLowestImportanceChoice = 1;
inline constexpr int32_t kHighestImportanceChoice = 10;

struct ExtraSettings {
    std::optional<std::vector<int32_t>> shownCountries;  // nullopt: every country
    int32_t minimumImportance = kLowestImportanceChoice;
    int64_t muteUntil = 0;
    std::optional<int64_t> clockOffsetMs;
    int64_t indicatorDataArrivedAt = 0;
    // Keys this version does not know, with their values, in the order read.
    std::vector<std::pair<std::string, std::string>> otherEntries;

    bool operator==(const ExtraSettings&) const = default;
};

namespace ExtrasFile {

inline constexpr std::string_view kFileName = "tklextras.ini";

// "setting\tklextras.ini" in the program folder (creating "setting" when missing).
std::string Path(const ProgramFolders& folders);

// The file's text, lines ending in "\n" (on disk "\r\n"): the known keys, then the others.
std::string Format(const ExtraSettings& extras);
ExtraSettings Parse(std::string_view text);

// Reads the file into `extras`; a missing one gives the defaults. False only when the file exists
// but could not be read (another program holds it, say): `extras` then holds the defaults, and
// saving them would lose what the file holds.
bool Load(const std::string& path, ExtraSettings& extras);

// Replaces the file atomically; a file that cannot be written is left as it was (false).
bool Save(const std::string& path, const ExtraSettings& extras);

}  // namespace ExtrasFile
